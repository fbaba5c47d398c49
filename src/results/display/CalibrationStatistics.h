#pragma once

// Calibration statistics: how far the last solution lies from the
// observations, one kind of test point at a time ("Piezometer", "Gage",
// "Lake Stage").  One pass reads the kind's TPResults rows in ascending
// Difference and gives the eight statistics as the calibration window shows
// them, plus the values its two charts draw.  The window (gui/CalibrationWindow)
// only puts these into its boxes and charts; nothing here changes the project.

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quarn {

class Database;

enum class TestPointKind { Piezometer = 0, Gage = 1, LakeStage = 2 };

// The kind's Type value in TPResults ("Piezometer", "Gage", "Lake Stage").
QString testPointTypeName(TestPointKind kind);

// Index of a statistics box, as the window's label and box arrays number them.
namespace StatBox {
inline constexpr int Maximum = 0;
inline constexpr int Minimum = 1;
inline constexpr int Average = 2;
inline constexpr int Median = 3;
inline constexpr int MeanAbsolute = 4;
inline constexpr int RootMeanSquare = 5;
inline constexpr int Observations = 6;
inline constexpr int SumOfSquares = 7;
inline constexpr int Count = 8;
} // namespace StatBox

// The box captions by index ("Maximum Difference" ... "Sum of Squared Differences").
const std::array<QString, StatBox::Count> &calibrationCaptions();
// The order the window shows the boxes in, top to bottom.
const std::array<int, StatBox::Count> &calibrationDisplayOrder();

struct CalibrationPass
{
    TestPointKind kind = TestPointKind::Piezometer;
    int n = 0; // rows of the kind
    // Filled only when n >= 2, in ascending Difference.
    std::vector<double> observed;
    std::vector<double> modelled;
    std::vector<double> difference;
    QStringList labels;
    double largest = -1.0e30;  // of every observed and modelled value
    double smallest = 1.0e30;
    double sumOfSquares = 0;   // of observed - modelled, from the two value fields
    // The eight box texts ("###0.0", Observations a whole number); empty when
    // the kind has fewer than two rows (it is then disabled).
    std::array<QString, StatBox::Count> boxes;

    bool enabled() const { return n >= 2; }
    // Scatter plot: the points (observed, modelled) and the one-to-one line
    // from (smallest, smallest) to (largest, largest).
    std::vector<QPointF> scatterPoints() const;
    std::vector<QPointF> oneToOneLine() const;
    // Cumulative plot: each difference against its rank, rising in equal steps
    // from 0 at the smallest difference to 1 at the largest.
    std::vector<QPointF> cumulativePoints() const;
};

// One pass over a kind's rows of TPResults on the open project's connection.
// Failures (a Null value, a missing table) reach the caller as QuarnError.
CalibrationPass calibrationPass(Database &db, TestPointKind kind);

// The statistics as "Copy Statistics to Clipboard" puts them: eight lines of
// "<caption>: " TAB <value>, separated by a single carriage return, each value
// the box's text read back as a number and written in the display form (so a
// box showing "12.0" gives "12"; an empty box gives "0").
QString calibrationClipboardText(const std::array<QString, StatBox::Count> &boxes);

} // namespace quarn
