// The export of wells, test points and labels: the three file layouts
// against hand-made files, the commands' dialogs and boxes, and the round
// trip of each kind into a new project through the imports.

#include "ExchangeFixture.h"

#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/Wells.h"
#include "exchange/PointElementExport.h"
#include "exchange/PointElementImport.h"

#include <QLocale>

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the export of wells, test points and labels through ToolsExportPointElements, whose index
// picks the kind: 0 for discharge-specified wells, 1 for head-specified wells, 2 for test points,
// 3 for labels. The helpers fill the project, then a test queues on prompter the dialogs and boxes
// it expects, and only then runs the command. Most results are compared as file content, since
// encoding and line ends belong to the layout. The round trip instead takes the export lines
// straight from the database and feeds them to the import functions in a second project.
class PointExport : public ExchangeFixture
{
protected:
    // With headSpecified left at 0 the well belongs to export index 0; passing 1 moves it to index
    // 1. A failed ASSERT_NE leaves only this helper, so the calling test still runs on without the
    // well.
    void addWell(double x, double y, const QString &label, double head, double radius, double top, double bottom,
                 int headSpecified = 0)
    {
        WellProperties w;
        w.X = x;
        w.Y = y;
        w.Label = label;
        w.Head = head;
        w.Radius = radius;
        w.TopElev = top;
        w.BottomElev = bottom;
        w.HeadSpecified = headSpecified;
        ASSERT_NE(storeWell(db(), w, prompter), 0);
    }
    void addTestPoint(double x, double y, const QString &label, double head, double flow, const QString &type)
    {
        TestPointProperties p;
        p.X = x;
        p.Y = y;
        p.Label = label;
        p.ObsHead = head;
        p.ObsStreamFlow = flow;
        p.TType = type;
        ASSERT_NE(storeTestPoint(db(), p, prompter), 0);
    }
    // The font differs on purpose from the Arial 12, not bold, that an import assigns. The round
    // trip can therefore tell a font carried by the file from one set on reading.
    void addLabel(double x, double y, const QString &text, int type)
    {
        TextLabelProperties p;
        p.Text = text;
        p.LabelType = type;
        p.FntName = QStringLiteral("Times New Roman");
        p.FntSize = 14;
        p.FntBold = true;
        insertTextLabel(db(), MapPoint{x, y}, p);
    }
    // The values probe the formats: 123.456789 has nine significant digits and survives a well
    // position written to ten, while 456.789012 as a label position comes back as 456.789. Only
    // "Head well" is head-specified, so index 0 writes two wells and index 1 writes one. The first
    // label holds a comma and a double blank, which must both survive in the text field.
    void setUpPoints()
    {
        addWell(123.456789, -0.001, QStringLiteral("W1"), -250.5, 0.3, 100, 50);
        addWell(7, 7, QStringLiteral("Head well"), 12, 1, 0, 0, 1);
        addWell(0, 500000, QStringLiteral("Second well"), 1000, 1, 90, -12.5);
        addTestPoint(10, 20, QStringLiteral("P1"), 15.25, 0, QStringLiteral("Piezometer"));
        addTestPoint(30, 40, QStringLiteral("G1"), 0, 2.5, QStringLiteral("Gage"));
        addTestPoint(50, 60, QStringLiteral("L1"), 100, 0, QStringLiteral("Lake Stage"));
        addLabel(456.789012, 0.5, QStringLiteral("North, the  hill"), 0);
        addLabel(100, 200, QStringLiteral("Creek"), 1);
    }
    void expectInfo(const QString &title, const QString &text)
    {
        prompter.expectMessage(title, text, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    }
};

TEST_F(PointExport, EachFileHasItsLayout)
{
    // Three wells, three test points and two labels; the counts in the boxes below follow from
    // these.
    setUpPoints();
    // Files are written with "." whatever the user's locale.
    const QLocale before;
    // German uses a decimal comma, so a number formatted with the default locale would turn -250.5
    // into -250,5 and add a field to a comma-separated line.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The chosen name has no extension, yet the file is read back below as wells.wl. The export
    // has to append the extension of its kind, and the same goes for .tp and .tx.
    prompter.expectSaveFile(QStringLiteral("Export Wells to Import Format File"), path(QStringLiteral("wells")));
    expectInfo(QStringLiteral("Wells Written"), QStringLiteral("2 Discharge Specified Wells were written."));
    ToolsExportPointElements(host, 0);
    // The lines are gathered and written under the busy box (100,000 wells
    // take a second).
    EXPECT_EQ(busyView.calls, (QStringList{"show Exporting...", "hide"}));
    prompter.expectSaveFile(QStringLiteral("Export Test Points to Import Format File"), path(QStringLiteral("points")));
    expectInfo(QStringLiteral("Test Points Written"), QStringLiteral("Export Complete: 3 Test Points were written."));
    ToolsExportPointElements(host, 2);
    prompter.expectSaveFile(QStringLiteral("Export Text Labels to Import Format File"), path(QStringLiteral("labels")));
    expectInfo(QStringLiteral("Labels Written"), QStringLiteral("Export Complete: 2 Labels were written."));
    ToolsExportPointElements(host, 3);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. The EXPECT checks above do not end the test when they fail, so this line is still
    // reached.
    QLocale::setDefault(before);

    // Latin-1 maps every byte to exactly one character, so the comparison stays exact to the byte
    // while a mismatch prints as readable text.
    EXPECT_EQ(QString::fromLatin1(readFile(path(QStringLiteral("wells.wl")))), expectedFile(QStringLiteral("wells.wl")));
    EXPECT_EQ(QString::fromLatin1(readFile(path(QStringLiteral("points.tp")))), expectedFile(QStringLiteral("points.tp")));
    EXPECT_EQ(QString::fromLatin1(readFile(path(QStringLiteral("labels.tx")))), expectedFile(QStringLiteral("labels.tx")));
    // Each kind remembers its folder under a key of its own, and what is stored is the folder of
    // the chosen file, not its full path.
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Export Wells path")), mFolder);
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Export Labels path")), mFolder);

    prompter.expectSaveFile(QStringLiteral("Export Wells to Import Format File"), path(QStringLiteral("heads.wl")));
    expectInfo(QStringLiteral("Wells Written"), QStringLiteral("1 Head Specified Wells were written."));
    ToolsExportPointElements(host, 1);
    // Positions and screen elevations carry nine decimals in exponent form, head and radius five:
    // 7 becomes 7.000000000E+00 and 12 becomes 1.20000E+01. A blank follows each number except the
    // radius, even the last one before the CRLF, so trimming the lines would change the layout.
    EXPECT_EQ(readFile(path(QStringLiteral("heads.wl"))),
              QByteArray("7.000000000E+00 ,7.000000000E+00 ,1.20000E+01 ,1.00000E+00,Head well,0.000000000E+00 ,"
                         "0.000000000E+00 \r\n"));
}

TEST_F(PointExport, LabelsTheCodePageLacksAreCounted)
{
    // Windows-1252 holds "ü" and "€" but not "Ω" or "→": those labels are
    // written with "?" and the completion box says how many.
    addWell(1, 1, QStringLiteral("M") + QChar(0xFC) + QStringLiteral("ller"), 1, 1, 10, 0);
    addWell(2, 2, QStringLiteral("Ohm") + QChar(0x03A9), 1, 1, 10, 0);
    addTestPoint(3, 3, QStringLiteral("A") + QChar(0x2192) + QStringLiteral("B"), 1, 0, QStringLiteral("Piezometer"));
    // The euro sign lies outside Latin-1 but has a place in Windows-1252, byte 0x80. A plain
    // Latin-1 conversion would fail here although it would pass the "ü" above.
    addLabel(4, 4, QChar(0x20AC) + QStringLiteral(" 5"), 0);
    // Two characters are lost in this one label. Together with the arrow label below, the box must
    // say 2, because it counts labels and not characters.
    addLabel(5, 5, QString(QChar(0x03A9)) + QChar(0x03A9), 0);
    addLabel(6, 6, QString(QChar(0x2192)), 0);
    prompter.expectSaveFile(QStringLiteral("Export Wells to Import Format File"), path(QStringLiteral("w")));
    // One affected label takes the singular "1 label held", two take "2 labels held" further down.
    // The affected label is still part of the total of 2 wells written.
    expectInfo(QStringLiteral("Wells Written"),
               QStringLiteral("2 Discharge Specified Wells were written.\r1 label held characters that Windows-1252 "
                              "lacks; they were written as \"?\"."));
    ToolsExportPointElements(host, 0);
    prompter.expectSaveFile(QStringLiteral("Export Test Points to Import Format File"), path(QStringLiteral("p")));
    expectInfo(QStringLiteral("Test Points Written"),
               QStringLiteral("Export Complete: 1 Test Points were written.\r1 label held characters that "
                              "Windows-1252 lacks; they were written as \"?\"."));
    ToolsExportPointElements(host, 2);
    prompter.expectSaveFile(QStringLiteral("Export Text Labels to Import Format File"), path(QStringLiteral("l")));
    expectInfo(QStringLiteral("Labels Written"),
               QStringLiteral("Export Complete: 3 Labels were written.\r2 labels held characters that Windows-1252 "
                              "lacks; they were written as \"?\"."));
    ToolsExportPointElements(host, 3);
    // The checks look for single bytes: "ü" must be the one byte 0xFC and not its two-byte UTF-8
    // form, and the omega of the second well must be a question mark.
    EXPECT_TRUE(readFile(path(QStringLiteral("w.wl"))).contains(",M\xFCller,"));
    EXPECT_TRUE(readFile(path(QStringLiteral("w.wl"))).contains(",Ohm?,"));
    EXPECT_TRUE(readFile(path(QStringLiteral("l.tx"))).contains(",\x80 5\r\n"));
}

TEST_F(PointExport, NothingToWrite)
{
    // Without wells of the kind: no dialog, no file.
    expectInfo(QStringLiteral("No Wells"), QStringLiteral("No Head Specified Wells were found."));
    // No save dialog is queued for this call, because the command has to look for wells before it
    // asks for a file.
    ToolsExportPointElements(host, 1);
    // Without test points or labels the file is written empty.
    prompter.expectSaveFile(QStringLiteral("Export Test Points to Import Format File"), path(QStringLiteral("none.tp")));
    // Here the order is the other way round from the wells: the dialog comes first, and the box
    // about finding nothing follows.
    expectInfo(QStringLiteral("No Test Points"), QStringLiteral("No Test Points were found."));
    ToolsExportPointElements(host, 2);
    prompter.expectSaveFile(QStringLiteral("Export Text Labels to Import Format File"), path(QStringLiteral("none.tx")));
    expectInfo(QStringLiteral("No Labels"), QStringLiteral("No Labels were found."));
    ToolsExportPointElements(host, 3);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("none.tp"))));
    EXPECT_TRUE(readFile(path(QStringLiteral("none.tx"))).isEmpty());
}

TEST_F(PointExport, CancelAndOverwrite)
{
    // The project needs elements of each kind here; without wells the command would stop at the
    // "No Wells" box and never reach the dialog that is to be cancelled.
    setUpPoints();
    // Indexed by the export index, so the wells title stands twice: both kinds of well share one
    // dialog title.
    const char *titles[] = {"Export Wells to Import Format File", "Export Wells to Import Format File",
                            "Export Test Points to Import Format File", "Export Text Labels to Import Format File"};
    for (int index = 0; index <= 3; ++index) {
        // An empty file name plays the part of a dialog the user cancelled.
        prompter.expectSaveFile(QString::fromLatin1(titles[index]), QString());
        prompter.expectMessage(QStringLiteral("Abort"), QStringLiteral("Export canceled by user"), MsgButtons::Ok,
                               MsgIcon::Information, MsgAnswer::Ok);
        ToolsExportPointElements(host, index);
    }
    // No to the overwrite question shows the dialog again; the old file stays.
    writeFile(QStringLiteral("old.tx"), "old");
    prompter.expectSaveFile(QString::fromLatin1(titles[3]), path(QStringLiteral("old.tx")));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + path(QStringLiteral("old.tx")) +
                               QStringLiteral(" already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    // This second dialog belongs to the same command call. The name new.tx is not in use yet, so
    // no overwrite question follows and the export runs to its end.
    prompter.expectSaveFile(QString::fromLatin1(titles[3]), path(QStringLiteral("new.tx")));
    expectInfo(QStringLiteral("Labels Written"), QStringLiteral("Export Complete: 2 Labels were written."));
    ToolsExportPointElements(host, 3);
    // The old content proves that the file is not opened for writing before the question has been
    // answered.
    EXPECT_EQ(readFile(path(QStringLiteral("old.tx"))), QByteArray("old"));
    EXPECT_EQ(readFile(path(QStringLiteral("new.tx"))), readFile(QStringLiteral(QUARN_TEST_DATA_DIR) +
                                                                 QStringLiteral("/exchange/labels.tx")));
}

TEST_F(PointExport, RoundTripsIntoANewProject)
{
    setUpPoints();
    // All three files must be written before openNewProject, since db() refers to the new project
    // afterwards. Index 0 takes only the discharge-specified wells, which is why the import below
    // reads 2 wells and not 3.
    writeFile(QStringLiteral("w.wl"), crlf(wellExportLines(db(), 0)));
    writeFile(QStringLiteral("t.tp"), crlf(testPointExportLines(db())));
    writeFile(QStringLiteral("l.tx"), crlf(labelExportLines(db())));
    openNewProject(QStringLiteral("new.qrn"));
    WellScreenModel model;
    // The range from 1000 down to -1000 encloses both screens, 100 to 50 and 90 to -12.5. A
    // tighter aquifer would make the import correct them, with boxes this test does not expect.
    model.aquiferTop = 1000;
    model.aquiferBaseText = QStringLiteral("-1000");

    prompter.expectMessage(QStringLiteral("Import Complete"), QStringLiteral("2 wells were read in."));
    // The blank of a well's label does not survive the import's clean-up.
    prompter.expectMessage(QStringLiteral("DB Integrity Check"),
                           QStringLiteral("Wells were found with labels that were invalid.\rSpaces in labels were removed."));
    PointImportOutcome outcome = importPointFileBytes(db(), prompter, nullptr, PointFileKind::Wells, false, path("w.wl"),
                                                      readFile(path("w.wl")), model);
    EXPECT_EQ(outcome.end, PointImportOutcome::End::Completed);
    // Positions to ten significant digits, values to six.
    EXPECT_EQ(rows(QStringLiteral("SELECT v.X, v.Y, w.Head, w.Radius, w.Label, w.TopElev, w.BottomElev, "
                                  "w.HeadSpecified, w.NParticles, w.Setback FROM Wells w JOIN Vertices v ON v.VID = w.VID "
                                  "ORDER BY w.VID")),
              (QStringList{"123.456789|-0.001|-250.5|0.3|W1|100|50|0|-1|0",
                           "0|500000|1000|1|Secondwell|90|-12.5|0|-1|0"}));

    prompter.expectMessage(QStringLiteral("Import Complete"), QStringLiteral("3 Test Points were read in."));
    importPointFileBytes(db(), prompter, nullptr, PointFileKind::TestPoints, false, path("t.tp"),
                         readFile(path("t.tp")), model);
    // The two weights are not in the file; the import sets them by type, 0.0001 and 0.1 for a
    // gage, 1 and 10 for the other two. "Lake Stage" keeps its blank because the file is split at
    // commas.
    EXPECT_EQ(rows(QStringLiteral("SELECT v.X, v.Y, t.ObsHead, t.ObsStreamFlow, t.Type, t.Label, t.PESTWeight, "
                                  "t.UCODEWeight FROM TestPoints t JOIN Vertices v ON v.VID = t.VID ORDER BY t.VID")),
              (QStringList{"10|20|15.25|0|Piezometer|P1|1|10", "30|40|0|2.5|Gage|G1|0.0001|0.1",
                           "50|60|100|0|Lake Stage|L1|1|10"}));

    prompter.expectMessage(QStringLiteral("Import Comlpete"), QStringLiteral("2 labels were read in."));
    outcome = importPointFileBytes(db(), prompter, nullptr, PointFileKind::Labels, false, path("l.tx"),
                                   readFile(path("l.tx")), model);
    // The label "Creek" has type 1, and a label of that kind sets this flag.
    EXPECT_TRUE(outcome.hydrographyShown);
    // Positions to six significant digits; the file carries no font, so
    // the labels come back in the import's own.
    EXPECT_EQ(rows(QStringLiteral("SELECT X, Y, LabelType, Text, FontName, FontSize, FontBold, ScalerX FROM TextLabels")),
              (QStringList{"456.789|0.5|0|North, the  hill|Arial|12|false|0", "100|200|1|Creek|Arial|12|false|0"}));
}

} // namespace
