// The fixed sections of a drawing, line for line against the texts of
// tests/data/export/cad with the corrections that keep a CAD program from
// repairing the drawing; the entity records; and the writers' failure boxes.

#include "export/cad/DxfOutput.h"
#include "export/cad/DxfSections.h"

#include "CadTestSupport.h"
#include "ScriptedPrompter.h"

#include <QBuffer>
#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the DXF section and record writers into memory and compares the resulting lines, which
// alternate between a group code and its value. Each call of written() gets its own buffer and
// prompter, so no state passes from one run to the next. Where the stored text differs from what
// is wanted, a test first looks up a pair with valueIndex and edits the expected list by offsets
// from it. The last two tests swap the buffer for no device, then for one that fails early, to
// check handle tracking and error handling.
QStringList written(const std::function<void(DxfOutput &, Prompter &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    DxfOutput file(&buffer);
    ScriptedPrompter prompter; // any box fails the test
    write(file, prompter);
    return crlfLines(buffer.data());
}

// The index of the value line that follows the pair (code, value) the
// occurrence-th time, counted from `from`.
qsizetype valueIndex(const QStringList &lines, const QString &code, const QString &value, qsizetype from = 0)
{
    // Codes sit at even indexes and values at odd ones, so the step of 2 keeps a value from being
    // taken for a code. For the same reason `from` must be even, the index of a code line. The
    // test on i + 1 keeps an unpaired last line from being read past the end.
    for (qsizetype i = from; i + 1 < lines.size(); i += 2)
        if (lines[i] == code && lines[i + 1] == value)
            return i + 1;
    // ADD_FAILURE records the failure but does not leave the function, so a miss still hands -1
    // back to the caller.
    ADD_FAILURE() << "no pair " << code.toStdString() << " " << value.toStdString();
    return -1;
}

TEST(DxfHeaderSection, IsTheKnownTextWithTheWindowsExtentsAndTheSeedGiven)
{
    const QStringList lines = written([](DxfOutput &f, Prompter &p) {
        DxfWriteHeader(f, p, 0.04, -123.46, 250, 987.26, QStringLiteral("95"));
    });
    EXPECT_EQ(lines.size(), 902);
    EXPECT_EQ(lines, expectedSection(QStringLiteral("header.txt")));
    // Only the four extents and the seed depend on the call.
    const QStringList other = written([](DxfOutput &f, Prompter &p) {
        // The numbers are passed as lower y, lower x, upper x, upper y, while the file has x
        // before y: 7.25 comes first under $EXTMIN and -5 second. The lower x here is larger than
        // the upper one, and both are expected just as given, without sorting.
        DxfWriteHeader(f, p, -5, 7.25, -3.05, 1e7, QStringLiteral("34653CD4"));
    });
    QStringList expected = expectedSection(QStringLiteral("header.txt"));
    // The index found is that of the variable's name. The code of its first number is at +1 and
    // the number at +2, then the second code at +3 and its number at +4.
    const qsizetype extMin = valueIndex(expected, QStringLiteral("  9"), QStringLiteral("$EXTMIN"));
    const qsizetype extMax = valueIndex(expected, QStringLiteral("  9"), QStringLiteral("$EXTMAX"));
    // Every digit the extents hold, at least one decimal.
    expected[extMin + 2] = QStringLiteral("7.25");
    expected[extMin + 4] = QStringLiteral("-5.0");
    expected[extMax + 2] = QStringLiteral("-3.05");
    expected[extMax + 4] = QStringLiteral("10000000.0");
    // The seed is a single value: the name, its code at +1, the seed at +2.
    expected[valueIndex(expected, QStringLiteral("  9"), QStringLiteral("$HANDSEED")) + 2] = QStringLiteral("34653CD4");
    EXPECT_EQ(other, expected);
}

TEST(DxfHeaderSection, ExtentsKeepThePointUnderAnyLocale)
{
    // German writes a comma as the decimal separator, so a writer that formatted through the
    // default locale would give 1234,56 and break the file for its readers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList lines = written(
        [](DxfOutput &f, Prompter &p) { DxfWriteHeader(f, p, 0.5, 1234.56, 2, 3, QStringLiteral("95")); });
    // The default locale belongs to the whole process, so it is set back before the checks, or
    // later tests in this program would run under the German one.
    QLocale::setDefault(QLocale::c());
    const qsizetype extMin = valueIndex(lines, QStringLiteral("  9"), QStringLiteral("$EXTMIN"));
    EXPECT_EQ(lines[extMin + 2], "1234.56");
    EXPECT_EQ(lines[extMin + 4], "0.5");
}

TEST(DxfTablesSection, EachLayerSetIsTheKnownTextWithItsBlockRecordsCounted)
{
    struct Case
    {
        const char *layerSet;
        const char *file;
        int lines;
    };
    // The name of the layer set is matched with its case: "Contours" has its own table text, but
    // "contours" gets the same fallback as an empty name.
    for (const Case &c : {Case{"Contours", "tables-contours.txt", 1004}, Case{"Elements", "tables-elements.txt", 1260},
                          Case{"Pathlines", "tables-pathlines.txt", 1100},
                          Case{"Capture Zones", "tables-capture-zones.txt", 1004},
                          Case{"contours", "tables-other.txt", 928}, Case{"", "tables-other.txt", 928}}) {
        const QStringList lines =
            written([&](DxfOutput &f, Prompter &p) { DxfWriteTables(f, p, QString::fromLatin1(c.layerSet)); });
        QStringList expected = expectedSection(QString::fromLatin1(c.file));
        // The BLOCK_RECORD table counts its two records (the old text said 0).
        const qsizetype table = valueIndex(expected, QStringLiteral("  2"), QStringLiteral("BLOCK_RECORD"));
        // From the table's name at an odd index, +5 is a code line and +6 its value. Both are
        // checked before the replacement, so a changed text file stops the test here instead of
        // having some other value overwritten.
        ASSERT_EQ(expected[table + 5], " 70");
        ASSERT_EQ(expected[table + 6], "     0");
        expected[table + 6] = QStringLiteral("     2");
        EXPECT_EQ(lines.size(), c.lines) << c.layerSet;
        EXPECT_EQ(lines, expected) << c.layerSet;
    }
}

TEST(DxfClassesAndBlocksSections, AreTheKnownTexts)
{
    const QStringList classes = written([](DxfOutput &f, Prompter &p) { DxfWriteClasses(f, p); });
    EXPECT_EQ(classes.size(), 272);
    EXPECT_EQ(classes, expectedSection(QStringLiteral("classes.txt")));
    // The filter keeps the lines that hold a double quote. Exactly one does, and its quotes are
    // part of the value written.
    EXPECT_EQ(classes.filter(QStringLiteral("\"")), QStringList{"\"ASE-LPNTableRecord\""});
    const QStringList blocks = written([](DxfOutput &f, Prompter &p) { DxfWriteBlocks(f, p); });
    EXPECT_EQ(blocks.size(), 78);
    EXPECT_EQ(blocks, expectedSection(QStringLiteral("blocks.txt")));
}

TEST(DxfObjectsSection, NamesEveryOwnerAndLeavesTheOrphanLayoutOut)
{
    const QStringList expectedOld = expectedSection(QStringLiteral("objects.txt"));
    // The counts below start from 560 lines, so a changed text file must stop the test before any
    // editing.
    ASSERT_EQ(expectedOld.size(), 560);
    // The corrections, from the last line up so the indexes hold: every
    // object but the root names its owner with a 330 pair (after its reactor
    // group, or after its handle where it has none), and the layout
    // "Layout1" (handle 21), listed in no dictionary, is not written.
    QStringList expected = expectedOld;
    struct Owner
    {
        const char *handle;
        const char *owner;
        bool afterReactors;
    };
    // Each of the nine entries adds one pair, two lines, which makes the 18 in the final line
    // count.
    const Owner owners[] = {{"94", "1E", false}, {"93", "1E", false}, {"22", "19", true}, {"1E", "19", true},
                            {"1D", "1F", true},  {"1F", "19", true},  {"1C", "1B", false}, {"1B", "19", true},
                            {"1A", "19", true}};
    for (const Owner &o : owners) {
        // valueIndex gives the line of the handle itself, so + 1 is the next code line. Inserting
        // a whole pair there keeps codes at even indexes, which the later searches depend on.
        qsizetype at = valueIndex(expected, QStringLiteral("  5"), QString::fromLatin1(o.handle)) + 1;
        // A reactor group takes three pairs after the handle: its opening 102, one entry and the
        // closing 102 with "}". The closing pair is therefore at +4 and +5, and the owner goes in
        // at +6.
        if (o.afterReactors) {
            ASSERT_EQ(expected[at + 4], "102");
            ASSERT_EQ(expected[at + 5], "}");
            at += 6;
        }
        expected.insert(at, QStringLiteral("330"));
        expected.insert(at + 1, QString::fromLatin1(o.owner));
    }
    // Three lines back from the handle's value is the "  0" that starts the object: the value is
    // preceded by its code, then by "LAYOUT", then by "  0". The search runs by content, so the
    // pairs inserted above do not disturb it.
    const qsizetype layout1 = valueIndex(expected, QStringLiteral("  5"), QStringLiteral("21")) - 3;
    ASSERT_EQ(expected[layout1 + 1], "LAYOUT");
    // The search starts at an even index, the object's own first line, and the - 1 goes from the
    // value "DICTIONARY" back to its code. The range from layout1 up to next is then one whole
    // object of 65 pairs, and removing it leaves the rest aligned.
    const qsizetype next = valueIndex(expected, QStringLiteral("  0"), QStringLiteral("DICTIONARY"), layout1) - 1;
    EXPECT_EQ(next - layout1, 130);
    expected.remove(layout1, next - layout1);

    const QStringList lines = written([](DxfOutput &f, Prompter &p) { DxfWriteObjects(f, p); });
    // The nine owners add 18 lines and the left-out layout takes 130 away, which gives 448.
    EXPECT_EQ(lines.size(), 560 + 18 - 130);
    EXPECT_EQ(lines, expected);
}

TEST(DxfEntityRecords, PolylineAndCircleAsTheReadersTakeThem)
{
    const QStringList polyline = written([](DxfOutput &f, Prompter &p) {
        // The last argument is the number of vertices, which must agree with the DxfWriteVertex
        // calls that follow because it is written ahead of them, as " 2 " under code 90.
        DxfWriteEntityHeader(f, p, QStringLiteral("Contours"), QStringLiteral("LWPOLYLINE"),
                             QStringLiteral("AcDbPolyline"), 101, 2);
        DxfWriteVertex(f, p, 12.34, -20.06);
        DxfWriteVertex(f, p, -0.04, 1e6);
    });
    EXPECT_EQ(polyline, (QStringList{"  0", "LWPOLYLINE", "  5", "101", "100", "AcDbEntity", "  8", "Contours", "  6",
                                     "Continuous", "100", "AcDbPolyline", " 90", " 2 ", " 70", "     0", " 10", "12.34",
                                     " 20", "-20.06", " 10", "-0.04", " 20", "1000000.0"}));
    const QStringList circle = written([](DxfOutput &f, Prompter &p) {
        DxfWriteEntityHeader(f, p, QStringLiteral("Wells"), QStringLiteral("CIRCLE"), QStringLiteral("AcDbCircle"), 1000,
                             12);
        DxfWriteCircle(f, p, 100, 200.05, 0.04);
    });
    // The 12 passed to the header appears nowhere here: a circle gets neither the 90 nor the 70
    // pair of a polyline. The centre has a third coordinate, always 0.0 in the expected text,
    // before the radius.
    EXPECT_EQ(circle, (QStringList{"  0", "CIRCLE", "  5", "1000", "100", "AcDbEntity", "  8", "Wells", "  6",
                                   "Continuous", "100", "AcDbCircle", " 10", "100.0", " 20", "200.05", " 30", "0.0",
                                   " 40", "0.04"}));
    const QStringList frame = written([](DxfOutput &f, Prompter &p) {
        // These type names are commands to the writers, not entities. "Section Header" opens the
        // ENTITIES section and drops the layer, class, handle and count, "Section End" closes it,
        // and a name such as "other" adds no line.
        DxfWriteEntityHeader(f, p, QStringLiteral("any"), QStringLiteral("Section Header"), QStringLiteral("x"), 7, 9);
        DxfWriteEntityEnd(f, p, QStringLiteral("Section End"));
        DxfWriteEntityEnd(f, p, QStringLiteral("other"));
        DxfWriteEnd(f, p);
    });
    EXPECT_EQ(frame, (QStringList{"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST(DxfOutput, NotesTheLargestHandleAndWritesNothingWithoutADevice)
{
    // Without a device the writers still run through and report their handles, so a dry run can
    // find the largest one.
    DxfOutput dry(nullptr);
    ScriptedPrompter prompter;
    DxfWriteTables(dry, prompter, QStringLiteral("Elements"));
    EXPECT_EQ(dry.largestHandle(), 0x34653cd3u);
    // The decimal digits of the number are taken as they stand for a hexadecimal handle: 99999999
    // is noted as 0x99999999, not as its binary value 0x5F5E0FF.
    DxfWriteEntityHeader(dry, prompter, QString(), QStringLiteral("CIRCLE"), QString(), 99999999, 0);
    EXPECT_EQ(dry.largestHandle(), 0x99999999u);
    // This is one more than the largest handle of the tables above, in capital digits and without
    // a prefix, the same form as the seed handed to DxfWriteHeader.
    EXPECT_EQ(dxfHandleText(0x34653cd4), "34653CD4");
}

// A writer that fails shows its own box, keeps what it wrote and stops the
// drawing (it cannot be completed).
TEST(DxfWriterFailure, ShowsTheWritersBoxAndAbandonsTheDrawing)
{
    struct Case
    {
        // The header's box has a title of its own; the other writers leave theirs empty.
        const char *title;
        const char *phrase;
        std::function<void(DxfOutput &, Prompter &)> write;
    };
    const Case cases[] = {
        {"DXF Failure", "write the header in the Dxf file.",
         [](DxfOutput &f, Prompter &p) { DxfWriteHeader(f, p, 0, 0, 1, 1, QStringLiteral("95")); }},
        {"", "write the Classes Section in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteClasses(f, p); }},
        {"", "write the Tables Section in the Dxf file.",
         [](DxfOutput &f, Prompter &p) { DxfWriteTables(f, p, QStringLiteral("Contours")); }},
        {"", "write the Blocks Section in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteBlocks(f, p); }},
        {"", "write the Objects Section in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteObjects(f, p); }},
        {"", "write a Entity Header in the Dxf file.",
         [](DxfOutput &f, Prompter &p) {
             DxfWriteEntityHeader(f, p, QStringLiteral("L"), QStringLiteral("CIRCLE"), QStringLiteral("C"), 101, 0);
         }},
        {"", "write a Polyline in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteVertex(f, p, 1, 2); }},
        {"", "write a Circle in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteCircle(f, p, 1, 2, 3); }},
        {"", "write the End of the Entities Section in the Dxf file.",
         [](DxfOutput &f, Prompter &p) { DxfWriteEntityEnd(f, p, QStringLiteral("Section End")); }},
        {"", "write the End Section in the Dxf file.", [](DxfOutput &f, Prompter &p) { DxfWriteEnd(f, p); }},
    };
    for (const Case &c : cases) {
        // A code takes three characters, such as "  0" or " 10", and with CR LF that makes 5
        // bytes.
        FailingDevice device(5); // the first line fits, the second does not
        DxfOutput file(&device);
        ScriptedPrompter prompter;
        // The box has to be scripted before the writer runs, since the prompter must have its
        // answer ready when the failure shows it.
        prompter.expectMessage(QString::fromLatin1(c.title),
                               QStringLiteral("An Unhandled Error occured while attempting to ") +
                                   QString::fromLatin1(c.phrase) + QStringLiteral("\r\nDevice I/O error"),
                               MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        EXPECT_THROW(c.write(file, prompter), DxfWriteAbandoned) << c.phrase;
        // The first line stays on the device: a failure does not take back what was already
        // written.
        EXPECT_EQ(device.written.size(), 5) << c.phrase;
    }
}

} // namespace
