#pragma once

// One line of a text file written the way the classic Print # statement wrote
// it: items joined with nothing between them, numbers in the printed form
// (sign position, general form, one trailing blank), and print zones of 14
// columns for items separated by a comma.  The solver command file, the BLN
// and scratch files and the MODFLOW grid file use this form.
//
//   PrintLine().text(" time ").zone().number(365).line()  ==  " time         365 "
//
// The line is returned without its end; writers add "\r\n".

#include <QString>

namespace quarn {

class PrintLine
{
public:
    // Text written unchanged.
    PrintLine &text(const QString &text);
    // A number item: printNumber(value), e.g. " 12.5 ", "-3 ", " .5 ".
    PrintLine &number(double value);
    // Moves to the start of the next print zone (columns 15, 29, 43 ...), filling
    // with blanks.  The next zone is the first one that starts after the column
    // where the next character would go, so a first item of up to 13 characters
    // puts the second one at column 15, and one of 14 puts it at column 29.
    PrintLine &zone();

    const QString &line() const { return mLine; }

    static constexpr int ZoneWidth = 14;

private:
    QString mLine;
};

} // namespace quarn
