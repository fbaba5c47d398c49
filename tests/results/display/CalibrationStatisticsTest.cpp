// The statistics of one kind of test point against values worked out by hand,
// the chart values, and the clipboard text.

#include "results/display/CalibrationStatistics.h"

#include "CalibrationFixture.h"
#include "base/QuarnError.h"

using namespace quarn;
using namespace quarn::test;

namespace {

using CalibrationStatistics = CalibrationFixture;

// The tests compare the whole array as text, so the expected values must carry the one decimal of
// the boxes, already rounded: a sum of 5.25 is given as "5.3". An index not set here would stay an
// empty string.
std::array<QString, StatBox::Count> boxesOf(const char *observations, const char *max, const char *min,
                                            const char *avg, const char *median, const char *meanAbs,
                                            const char *rms, const char *sumSq)
{
    std::array<QString, StatBox::Count> b;
    b[StatBox::Observations] = QString::fromLatin1(observations);
    b[StatBox::Maximum] = QString::fromLatin1(max);
    b[StatBox::Minimum] = QString::fromLatin1(min);
    b[StatBox::Average] = QString::fromLatin1(avg);
    b[StatBox::Median] = QString::fromLatin1(median);
    b[StatBox::MeanAbsolute] = QString::fromLatin1(meanAbs);
    b[StatBox::RootMeanSquare] = QString::fromLatin1(rms);
    b[StatBox::SumOfSquares] = QString::fromLatin1(sumSq);
    return b;
}

TEST_F(CalibrationStatistics, ThreePiezometersAgainstHandValues)
{
    // Differences -1.0, 0.5 and 2.0 (given out of order).
    addRow({"Piezometer", 12.0, 14.0, "B"});
    addRow({"Piezometer", 10.0, 9.0, "A"});
    addRow({"Piezometer", 20.0, 20.5, "C"});
    addRow({"Gage", 5.0, 6.0}); // other kinds stay out
    const CalibrationPass p = calibrationPass(db, TestPointKind::Piezometer);
    ASSERT_EQ(p.n, 3);
    // The differences come out ascending and the labels move with them: A gives 9 - 10 = -1, C
    // gives 0.5 and B gives 2.
    EXPECT_EQ(p.difference, (std::vector<double>{-1.0, 0.5, 2.0}));
    EXPECT_EQ(p.labels, (QStringList{"A", "C", "B"}));
    // The extremes run over observed and modelled values together; here both are modelled, 20.5 of
    // C and 9.0 of A.
    EXPECT_EQ(p.largest, 20.5);
    EXPECT_EQ(p.smallest, 9.0);
    // mean 0.5; mean |d| 3.5/3; rms sqrt(5.25/3); S = 1 + 0.25 + 4
    EXPECT_EQ(p.boxes, boxesOf("3", "2.0", "-1.0", "0.5", "0.5", "1.2", "1.3", "5.3"));
}

TEST_F(CalibrationStatistics, EvenCountTakesTheMeanOfTheMiddleTwo)
{
    // With every observed value at 100, d is itself the difference.
    for (double d : {-4.0, -1.0, 3.0, 10.0})
        addRow({"Lake Stage", 100.0, 100.0 + d});
    const CalibrationPass p = calibrationPass(db, TestPointKind::LakeStage);
    // The middle two of the sorted values are -1 and 3, and (-1 + 3) / 2 = 1.0.
    EXPECT_EQ(p.boxes[StatBox::Median], "1.0");
    EXPECT_EQ(p.boxes[StatBox::Maximum], "10.0");
    EXPECT_EQ(p.boxes[StatBox::Minimum], "-4.0");
}

TEST_F(CalibrationStatistics, GagesReadTheFlowFieldsAndAnUnsolvedPointCountsAsZero)
{
    addRow({"Gage", 40.0, 35.0});
    // A gage that received no result: modelled 0, difference 0 as the import
    // seeds it, yet S adds its observed value squared.
    db.execute(
        QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, ObsStreamFlow, "
                       "ModelFlow, Type) VALUES ('G2', 99, 0, 0, 0, 12, 0, 'Gage')"));
    const CalibrationPass p = calibrationPass(db, TestPointKind::Gage);
    ASSERT_EQ(p.n, 2);
    // The differences are -5 and 0. The RMS uses them, sqrt(25 / 2) = 3.54, while the sum of
    // squares is 25 + 144 = 169, so the one cannot be derived from the other here.
    EXPECT_EQ(p.boxes, boxesOf("2", "0.0", "-5.0", "-2.5", "-2.5", "2.5", "3.5", "169.0"));
    EXPECT_EQ(p.largest, 40.0);
    // The modelled 0 of the unsolved gage takes part in the range.
    EXPECT_EQ(p.smallest, 0.0);
}

TEST_F(CalibrationStatistics, FewerThanTwoRowsGiveNoStatistics)
{
    addRow({"Piezometer", 1.0, 2.0});
    for (TestPointKind kind : {TestPointKind::Piezometer, TestPointKind::Gage}) {
        const CalibrationPass p = calibrationPass(db, kind);
        EXPECT_FALSE(p.enabled());
        EXPECT_TRUE(p.scatterPoints().empty());
        for (const QString &box : p.boxes)
            EXPECT_TRUE(box.isEmpty());
    }
    // The row count is kept even when it is too small for statistics.
    EXPECT_EQ(calibrationPass(db, TestPointKind::Piezometer).n, 1);
}

TEST_F(CalibrationStatistics, ChartValuesOfTwoRows)
{
    addRow({"Piezometer", 10.0, 12.0});
    addRow({"Piezometer", 30.0, 25.0});
    const CalibrationPass p = calibrationPass(db, TestPointKind::Piezometer);
    // Each point is (observed, modelled), in order of ascending difference, so the second row with
    // its -5 comes first.
    EXPECT_EQ(p.scatterPoints(), (std::vector<QPointF>{{30.0, 25.0}, {10.0, 12.0}}));
    // The line runs from the smallest to the largest value of both columns, here 10 and 30.
    EXPECT_EQ(p.oneToOneLine(), (std::vector<QPointF>{{10.0, 10.0}, {30.0, 30.0}}));
    // Counting from 0, the k-th of n sorted differences stands at k / (n - 1): 0 / 1 and 1 / 1. A
    // single row would make the divisor 0.
    EXPECT_EQ(p.cumulativePoints(), (std::vector<QPointF>{{-5.0, 0.0}, {2.0, 1.0}}));
}

TEST_F(CalibrationStatistics, NullValueIsAFailure)
{
    // This complete row brings the kind to two rows, the fewest that give statistics, so the Null
    // of the second one matters.
    addRow({"Gage", 1.0, 2.0});
    db.execute(
        QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, ObsStreamFlow, "
                       "Type) VALUES ('G', 7, 0, 0, 0, NULL, 'Gage')"));
    try {
        calibrationPass(db, TestPointKind::Gage);
        FAIL() << "a Null flow was taken for a number";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(CalibrationClipboard, EightTabbedLinesReadBackFromTheBoxes)
{
    const auto boxes = boxesOf("12", "2.0", "-1.0", "0.5", "0.5", "1.2", "1.3", "5.3");
    // The texts are read back as numbers, which drops a trailing zero: "2.0" is copied as 2 and
    // "-1.0" as -1.
    EXPECT_EQ(calibrationClipboardText(boxes),
              "Number of Observations: \t12\rMaximum Difference: \t2\rMinimum Difference: \t-1\r"
              "Average Difference (AD): \t0.5\rMedian Difference (MAD): \t0.5\r"
              "Mean Absolute Difference: \t1.2\rRMS Difference: \t1.3\rSum of Squared Differences: \t5.3");
    // A disabled kind's empty boxes copy as zeros.
    const QString empty = calibrationClipboardText({});
    // Eight lines have seven separators: no carriage return follows the last line.
    EXPECT_EQ(empty.count(QLatin1Char('\r')), 7);
    EXPECT_EQ(empty.count(QLatin1Char('\t')), 8);
    EXPECT_TRUE(empty.startsWith("Number of Observations: \t0\r"));
}

} // namespace
