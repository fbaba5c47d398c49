/*
 * Appends each item to one string, whose current length decides how far zone() pads.
 */
#include "base/PrintLine.h"

#include "base/NumberFormat.h"

namespace quarn {

PrintLine &PrintLine::text(const QString &text)
{
    mLine += text;
    return *this;
}

PrintLine &PrintLine::number(double value)
{
    mLine += printNumber(value);
    return *this;
}

PrintLine &PrintLine::zone()
{
    const qsizetype nextColumn = mLine.size() + 1; // 1-based column of the next character
    // Integer division drops the remainder: 6 characters give nextColumn 7, target 15, 8 blanks.
    const qsizetype target = ((nextColumn - 1) / ZoneWidth + 1) * ZoneWidth + 1;
    mLine += QString(target - nextColumn, u' ');
    return *this;
}

} // namespace quarn
