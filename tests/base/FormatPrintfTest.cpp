/*
 * Checks a printf dialect that differs from the C one, through a table of formats, arguments and
 * exact outputs, plus tests for %n, a nested argument list, overflow and writing to a device.
 * FormatPrintf returns the text or throws a QuarnError with number 6; PrintfToFile formats in the
 * same dialect, adds a line end and reports failure by returning false. The constants are built in
 * the order they stand, so Null and Empty must be defined before the table that copies them.
 */
#include "base/FormatPrintf.h"
#include "base/QuarnError.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

using namespace quarn;

namespace {

// Typed but without a value, unlike Empty, which has no type at all. Null drops the field width:
// %5d gives 0 without blanks before it, and %5s gives nothing.
const QVariant Null = QVariant(QMetaType::fromType<double>()); // a null database field
const QVariant Empty = QVariant();

struct Case
{
    const char *format;
    QVariantList args;
    QString expected;
};

QString s(const char *text) { return QString::fromLatin1(text); }

// The dialect's documented behaviour, one row per rule.
const Case Cases[] = {
    // e with three exponent digits, z with two, E upper case
    {"%1.6e", {1234.5}, s("1.234500e+003")},
    {"%1.5e", {1234.5}, s("1.23450e+003")},
    {"%1.5e", {-0.00012345}, s("-1.23450e-004")},
    {"%1.5e", {0.0}, s("0.00000e+000")},
    {"%1.6f", {1234.5}, s("1234.500000")},
    {"%1.6z", {1234.5}, s("1.23450e+03")},
    {"%E", {1234.5}, s("1.234500E+003")},
    {"%.0e", {1234.5}, s("1.2e+003")},
    {"%e", {9.9999999}, s("1.000000e+001")},
    {"%#e", {2.5}, s("2.5e+000")},
    // f
    {"%.2f", {-0.001}, s("-0.00")},
    {"%+.2f", {3.14159}, s("+3.14")},
    {"%+.2f", {0.0}, s("+0.00")},
    {"%+.2f", {-0.0}, s("+0.00")},
    {"%8.2f", {3.14159}, s("    3.14")},
    {"%-8.2f|", {3.14159}, s("3.14    |")},
    {"%08.2f", {-3.14159}, s("-0003.14")},
    {"%-08.2f|", {3.14159}, s("3.14    |")},
    {"%.0f", {2.5}, s("3")},
    {"%.0f", {-2.5}, s("-3")},
    {"%.2f", {2.675}, s("2.68")},
    {"%#.3f", {2.5}, s("2.5")},
    {"%#.3f", {2.0}, s("2")},
    {"%f", {1e20}, s("100000000000000000000.000000")},
    {"%.f", {2.5}, s("2.500000")},
    {"%.30f", {1.0}, s("1.") + QString(22, u'0')},
    // zero fill of the exponent forms also with "-"
    {"%012.3e", {-1.5}, s("-01.500e+000")},
    {"%-012.3e|", {-1.5}, s("-01.500e+000|")},
    // g: default precision 5, (precision - exponent) decimals
    {"%g", {1234.5}, s("1234.50")},
    {"%g", {123456.7}, s("1.2346e+005")},
    {"%g", {0.0}, s("0")},
    {"%g", {0.5}, s("0.5")},
    {"%g", {0.00001}, s("1.0000e-005")},
    {"%g", {0.0001234}, s("0.0001234")},
    {"%g", {99999.0}, s("99999.0")},
    {"%G", {0.00001}, s("1.0000E-005")},
    {"%#g", {1234.5}, s("1234.5")},
    // integers
    {"%5d", {42}, s("   42")},
    {"%05d", {42}, s("   42")},
    {"%-5d|", {42}, s("42   |")},
    {"%.4d", {42}, s("0042")},
    {"%.4d", {-42}, s("-0042")},
    {"%d", {2.5}, s("2")},
    {"%d", {3.5}, s("4")},
    {"%d", {s("7")}, s("7")},
    {"%d", {s("2.5")}, s("2")},
    {"%d", {s("abc")}, s("0")},
    {"%d", {Null}, s("0")},
    {"%5d", {Null}, s("0")},
    {"%d", {Empty}, s("0")},
    {"%d", {true}, s("-1")},
    {"%d", {3e9}, s("0")},
    {"%+d", {5}, s("5")},
    {"%i", {-7}, s("-7")},
    {"%ld", {5}, s("5")},
    {"%5ld", {5}, s("5")},
    {"%u", {-1}, s("4294967295")},
    {"%o", {8}, s("10")},
    {"%o", {-1}, s("37777777777")},
    {"%o", {Null}, QString()},
    {"%x", {255}, s("ff")},
    {"%X", {255}, s("FF")},
    {"%#x", {255}, s("0xff")},
    {"%#X", {255}, s("0XFF")},
    {"%#x", {0}, s("0")},
    {"%x", {-1}, s("ffffffff")},
    {"%.4x", {255.4}, s("00ff")},
    {"%x", {s("AB")}, s("4142")},
    {"%1x", {s("AB")}, s("41 42 ")},
    {"%X", {s("a")}, s("61")},
    {"%x", {Null}, QString()},
    {"%p", {255}, s("0000:00FF")},
    {"%p", {-1}, s("FFFF:FFFF")},
    {"%p", {Null}, s("0000:0000")},
    // characters and texts
    {"%c", {65}, s("A")},
    {"%c", {s("xyz")}, s("x")},
    {"%5c", {65}, s("A")},
    {"%c", {256}, QString()},
    {"%c", {0x80}, QString(QChar(0x20AC))},
    {"%5s", {s("abc")}, s("  abc")},
    {"%-5s|", {s("abc")}, s("abc  |")},
    {"%.2s", {s("abc")}, s("ab")},
    {"%05s", {s("abc")}, s("00abc")},
    {"%5s", {Null}, QString()},
    {"%s", {0.5}, s("0.5")},
    {"%s", {true}, s("True")},
    {"%s", {Empty}, QString()},
    {"%f", {s("1.5")}, s("1.500000")},
    {"%5.1f", {s("abc")}, s("0")},
    {"%f", {Null}, s("0")},
    // percent signs, escapes, flags and widths
    {"100%%", {}, s("100%")},
    {"100%", {}, s("100%")},
    {"a\\tb\\n", {}, s("a\tb\r\n")},
    {"\\\\", {}, s("\\")},
    {"\\q", {}, s("\\q")},
    {"\\r\\f\\b", {}, QString()},
    {"x\\", {}, s("x\\")},
    {"%5%d", {7}, s("%57")},
    {"%*d", {5, 42}, s("   42")},
    {"%*d", {s("x"), 42}, s("42")},
    {"% d", {42}, s("42")},
    // running out of arguments
    {"%d and %d", {5}, s("5 and %d")},
    {"%d %s %d", {}, s("%d %s %d")},
    {"%*d", {5}, s("%*d")},
    {"ab%5", {1}, s("ab")},
    {"%d", {1, 2, 3}, s("1")},
    // the fixed-column line-graph header
    {"%-20s%4d", {s("abc"), 7}, s("abc") + QString(17, u' ') + s("   7")},
    {"%-20s%4d%6d%6d %s%6d%6d %s%6d%6d%6d",
     {s("DLG3"), 1, 2, 3, s("x"), 4, 5, s("y"), 6, 7, 8},
     s("DLG3                   1     2     3 x     4     5 y     6     7     8")},
};

// Rows worth knowing before a change: 1234.5 has exponent 3, so %g writes 5 - 3 = 2 decimals,
// 1234.50. %.0f turns 2.5 into 3, but %d turns it into 2 and 3.5 into 4, so halves go away from
// zero in one and to the even number in the other. %d gives 0 for 3e9, which does not fit a signed
// 32-bit number. %5% prints a bare percent sign and takes no argument, and a conversion left
// without an argument stays in the output as written.
TEST(FormatPrintf, DialectTable)
{
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatPrintf(QString::fromLatin1(c.format), c.args), c.expected);
    }
}

TEST(FormatPrintf, InnerListIsTheArgumentList)
{
    const QVariantList inner{1.5, s("w")};
    // The one argument is itself a list, so its items are handed out as if passed singly: 1.5 to
    // %.1f and w to %s.
    EXPECT_EQ(FormatPrintf(s("%.1f %s"), {QVariant(inner)}), s("1.5 w"));
}

TEST(FormatPrintf, NStoresTheOutputSoFar)
{
    QString seen = s("untouched");
    // The argument is a pointer to a QString, which receives ab, the text before %n; %n itself
    // prints nothing.
    EXPECT_EQ(FormatPrintf(s("ab%ncd"), {QVariant::fromValue(&seen)}), s("abcd"));
    EXPECT_EQ(seen, s("ab"));
    // The 5 is used up by %n even though nothing can be stored in it, so %d gets 6.
    EXPECT_EQ(FormatPrintf(s("ab%n%d"), {5, 6}), s("ab6")); // not a text variable: nothing stored
}

TEST(FormatPrintf, OverflowIsTheOnlyFailure)
{
    // 5e9 and -3e9 lie outside what 32 bits can hold, signed or unsigned; infinity and NaN have no
    // digits to print.
    const std::pair<const char *, QVariant> cases[] = {
        {"%x", 5e9}, {"%X", -3e9}, {"%f", std::numeric_limits<double>::infinity()},
        {"%e", std::numeric_limits<double>::quiet_NaN()}};
    for (const auto &[format, arg] : cases) {
        SCOPED_TRACE(format);
        try {
            FormatPrintf(s(format), {arg});
            ADD_FAILURE() << "no failure";
        } catch (const QuarnError &e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), s("Overflow"));
        }
    }
    // Unlike %x and %f, %d gives 0 for a value it cannot hold and does not throw.
    EXPECT_EQ(FormatPrintf(s("%d"), {std::numeric_limits<double>::infinity()}), s("0"));
}

TEST(PrintfToFile, WritesOneLineInTheSingleByteCodePage)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(PrintfToFile(&buffer, s("%1.6e"), {1234.5}));
    EXPECT_TRUE(PrintfToFile(&buffer, QStringLiteral(u"\u20ac%s\u00e9"), {QStringLiteral(u"\u4e2d")}));
    EXPECT_EQ(buffer.data(), QByteArray("1.234500e+003\r\n\x80?\xe9\r\n"));
}

TEST(PrintfToFile, FailuresWriteNothing)
{
    QBuffer closed;
    EXPECT_FALSE(PrintfToFile(&closed, s("%d"), {1}));
    EXPECT_FALSE(PrintfToFile(nullptr, s("%d"), {1}));

    QByteArray bytes("kept");
    QBuffer readOnly(&bytes);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(PrintfToFile(&readOnly, s("%d"), {1}));
    EXPECT_EQ(bytes, QByteArray("kept"));

    QBuffer open;
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    // %d alone would succeed, but 5e9 overflows at %x. No byte may be written until the whole text
    // is formatted, or the 1 would be left in the buffer.
    EXPECT_FALSE(PrintfToFile(&open, s("%d %x"), {1, 5e9}));
    EXPECT_TRUE(open.data().isEmpty());
}

} // namespace
