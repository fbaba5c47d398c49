/*
 * Keeps the state behind editing a block of cells: init turns the selected range into display
 * texts, and the resolution is held as text that ok parses and checks before it sets Result.
 */
#include "modflow/coupling/EditModflowCell.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"

#include <cmath>

namespace quarn {

namespace {

// A QuarnError becomes 0, which ok then turns down as not positive.
double leading(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (const QuarnError &) {
        return 0;
    }
}

QString span(qint32 first, qint32 last)
{
    return first == last ? QString::number(first) : QString::number(first) + QStringLiteral(" to ")
            + QString::number(last);
}

} // namespace

QString EditModflowCell::normalisedResolution(const QString &text)
{
    // Rounds down, so 7.9 gives 7; a value that is not finite gives "0".
    const double value = std::floor(leading(text));
    return std::isfinite(value) ? cstrNumber(value) : QStringLiteral("0");
}

void EditModflowCell::init()
{
    if (StartRow == 0 && StartCol == 0 && EndRow == 0) {
        mRow = mCol = QStringLiteral("NA");
    } else {
        mRow = span(StartRow, EndRow);
        mCol = span(StartCol, EndCol);
    }
    // Both ends count: rows 2 to 4 and columns 1 to 5 make 15. Widening first keeps the product
    // out of 32-bit arithmetic.
    mNumCells = QString::number((qint64(EndCol) - StartCol + 1) * (qint64(EndRow) - StartRow + 1));
}

void EditModflowCell::setResolution(double value)
{
    setResolutionText(cstrNumber(value));
}

double EditModflowCell::Resolution() const
{
    return leading(mResolution);
}

std::optional<QString> EditModflowCell::ok()
{
    if (mResolution.isEmpty())
        return QStringLiteral("Please enter a value for Resolution.");
    const double value = Resolution();
    if (value <= 0)
        return QStringLiteral("Resolution must be positive.\rPlease enter a new value.");
    if (value >= 1000)
        return QStringLiteral("Maximum Resolution is 999.\rPlease enter a new value.");
    Result = 1;
    return std::nullopt;
}

} // namespace quarn
