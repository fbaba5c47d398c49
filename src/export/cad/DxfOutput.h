#pragma once

// The lines of a DXF drawing as the exports write them.
//
// A drawing is single-byte text (the Windows-1252 code page), every line
// ended by CR LF, in pairs of a group-code line and a value line.  The
// group code is right-aligned in three characters ("  0", " 70", "100"),
// codes of 1000 and above in four.  Integer values of the fixed sections are
// right-aligned in six characters ("     0"), those of the class flags (90)
// and of code 1071 in nine; texts, handles and reals start in the first
// column, and an empty value is an empty line.  Reals that the exports
// compute carry every digit they hold, with at least one decimal ("100.0",
// "12.34"), "." whatever the locale.
//
// DxfOutput also notes the largest handle it writes, so that the header's
// handle seed can name the first handle not in use.  An output without a
// device writes nothing and only counts (the export's dry run).
//
// A line that cannot be written throws QuarnError: 61 "Disk full" when the
// device ran out of room, 57 "Device I/O error" otherwise.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace quarn {

class DxfOutput
{
public:
    // device nullptr: nothing is written, handles are still noted.
    explicit DxfOutput(QIODevice *device);

    // A group-code line.
    void code(int groupCode);
    // A value line, written as it is.
    void value(const QString &text);
    void value(const char *latin1);

    // A pair of the fixed sections: the value as given, right-aligned in six
    // or nine characters where the group code holds an integer (fixedWidth).
    void fixed(int groupCode, const char *value);
    void fixed(int groupCode, const QString &value);
    // A pair whose value is a real in the form "0.0".
    void real(int groupCode, double value);
    // A pair whose value is a handle (hexadecimal digits), noted for the seed.
    void handle(int groupCode, const QString &hexDigits);

    // The largest handle written so far, as a number; 0 before any.
    quint64 largestHandle() const { return mLargestHandle; }

    // The width an integer value of the group code takes in the fixed
    // sections: 6 (62, 65, 67, 70-79, 170-179, 271-290, 370-372, 380),
    // 9 (90, 1071), 0 for a code whose value is not padded.
    static int fixedWidth(int groupCode);

private:
    void line(const QByteArray &bytes);

    QIODevice *mDevice;
    quint64 mLargestHandle = 0;
};

// The group-code line of a code: "  0", " 70", "100", "1001".
QByteArray dxfGroupCode(int groupCode);

// A real with every digit it holds (15 significant, as every number the
// program writes) and at least one decimal: "12.34", "100.0", "0.0001",
// "-0.5"; at least one digit before the point, no grouping, no exponent.
// A drawing's coordinates are no rougher than the model's.
QString dxfReal(double value);

// A handle as a number: its hexadecimal digits read in base 16 (either case).
// 0 for a text that is not a handle.
quint64 dxfHandleValue(const QString &hexDigits);

// A handle number as the drawing writes it: upper-case hexadecimal digits
// without leading zeros.
QString dxfHandleText(quint64 handle);

} // namespace quarn
