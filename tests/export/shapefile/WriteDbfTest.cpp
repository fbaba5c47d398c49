// The dBase attribute tables: the bytes of a small table, field widths and
// decimals, values laid out by type, the empty value for nulls and numbers
// that are not finite, names cut to 10 characters and kept unique, the
// failures, and shapelib's dbfdump and GDAL's ogrinfo reading the tables.

#include "export/shapefile/WriteDBF.h"

#include "base/NumberFormat.h"

#include "ScriptedPrompter.h"
#include "ShapeTools.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;
using namespace quarn::test;

namespace {

// A fixed date keeps whole-file comparisons repeatable. It lands in header bytes 1 to 3 as year
// less 1900, month and day: 126, 12, 15, or 7e 0c 0f.
const QDate kDay(2026, 12, 15);

// GoogleTest builds a new fixture for each test, so each starts with its own empty directory. The
// tests that check that a file is absent, or that the directory holds no files, depend on this.
class WriteDbfTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return mDir.filePath(QString::fromLatin1(name)); }
    // The bytes of record r (from 1) of a written table.
    static QByteArray record(const QByteArray &file, int fields, int recordLength, int r)
    {
        // The records start after the 32-byte file header, 32 bytes per field and one terminator
        // byte. The record length must include the leading deletion flag: with one field and
        // length 5, record 1 is at byte 65 and record 2 at byte 70.
        return file.mid(32 * fields + 33 + recordLength * (r - 1), recordLength);
    }
    // One "N" or "C" column of values written through the records writer.
    DbfTable column(char type, const QVariantList &values)
    {
        // The outer braces make a list of one column, and the record count comes from that
        // column's size, so the two cannot disagree.
        return dbfTableFromRecords(1, {QStringLiteral("V")}, {QString(QLatin1Char(type))}, {values},
                                   qint32(values.size()));
    }

    // Removes the directory and the tables in it when the fixture is destroyed, so a test must
    // read its files back before it ends.
    QTemporaryDir mDir;
};

} // namespace

TEST_F(WriteDbfTest, BytesOfASmallTable)
{
    writeDbfTable(path("labels.dbf"),
                  dbfTableFromColumns(1, {QStringLiteral("LABEL")}, {QStringLiteral("C")},
                                      {QStringLiteral("P1"), QStringLiteral("P10")}, 2),
                  kDay);
    // Byte 29: the language driver of the code page Windows-1252.
    const QByteArray expected = hexBytes("037e0c0f" "02000000" "4100" "0400") + QByteArray(17, '\0') + hexBytes("030000") +
                                QByteArray("LABEL") + QByteArray(6, '\0') + QByteArray("C") + QByteArray(4, '\0') +
                                hexBytes("0300") + QByteArray(14, '\0') + hexBytes("0d" "20503120" "20503130" "1a");
    // After the version byte and the date come the record count 2, the header length 0x41 = 65 (32
    // + 32 + 1) and the record length 4 (flag + 3). The field descriptor is the name zero-filled
    // to 11 bytes, the type, 4 zeros, width 3, decimals 0 and 14 zeros. 0d ends the descriptors,
    // both records start with a blank flag, "P1" is padded to width 3, and 1a ends the file.
    EXPECT_EQ(fileBytes(path("labels.dbf")), expected);

    // The records writer gives the same table for the same texts.
    writeDbfTable(path("records.dbf"),
                  dbfTableFromRecords(1, {QStringLiteral("LABEL")}, {QStringLiteral("C")},
                                      {{QStringLiteral("P1"), QStringLiteral("P10")}}, 2),
                  kDay);
    EXPECT_EQ(fileBytes(path("records.dbf")), expected);
    // The writer must not leave a file of this name beside the finished table.
    EXPECT_FALSE(QFile::exists(path(".~records.dbf.dbf")));
}

// Width and decimals belong to the whole column, so each row mixes values where one sets the width
// and another may set the decimals. A field too narrow for one value would lose digits.
TEST_F(WriteDbfTest, NumericWidthsHoldEveryValue)
{
    struct Row
    {
        QVariantList values;
        int width;
        int decimals;
        // The cells as the table holds them, without the sign blank and without padding; padding
        // to the field width appears only in the written file.
        QList<QByteArray> cells;
    };
    // The width covers both the text as passed and the text as written. " 3.25" needs 5 with its
    // sign blank although the cell "3.25" has 4 characters, while "-.5" has 3 but grows to "-0.5"
    // and needs 4. Likewise 1e-7 becomes "0.0000001", which gives width 9 and 7 decimals.
    const Row rows[] = {
        {{QStringLiteral(" 5"), QStringLiteral("-2.5")}, 4, 1, {"5", "-2.5"}},
        {{QStringLiteral(" 12"), QStringLiteral(" 3.25")}, 5, 2, {"12", "3.25"}},
        // A negative fraction arrives without its zero and is written with it.
        {{QStringLiteral("-.5"), QStringLiteral(" 1")}, 4, 1, {"-0.5", "1"}},
        // A large discharge is never cut.
        {{QStringLiteral("-123456789.125"), QStringLiteral(" 1E+20")}, 14, 3, {"-123456789.125", "1E+20"}},
        // The exponent form is written out, so that readers take the column's decimals.
        {{-2.5, 1e-7, 7}, 9, 7, {"-2.5", "0.0000001", "7"}},
    };
    for (const Row &row : rows) {
        const DbfTable table = column('N', row.values);
        EXPECT_EQ(table.fields[0].width, row.width) << row.cells.first().constData();
        EXPECT_EQ(table.fields[0].decimals, row.decimals) << row.cells.first().constData();
        for (int r = 0; r < row.cells.size(); ++r)
            EXPECT_EQ(table.cells[std::size_t(r)], row.cells.at(r));
    }
    writeDbfTable(path("n.dbf"), column('N', rows[0].values), kDay);
    const QByteArray file = fileBytes(path("n.dbf"));
    // Record length 5 is the deletion flag plus width 4. Numbers are left-aligned and filled with
    // blanks on the right, so "5" is followed by three blanks.
    EXPECT_EQ(record(file, 1, 5, 1), QByteArray(" 5   "));
    EXPECT_EQ(record(file, 1, 5, 2), QByteArray(" -2.5"));
}

TEST_F(WriteDbfTest, SmallAndLargeNumbersReadBackAsTheyAre)
{
    // Columns as the element layers pass them: the sign position and no zero
    // before the point.  Each reads back through GDAL as the value held.
    struct Column
    {
        // Serves as both the field name and the file name, so each column gets a table of its own.
        const char *name;
        QVariantList values;
        int width;
        int decimals;
        QList<QByteArray> cells;
        // The telling value as GDAL reads it: ogrinfo's text to the declared
        // decimals, or (an exponent-form column) GeoJSON's of the whole value.
        const char *readBack;
        bool geoJson;
    };
    // Small values set the decimals: 1E-05 becomes "0.00001", 7 characters with 5 decimals. 1E+15
    // written out is 16 digits and stays a whole number. The columns that keep an exponent still
    // declare at least one decimal, since GDAL would take a field with no decimals for an integer.
    const Column columns[] = {
        // A barrier's conductivity among whole numbers.
        {"HydCond", {QStringLiteral(" 5"), QStringLiteral(" 1E-05"), QStringLiteral(" 12")}, 7, 5,
         {"5", "0.00001", "12"}, "HydCond (Real) = 0.00001\n", false},
        {"Recharge", {QStringLiteral(" 5E-05"), QStringLiteral("-2.5E-05")}, 9, 6, {"0.00005", "-0.000025"},
         "Recharge (Real) = 0.000050\n", false},
        {"Big", {QStringLiteral(" 1E+15"), QStringLiteral(" 3")}, 16, 0, {"1000000000000000", "3"},
         "Big (Integer64) = 1000000000000000\n", false},
        // Too many digits for fixed notation: the exponent form, declared real.
        {"SS", {QStringLiteral("-1E-300"), QStringLiteral(" 2")}, 7, 1, {"-1E-300", "2"}, "\"SS\": -1e-300 }", true},
        {"Huge", {QStringLiteral(" 1.25E+40")}, 9, 2, {"1.25E+40"}, "\"Huge\": 1.25e+40 }", true},
    };
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        const DbfTable table = dbfTableFromRecords(1, {name}, {QStringLiteral("N")}, {c.values}, qint32(c.values.size()));
        EXPECT_EQ(table.fields[0].width, c.width) << c.name;
        EXPECT_EQ(table.fields[0].decimals, c.decimals) << c.name;
        for (int r = 0; r < c.cells.size(); ++r)
            EXPECT_EQ(table.cells[std::size_t(r)], c.cells.at(r)) << c.name;
        const QString file = path(c.name) + QStringLiteral(".dbf");
        writeDbfTable(file, table, kDay);
        const ToolRun info = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), file});
        // GDAL picks the type from the declaration: decimals make a field Real, and a whole number
        // 16 wide is more than its 32-bit Integer holds, hence Integer64.
        EXPECT_TRUE(info.out.contains(name + QStringLiteral(": ") +
                                      QLatin1String(c.decimals > 0 || c.geoJson ? "Real" : "Integer64")))
            << info.out.toStdString();
        // GDAL puts this warning on the error stream when a number's text does not parse to its
        // end, so the value check on the output alone could miss it.
        EXPECT_FALSE(info.err.contains(QStringLiteral("parsed incompletely"))) << info.err.toStdString();
        // At one declared decimal ogrinfo would show -1e-300 as zero, so the exponent columns go
        // through GeoJSON, which prints the value itself. /vsistdout/ sends the result to standard
        // output, where the run captures it.
        const QString read = c.geoJson ? runReader(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GeoJSON"),
                                                                             QStringLiteral("/vsistdout/"), file})
                                             .out
                                       : info.out;
        // The expected texts end in a line break or a closing brace, so a value with further
        // digits does not match.
        EXPECT_TRUE(read.contains(QLatin1String(c.readBack))) << read.toStdString();
    }
}

TEST_F(WriteDbfTest, TextsAreInTheCodePageTheHeaderNames)
{
    // GDAL decodes the bytes by the header's language driver alone.
    const QString accented = QString::fromUtf8("R\u00edo Grand\u00e9 \u20ac5");
    writeDbfTable(path("labels.dbf"),
                  dbfTableFromRecords(1, {QStringLiteral("Label")}, {QStringLiteral("C")}, {{accented}}, 1), kDay);
    const QByteArray file = fileBytes(path("labels.dbf"));
    EXPECT_EQ(int(quint8(file[29])), 3);
    // The text has 13 characters and takes one byte for each, so the record is 14 long with its
    // flag; in UTF-8 it would be longer. The literal is split before "5" because a hex escape
    // would otherwise take that digit in.
    EXPECT_EQ(record(file, 1, 14, 1), QByteArray(" R\xedo Grand\xe9 \x80" "5"));
    const ToolRun info = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), path("labels.dbf")});
    // The output is turned back into one byte per character and then decoded as UTF-8, the
    // encoding in which GDAL hands out text.
    EXPECT_TRUE(QString::fromUtf8(info.out.toLatin1()).contains(QStringLiteral("Label (String) = ") + accented))
        << info.out.toStdString();

    // A character the code page lacks is not written as another: the table is refused.
    ScriptedPrompter prompter;
    const QString well = QString::fromUtf8("\u4e95\u6238 7");
    // The prompter is scripted, so the expected message has to be queued before the call that
    // raises it.
    prompter.expectMessage(QStringLiteral("Export Failed"),
                           QStringLiteral("Export Failed - The value \"") + well +
                               QStringLiteral("\" of field Label holds a character that the attribute table's code "
                                              "page (Windows-1252) lacks."),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    // Only the second value is at fault, yet the whole table is refused: the first record, "a",
    // must not end up in a partial file.
    EXPECT_FALSE(WriteDBF::WriteDbfFromRecords(prompter, path("wells.dbf"), 1, {QStringLiteral("Label")},
                                               {QStringLiteral("C")}, {{QStringLiteral("a"), well}}, 2));
    // The same refusal through the columns writer, whose message must name its own field, LABEL.
    prompter.expectMessage(QStringLiteral("Export Failed"),
                           QStringLiteral("Export Failed - The value \"") + well +
                               QStringLiteral("\" of field LABEL holds a character that the attribute table's code "
                                              "page (Windows-1252) lacks."),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(WriteDBF::WriteDbfFromColumns(prompter, path("paths.dbf"), 1, {QStringLiteral("LABEL")},
                                               {QStringLiteral("C")}, {well}, 1));
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(QFile::exists(path("wells.dbf")));
    EXPECT_FALSE(QFile::exists(path("paths.dbf")));
}

TEST_F(WriteDbfTest, NumbersUseThePointUnderAnyLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back.
    const QLocale before;
    // German uses a comma for decimals and a point for grouping, so locale-aware conversion would
    // write 2.5 as "2,5" and could misread "1234.75".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const DbfTable table = column('N', {2.5, QStringLiteral(" 1234.75")});
    // The default locale is shared by the whole process, so it is restored before the checks and
    // later tests run under the usual one.
    QLocale::setDefault(before);
    EXPECT_EQ(table.cells[0], QByteArray("2.5"));
    EXPECT_EQ(table.cells[1], QByteArray("1234.75"));
}

TEST_F(WriteDbfTest, NullsAndNonFiniteNumbersAreEmpty)
{
    const double inf = std::numeric_limits<double>::infinity();
    // One list per field, each with a value for all three records. The text "1E999" lies beyond
    // the double range, so it counts as not finite, just like the infinity and the NaN passed as
    // numbers.
    const std::vector<QVariantList> columns = {
        {QStringLiteral("a"), QVariant(), QStringLiteral("c")},
        {QStringLiteral(" 1.5"), QVariant(), inf},
        {QStringLiteral("True"), QStringLiteral("False"), QVariant()},
        {std::nan(""), QStringLiteral("1E999"), QStringLiteral("-.25")},
    };
    writeDbfTable(path("nulls.dbf"),
                  dbfTableFromRecords(4, {QStringLiteral("Text"), QStringLiteral("Number"), QStringLiteral("Flag"),
                                          QStringLiteral("Other")},
                                      {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("N")},
                                      columns, 3),
                  kDay);
    const QByteArray file = fileBytes(path("nulls.dbf"));
    // Widths: the texts as passed (" 1.5", "-.25") and as written ("-0.25").
    const int length = 1 + 1 + 4 + 1 + 5;
    // The empty value depends on the type: blanks for "C", asterisks over the full width for "N",
    // and "?" for "L". Record 1 reads as flag, "a", "1.5 ", "T" and five asterisks, 12 bytes in
    // all.
    EXPECT_EQ(record(file, 4, length, 1), QByteArray(" a1.5 T*****"));
    EXPECT_EQ(record(file, 4, length, 2), QByteArray("  ****F*****"));
    EXPECT_EQ(record(file, 4, length, 3), QByteArray(" c****?-0.25"));

    const QString info = ogrinfo(path("nulls.dbf"));
    // GDAL must take the asterisks as null, not as zero, while the finite numbers in the same
    // columns stay readable.
    EXPECT_TRUE(info.contains(QStringLiteral("Number (Real) = (null)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Other (Real) = -0.25")));
    // GDAL may present a logical field as text or as an integer, so each of these forms of the
    // empty flag is accepted.
    EXPECT_TRUE(info.contains(QStringLiteral("Flag (String) = ?")) || info.contains(QStringLiteral("Flag (Integer) = (null)")) ||
                info.contains(QStringLiteral("Flag (String) = (null)")))
        << info.toStdString();
}

TEST_F(WriteDbfTest, TypesLaidOutByLetter)
{
    // Flags come as a bool, a word or a number text: "0" gives F and " 2", being nonzero, gives T.
    // Days come as a date or as ISO text, whose time part is dropped. "1999" is not a full date,
    // so its text is kept, right-aligned in the 8 characters.
    const std::vector<QVariantList> columns = {
        {true, QStringLiteral("True"), QStringLiteral("0"), QStringLiteral(" 2")},
        {QDate(2026, 3, 4), QStringLiteral("2025-01-31T10:00:00"), QVariant(), QStringLiteral("1999")},
        {QString(), QString(), QString(), QString()},
    };
    const DbfTable table = dbfTableFromRecords(
        3, {QStringLiteral("Flag"), QStringLiteral("Day"), QStringLiteral("Empty")},
        {QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("C")}, columns, 4);
    EXPECT_EQ(table.fields[0].width, 1);
    EXPECT_EQ(table.fields[1].width, 8);
    EXPECT_EQ(table.fields[2].width, 1); // all empty: one blank, never a field of no width
    const QByteArray expected[4][2] = {{"T", "20260304"}, {"T", "20250131"}, {"F", ""}, {"T", "    1999"}};
    for (int r = 0; r < 4; ++r) {
        // Cells are stored record by record, so field f of record r (both from 0) is at r * 3 + f.
        EXPECT_EQ(table.cells[std::size_t(r) * 3], expected[r][0]) << r;
        EXPECT_EQ(table.cells[std::size_t(r) * 3 + 1], expected[r][1]) << r;
    }
    // The missing day of record 2 is also marked in the nulls, which share the cells' indexing. An
    // empty cell alone would not tell a null from an empty text.
    EXPECT_TRUE(table.nulls[2 * 3 + 1]);
}

TEST_F(WriteDbfTest, FieldNamesAreShortAndUnique)
{
    // A plain cut would turn both chkScenario names into "chkScenari", so these get set short
    // forms instead. The others are simply cut: "ScenHydCond" loses its last letter, and the
    // Default names still differ within 10 characters.
    EXPECT_EQ(dbfFieldNames({QStringLiteral("PID"), QStringLiteral("HydCond"), QStringLiteral("ScenHydCond"),
                             QStringLiteral("chkScenarioHydCond"), QStringLiteral("chkScenarioRecharge"),
                             QStringLiteral("DefaultHydCond"), QStringLiteral("DefaultRecharge")}),
              (QStringList{QStringLiteral("PID"), QStringLiteral("HydCond"), QStringLiteral("ScenHydCon"),
                           QStringLiteral("chkScenHyd"), QStringLiteral("chkScenRch"), QStringLiteral("DefaultHyd"),
                           QStringLiteral("DefaultRec")}));
    // Any other clash takes a number; letter case is kept but not told apart.
    EXPECT_EQ(dbfFieldNames({QStringLiteral("ObservedHeadA"), QStringLiteral("ObservedHeadB"), QStringLiteral("label"),
                             QStringLiteral("LABEL"), QStringLiteral("Label")}),
              (QStringList{QStringLiteral("ObservedHe"), QStringLiteral("Observed_1"), QStringLiteral("label"),
                           QStringLiteral("LABEL_1"), QStringLiteral("Label_2")}));

    // The columns writer takes one text per record, and "TF" fills two logical fields of one
    // character each.
    writeDbfTable(path("names.dbf"),
                  dbfTableFromColumns(2, {QStringLiteral("chkScenarioHydCond"), QStringLiteral("chkScenarioRecharge")},
                                      {QStringLiteral("L"), QStringLiteral("L")}, {QStringLiteral("TF")}, 1),
                  kDay);
    // dbfdump -h lists the field descriptors, so this checks the names as another reader finds
    // them in the file, not just the list that dbfFieldNames returns.
    const ToolRun dump = runReader(QStringLiteral("dbfdump"), {QStringLiteral("-h"), path("names.dbf")});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Title=`chkScenHyd', Width=1"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Title=`chkScenRch', Width=1")));
}

TEST_F(WriteDbfTest, RecordsBeyondThe16BitCountAreAllWritten)
{
    // More than 32767, the largest signed 16-bit number.
    const int count = 40000;
    QVariantList ids, labels;
    for (int i = 1; i <= count; ++i) {
        // The blank is the sign position. It makes the widest id 6 characters, the same as
        // "W40000", and the size check below counts on both widths.
        ids << QStringLiteral(" ") + QString::number(i);
        labels << QStringLiteral("W") + QString::number(i);
    }
    writeDbfTable(path("many.dbf"),
                  dbfTableFromRecords(2, {QStringLiteral("VID"), QStringLiteral("Label")},
                                      {QStringLiteral("N"), QStringLiteral("C")}, {ids, labels}, count),
                  kDay);
    const QByteArray file = fileBytes(path("many.dbf"));
    // The record count is a 32-bit little-endian number at byte 4 of the header.
    EXPECT_EQ(littleEndianAt(file, 4), count);
    // 34 is the 32-byte header, the descriptor terminator and the end-of-file byte. With two
    // fields and 13 bytes per record the file is 98 + 520000 = 520098 bytes.
    EXPECT_EQ(file.size(), 32 * 2 + 34 + (1 + 6 + 6) * count);
    const QString summary =
        runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), path("many.dbf")})
            .out;
    EXPECT_TRUE(summary.contains(QStringLiteral("Feature Count: 40000"))) << summary.toStdString();
    // GDAL numbers dBase records from 0, so feature 39999 is the last. Finding its values intact
    // shows that the record offsets hold up to the end of the file.
    const QString last = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"),
                                                               QStringLiteral("-fid"), QStringLiteral("39999"), path("many.dbf")})
                             .out;
    EXPECT_TRUE(last.contains(QStringLiteral("OGRFeature(many):39999\n  VID (Integer) = 40000\n  Label (String) = W40000")))
        << last.toStdString();
}

TEST_F(WriteDbfTest, FailuresAreReportedAndWriteNothing)
{
    ScriptedPrompter prompter;
    const QString target = path("t.dbf");
    struct Row
    {
        // Held as a callable because the write must not run until the loop has queued its message.
        std::function<bool()> write;
        const char *description;
    };
    // One character more than the longest text a field can hold.
    const QString longText(256, QLatin1Char('x'));
    // The first five are refused for their contents: no records, a text too long, more values than
    // records, fewer values than records, and no fields. The last is a valid table whose directory
    // "none" does not exist, so it fails on the file itself.
    const Row rows[] = {
        {[&] { return WriteDBF::WriteDbfFromColumns(prompter, target, 1, {QStringLiteral("LEVEL")}, {QStringLiteral("C")}, {}, 0); },
         "The table has no records."},
        {[&] { return WriteDBF::WriteDbfFromColumns(prompter, target, 1, {QStringLiteral("LEVEL")}, {QStringLiteral("C")}, {longText}, 1); },
         "The values of field LEVEL are longer than 255 characters."},
        {[&] { return WriteDBF::WriteDbfFromColumns(prompter, target, 1, {QStringLiteral("LEVEL")}, {QStringLiteral("C")},
                                                    {QStringLiteral("a"), QStringLiteral("b")}, 1); },
         "The table has more values than records."},
        {[&] { return WriteDBF::WriteDbfFromRecords(prompter, target, 1, {QStringLiteral("A")}, {QStringLiteral("C")},
                                                    {{QStringLiteral("a")}}, 2); },
         "Field A has fewer values than records."},
        {[&] { return WriteDBF::WriteDbfFromRecords(prompter, target, 0, {}, {}, {}, 1); }, "The table has no fields."},
        {[&] { return WriteDBF::WriteDbfFromRecords(prompter, path("none/t.dbf"), 1, {QStringLiteral("A")},
                                                    {QStringLiteral("C")}, {{QStringLiteral("a")}}, 1); },
         "Path/File access error"},
    };
    for (const Row &row : rows) {
        prompter.expectMessage(QStringLiteral("Export Failed"),
                               QStringLiteral("Export Failed - ") + QLatin1String(row.description), MsgButtons::Ok,
                               MsgIcon::Critical, MsgAnswer::Ok);
        EXPECT_FALSE(row.write());
    }
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(QFile::exists(target));
    // Hidden files are listed too, so that a leftover whose name starts with a dot would also be
    // found.
    EXPECT_TRUE(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WriteDbfTest, ReplacesALongerTableWhole)
{
    QFile old(path("t.dbf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Far longer than the new table, so writing over the start without replacing the rest would
    // leave the file at 5000 bytes.
    old.write(QByteArray(5000, 'x'));
    old.close();
    ScriptedPrompter prompter;
    ASSERT_TRUE(WriteDBF::WriteDbfFromColumns(prompter, path("t.dbf"), 1, {QStringLiteral("LABEL")}, {QStringLiteral("C")},
                                              {QStringLiteral("P1")}, 1));
    // 32 for the header, 33 for one descriptor and its terminator, 3 for the flag and "P1", and 1
    // for the end-of-file byte: 69 in all.
    EXPECT_EQ(fileBytes(path("t.dbf")).size(), 32 + 33 + 3 + 1);
    const QByteArray file = fileBytes(path("t.dbf"));
    const QDate today = QDate::currentDate();
    // This entry point takes no date and stamps the current one, unlike writeDbfTable, which is
    // given kDay elsewhere. The year is stored as an offset from 1900, so 2026 would be 126.
    EXPECT_EQ(int(quint8(file[1])), today.year() - 1900);
    EXPECT_EQ(int(quint8(file[2])), today.month());
    EXPECT_EQ(int(quint8(file[3])), today.day());
}

TEST(WriteDbfTypes, ColumnTypesMapToLetters)
{
    // Only code 1 gives "L" and only the number codes 3, 4, 6 and 7 give "N"; the other codes
    // listed fall to "C". Code 8 is among them, so a date and time column is exported as text and
    // not as "D".
    const std::pair<int, const char *> rows[] = {{1, "L"}, {3, "N"}, {4, "N"}, {6, "N"}, {7, "N"}, {10, "C"},
                                                 {8, "C"}, {5, "C"}, {2, "C"}, {12, "C"}};
    for (const auto &[code, letter] : rows)
        EXPECT_EQ(WriteDBF::DbfTypeOf(code), QLatin1String(letter)) << code;
    // These tie the field types to the codes above; a changed code would silently give a column
    // another letter.
    EXPECT_EQ(columnTypeCode(FieldType::Boolean), 1);
    EXPECT_EQ(columnTypeCode(FieldType::Integer), 3);
    EXPECT_EQ(columnTypeCode(FieldType::Long), 4);
    EXPECT_EQ(columnTypeCode(FieldType::Double), 7);
    EXPECT_EQ(columnTypeCode(FieldType::Text), 10);
    EXPECT_EQ(columnTypeCode(FieldType::DateTime), 8);
}

// The element layers hand their number columns over as numbers standing for
// their strNumber texts: the table must be, byte for byte, the one those texts
// give through the records writer, in "N" and "C" fields alike, at the ends of
// the double range (where the texts read back as other values, or as none),
// in exponent form and with nulls.
TEST_F(WriteDbfTest, LayerNumberColumnsGiveTheTableOfTheirTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Besides ordinary fractions, the cases cover negative zero, sums with rounding error, the
    // switch to exponent form at both ends, the largest and smallest doubles, and a column with no
    // finite number, whose width cannot come from any value.
    const std::vector<std::vector<double>> cases = {
        {12.5, -2.25, 0.5, -0.5, 0, -0.0, 100000, 7},
        {0.1 + 0.2, 1.0 / 3, -2.0 / 3, 123456789.123456789, 1e14, 99999999999999.9},
        {2.5e-5, 1, -1e-5, 0.00012345678901234},
        {1e15, 123456789012345678.0, -1.5e17, 3},
        {1e21, 0.5, -2.5e-7},
        {1e-30, 4.25},
        {max, -max, 1.5, nan},
        {tiny, 1e-295, -3e-300, 2.2250738585072014e-308, 8},
        {1e300, 1.7e308, -1e-290, 5},
        {nan, inf, -inf, 42.125, nan},
        {nan, nan},
    };
    for (std::size_t n = 0; n < cases.size(); ++n)
        for (const char *type : {"N", "C"}) {
            const std::vector<double> &numbers = cases[n];
            QVariantList texts;
            // The records writer gets null where the layer column holds a NaN or an infinity, so
            // both tables must show the empty value there.
            for (double number : numbers)
                texts.append(std::isfinite(number) ? QVariant(strNumber(number)) : QVariant());
            DbfColumn column;
            // Marks the numbers as standing for their strNumber texts, so widths, decimals and
            // cells must follow from those texts and not from the doubles.
            column.strNumbers = true;
            column.numbers = numbers;
            const qint32 count = qint32(numbers.size());
            const QString expected = path("texts.dbf"), actual = path("numbers.dbf");
            // Both tables get the same date, since the header's date bytes are part of the
            // comparison. The two file names are reused in each round, so every write must replace
            // the table before it.
            writeDbfTable(expected,
                          dbfTableFromRecords(1, {QStringLiteral("V")}, {QLatin1String(type)}, {texts}, count), kDay);
            writeDbfTable(actual, dbfTableFromLayer(1, {QStringLiteral("V")}, {QLatin1String(type)}, {column}, count),
                          kDay);
            EXPECT_EQ(fileBytes(actual), fileBytes(expected)) << "case " << n << " type " << type;
        }
}
