/*
 * Checks the clipboard text built for a result table and the catalogue of tables behind it. A
 * table index picks the catalogue entry, and rows passed in field order come out as a caption, a
 * heading line and one line per row, with tabs between values and a carriage return after each
 * line. Wells and linesinks are reordered on the way. Rows are given as literals, so no database
 * is needed; the only shared state touched is Qt's default locale.
 */
#include "results/import/ResultTableText.h"

#include <QLocale>

#include <gtest/gtest.h>


using namespace quarn;

TEST(ResultTableClipboardText, NumbersInTheirPrintedForm)
{
    struct Case
    {
        double value;
        const char *text;
    };
    // A number that is not negative carries a leading space where the minus sign would stand, and
    // a fraction below one drops its zero. Fifteen significant digits are the limit: 1e14 has
    // exactly fifteen and stays plain, while 1e15 would need sixteen and turns to exponent form.
    const Case cases[] = {
        {12.5, " 12.5"},
        {-2.25, "-2.25"},
        {0.0, " 0"},
        {0.00001, " 1E-05"},
        {2.0 / 3.0, " .666666666666667"},
        {1e14, " 100000000000000"},
        {1e15, " 1E+15"},
    };
    // Under a comma locale the point stays.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        EXPECT_EQ(resultTableClipboardText(4, {{QStringLiteral("FL_000007"), 7, c.value}}),
                  QStringLiteral("Flux Inspection Lines\rLabel\tPID\tFlux\rFL_000007\t 7\t") + QString::fromLatin1(c.text)
                      + QStringLiteral("\r"))
            << c.value;
    }
    // The default locale is process-wide, so it must be put back for later tests. EXPECT_EQ does
    // not return on failure, so this line is reached even when a case fails.
    QLocale::setDefault(saved);
}

TEST(ResultTables, CatalogueNamesAndCaptions)
{
    const auto &tables = resultTables();
    // Stops here on a wrong size, because the loop below indexes six entries.
    ASSERT_EQ(tables.size(), 6u);
    const char *names[] = {"WLResults", "LSResults", "NFResults", "TPResults", "FIResults", "INResults"};
    const char *captions[] = {"Wells", "Linesinks", "No-Flow Boundaries", "Test Points",
                              "Flux Inspection Lines", "Inhomogeneities"};
    const size_t columns[] = {8, 18, 14, 10, 3, 20};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tables[i].table, QString::fromLatin1(names[i]));
        EXPECT_EQ(tables[i].viewCaption, QString::fromLatin1(captions[i]));
        EXPECT_EQ(tables[i].gridCaption, QStringLiteral("Computational Results: ") + QString::fromLatin1(captions[i]));
        EXPECT_EQ(tables[i].columns.size(), columns[i]);
        // The lookup ignores case: "wlresults" still finds index 0.
        EXPECT_EQ(resultTableIndex(QString::fromLatin1(names[i]).toLower()), static_cast<int>(i));
    }
    // A caption is not a table name, so it gives -1, the same answer as for no match.
    EXPECT_EQ(resultTableIndex(QStringLiteral("Wells")), -1);
}

TEST(ResultTableClipboardText, WellsSwapDischargeAndSpecifiedHead)
{
    // Each row is in field order, with specified head (10) before discharge (-1500); the text
    // expects -1500 first. The second row shows that a null becomes an empty value whose tab
    // remains, while a zero prints as " 0".
    const QList<QVariantList> rows{
        {QStringLiteral("Well 1"), QStringLiteral("WL_000012"), 100.5, -200.25, 0.3, 10.0, -1500.0, 9.5},
        {QVariant(), QStringLiteral("WL_000013"), 1.0, 2.0, QVariant(), 0.0, 0.00001, QVariant()},
    };
    EXPECT_EQ(resultTableClipboardText(0, rows),
              QStringLiteral("Wells\r"
                             "Label\tQUARN Label\tX\tY\tRadius\tDischarge\tSpecified Head\tCalculated Head\r"
                             "Well 1\tWL_000012\t 100.5\t-200.25\t .3\t-1500\t 10\t 9.5\r"
                             "\tWL_000013\t 1\t 2\t\t 1E-05\t 0\t\r"));
}

TEST(ResultTableClipboardText, LinesinksUseTheirOwnColumnOrder)
{
    QVariantList row{QStringLiteral("Creek"), QStringLiteral("LS_000005_0002")};
    // Each number equals its own field position, so the expected line spells out the reordering: 8
    // before 7, 10 before 9 and 15 before 14, with the others in place.
    for (int field = 2; field <= 15; ++field)
        row.append(double(field));
    row.append(QStringLiteral("__NONE__"));
    row.append(QStringLiteral("Stream"));
    EXPECT_EQ(resultTableClipboardText(1, {row}),
              QStringLiteral("Linesinks\r"
                             "Label\tQUARN Label\tX1\tY1\tX2\tY2\tSpecified Head\tCalculated Head\tDischarge\t"
                             "Resistance\tWidth\tDepth\tBaseFlow\tOverlandFlow\tTotal Discharge\tPercent Error\t"
                             "LinkedTo\tSearchType\r"
                             "Creek\tLS_000005_0002\t 2\t 3\t 4\t 5\t 6\t 8\t 7\t 10\t 9\t 11\t 12\t 13\t 15\t 14\t"
                             "__NONE__\tStream\r"));
}

TEST(ResultTableClipboardText, TablesInFieldOrder)
{
    EXPECT_EQ(resultTableClipboardText(4, {{QStringLiteral("FL_000003"), 3, -12.5}}),
              QStringLiteral("Flux Inspection Lines\rLabel\tPID\tFlux\rFL_000003\t 3\t-12.5\r"));
    EXPECT_EQ(resultTableClipboardText(3, {{QStringLiteral("P1"), 7, 10.0, 9.5, -0.5, 1.0, 2.0, 0.0, 0.0,
                                            QStringLiteral("Piezometer")}}),
              QStringLiteral("Test Points\r"
                             "Label\tVID\tObs. Head\tModel Head\tHead Diff.\tX\tY\tObsStreamFlow\tModelFlow\tType\r"
                             "P1\t 7\t 10\t 9.5\t-.5\t 1\t 2\t 0\t 0\tPiezometer\r"));
    // An empty value in the last column leaves the TAB right before the line end.
    const QString text = resultTableClipboardText(3, {{QStringLiteral("P1"), 7, 1, 1, 0, 0, 0, 0, 0, QVariant()}});
    EXPECT_TRUE(text.endsWith(QStringLiteral("\t 0\t\r")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
}

TEST(ResultTableClipboardText, NothingForNoRowsOrUnknownTable)
{
    EXPECT_TRUE(resultTableClipboardText(0, {}).isEmpty());
    // Six is one past the last table and -1 is what a failed name lookup returns; both give empty
    // text even though a row is supplied.
    EXPECT_TRUE(resultTableClipboardText(6, {{1}}).isEmpty());
    EXPECT_TRUE(resultTableClipboardText(-1, {{1}}).isEmpty());
}
