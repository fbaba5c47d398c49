/*
 * Turns the stored results of one test point type into eight formatted texts and the points of two
 * charts. calibrationPass does the reading and arithmetic in one go; the CalibrationPass methods
 * then build chart points from the vectors it left, without going back to the database. The
 * query's ascending sort carries the design: minimum, maximum, median and cumulative ranks are all
 * taken by position. The clipboard text starts from the finished box texts, so it carries their
 * rounding.
 */
#include "results/display/CalibrationStatistics.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/DbErrors.h"


#include <cmath>

namespace quarn {

namespace {

QString boxNumber(double value)
{
    return formatNumber(value, QStringLiteral("###0.0"));
}

// QVariant turns Null into 0, which would enter the sums as a real measurement, so Null is raised
// as an error first.
double requiredDouble(const Recordset &rs, const QString &field)
{
    const QVariant v = rs.value(field);
    if (v.isNull())
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    return v.toDouble();
}

} // namespace

// These texts are compared with the type column in calibrationPass, so changing one, even the
// space in "Lake Stage", stops its rows from being found.
QString testPointTypeName(TestPointKind kind)
{
    switch (kind) {
    case TestPointKind::Piezometer: return QStringLiteral("Piezometer");
    case TestPointKind::Gage: return QStringLiteral("Gage");
    case TestPointKind::LakeStage: return QStringLiteral("Lake Stage");
    }
    return QString();
}

const std::array<QString, StatBox::Count> &calibrationCaptions()
{
    // Position follows the StatBox indices, not the display order: Observations sits at 6 although
    // the window lists it first.
    static const std::array<QString, StatBox::Count> captions = {
        QStringLiteral("Maximum Difference"),          QStringLiteral("Minimum Difference"),
        QStringLiteral("Average Difference"),          QStringLiteral("Median Difference"),
        QStringLiteral("Mean Absolute Difference"),    QStringLiteral("Root-Mean-Square Difference"),
        QStringLiteral("Observations"),                QStringLiteral("Sum of Squared Differences")};
    return captions;
}

const std::array<int, StatBox::Count> &calibrationDisplayOrder()
{
    static const std::array<int, StatBox::Count> order = {
        StatBox::Observations, StatBox::Maximum,        StatBox::Minimum,        StatBox::Average,
        StatBox::Median,       StatBox::MeanAbsolute,   StatBox::RootMeanSquare, StatBox::SumOfSquares};
    return order;
}

CalibrationPass calibrationPass(Database &db, TestPointKind kind)
{
    CalibrationPass pass;
    pass.kind = kind;
    const bool flows = kind == TestPointKind::Gage;
    const QString observedField = flows ? QStringLiteral("ObsStreamFlow") : QStringLiteral("ObsHead");
    const QString modelledField = flows ? QStringLiteral("ModelFlow") : QStringLiteral("ModelHead");

    // The type is a value, bound as one; the order of equal differences is the
    // order the table returns them in.
    Recordset rs = db.openRecordset(
        QStringLiteral("select * from TPResults where type = ? order by Difference, rowid;"),
        {testPointTypeName(kind)});
    if (!rs.isEof()) {
        rs.moveLast();
        pass.n = rs.recordCount();
    }
    // n keeps the true count (0 or 1) here, while vectors and boxes stay empty and largest and
    // smallest keep their starting values.
    if (pass.n < 2)
        return pass;

    pass.observed.reserve(pass.n);
    pass.modelled.reserve(pass.n);
    pass.difference.reserve(pass.n);
    // moveLast left the cursor on the final row, so the walk has to go back to the start.
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext()) {
        const double observed = requiredDouble(rs, observedField);
        const double modelled = requiredDouble(rs, modelledField);
        const double difference = requiredDouble(rs, QStringLiteral("Difference"));
        const QVariant label = rs.value(QStringLiteral("Label"));
        if (label.isNull())
            throw QuarnError(94, QStringLiteral("Invalid use of Null"));
        pass.observed.push_back(observed);
        pass.modelled.push_back(modelled);
        pass.difference.push_back(difference);
        pass.labels << label.toString();
        // Observed and modelled share one range, and the tests are independent because the first
        // row must set both ends: observed 10 with modelled 12 gives smallest 10 and largest 12.
        if (observed > pass.largest)
            pass.largest = observed;
        if (modelled > pass.largest)
            pass.largest = modelled;
        if (observed < pass.smallest)
            pass.smallest = observed;
        if (modelled < pass.smallest)
            pass.smallest = modelled;
        // Built from the two value fields, whereas sumSq below uses the stored Difference; the
        // results agree only as far as that column equals their subtraction.
        pass.sumOfSquares = (observed - modelled) * (observed - modelled) + pass.sumOfSquares;
    }

    const int n = pass.n;
    const std::vector<double> &d = pass.difference;
    double sum = 0, sumAbs = 0, sumSq = 0;
    for (double v : d) {
        sum += v;
        sumAbs += std::fabs(v);
        sumSq += v * v;
    }
    // Needs the sorted order. For -2, 1, 3, 8 the middle pair d[1] and d[2] gives 2; with five
    // values d[2] is taken alone.
    const double median = n % 2 == 0 ? (d[n / 2 - 1] + d[n / 2]) * 0.5 : d[(n - 1) / 2];
    pass.boxes[StatBox::Observations] = QString::number(n);
    // The extremes are signed, not magnitudes: for -5 and -1 the maximum is -1.
    pass.boxes[StatBox::Maximum] = boxNumber(d[n - 1]);
    pass.boxes[StatBox::Minimum] = boxNumber(d[0]);
    pass.boxes[StatBox::Average] = boxNumber(sum / n);
    pass.boxes[StatBox::Median] = boxNumber(median);
    pass.boxes[StatBox::MeanAbsolute] = boxNumber(sumAbs / n);
    // Divides by n, not n - 1. Differences -3 and 4 give average 0.5, mean absolute 3.5 and the
    // root of 12.5, shown as 3.5.
    pass.boxes[StatBox::RootMeanSquare] = boxNumber(std::sqrt(sumSq / n));
    pass.boxes[StatBox::SumOfSquares] = boxNumber(pass.sumOfSquares);
    return pass;
}

std::vector<QPointF> CalibrationPass::scatterPoints() const
{
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < observed.size(); ++i)
        points.emplace_back(observed[i], modelled[i]);
    return points;
}

std::vector<QPointF> CalibrationPass::oneToOneLine() const
{
    // Without this test the line would run between the starting values 1e30 and -1e30.
    if (!enabled())
        return {};
    return {QPointF(smallest, smallest), QPointF(largest, largest)};
}

std::vector<QPointF> CalibrationPass::cumulativePoints() const
{
    // The ranks run from 0 to 1, so the axis reads as the probability its
    // title names.
    std::vector<QPointF> points;
    const std::size_t count = difference.size();
    // Five differences get the ranks 0, 0.25, 0.5, 0.75 and 1; a single one gets 0, as the
    // division would be by zero.
    for (std::size_t i = 0; i < count; ++i)
        points.emplace_back(difference[i], count > 1 ? double(i) / double(count - 1) : 0.0);
    return points;
}

QString calibrationClipboardText(const std::array<QString, StatBox::Count> &boxes)
{
    // The wording differs from calibrationCaptions, so each caption is paired with its box index
    // here; the sequence matches calibrationDisplayOrder and has to be kept in step by hand.
    static const struct
    {
        const char *caption;
        int box;
    } lines[] = {
        {"Number of Observations: ", StatBox::Observations},
        {"Maximum Difference: ", StatBox::Maximum},
        {"Minimum Difference: ", StatBox::Minimum},
        {"Average Difference (AD): ", StatBox::Average},
        {"Median Difference (MAD): ", StatBox::Median},
        {"Mean Absolute Difference: ", StatBox::MeanAbsolute},
        {"RMS Difference: ", StatBox::RootMeanSquare},
        {"Sum of Squared Differences: ", StatBox::SumOfSquares},
    };
    QStringList out;
    for (const auto &line : lines)
        out << QString::fromLatin1(line.caption) + QLatin1Char('\t') + displayNumber(valNumber(boxes[line.box]));
    return out.join(QLatin1Char('\r'));
}

} // namespace quarn
