// The hydrologic-unit line-sink file: the export's layout against a
// hand-made file, the near-field and far-field readers, version 1, the round
// trip into a new project, and malformed files that must leave the project
// as it was.

#include "ExchangeFixture.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/HucLinesinkFile.h"

#include <QLocale>

using namespace quarn;
using namespace quarn::test;

namespace {

const QString kReadFail = QStringLiteral("Read Fail");

// The mix of CR LF and a lone CR is part of the text compared. The closing full stop is too: the
// test of long values cuts it off to put a reason behind the line number.
QString readFailText(const QString &path, int line)
{
    return QStringLiteral("The file: ") + path + QStringLiteral(" is not of the proper format\r\ncannot be read in. "
                                                                "File read aborted.\rReading stopped at line ") +
           QString::number(line) + QLatin1Char('.');
}

// The 28 field lines of a string record, version 2, with the values given.
QStringList fieldLines(const QString &label, int routing = 0, int endStream = 0, int farfield = 0)
{
    return {label,       QStringLiteral(" 1 "),         QStringLiteral(" 10 "), QStringLiteral(" 9 "),
            QStringLiteral(" 0 "), QStringLiteral(" 1 "), QStringLiteral(" 0 "), QStringLiteral(" %1 ").arg(routing),
            QStringLiteral(" %1 ").arg(endStream), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "),
            QStringLiteral(" 0 "), QStringLiteral("__NONE__"), QStringLiteral(" 0 "), QStringLiteral("__NONE__"),
            QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "),
            QStringLiteral("__NONE__"), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "),
            QStringLiteral(" %1 ").arg(farfield), QStringLiteral("False"), QStringLiteral(" 0 "), QStringLiteral(" 0 ")};
}

// The line after the label is the colour, 0 here. With n vertices the block takes n + 4 lines,
// which the expected line numbers below count on.
QStringList block(const QString &keyword, const QString &label, const QStringList &vertices)
{
    return QStringList{keyword, label, QStringLiteral(" 0 ")} + vertices + QStringList{QStringLiteral("end")};
}

// With "new" at index 0, field line k sits at index k of the list: HeadSpecified at 2,
// ScenResistance at 14, OutletTable at 21. The first vertex is at index 29 and "end" is last, so
// inserting at size() - 1 adds a line just inside the record.
QStringList record(const QString &label, const QStringList &vertices, int routing = 0, int endStream = 0,
                   int farfield = 0)
{
    return QStringList{QStringLiteral("new")} + fieldLines(label, routing, endStream, farfield) + vertices +
           QStringList{QStringLiteral("end")};
}

// Adds to the fixture a filled example project, table readings that leave out the keys, so that
// rows of two projects can be compared, and short calls of the two readers, which work on
// whichever project is current.
class HucFile : public ExchangeFixture
{
protected:
    // The unit of the hand-made file: its boundaries, a string with every
    // column set, a string starting outside it and a far-field string.
    int setUpValley()
    {
        // The three boundaries go in first and in this order, because the import test takes the
        // first three rows of Domains as the unit's own. The prefixes Far_Field_ and Model_ before
        // the unit's label tie the other two to it.
        const int unit = addDomain(QStringLiteral("Valley"), square(0, 0, 100), false, true, 255);
        addDomain(QStringLiteral("Far_Field_Valley"), square(-50, -50, 200), true, true, 16711680);
        addDomain(QStringLiteral("Model_Valley"), square(-100, -100, 300), false, true, 0);
        // Whole-label equality: neither is the unit's boundary.
        addDomain(QStringLiteral("Far_Field_ValleyX"), square(500, 500, 10), true, true, 1);
        // The fifth polygon of the new project, after the four domains, hence 000005 in the solver
        // labels below. Its three vertices get the numbers 1, 101 and 201, so its end is 0201.
        const int mill = addPolygon(false, {{10, 10}, {20.5, 30.25}, {40, -0.5}});
        db().execute(QStringLiteral(
                         "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance, "
                         "Width, Depth, Routing, EndStream, OverlandFlow, EndInflow, RoutePID, RouteVID, ScenResistance, "
                         "Drain, ScenFluxName, Gallery, TotalDischarge, InletStream, OutletStream, OutletTable, Lake, "
                         "Precipitation, Evapotranspiration, Farfield, chkScenario, AutoSWIZC, DefaultResistance) VALUES "
                         "(?, 'Mill Creek', 1, 12.5, -3.25, 0.5, 2, 1.25, 1, 1, 0.001, 0.00001, 7, 8, '__NONE__', 0, "
                         "'flux A', 0, 1234567.5, 0, 0, '__NONE__', 0, 0.002, 0.001, 0, 1, 2, 0.75)"),
                     {mill});
        // Starts at (150,150), outside the 100-wide unit, and ends inside it at (50,50), so an
        // export that looked at the end or at any vertex would wrongly take it in.
        const int outside = addPolygon(false, {{150, 150}, {50, 50}});
        db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label) VALUES (?, 'Outside')"), {outside});
        const int far = addPolygon(false, {{30, 30}, {60, 60}});
        db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Farfield) VALUES (?, 'Far', 1)"), {far});
        // The result rows of the solution: the string's end (vertex 201), and
        // after it a row of vertex 1201, whose number merely ends in 201.
        for (const auto &[quarnLabel, base, overland] :
             {std::tuple{"LS_000005_0101", 9.0, 9.0}, std::tuple{"LS_000005_0201", 1.5, 0.25},
              std::tuple{"LS_000005_1201", 100.0, 100.0}})
            db().execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                        "Discharge, CalculatedHead, Resistance, BaseFlow, OverlandFlow) "
                                        "VALUES ('Mill Creek', ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?)"),
                         {QString::fromLatin1(quarnLabel), base, overland});
        return unit;
    }

    // The columns stand in the order of a record's field lines. PID is left out because an import
    // gives the string a key of its own, which need not match the exporting project's.
    QStringList linesinkColumns()
    {
        return rows(QStringLiteral(
            "SELECT Label, HeadSpecified, StartingHead, EndingHead, Resistance, Width, Depth, Routing, EndStream, "
            "OverlandFlow, EndInflow, RoutePID, RouteVID, ScenResistance, Drain, ScenFluxName, Gallery, TotalDischarge, "
            "InletStream, OutletStream, OutletTable, Lake, Precipitation, Evapotranspiration, Farfield, chkScenario, "
            "AutoSWIZC, DefaultResistance FROM LinesinkStrings ORDER BY rowid"));
    }
    // Ordering by VID gives the vertices in the order they were added, so the text also shows the
    // order in which a reader stored the blocks. A closed polygon reads as -1, an open one as 0.
    QStringList geometry()
    {
        return rows(QStringLiteral("SELECT p.Closed, v.Seq, v.X, v.Y FROM Vertices v JOIN Polygons p ON p.PID = v.PID "
                                   "ORDER BY v.VID"));
    }
    QStringList domains()
    {
        return rows(QStringLiteral("SELECT Label, Color, FarFieldBoundary, NearFieldHU FROM Domains ORDER BY rowid"));
    }

    // Returns the reader's own result, which the tests below expect to be 1 for a file read and 0
    // for one refused. The effects are dropped; a test that needs them calls the reader itself.
    int readNear(const QString &name)
    {
        HucReadEffects effects;
        return HUCReadNearfield(db(), prompter, path(name), effects);
    }
    int readFar(const QString &name)
    {
        HucReadEffects effects;
        return HUCReadFarfield(db(), prompter, path(name), effects);
    }
};

TEST_F(HucFile, ExportWritesTheUnitInItsLayout)
{
    const int unit = setUpValley();
    // With a valid solution the export can add the string's end flow. Of the three strings, one
    // starts outside the unit and one is far-field, which leaves the single string the closing
    // message counts.
    host.solution = true;
    prompter.expectSaveFile(QStringLiteral("Save as LSS file"), path(QStringLiteral("valley")));
    prompter.expectMessage(QStringLiteral("Export Complete"),
                           QStringLiteral("Hydrologic Unit Domain export complete!\r1 Linesink Strings included."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsExportHuc(host, unit);
    // The dialog offers the unit's label as the name and adds the extension.
    EXPECT_EQ(prompter.records().first().file.fileName, QStringLiteral("Valley"));
    // The scripted answer was "valley" with no extension, yet the file is looked for as
    // valley.lss. Layout, blanks and line ends all count, since the whole text is compared.
    EXPECT_EQ(QString::fromLatin1(readFile(path(QStringLiteral("valley.lss")))), expectedFile(QStringLiteral("unit.lss")));
}

TEST_F(HucFile, TheEndFlowIsTheStringsOwnWhenAnotherHasItsLabel)
{
    // A second "Mill Creek" (outside the unit, so not written) ends at a
    // vertex of the same number; its result rows come after those of the
    // string written.  The flow written is the written string's: the solver
    // label names the string by its key, the label does not.
    const int unit = setUpValley();
    // Three points again, so this string also ends at vertex 201. It is the eighth polygon, which
    // makes its solver labels LS_000008_0101 and LS_000008_0201.
    const int other = addPolygon(false, {{500, 500}, {510, 510}, {520, 520}});
    db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing, EndStream) "
                                "VALUES (?, 'Mill Creek', 1, 1)"),
                 {other});
    // Guards the test's own premise: were the end numbers different, the flow could be right
    // without the key in the solver label having been used.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT MAX(Seq) FROM Vertices WHERE PID = ?"), {other}).toInt(), 201);
    for (const char *seq : {"0101", "0201"})
        db().execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                    "Discharge, CalculatedHead, Resistance, BaseFlow, OverlandFlow) "
                                    "VALUES ('Mill Creek', ?, 0, 0, 0, 0, 0, 0, 0, 0, 40, 2)"),
                     {QStringLiteral("LS_%1_%2").arg(other, 6, 10, QLatin1Char('0')).arg(QLatin1String(seq))});
    // The right flow is 1.5 + 0.25 = 1.75, base flow plus overland flow at LS_000005_0201. Picking
    // rows by label and vertex number could give 40 + 2 = 42, and matching a bare ending of 201
    // could give 200.
    const HucExportLines file = hucExportLines(db(), prompter, unit, true);
    EXPECT_EQ(file.stringCount, 1);
    const qsizetype at = file.lines.indexOf(QStringLiteral("End_Flow"));
    // An ASSERT, because the next line reads the entry after it; with indexOf at -1 that would be
    // the version line, and the failure would mislead.
    ASSERT_GT(at, 0);
    EXPECT_EQ(file.lines.at(at + 1), QStringLiteral(" 1.75 "));
}

TEST_F(HucFile, ExportWithoutSolutionOrBoundariesWritesTheUnitAlone)
{
    const int unit = addDomain(QStringLiteral("Lone"), square(0, 0, 10), false, true, 7);
    // Routing and EndStream are both set below, so the string would qualify for an end flow; it is
    // the false passed for the solution that keeps End_Flow out.
    const int pid = addPolygon(false, {{1, 1}, {2, 2}});
    db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing, EndStream) VALUES (?, 'S', 1, 1)"),
                 {pid});
    const HucExportLines file = hucExportLines(db(), prompter, unit, false);
    EXPECT_EQ(file.stringCount, 1);
    EXPECT_EQ(file.lines.mid(0, 9),
              (QStringList{"version 2", "Hydrologic Unit Boundary", "Lone", " 7 ", "0 0", "10 0", "10 10", "0 10", "end"}));
    EXPECT_FALSE(file.lines.contains(QStringLiteral("End_Flow")));
    EXPECT_EQ(file.lines.last(), QStringLiteral("end"));

    // With no string left, the "nearfield" line goes too. What remains is nine lines: version,
    // keyword, label, colour, four corners and "end".
    db().execute(QStringLiteral("DELETE FROM LinesinkStrings"));
    const HucExportLines empty = hucExportLines(db(), prompter, unit, false);
    EXPECT_EQ(empty.stringCount, 0);
    EXPECT_FALSE(empty.lines.contains(QStringLiteral("nearfield")));
    EXPECT_EQ(empty.lines.size(), 9);
}

TEST_F(HucFile, RefusedOverwriteAbortsTheExport)
{
    const int unit = setUpValley();
    // The old content is a short marker: if the export opened the file for writing before asking,
    // the file would no longer read "old" after the refusal.
    writeFile(QStringLiteral("old.lss"), "old");
    prompter.expectSaveFile(QStringLiteral("Save as LSS file"), path(QStringLiteral("old.lss")));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + path(QStringLiteral("old.lss")) +
                               QStringLiteral(" already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Abort"), QStringLiteral("HUC export aborted"));
    ToolsExportHuc(host, unit);
    EXPECT_EQ(readFile(path(QStringLiteral("old.lss"))), QByteArray("old"));
}

TEST_F(HucFile, NearfieldImportIntoANewProjectReproducesTheRows)
{
    const int unit = setUpValley();
    // Joined without a line end after the last line, so the reader also has to accept a final
    // "end" that the end of the file closes.
    writeFile(QStringLiteral("valley.lss"), toCp1252(hucExportLines(db(), prompter, unit, true).lines.join("\r\n")));
    // The Valley string as the export wrote it, and the unit's polygons.
    QStringList exportedDomains = domains().mid(0, 3);
    // Both readings must be taken before openNewProject, after which db() is the empty new
    // project. The first string is Mill Creek; the other two were not exported.
    QStringList exportedString = linesinkColumns().mid(0, 1);

    openNewProject(QStringLiteral("new.qrn"));
    // Numbers are read with "." whatever the user's locale.
    const QLocale before;
    // German writes the decimal sign as a comma, so reading by the default locale would spoil
    // values such as 20.5 or 1234567.5. The EXPECT checks up to the reset do not leave the test,
    // so the old locale is put back even when one fails.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    HucReadEffects effects;
    EXPECT_EQ(HUCReadNearfield(db(), prompter, path(QStringLiteral("valley.lss")), effects), 1);
    QLocale::setDefault(before);
    EXPECT_TRUE(effects.elementsShown);
    EXPECT_EQ(domains(), exportedDomains);
    EXPECT_EQ(linesinkColumns(), exportedString);
    // Vertices come back numbered 1, 101, 201 and so on, as the entry commands number them,
    // although the file carries no numbers. The blocks follow each other as unit, far-field
    // boundary, model boundary and string.
    EXPECT_EQ(geometry(), (QStringList{"-1|1|0|0",       "-1|101|100|0",     "-1|201|100|100",  "-1|301|0|100",
                                       "-1|1|-50|-50",   "-1|101|150|-50",   "-1|201|150|150",  "-1|301|-50|150",
                                       "-1|1|-100|-100", "-1|101|200|-100",  "-1|201|200|200",  "-1|301|-100|200",
                                       "0|1|10|10",      "0|101|20.5|30.25", "0|201|40|-0.5"}));
    // No reader checks labels: a second import adds a second copy.
    EXPECT_EQ(readNear(QStringLiteral("valley.lss")), 1);
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 2);
}

TEST_F(HucFile, VersionOneFilesAndLenientLines)
{
    // No version line: the first line is read as body.
    QStringList lines = block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("Two  words "),
                              {QStringLiteral("  12.5   7  "), QStringLiteral("1 2"), QStringLiteral("3 4")});
    // The keyword, the empty line and the free text stand between blocks, where the reader passes
    // over what it does not know. The label above keeps its double and trailing blanks, while
    // surplus blanks around the coordinates do no harm.
    lines << QStringLiteral("nearfield") << QString() << QStringLiteral("free text");
    QStringList string = record(QStringLiteral("V1"), {QStringLiteral("1 1"), QStringLiteral("2 2")});
    // Each removal moves the rest down by one, so index 26 is in turn chkScenario, AutoSWIZC and
    // DefaultResistance. The check below shows them stored as false, 0 and 0.
    string.removeAt(26); // version 1 records have 25 field lines
    string.removeAt(26);
    string.removeAt(26);
    lines << string;
    writeFile(QStringLiteral("v1.lss"), crlf(lines));
    EXPECT_EQ(readNear(QStringLiteral("v1.lss")), 1);
    EXPECT_EQ(domains(), QStringList{"Two  words |0|false|true"});
    EXPECT_EQ(rows(QStringLiteral("SELECT X, Y FROM Vertices ORDER BY VID LIMIT 1")), QStringList{"12.5|7"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, chkScenario, AutoSWIZC, DefaultResistance FROM LinesinkStrings")),
              QStringList{"V1|false|0|0"});

    // A file that holds nothing but its version line counts as read: the result is 1, there is no
    // message, and no row changes.
    writeFile(QStringLiteral("empty.lss"), crlf({QStringLiteral("version 2")}));
    const QStringList before = snapshot();
    EXPECT_EQ(readNear(QStringLiteral("empty.lss")), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(HucFile, NearfieldDropsStringsStartingOutsideTheModelBoundary)
{
    QStringList lines{QStringLiteral("version 2")};
    // Starts far outside the boundary at (500,500) but is kept, because its record comes before
    // the Model Boundary block and there is nothing yet to test it against.
    lines << record(QStringLiteral("Before"), {QStringLiteral("500 500"), QStringLiteral("1 1")});
    lines << block(QStringLiteral("Model Boundary"), QStringLiteral("Model_U"),
                   {QStringLiteral("0 0"), QStringLiteral("10 0"), QStringLiteral("10 10"), QStringLiteral("0 10")});
    // This string and the next are mirror images: one starts inside and ends outside, the other
    // the reverse. Only the first vertex decides, so Inside stays and Outside goes.
    lines << record(QStringLiteral("Inside"), {QStringLiteral("5 5"), QStringLiteral("50 50")});
    lines << record(QStringLiteral("Outside"), {QStringLiteral("50 50"), QStringLiteral("5 5")});
    // A far-field end flow read as near field changes nothing.
    QStringList flowing = record(QStringLiteral("Flowing"), {QStringLiteral("6 6")}, 1, 1);
    flowing.insert(flowing.size() - 1, QStringLiteral("End_Flow"));
    flowing.insert(flowing.size() - 1, QStringLiteral(" 99 "));
    lines << flowing;
    writeFile(QStringLiteral("near.lss"), crlf(lines));
    EXPECT_EQ(readNear(QStringLiteral("near.lss")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, EndInflow FROM LinesinkStrings ORDER BY rowid")),
              (QStringList{"Before|0", "Inside|0", "Flowing|0"}));
    // The dropped string's polygon and vertices went with it.
    EXPECT_EQ(count(QStringLiteral("Polygons")), 4);
    // Four for the boundary, two each for Before and Inside, and one for Flowing; the two of
    // Outside must not be left behind.
    EXPECT_EQ(count(QStringLiteral("Vertices")), 4 + 2 + 2 + 1);
}

TEST_F(HucFile, FarfieldFitsStringsIntoTheModel)
{
    // The importing model: its model boundary, a far-field boundary and a
    // near-field stream starting 1 from the end of the first far string.
    addDomain(QStringLiteral("Model_Main"), square(0, 0, 1000));
    // The far-field square is 100 wide inside a model square of 1000, so a string's start can fall
    // in one of three zones: within both, between them, or outside the model.
    addDomain(QStringLiteral("Far_Field_Main"), square(0, 0, 100), true);
    const int stream = addPolygon(false, {{21, 20}, {30, 30}});
    db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing) VALUES (?, 'Stream', 1)"), {stream});
    // Starts 2 from the point (20,20) where Feeding ends, against 1 for Stream. It shows that the
    // flow goes to the nearer stream and not to both.
    const int farther = addPolygon(false, {{22, 20}, {40, 40}});
    db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing) VALUES (?, 'Farther', 1)"), {farther});

    QStringList lines{QStringLiteral("version 2")};
    lines << block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("Upper"),
                   {QStringLiteral("0 0"), QStringLiteral("5 0"), QStringLiteral("5 5")});
    lines << block(QStringLiteral("FarField Boundary"), QStringLiteral("Far_Field_Upper"), {QStringLiteral("0 0")});
    // Its last segment, from (10,20) to (20,20), is 10 long, and its end flow of 4.5 should arrive
    // as the EndInflow of Stream.
    QStringList feeding = record(QStringLiteral("Feeding"), {QStringLiteral("10 10"), QStringLiteral("10 20"),
                                                              QStringLiteral("20 20")},
                                 1, 1);
    feeding.insert(feeding.size() - 1, QStringLiteral("End_Flow"));
    feeding.insert(feeding.size() - 1, QStringLiteral(" 4.5 "));
    lines << feeding;
    // Starts at (500,500), between the far-field and the model boundary. It is kept, but marked as
    // far-field with its Routing turned from 1 to 0.
    lines << record(QStringLiteral("Plain"), {QStringLiteral("500 500"), QStringLiteral("600 600")}, 1, 0);
    // Starts outside the model at (5000,5000) and is dropped, although its second vertex lies
    // inside.
    lines << record(QStringLiteral("Gone"), {QStringLiteral("5000 5000"), QStringLiteral("1 1")});
    // A single vertex: its last segment is 0 long and feeds nothing.
    QStringList single = record(QStringLiteral("Single"), {QStringLiteral("30 30")}, 1, 1);
    single.insert(single.size() - 1, QStringLiteral("End_Flow"));
    single.insert(single.size() - 1, QStringLiteral(" 7 "));
    lines << single;
    writeFile(QStringLiteral("far.lss"), crlf(lines));

    EXPECT_EQ(readFar(QStringLiteral("far.lss")), 1);
    // NearFieldHU is false here, where the near-field reader stores true for the same kind of
    // block.
    EXPECT_EQ(domains().last(), QStringLiteral("Upper|0|false|false"));
    EXPECT_EQ(count(QStringLiteral("Domains")), 3); // the far file's boundary blocks are passed over
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, Routing, EndStream, Farfield, EndInflow FROM LinesinkStrings "
                                  "ORDER BY rowid")),
              (QStringList{"Stream|1|0|0|4.5", "Farther|1|0|0|0", "Feeding|1|1|0|0", "Plain|0|0|1|0", "Single|1|1|0|0"}));
}

TEST_F(HucFile, FarfieldWithoutAModelBoundaryKeepsOnlyTheUnit)
{
    QStringList lines{QStringLiteral("version 2")};
    lines << block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("U"), {QStringLiteral("0 0")});
    // The project has no model boundary to place this string in, so it is left out, and the single
    // polygon counted below is the unit's. The reader still returns 1.
    lines << record(QStringLiteral("S"), {QStringLiteral("1 1"), QStringLiteral("2 2")});
    writeFile(QStringLiteral("far.lss"), crlf(lines));
    EXPECT_EQ(readFar(QStringLiteral("far.lss")), 1);
    EXPECT_EQ(count(QStringLiteral("Domains")), 1);
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 0);
    EXPECT_EQ(count(QStringLiteral("Polygons")), 1);
}

TEST_F(HucFile, MalformedFilesLeaveTheProjectAsItWas)
{
    // Fills the tables first, so that the comparison would also notice existing rows changed or
    // removed, not just new ones left over.
    setUpValley();
    const QStringList unit = block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("U"),
                                   {QStringLiteral("0 0"), QStringLiteral("1 0")});
    QStringList badHeadSpecified = record(QStringLiteral("S"), {QStringLiteral("1 1")});
    badHeadSpecified[2] = QStringLiteral("one");
    // A tag with the template's marker would break every later marker pair.
    QStringList markerInTag = record(QStringLiteral("S"), {QStringLiteral("1 1")});
    markerInTag[14] = QStringLiteral("K!1");
    // A bad file can fail in two ways: a line of the wrong form is refused in the "Read Fail" box,
    // while an error raised during the reading reaches the unhandled-error box. A refusedLine of 0
    // selects the second, and failure is then compared.
    struct Case
    {
        const char *name;
        QStringList lines;
        int refusedLine;      // > 0: "Read Fail" at that line
        QString failure;      // otherwise the failure box's description
    };
    const QString file = path(QStringLiteral("bad.lss"));
    const Case cases[] = {
        {"end with a blank", QStringList{"version 2"} + unit.mid(0, 5) + QStringList{"end ", "end"}, 7, {}},
        {"tab between X and Y", QStringList{"version 2"} + unit + record("S", {"1 1", "1\t1"}), 38, {}},
        {"three fields", QStringList{"version 2"} + unit + record("S", {"1 2 3"}), 37, {}},
        {"file ends inside a block", QStringList{"version 2"} + unit.mid(0, 4), 0,
         QStringLiteral("Line 5 of ") + file + QStringLiteral(": Input past end of file")},
        {"field line that does not convert", QStringList{"version 2"} + unit + badHeadSpecified, 0,
         QStringLiteral("Line 10 of ") + file + QStringLiteral(": Type mismatch: 'one' is no value of HeadSpecified")},
        {"scenario tag holding the template marker", QStringList{"version 2"} + unit + markerInTag, 0,
         QStringLiteral("Line 22 of ") + file +
             QStringLiteral(": The scenario tag 'K!1' of ScenResistance holds a \"!\", a tab or another control "
                            "character, which would break the parameter-estimation template")},
        {"string without vertices", QStringList{"version 2"} + unit + record("S", {}), 0,
         QStringLiteral("Line 37 of ") + file +
             QStringLiteral(": Subscript out of range: the string has no vertex line")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("bad.lss"), crlf(c.lines));
        const QStringList before = snapshot();
        if (c.refusedLine > 0)
            prompter.expectMessage(kReadFail, readFailText(file, c.refusedLine), MsgButtons::Ok, MsgIcon::Exclamation,
                                   MsgAnswer::Ok);
        else
            prompter.expectMessage(unhandledErrorTitle(),
                                   unhandledErrorText(QStringLiteral("HUCReadNearfield"), FailureForm::Long, c.failure));
        EXPECT_EQ(readNear(QStringLiteral("bad.lss")), 0);
        EXPECT_EQ(snapshot(), before);
        // Checked inside the loop, so a message that never came is charged to its own case and not
        // to the next one.
        EXPECT_TRUE(prompter.allPlayed());
    }
}

TEST_F(HucFile, LongValuesAndLinesAreRefusedAtTheirLine)
{
    const QString file = path(QStringLiteral("long.lss"));
    const QStringList unit = block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("U"),
                                   {QStringLiteral("0 0"), QStringLiteral("1 0")});
    QStringList longTag = record(QStringLiteral("S"), {QStringLiteral("1 1")});
    // One character over the limit of 255, as the labels of 33 are one over 32, so a limit that
    // was off by one would be noticed.
    longTag[14] = QString(256, u'K');
    struct Case
    {
        const char *name;
        QStringList lines;
        int line;
        const char *reason;
    };
    const Case cases[] = {
        {"a unit label of 33 characters",
         QStringList{"version 2"} + block(QStringLiteral("Hydrologic Unit Boundary"), QString(33, u'U'), {"0 0"}), 3,
         "the value of Label is longer than 32 characters"},
        {"a string label of 33 characters",
         QStringList{"version 2"} + unit + record(QString(33, u'S'), {QStringLiteral("1 1")}), 9,
         "the value of Label is longer than 32 characters"},
        {"a tag of 256 characters", QStringList{"version 2"} + unit + longTag, 22,
         "the value of ScenResistance is longer than 255 characters"},
        {"a line of 40,000 characters", QStringList{"version 2"} + unit + QStringList{QString(40000, u'x')}, 8,
         "the line is longer than 32,767 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("long.lss"), crlf(c.lines));
        const QStringList before = snapshot();
        // Cuts the full stop from the plain message and puts a colon, the reason and a new full
        // stop behind the line number.
        prompter.expectMessage(kReadFail, readFailText(file, c.line).chopped(1) + QStringLiteral(": ") +
                                              QLatin1String(c.reason) + QLatin1Char('.'),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(readNear(QStringLiteral("long.lss")), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(prompter.allPlayed());
    }
    // A file a Linux editor wrote (UTF-8) keeps its characters.
    const QString label = QStringLiteral("M") + QChar(0xFC) + QStringLiteral("hlbach ") + QChar(0x03A9);
    // The last character, U+03A9, has no place in code page 1252, so the label can come back whole
    // only if the bytes are read as UTF-8. The lines end in LF alone, and the last has no line
    // end.
    writeFile(QStringLiteral("utf8.lss"),
              (QStringList{"version 2"} + block(QStringLiteral("Hydrologic Unit Boundary"), label, {"0 0"}))
                      .join(QStringLiteral("\n"))
                      .toUtf8());
    EXPECT_EQ(readNear(QStringLiteral("utf8.lss")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Domains")), QStringList{label});
}

TEST_F(HucFile, StageTableNamesAreCheckedAsTheDialogChecksThem)
{
    const QString file = path(QStringLiteral("lake.lss"));
    const QStringList unit = block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("U"),
                                   {QStringLiteral("0 0"), QStringLiteral("1 0")});
    // Lines 20 to 22 of a record: OutletStream, OutletTable, Lake.
    auto pond = [&](const char *outlet, const QString &table, const char *lake) {
        QStringList r = record(QStringLiteral("Pond"), {QStringLiteral("1 1")});
        r[20] = QLatin1String(outlet);
        r[21] = table;
        r[22] = QLatin1String(lake);
        return QStringList{"version 2"} + unit + r;
    };
    // The names break the rule in different ways: a blank, a semicolon, dots and slashes, and a
    // plain word of nine letters, one more than the eight allowed.
    for (const QString &table : {QStringLiteral("my lake"), QStringLiteral("x;quit"), QStringLiteral("../../etc/passwd"),
                                 QStringLiteral("ninechars")}) {
        // Each pair sets just one flag, the lake or the outlet stream (stored as -1 for true), to
        // show that either alone is enough to have the name checked.
        for (const auto &[outlet, lake] : {std::pair{" 0 ", " 1 "}, std::pair{" -1 ", " 0 "}}) {
            SCOPED_TRACE(table.toStdString() + outlet + lake);
            writeFile(QStringLiteral("lake.lss"), crlf(pond(outlet, table, lake)));
            const QStringList before = snapshot();
            prompter.expectMessage(kReadFail,
                                   readFailText(file, 29).chopped(1) +
                                       QStringLiteral(": the name of the stage table may hold at most 8 letters, "
                                                      "digits, underscores (_) and hyphens (-)."),
                                   MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
            EXPECT_EQ(readNear(QStringLiteral("lake.lss")), 0);
            EXPECT_EQ(snapshot(), before);
        }
    }
    // A name the dialog takes, and any name on a string that names no table.
    writeFile(QStringLiteral("lake.lss"), crlf(pond(" 0 ", QStringLiteral("Pond_1"), " 1 ")));
    EXPECT_EQ(readNear(QStringLiteral("lake.lss")), 1);
    // With both flags 0 the same "my lake" that was refused above is taken and stored unchanged.
    writeFile(QStringLiteral("lake.lss"), crlf(pond(" 0 ", QStringLiteral("my lake"), " 0 ")));
    EXPECT_EQ(readNear(QStringLiteral("lake.lss")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT OutletTable FROM LinesinkStrings ORDER BY rowid")),
              (QStringList{"Pond_1", "my lake"}));
}

TEST_F(HucFile, MissingFilesAreReportedByEachReader)
{
    const QString missing = path(QStringLiteral("none.lss"));
    const QString text = QStringLiteral("File ") + missing +
                         QStringLiteral(" does not exist!\rQUARN will ignore this file and continue.");
    // The two readers give the same text under different titles, so the near-field box is scripted
    // first, in the order of the calls below.
    prompter.expectMessage(QStringLiteral("No File"), text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    prompter.expectMessage(QStringLiteral("File Not Found"), text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(readNear(QStringLiteral("none.lss")), 0);
    EXPECT_EQ(readFar(QStringLiteral("none.lss")), 0);
}

// Blanks are trimmed first, and tabs and no-break spaces in a second step that does not go back to
// blanks. So " \tx\t " becomes "x", but "\t x" keeps its blank: it was hidden behind the tab
// during the first step.
TEST(TrimST, TrimsBlanksThenTabsAndNoBreakSpaces)
{
    const QChar nbsp(0xA0);
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral("\t\tname") + nbsp, QStringLiteral("name")},
        {QStringLiteral("\t x"), QStringLiteral(" x")},
        {QStringLiteral(" \tx\t "), QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        QString text = c.in;
        // TrimST changes its argument and returns the result as well, so both are compared.
        // Working on a copy leaves c.in intact for the message.
        EXPECT_EQ(TrimST(text), c.out) << c.in.toStdString();
        EXPECT_EQ(text, c.out);
    }
}

} // namespace
