// The XML exchange files: the byte layout of one file per kind against a
// hand-made file, every written file validated by xmllint against our
// schemas, the round trip per kind into a new project, the table of bad
// files, the import decisions and the exchange log.

#include "ExchangeFixture.h"

#include "base/FailureReport.h"
#include "exchange/ExchangeLog.h"
#include "exchange/XmlExchangeReader.h"
#include "exchange/XmlExchangeWriter.h"
#include "exchange/XmlImportDecisions.h"

#include <QProcess>

using namespace quarn;
using namespace quarn::test;

namespace {

// Calls the writer and the reader directly, without the commands around them, and checks three
// things after each call: the number returned, the rows or bytes left behind, and the lines in
// each log section. Files are either written from rows the fixture's helpers insert, or put
// together as text by barrierFile and verticesXml. The same schema files serve the reader and
// xmllint, so a test can tell a refusal by the schema from one by the reader's own rules. The log
// has to be started before each call whose lines are compared, since lines otherwise add up.
QString schemaPath(XmlKind kind)
{
    return QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/') + xmlKindInfo(kind).schemaFile;
}

// xmllint's verdict on a file against the kind's schema as installed.
bool validByXmllint(const QString &file, XmlKind kind, QString *output = nullptr)
{
    // Kept local, so a process that is still running after the time limit is killed when this
    // object goes out of scope.
    QProcess xmllint;
    // The schema is named outright, so the outcome does not hang on a schema location inside the
    // file. The nonet option keeps xmllint from fetching anything over the network, and noout
    // suppresses the echo of the document.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                              QStringLiteral("--schema"), schemaPath(kind), file});
    // Also false when the program could not be started at all. A missing xmllint therefore looks
    // like an invalid file, with the output text left untouched.
    if (!xmllint.waitForFinished(30000))
        return false;
    // xmllint writes its validation messages to standard error, so this is where the reason for a
    // refusal is found.
    if (output)
        *output = QString::fromUtf8(xmllint.readAllStandardError());
    // The exit code has a meaning only after a normal exit, so a crash must be ruled out as well.
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0;
}

// Holds the project rows and the shortcuts to writer, reader and log that the tests below build
// on.
class XmlExchange : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        // The project database is opened by the fixture, so the update below cannot come before
        // this call.
        ExchangeFixture::SetUp();
        // Computation in metres, base maps in feet, as the hand-made files say.
        db().execute(QStringLiteral("UPDATE Model SET ComputeMeters = 1, BasemapMeters = 0"));
        // The commands start the log themselves; these tests go past them and must do it here.
        log.logInit(QStringLiteral("Summary:"));
    }

    // Adds a barrier with its fields filled in, so that the written file shows a value for each of
    // them. The polygon comes first because its key goes into the barrier's row.
    int addBarrier(const QString &label, const QList<MapPoint> &points, double hydCond = 0.5)
    {
        const int pid = addPolygon(true, points);
        db().execute(QStringLiteral("INSERT INTO NoFlowStrings (PID, Label, HydCond, Thickness, Porosity, "
                                    "BottomElevation, Color, Closed, ScenHydCond) VALUES (?, ?, ?, 1, 0.2, -10, 255, 0, 'K')"),
                     {pid, label, hydCond});
        return pid;
    }
    // The values are picked for their spelling in a file: a very small and a very large number,
    // negative ones, and flags both on and off. They have to agree with the hand-made file, so a
    // change here needs one there.
    int addClay()
    {
        const int pid = addPolygon(true, {{0, 0}, {100, 0}, {100, 100}});
        db().execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, HydCond, BottomElevation, AverageHead, "
                                    "Recharge, Porosity, Color, ChangeK, ChangeR, ChangeP, ChangeB, ChangeA, ScenHydCond, "
                                    "ScenRecharge, chkScenarioHydCond, chkScenarioRecharge, DefaultHydCond, "
                                    "DefaultRecharge) VALUES (?, 'Clay', 12.5, -3, 0.25, 0.00001, 0.3, 16711680, 1, 0, 1, "
                                    "0, 1, 'K1', '__NONE__', 1, 0, 2.5e20, -0.001)"),
                     {pid});
        return pid;
    }
    // The only helper that passes false to addPolygon. The name with angle brackets needs escaping
    // in the file, and the routing keys 7 and 8 are there to show that they are not carried over.
    int addMillCreek()
    {
        const int pid = addPolygon(false, {{10, 10}, {20.5, 30.25}});
        db().execute(QStringLiteral(
                         "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance, "
                         "Width, Depth, Routing, EndStream, OverlandFlow, EndInflow, RoutePID, RouteVID, ScenResistance, "
                         "Drain, ScenFluxName, Gallery, TotalDischarge, InletStream, OutletStream, OutletTable, Lake, "
                         "Precipitation, Evapotranspiration, Farfield, chkScenario, AutoSWIZC, DefaultResistance) VALUES "
                         "(?, 'Mill Creek', 1, 12.5, -3.25, 0.5, 2, 1.25, 1, 0, 0.001, 0.00001, 7, 8, '__NONE__', 0, "
                         "'flux <A>', 0, 1234567.5, 0, -1, '__NONE__', 0, 0.002, 0.001, 0, 1, 2, 0.75)"),
                     {pid});
        return pid;
    }
    int write(XmlKind kind, const QString &name)
    {
        // Returns the number of elements written. The failure flag is left out, as these tests
        // look at the boxes and the log instead.
        return writeExchangeFile(db(), prompter, log, kind, mFolder, name);
    }
    int read(XmlKind kind, const QString &name)
    {
        // The folder in the context is the one schemaPath uses, so reader and xmllint judge by the
        // same schema files.
        XmlImportContext ctx{db(), prompter, log, QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/')};
        return readExchangeFile(ctx, kind, mFolder, name);
    }
    QStringList section(int s)
    {
        // Expects a heading and a line end after each line. "Errors:\r\nE\r\n" splits into
        // "Errors:", "E" and an empty string, and dropping both ends leaves "E". A section without
        // lines gives an empty list.
        QStringList lines = log.text(s).split(QStringLiteral("\r\n"));
        lines.removeFirst(); // the heading
        lines.removeLast();  // after the last line end
        return lines;
    }
    QStringList columns(XmlKind kind)
    {
        // Selects the fields that travel in a file. Those the kind passes over are left out,
        // except Label, which is compared even if it is on that list.
        const XmlKindInfo &k = xmlKindInfo(kind);
        QStringList names;
        for (const FieldDef &f : db().tableDef(k.table).fields)
            if (!k.passedOver.contains(f.name) || f.name == QLatin1String("Label"))
                names << f.name;
        // Ordered by insertion, so rows of two projects can be compared one by one as long as the
        // import keeps the order of the file.
        return rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), k.table));
    }
    QStringList vertices()
    {
        // Ordered by the vertex key, that is, as the vertices were stored, and with the sequence
        // number so that the order within an outline is compared too.
        return rows(QStringLiteral("SELECT PID, Seq, X, Y FROM Vertices ORDER BY VID"));
    }

    // Collects the lines of all calls since the last logInit; tests with several steps start it
    // again in between.
    ExchangeLog log;
};

TEST_F(XmlExchange, EachKindIsWrittenInItsLayoutAndPassesTheSchema)
{
    // The ampersand must be escaped in the file but appear plainly in the log line, which the
    // expected texts below check side by side.
    addBarrier(QStringLiteral("B1 & Co"), {{512345.678, -1234.5}, {0.5, -0.25}});
    addClay();
    addMillCreek();
    // One row per kind. The file names are also those of the hand-made files, since the same name
    // is used to look up the expected content.
    const struct
    {
        XmlKind kind;
        const char *file;
        const char *detail;
        const char *summary;
    } kinds[] = {
        {XmlKind::Barriers, "barriers.brr.xml", "Horizontal barrier 'B1 & Co' was successfully exported.",
         "Exported 1 horizontal barriers to barriers.brr.xml"},
        {XmlKind::Inhomogeneities, "inhomogeneities.inh.xml", "Inhomogeneity 'Clay' was successfully exported.",
         "Exported 1 inhomogeneities to inhomogeneities.inh.xml"},
        {XmlKind::LinesinkStrings, "linesinks.lss.xml", "Linesink string 'Mill Creek' was successfully exported.",
         "Exported 1 linesink strings to linesinks.lss.xml"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.file);
        // Starting the log for each kind lets both sections be compared as a whole, with exactly
        // one line each.
        log.logInit(QStringLiteral("Summary:"));
        const QString name = QString::fromLatin1(k.file);
        EXPECT_EQ(write(k.kind, name), 1);
        // Comparing the text as a whole catches changes in order, indentation and number format
        // that a reader would tolerate.
        EXPECT_EQ(QString::fromUtf8(readFile(path(name))), expectedFile(name));
        QString reason;
        // The output of xmllint is handed to the failure message, so a broken layout can be traced
        // without running the tool by hand.
        EXPECT_TRUE(validByXmllint(path(name), k.kind, &reason)) << reason.toStdString();
        EXPECT_EQ(section(ExchangeLog::Details), QStringList{QString::fromLatin1(k.detail)});
        EXPECT_EQ(section(ExchangeLog::Summary), QStringList{QString::fromLatin1(k.summary)});
    }
}

TEST_F(XmlExchange, RoundTripPerKindIntoANewProject)
{
    addBarrier(QStringLiteral("B1 & Co"), {{512345.678, -1234.5}, {0.5, -0.25}});
    // The apostrophe would break an SQL statement that had the label pasted into it, and 1e-7
    // would be lost if coordinates were written with few decimals.
    addBarrier(QStringLiteral("O'Hara wall"), {{1e-7, 3}, {4, 5}, {6, 7}});
    addClay();
    addMillCreek();
    const XmlKind kinds[] = {XmlKind::Barriers, XmlKind::Inhomogeneities, XmlKind::LinesinkStrings};
    // Keeps the rows of the first project in memory, since that project is replaced before they
    // are compared.
    QHash<int, QStringList> exported;
    for (XmlKind kind : kinds) {
        const QString name = QStringLiteral("all.") + xmlKindInfo(kind).fileExtension;
        // An assertion and not an expectation: without the file the import further down has
        // nothing to read.
        ASSERT_GT(write(kind, name), 0);
        EXPECT_TRUE(validByXmllint(path(name), kind));
        exported[int(kind)] = columns(kind);
    }
    QStringList geometry;
    // Drops the first field, the polygon key, because a new project hands out its own.
    // "5|1|0.5|-0.25" becomes "1|0.5|-0.25": sequence, X and Y.
    for (const QString &row : vertices())
        geometry << row.section(u'|', 1); // without the keys of this project
    // The routing target is no part of the file.
    EXPECT_EQ(rows(QStringLiteral("SELECT RoutePID, RouteVID FROM LinesinkStrings")), QStringList{"7|8"});

    // A file whose units differ from the project's is skipped whole, so the new project has to use
    // metres and feet just like the one exported from.
    openNewProject(QStringLiteral("new.qrn"), NewDatabaseSettings{QStringLiteral("x"), false, true, QString()});
    log.logInit(QStringLiteral("Summary:"));
    // Read in the same order in which the elements were created, or the list of vertices would
    // come out in another order than the one saved above.
    for (XmlKind kind : kinds)
        EXPECT_GT(read(kind, QStringLiteral("all.") + xmlKindInfo(kind).fileExtension), 0);
    for (XmlKind kind : kinds)
        EXPECT_EQ(columns(kind), exported[int(kind)]);
    QStringList imported;
    for (const QString &row : vertices())
        imported << row.section(u'|', 1);
    EXPECT_EQ(imported, geometry);
    // The keys 7 and 8 would point at some unrelated element here, so an imported string starts
    // without a target.
    EXPECT_EQ(rows(QStringLiteral("SELECT RoutePID, RouteVID FROM LinesinkStrings")), QStringList{"0|0"});
    EXPECT_EQ(section(ExchangeLog::Summary),
              (QStringList{"Imported 2 from the 2 horizontal barriers in all.brr.xml",
                           "Imported 1 from the 1 inhomogeneities in all.inh.xml",
                           "Imported 1 from the 1 linesink strings in all.lss.xml"}));
    EXPECT_EQ(section(ExchangeLog::Details),
              (QStringList{"Horizontal Barrier 'B1 & Co' was successfully imported.",
                           "Horizontal Barrier 'O'Hara wall' was successfully imported.",
                           "Inhomogeneity 'Clay' was successfully imported.",
                           "Linesink string 'Mill Creek' was successfully imported."}));
    // Counts cannot be negative, so a sum of 0 means that both sections are empty.
    EXPECT_EQ(log.count(ExchangeLog::Errors) + log.count(ExchangeLog::Warnings), 0);

    // Imported again, every element repeats vertices already there.
    log.logInit(QStringLiteral("Summary:"));
    // The return value counts elements taken in, not elements read. It is 0 here although the file
    // itself is valid.
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("all.brr.xml")), 0);
    EXPECT_EQ(section(ExchangeLog::Errors),
              (QStringList{"Did not import horizontal barrier 'B1 & Co' because a horizontal barrier already exists "
                           "with the same set of vertices!",
                           "Did not import horizontal barrier 'O'Hara wall' because a horizontal barrier already exists "
                           "with the same set of vertices!"}));
    EXPECT_EQ(section(ExchangeLog::Summary), QStringList{"Imported 0 from the 2 horizontal barriers in all.brr.xml"});
}

// A barrier file with the given records (each the XML text inside
// <HorizontalBarrier>), units and version.
QByteArray barrierFile(const QStringList &records, const QString &version = QStringLiteral("1"),
                       const QString &units = QStringLiteral("<ComputationalUnits>Meters</ComputationalUnits>"
                                                             "<BasemapUnits>Feet</BasemapUnits>"))
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<HorizontalBarriersFile version=\"%1\">").arg(version) +
                   units;
    // Records go in as they are, without escaping, so that a case can put broken or unusual markup
    // into them.
    for (const QString &r : records)
        text += QStringLiteral("<HorizontalBarrier>") + r + QStringLiteral("</HorizontalBarrier>");
    text += QStringLiteral("</HorizontalBarriersFile>\n");
    return text.toUtf8();
}

QString verticesXml(const QList<MapPoint> &points)
{
    // Includes the enclosing Vertices tags. The test with the bad vertex cuts them off again by
    // their length, so a change to the wrapper has to be made there too.
    QString text = QStringLiteral("<Vertices>");
    // Seventeen significant digits bring a double back exactly. That matters where two coordinates
    // differ by a ten-millionth and must be told apart.
    for (const MapPoint &p : points)
        text += QStringLiteral("<Vertex><X>%1</X><Y>%2</Y></Vertex>").arg(p.X, 0, 'g', 17).arg(p.Y, 0, 'g', 17);
    return text + QStringLiteral("</Vertices>");
}

TEST_F(XmlExchange, BadFilesAreRefusedWithTheirLogLines)
{
    // Gives the project some content, so that comparing it before and after says more than that an
    // empty project stayed empty.
    addBarrier(QStringLiteral("Existing"), {{1000, 1000}, {1001, 1001}});
    const QString file = path(QStringLiteral("bad.brr.xml"));
    const QString schema = schemaPath(XmlKind::Barriers);
    const QString notValid = QStringLiteral("Skipped import of bad.brr.xml because it was not a valid .BRR.XML file!");
    const QString schemaError = QStringLiteral("The file ") + file + QStringLiteral(" is not valid according to the "
                                                                                  "schema (") +
                                schema + QStringLiteral(") because: ");
    // A record that would be imported from a proper file. Where a case uses it, the refusal must
    // come from the case's own defect, and the record must not be kept either.
    const QString good = QStringLiteral("<Label>B1</Label>") + verticesXml({{1, 1}, {2, 2}});
    // One bad file and all it may leave behind. An empty box list means that no message may
    // appear, and the two summary forms differ: a skipped file is named as such, a file that was
    // read gives its counts.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList errors; // a line ending in "..." is compared by its start
        QStringList summary;
        QStringList box;    // the failure box: operation and description
        bool xmllintValid;  // what xmllint says of the file against the schema
    };
    const Case cases[] = {
        {"not well-formed", "<?xml version=\"1.0\"?>\n<HorizontalBarriersFile version=\"1\"><HorizontalBarrier>",
         {QStringLiteral("Could not open file ") + file + QLatin1Char('!')}, {notValid}, {}, false},
        {"wrong root", "<?xml version=\"1.0\"?>\n<InhomogeneitiesFile version=\"1\"/>", {schemaError + "..."}, {notValid},
         {}, false},
        {"a version that is no number", barrierFile({good}, "one"), {schemaError + "..."}, {notValid}, {}, false},
        {"a newer version", barrierFile({good}, "1.5"),
         {"Version in the file bad.brr.xml is 2 but this version of Quarn expects version 1."},
         {"Skipped import of file bad.brr.xml because the file is newer than the current version. "}, {}, true},
        {"an older version", barrierFile({good}, "0"),
         {"Version in the file bad.brr.xml is 0 but this version of Quarn expects version 1."},
         {"Skipped import of file bad.brr.xml because the file is older than the current version. "}, {}, true},
        {"other units", barrierFile({good}, "1", "<ComputationalUnits>meters</ComputationalUnits><BasemapUnits>Meters</BasemapUnits>"),
         {"Units do not match! The units used for computation in your model is set as Meters but the units specified "
          "in the file bad.brr.xml are in meters.",
          "Units do not match! The distance units for basemaps in your model is set as Feet but the units specified in "
          "the file bad.brr.xml are in Meters."},
         {"Skipped import of file bad.brr.xml because the units did not match those specified in this model."}, {},
         true},
        {"a record without a label", barrierFile({good, "<HydCond>1</HydCond>" + verticesXml({{5, 5}})}),
         {"The import of bad.brr.xml stopped at its element 2: Subscript out of range: the element has no Label. Nothing "
          "of the file was imported."},
         {}, {"ReadBarriers", "Subscript out of range: the element has no Label"}, true},
        {"a value that does not convert", barrierFile({"<Label>B2</Label><HydCond>abc</HydCond>" + verticesXml({{5, 5}})}),
         {"Did not import Horizontal Barrier 'B2' because an error occured while adding the element to the database.",
          "The value 'abc' of the field HydCond of horizontal barrier 'B2' does not convert to the field's type."},
         {"Imported 0 from the 1 horizontal barriers in bad.brr.xml"}, {}, true},
        {"an external entity that would read a local file",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE HorizontalBarriersFile [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
         "<HorizontalBarriersFile version=\"1\"><HorizontalBarrier><Label>&secret;</Label>" +
             verticesXml({{5, 5}}).toUtf8() + "</HorizontalBarrier></HorizontalBarriersFile>",
         {schemaError + "it declares a document type, which an exchange file may not have."}, {notValid}, {}, true},
        {"an external document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE HorizontalBarriersFile SYSTEM \"/etc/passwd\">\n"
                                      "<HorizontalBarriersFile version=\"1\"/>",
         {schemaError + "it declares a document type, which an exchange file may not have."}, {notValid}, {}, true},
        // Values longer than their fields: refused before the file is read,
        // the value itself in no log line.
        {"a label longer than its field",
         barrierFile({good, "\n<Label>" + QString(256, u'L') + "</Label>" + verticesXml({{5, 5}})}),
         {"Line 3 of " + file + ": the value of Label is longer than 255 characters."}, {notValid}, {}, true},
        {"a label in a CDATA section", barrierFile({"<Label><![CDATA[" + QString(300, u'x') + "]]></Label>"}),
         {"Line 2 of " + file + ": the value of Label is longer than 255 characters."}, {notValid}, {}, true},
        {"a number longer than any value", barrierFile({"<Label>B3</Label>\n\n<HydCond>" + QString(256, u'1') +
                                                        "</HydCond>" + verticesXml({{5, 5}})}),
         {"Line 4 of " + file + ": the value of HydCond is longer than 255 characters."}, {notValid}, {}, true},
        {"a coordinate longer than any value",
         barrierFile({"<Label>B4</Label><Vertices><Vertex><X>" + QString(300, u'1') + "</X><Y>1</Y></Vertex></Vertices>"}),
         {"Line 2 of " + file + ": the value of X is longer than 255 characters."}, {notValid}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("bad.brr.xml"), c.bytes);
        log.logInit(QStringLiteral("Summary:"));
        // Taken after the file is written and before it is read, so the comparison below covers
        // the reader's work alone.
        const QStringList before = snapshot();
        // Only the record without a label ends in this box, because it stops the reading of the
        // whole file. The other cases are dealt with in the log.
        if (!c.box.isEmpty())
            prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the authors"),
                                   QStringLiteral("Unhandled error in ") + c.box.at(0) +
                                       QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN "
                                                      "and restart\rIf the problem persists, Contact the authors\r") +
                                       c.box.at(1));
        EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("bad.brr.xml")), 0);
        // Holds for the file that fails at its second record too: the first, which is in order,
        // must have been taken back.
        EXPECT_EQ(snapshot(), before);
        const QStringList errors = section(ExchangeLog::Errors);
        // Has to stop the case when the numbers differ, since the loop below uses one index for
        // both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << errors.join(u'\n').toStdString();
        for (int i = 0; i < errors.size(); ++i) {
            const QString &expected = c.errors.at(i);
            // The wording after the prefix comes from the schema validator, so only the part up to
            // the dots is compared.
            if (expected.endsWith(QLatin1String("...")))
                EXPECT_TRUE(errors.at(i).startsWith(expected.chopped(3))) << errors.at(i).toStdString();
            else
                EXPECT_EQ(errors.at(i), expected);
        }
        EXPECT_EQ(section(ExchangeLog::Summary), c.summary);
        // Nothing of the file stayed, and the log says so.
        EXPECT_EQ(section(ExchangeLog::Details), QStringList{});
        EXPECT_TRUE(prompter.allPlayed());
        // The schema alone refuses what the readers refuse for its form; a
        // document type it cannot forbid, so the readers refuse that themselves.
        EXPECT_EQ(validByXmllint(file, XmlKind::Barriers), c.xmllintValid);
    }
}

TEST_F(XmlExchange, DecisionsOnEachElement)
{
    // A hydrologic unit, its model boundary and a far-field boundary: only
    // the unit decides.
    addDomain(QStringLiteral("Unit"), square(0, 0, 10));
    // The vertices of "Outside", 50,50 and 60,60, lie within this square and within the far-field
    // one, yet that barrier must still be refused.
    addDomain(QStringLiteral("Model_Unit"), square(-100, -100, 300));
    addDomain(QStringLiteral("Far_Field_Unit"), square(-50, -50, 200), true);
    // The reference for two checks: its vertices for the barriers called a copy, and its label for
    // the one spelled in other case.
    addBarrier(QStringLiteral("Mill wall"), {{0, 1}, {2, 2}, {3, 3}});
    // Shares its vertices with a barrier in the file below, to show that only elements of the same
    // kind are compared.
    const int inho = addPolygon(true, {{4, 4}, {5, 5}});
    db().execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label) VALUES (?, 'I')"), {inho});
    // Nine records, one decision each. A single vertex in the unit is enough for "One inside".
    // Coordinates count as equal up to a difference of 0.000001: "Copy" is just within it and
    // "Near", at 0.0000011, just beyond. "Copy" has two of the three vertices of the stored
    // barrier, so a part of the set is enough to be refused.
    writeFile(QStringLiteral("d.brr.xml"),
              barrierFile({
                  "<Label>Outside</Label>" + verticesXml({{50, 50}, {60, 60}}),
                  "<Label>One inside</Label>" + verticesXml({{5, 6}, {60, 60}}),
                  // all of its vertices are among those of Mill wall
                  "<Label>Copy</Label>" + verticesXml({{0.000001, 1}, {3, 3}}),
                  "<Label>Near</Label>" + verticesXml({{0.0000011, 1}, {3, 3}}),
                  // the vertices of an inhomogeneity do not count
                  "<Label>Over the lens</Label>" + verticesXml({{4, 4}, {5, 5}}),
                  "<!-- a comment --><label>mill WALL</label><Colour>1</Colour><Colour>2</Colour><PID>99</PID>"
                  "<Vertices><!-- here too --><Vertex><X>7</X><Y>7</Y></Vertex></Vertices>"
                  "<Vertices><Vertex><X> .5</X><Y>7</Y></Vertex></Vertices>",
                  "<Label>Twice</Label>" + verticesXml({{8, 8}}),
                  "<Label>Twice again</Label>" + verticesXml({{8, 8}}),
                  "<Label>No vertices</Label><HydCond>1</HydCond>",
              }));
    // Nine records less four: "Outside", "Copy", "Twice again" and "No vertices" are refused.
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("d.brr.xml")), 5);
    // A barrier outside the unit is reported among the details and not the errors, in its place
    // between the imported ones.
    EXPECT_EQ(section(ExchangeLog::Details),
              (QStringList{"Did not import horizontal barrier 'Outside' becuase it was not within one of the defined "
                           "Hydrologic Unit Barriers.",
                           "Horizontal Barrier 'One inside' was successfully imported.",
                           "Horizontal Barrier 'Near' was successfully imported.",
                           "Horizontal Barrier 'Over the lens' was successfully imported.",
                           "Horizontal Barrier 'mill WALL' was successfully imported.",
                           "Horizontal Barrier 'Twice' was successfully imported."}));
    // "Twice again" repeats a barrier from the same file, so the check must also see what was
    // imported a moment earlier.
    EXPECT_EQ(section(ExchangeLog::Errors),
              (QStringList{"Did not import horizontal barrier 'Copy' because a horizontal barrier already exists with "
                           "the same set of vertices!",
                           "Did not import horizontal barrier 'Twice again' because a horizontal barrier already exists "
                           "with the same set of vertices!",
                           "The horizontal barrier 'No vertices'was not imported because it did not have any vertices!"}));
    // An unknown field is warned of each time it occurs and does not refuse the element, unlike a
    // known field given twice. PID gets no warning. Tag names and labels are matched without
    // regard to case: the label tag in small letters is read, and "mill WALL" repeats "Mill wall",
    // which only earns a warning.
    EXPECT_EQ(section(ExchangeLog::Warnings),
              (QStringList{"Ignored the field 'Colour' while importing horizontal barrier because Quarn does not "
                           "recognize this field.",
                           "Ignored the field 'Colour' while importing horizontal barrier because Quarn does not "
                           "recognize this field.",
                           "The horizontal barrier 'mill WALL' was imported but a horizontal barrier already exists "
                           "with this label!"}));
    // The PID child does not choose the key; both Vertices groups are read.
    EXPECT_EQ(rows(QStringLiteral("SELECT n.PID <> 99, v.Seq, v.X, v.Y FROM NoFlowStrings n JOIN Vertices v "
                                  "ON v.PID = n.PID WHERE n.Label = 'mill WALL' COLLATE BINARY ORDER BY v.Seq")),
              (QStringList{"1|1|7|7", "1|101|0.5|7"}));
    // An imported barrier gets a polygon marked as closed, and true is stored as -1 in this
    // column.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.Closed FROM Polygons p JOIN NoFlowStrings n ON n.PID = p.PID "
                                  "WHERE n.Label = 'Twice'")),
              QStringList{"-1"});

    // With a model boundary as the only domain, nothing passes.
    db().execute(QStringLiteral("DELETE FROM Domains WHERE Label = 'Unit'"));
    log.logInit(QStringLiteral("Summary:"));
    // The vertex lies inside the remaining model boundary. Domains that do not decide are
    // therefore not the same as no domains at all, in which case elements are let through, as the
    // other tests show.
    writeFile(QStringLiteral("e.brr.xml"), barrierFile({"<Label>Z</Label>" + verticesXml({{20, 21}})}));
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("e.brr.xml")), 0);
    // The single line is the one that tells of the refusal; an import would have returned 1 above.
    EXPECT_EQ(section(ExchangeLog::Details).size(), 1);
}

TEST_F(XmlExchange, AnElementWithABadVertexIsNotImportedInPart)
{
    // The vertices before a bad one are no outline of the element: it is
    // refused whole, with its error line and the short failure box, and the
    // elements beside it are read on.
    struct Case
    {
        const char *name;
        const char *vertex; // the third of four vertices
        const char *reason;
    };
    // The reason is quoted both in the box and in the log. A comma is no decimal point, infinity
    // is refused although it can be parsed as a number, and the blanks around INF are gone in the
    // message, so the text is trimmed first.
    const Case cases[] = {
        {"no number", "<Vertex><X>12,5</X><Y>3</Y></Vertex>", "the X of vertex 3, '12,5', is no number"},
        {"an infinite number", "<Vertex><X>3</X><Y> INF </Y></Vertex>", "the Y of vertex 3, 'INF', is no number"},
        {"an empty coordinate", "<Vertex><X></X><Y>3</Y></Vertex>", "the X of vertex 3, '', is no number"},
        {"a missing coordinate", "<Vertex><X>3</X></Vertex>", "vertex 3 has no Y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The barriers "Before" and "After" are the same in each round. If the earlier ones
        // stayed, they would be refused for their vertices and the count of 2 would fail.
        db().execute(QStringLiteral("DELETE FROM Vertices"));
        db().execute(QStringLiteral("DELETE FROM NoFlowStrings"));
        db().execute(QStringLiteral("DELETE FROM Polygons"));
        log.logInit(QStringLiteral("Summary:"));
        // The bad vertex is placed third of four. Cutting 10 characters at the front and 11 at the
        // end removes the opening and closing Vertices tags, which leaves two sound vertices to
        // join with the bad one and a last sound one.
        writeFile(QStringLiteral("v.brr.xml"),
                  barrierFile({"<Label>Before</Label>" + verticesXml({{1, 1}, {2, 2}}),
                               "<Label>Cut</Label><Vertices>" + verticesXml({{5, 5}, {6, 6}}).mid(10).chopped(11) +
                                   QString::fromLatin1(c.vertex) + "<Vertex><X>8</X><Y>8</Y></Vertex></Vertices>",
                               "<Label>After</Label>" + verticesXml({{3, 3}, {4, 4}})}));
        // This box has another text than the one for a file that cannot be read further, because
        // only one element is lost here.
        prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                               QStringLiteral("Unhandled error in ReadVerticesFromXML\rIf the problem persists, "
                                              "contact the authors\rType mismatch: ") +
                                   QString::fromLatin1(c.reason));
        EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("v.brr.xml")), 2);
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_EQ(section(ExchangeLog::Errors),
                  QStringList{QStringLiteral("Did not import Horizontal Barrier 'Cut' because ") +
                              QString::fromLatin1(c.reason) + QLatin1Char('.')});
        // The refused element still counts in the total, so the summary shows that one of three is
        // missing.
        EXPECT_EQ(section(ExchangeLog::Summary),
                  QStringList{QStringLiteral("Imported 2 from the 3 horizontal barriers in v.brr.xml")});
        // The list has no trace of 5,5 and 6,6, the sound vertices read before the bad one, nor of
        // 8,8 after it.
        EXPECT_EQ(rows(QStringLiteral("SELECT n.Label, v.X, v.Y FROM NoFlowStrings n JOIN Vertices v "
                                      "ON v.PID = n.PID ORDER BY v.VID")),
                  (QStringList{"Before|1|1", "Before|2|2", "After|3|3", "After|4|4"}));
    }
}

TEST_F(XmlExchange, TagsThatWouldBreakTheTemplateAreRefused)
{
    // Another project's file may carry tags the dialogs would refuse: one
    // holding the template marker or a tab is refused with the element; a
    // tag the template cannot use as a marker (a barrier's) passes.
    writeFile(QStringLiteral("t.inh.xml"),
              QByteArray("<?xml version=\"1.0\"?>\n<InhomogeneitiesFile version=\"1\"><ComputationalUnits>Meters"
                         "</ComputationalUnits><BasemapUnits>Feet</BasemapUnits>") +
                  ("<Inhomogeneity><Label>Lens</Label><ScenHydCond>K!1</ScenHydCond>" + verticesXml({{1, 1}}) +
                   "</Inhomogeneity><Inhomogeneity><Label>Sand</Label><ScenRecharge>R\t1</ScenRecharge>" +
                   verticesXml({{2, 2}}) + "</Inhomogeneity><Inhomogeneity><Label>Clay</Label><ScenHydCond>K2"
                                           "</ScenHydCond>" +
                   verticesXml({{3, 3}}) + "</Inhomogeneity></InhomogeneitiesFile>\n")
                      .toUtf8());
    // The schema lets all three tags through, so the refusals below are the reader's own.
    EXPECT_TRUE(validByXmllint(path(QStringLiteral("t.inh.xml")), XmlKind::Inhomogeneities));
    EXPECT_EQ(read(XmlKind::Inhomogeneities, QStringLiteral("t.inh.xml")), 1);
    // Each refused element gives two lines, first the general one with its label and then the
    // reason with the tag and the field.
    EXPECT_EQ(section(ExchangeLog::Errors),
              (QStringList{"Did not import Inhomogeneity 'Lens' because an error occured while adding the element to "
                           "the database.",
                           "The scenario tag 'K!1' of ScenHydCond holds a \"!\", a tab or another control character, "
                           "which would break the parameter-estimation template (inhomogeneity 'Lens').",
                           "Did not import Inhomogeneity 'Sand' because an error occured while adding the element to "
                           "the database.",
                           "The scenario tag 'R\t1' of ScenRecharge holds a \"!\", a tab or another control "
                           "character, which would break the parameter-estimation template (inhomogeneity 'Sand')."}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, ScenHydCond FROM Inhomogeneities")), QStringList{"Clay|K2"});
    // One polygon for three elements: those of the two refused ones must not be left behind
    // without an owner.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Polygons")), QStringList{"1"});

    writeFile(QStringLiteral("t.brr.xml"),
              barrierFile({"<Label>Wall</Label><ScenHydCond>K!1</ScenHydCond>" + verticesXml({{5, 5}})}));
    // The same text that refused an inhomogeneity is accepted here, so the check depends on the
    // kind of element and not on the field name alone.
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("t.brr.xml")), 1);
}

TEST_F(XmlExchange, RoutingKeysOfAnotherProjectAreNotTakenOver)
{
    // The file names no units at all. That is different from units that do not match: it leads to
    // two warnings, and the import goes on.
    writeFile(QStringLiteral("r.lss.xml"),
              QByteArray("<?xml version=\"1.0\"?><LinesinkStringFile version=\"1\"><LinesinkString><Label>S</Label>"
                         "<RoutePID>12</RoutePID><RouteVID>34</RouteVID>") +
                  verticesXml({{1, 1}, {2, 2}}).toUtf8() + "</LinesinkString></LinesinkStringFile>");
    EXPECT_EQ(read(XmlKind::LinesinkStrings, QStringLiteral("r.lss.xml")), 1);
    // Both columns exist in the table, yet the keys 12 and 34 from the file must not reach them,
    // since they belong to another project.
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, RoutePID, RouteVID FROM LinesinkStrings")), QStringList{"S|0|0"});
    // The routing fields are reported as unknown although the table has them, because they are not
    // among the fields a file may set.
    EXPECT_EQ(section(ExchangeLog::Warnings),
              (QStringList{"Computational units are not specified in r.lss.xml! Please make sure the units in your "
                           "model match the units in this file.",
                           "Basemap units are not specified in r.lss.xml! Please make sure the units in your model "
                           "match the units in this file.",
                           "Ignored the field 'RoutePID' while importing linesink string because Quarn does not "
                           "recognize this field.",
                           "Ignored the field 'RouteVID' while importing linesink string because Quarn does not "
                           "recognize this field."}));
}

TEST_F(XmlExchange, OnlyElementsInTheDomainsAreWritten)
{
    // As soon as there is a domain, an element needs a vertex in it; both vertices of the barrier
    // below are far outside.
    addDomain(QStringLiteral("Unit"), square(0, 0, 10));
    addBarrier(QStringLiteral("Far away"), {{50, 50}, {60, 60}});
    writeFile(QStringLiteral("old.brr.xml"), "old");
    // The table has a row, but none that passes. The result has to be the same as for an empty
    // table, with the old file left as it was.
    EXPECT_EQ(write(XmlKind::Barriers, QStringLiteral("old.brr.xml")), 0);
    EXPECT_EQ(readFile(path(QStringLiteral("old.brr.xml"))), QByteArray("old"));
    EXPECT_EQ(section(ExchangeLog::Details),
              QStringList{"Did not export horizontal barrier 'Far away' because it was not within one of the defined "
                          "Hydrologic Unit Boundaries."});
    // Without a written file there is no summary line; the reason is found in the details only.
    EXPECT_EQ(section(ExchangeLog::Summary), QStringList{});
    // An empty table writes nothing and logs nothing.
    log.logInit(QStringLiteral("Summary:"));
    // Here no element was looked at, so unlike above not even a detail line is due, and the log
    // would not be shown.
    EXPECT_EQ(write(XmlKind::Inhomogeneities, QStringLiteral("none.inh.xml")), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.inh.xml"))));
    EXPECT_FALSE(log.anyLine());
}

TEST_F(XmlExchange, ValueLengthsCountCharactersAndStopTheReadingEarly)
{
    // 255 characters of two bytes each fit a label of 255 characters.
    const QString umlauts(255, QChar(0xFC));
    writeFile(QStringLiteral("u.brr.xml"), barrierFile({"<Label>" + umlauts + "</Label>" + verticesXml({{5, 5}})}));
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("u.brr.xml")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM NoFlowStrings")), QStringList{umlauts});

    // A label of 8 MB: refused at its line, the log a few lines long, the
    // project as it was.
    log.logInit(QStringLiteral("Summary:"));
    QByteArray huge = barrierFile({"<Label>Before</Label>" + verticesXml({{6, 6}}), "\n\n<Label>"});
    // Takes off the closing tags barrierFile has added, so that the long text can be appended
    // inside the label. The length is measured from the same text, which must match what
    // barrierFile writes to the letter.
    huge.chop(QByteArrayLiteral("</HorizontalBarrier></HorizontalBarriersFile>\n").size());
    // 8 << 20 is 8,388,608 bytes. They are appended as bytes, which spares a detour through a
    // QString of that size.
    huge += QByteArray(8 << 20, 'h') + "</Label></HorizontalBarrier></HorizontalBarriersFile>\n";
    writeFile(QStringLiteral("huge.brr.xml"), huge);
    const QStringList before = snapshot();
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("huge.brr.xml")), 0);
    // The sound record "Before" precedes the long label, so this also shows that it was not kept.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(section(ExchangeLog::Errors),
              QStringList{QStringLiteral("Line 4 of ") + path(QStringLiteral("huge.brr.xml")) +
                          QStringLiteral(": the value of Label is longer than 255 characters.")});
    // Guards against the value being copied into a log line: the limit is tiny beside a label of
    // eight million characters.
    EXPECT_LT(log.fileText(QDateTime::currentDateTime()).size(), 1000);

    // An inhomogeneity's label holds 32 characters.
    log.logInit(QStringLiteral("Summary:"));
    // One character more than fits. The limit depends on the kind, as a barrier's label of the
    // same length would pass.
    writeFile(QStringLiteral("i.inh.xml"),
              QByteArray("<?xml version=\"1.0\"?>\n<InhomogeneitiesFile version=\"1\"><Inhomogeneity><Label>") +
                  QByteArray(33, 'I') + "</Label>" + verticesXml({{1, 1}}).toUtf8() +
                  "</Inhomogeneity></InhomogeneitiesFile>\n");
    EXPECT_EQ(read(XmlKind::Inhomogeneities, QStringLiteral("i.inh.xml")), 0);
    EXPECT_EQ(section(ExchangeLog::Errors),
              QStringList{QStringLiteral("Line 2 of ") + path(QStringLiteral("i.inh.xml")) +
                          QStringLiteral(": the value of Label is longer than 32 characters.")});
    EXPECT_EQ(count(QStringLiteral("Inhomogeneities")), 0);
}

TEST_F(XmlExchange, RepeatedLabelsWithinOneFileAreWarnedOf)
{
    // Its label meets "old" from the file below, so one warning comes from the project and the
    // other from within the file.
    addBarrier(QStringLiteral("Old"), {{100, 100}});
    writeFile(QStringLiteral("r.brr.xml"), barrierFile({"<Label>Dup</Label>" + verticesXml({{1, 1}}),
                                                        "<Label>DUP</Label>" + verticesXml({{2, 2}}),
                                                        "<Label>old</Label>" + verticesXml({{3, 3}}),
                                                        "<Label>New</Label>" + verticesXml({{4, 4}})}));
    // A repeated label never refuses an element; all four have different vertices and are taken
    // in.
    EXPECT_EQ(read(XmlKind::Barriers, QStringLiteral("r.brr.xml")), 4);
    // The first "Dup" is not warned of, because nothing had that label when it was read. The
    // labels differ in case only, which does not count as a difference.
    EXPECT_EQ(section(ExchangeLog::Warnings),
              (QStringList{"The horizontal barrier 'DUP' was imported but a horizontal barrier already exists with "
                           "this label!",
                           "The horizontal barrier 'old' was imported but a horizontal barrier already exists with "
                           "this label!"}));
}

TEST_F(XmlExchange, StageTableNamesAreCheckedAsTheDialogChecksThem)
{
    // A lake or an outlet stream names its stage table; a name the string
    // dialog refuses is refused with the element.  A string that names no
    // table keeps whatever its file says.
    struct Case
    {
        const char *lake;
        const char *outlet;
        QString table;
        bool imported;
    };
    // The limit is 8 characters, so "ninechars" fails by one, while "__NONE__" fits it exactly. An
    // OutletStream of -1 counts as set, just like 1. The last case has neither flag, so the same
    // name that failed in the first is kept.
    const Case cases[] = {
        {"1", "0", QStringLiteral("my lake"), false},
        {"1", "0", QStringLiteral("x;quit"), false},
        {"0", "-1", QStringLiteral("../../etc/passwd"), false},
        {"1", "0", QStringLiteral("two\nlines"), false},
        {"1", "0", QStringLiteral("ninechars"), false},
        {"1", "0", QStringLiteral("Pond_1"), true},
        {"0", "1", QStringLiteral("__NONE__"), true},
        {"0", "0", QStringLiteral("my lake"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " lake " + c.lake + " outlet " + c.outlet);
        log.logInit(QStringLiteral("Summary:"));
        // The vertices are the same in each round. What an earlier round imported has to go, or
        // the next string would be refused for its vertices and not for its table name.
        db().execute(QStringLiteral("DELETE FROM LinesinkStrings"));
        db().execute(QStringLiteral("DELETE FROM Vertices"));
        QString table = c.table;
        // A line break is written as a character reference, which the parser turns back into the
        // character itself. It is the table name, not the layout of the file, that has to contain
        // it.
        table.replace(u'\n', QStringLiteral("&#10;"));
        writeFile(QStringLiteral("s.lss.xml"),
                  (QStringLiteral("<?xml version=\"1.0\"?>\n<LinesinkStringFile version=\"1\"><ComputationalUnits>"
                                  "Meters</ComputationalUnits><BasemapUnits>Feet</BasemapUnits><LinesinkString>"
                                  "<Label>Pond</Label><Lake>%1</Lake><OutletStream>%2</OutletStream><OutletTable>%3"
                                  "</OutletTable>")
                       .arg(QLatin1String(c.lake), QLatin1String(c.outlet), table) +
                   verticesXml({{1, 1}, {2, 2}}) + QStringLiteral("</LinesinkString></LinesinkStringFile>\n"))
                      .toUtf8());
        EXPECT_EQ(read(XmlKind::LinesinkStrings, QStringLiteral("s.lss.xml")), c.imported ? 1 : 0);
        if (c.imported) {
            // Compared with the name as given in the case, so an accepted name must be stored
            // without any change.
            EXPECT_EQ(rows(QStringLiteral("SELECT OutletTable FROM LinesinkStrings")), QStringList{c.table});
            EXPECT_EQ(section(ExchangeLog::Errors), QStringList{});
        } else {
            EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 0);
            // Only one line is expected: the name is refused by a check of its own, without the
            // general line about an error in the database.
            EXPECT_EQ(section(ExchangeLog::Errors),
                      QStringList{QStringLiteral("Did not import linesink string 'Pond' because the name of its stage "
                                                 "table may hold at most 8 letters, digits, underscores (_) and "
                                                 "hyphens (-).")});
            EXPECT_EQ(section(ExchangeLog::Summary),
                      QStringList{QStringLiteral("Imported 0 from the 1 linesink strings in s.lss.xml")});
        }
    }
}

TEST_F(XmlExchange, AnElementHoldingAFieldTwiceIsRefused)
{
    // The stage-table check read a field's first value and the store its
    // last: a field given twice (which the schema's open children let pass)
    // refuses the element whole, whichever value comes first.
    struct Case
    {
        const char *fields;
        const char *twice;
    };
    // The first three cases pair an acceptable reading with one that is not, with the order of the
    // values varied. In the second, Lake is first 0, which would let "my lake" pass, and then 1,
    // which would not. The last has nothing to do with stage tables and shows that the rule covers
    // other known fields as well.
    const Case cases[] = {
        {"<Lake>1</Lake><OutletTable>Pond_1</OutletTable><OutletTable>x;quit</OutletTable>", "OutletTable"},
        {"<Lake>0</Lake><OutletTable>my lake</OutletTable><Lake>1</Lake>", "Lake"},
        {"<OutletStream>0</OutletStream><OutletTable>../../etc/passwd</OutletTable><OutletStream>-1</OutletStream>",
         "OutletStream"},
        {"<Resistance>1</Resistance><Resistance>2</Resistance>", "Resistance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        log.logInit(QStringLiteral("Summary:"));
        // Holds a second, sound string after the doubtful one, to show that only the element with
        // the repeated field is lost.
        writeFile(QStringLiteral("s.lss.xml"),
                  "<?xml version=\"1.0\"?>\n<LinesinkStringFile version=\"1\"><ComputationalUnits>Meters"
                  "</ComputationalUnits><BasemapUnits>Feet</BasemapUnits><LinesinkString><Label>Pond</Label>" +
                      QByteArray(c.fields) + verticesXml({{1, 1}, {2, 2}}).toUtf8() +
                      "</LinesinkString><LinesinkString><Label>Creek</Label><OutletTable>Creek_1</OutletTable>" +
                      verticesXml({{5, 5}, {6, 6}}).toUtf8() + "</LinesinkString></LinesinkStringFile>\n");
        QString lint;
        // The schema accepts the repeated field, so the refusal that follows has to come from the
        // reader.
        EXPECT_TRUE(validByXmllint(path(QStringLiteral("s.lss.xml")), XmlKind::LinesinkStrings, &lint))
            << lint.toStdString();
        EXPECT_EQ(read(XmlKind::LinesinkStrings, QStringLiteral("s.lss.xml")), 1);
        // Label and table name are joined into one text, so a single comparison covers both and
        // also shows that "Pond" left no row.
        EXPECT_EQ(rows(QStringLiteral("SELECT Label || ' ' || OutletTable FROM LinesinkStrings")),
                  QStringList{QStringLiteral("Creek Creek_1")});
        EXPECT_EQ(section(ExchangeLog::Errors),
                  QStringList{QStringLiteral("Did not import Linesink string 'Pond' because it holds the field ") +
                              QLatin1String(c.twice) + QStringLiteral(" twice.")});
        EXPECT_EQ(section(ExchangeLog::Summary),
                  QStringList{QStringLiteral("Imported 1 from the 2 linesink strings in s.lss.xml")});
        // "Creek" is imported in each round with the same vertices and would be refused as a copy
        // the next time if it stayed.
        db().execute(QStringLiteral("DELETE FROM LinesinkStrings"));
        db().execute(QStringLiteral("DELETE FROM Vertices"));
    }
}

TEST(XmlValueText, FieldsAndCoordinates)
{
    // The field's type decides the spelling: a Boolean becomes a word, whereas -1 in a Long field
    // stays a number.
    EXPECT_EQ(xmlFieldValue(QVariant(true), FieldType::Boolean), QStringLiteral("true"));
    EXPECT_EQ(xmlFieldValue(QVariant(-1), FieldType::Long), QStringLiteral("-1"));
    EXPECT_EQ(xmlFieldValue(QVariant(0.5), FieldType::Double), QStringLiteral("0.5"));
    // The exponent is written with a capital E and at least two digits; files are compared byte
    // for byte, so this form must be kept.
    EXPECT_EQ(xmlFieldValue(QVariant(1e-5), FieldType::Double), QStringLiteral("1E-05"));
    // The carriage return is written as a character reference because an XML parser turns a raw
    // one into a line feed, and the value would not survive the round trip.
    EXPECT_EQ(xmlFieldValue(QVariant(QStringLiteral("a<b>&\r")), FieldType::Text), QStringLiteral("a&lt;b&gt;&amp;&#13;"));
    // A null has no spelling in a file, so it is an error here; a caller has to leave the field
    // out before asking for its text.
    EXPECT_THROW(xmlFieldValue(QVariant(), FieldType::Double), QuarnError);
    // XML 1.0 has no way to write this control character, not even as a reference, so the text is
    // refused instead of giving a file no parser would accept.
    EXPECT_THROW(xmlText(QStringLiteral("bell\a")), QuarnError);
}

TEST(ExchangeLogFile, SectionsHeadingsAndCounts)
{
    ExchangeLog log;
    log.logInit(QStringLiteral("Summary:"));
    // Headings alone do not count as lines; this is what decides later whether a log is shown.
    EXPECT_FALSE(log.anyLine());
    log.logAdd(ExchangeLog::Summary, QStringLiteral("Imported 1 from the 1 horizontal barriers in a.brr.xml"));
    log.logAdd(ExchangeLog::Details, QStringLiteral("Horizontal Barrier 'B1' was successfully imported."));
    // A section number that does not exist throws, and the line is not put anywhere else, as the
    // complete text below shows.
    EXPECT_THROW(log.logAdd(5, QStringLiteral("x")), QuarnError);
    EXPECT_EQ(log.count(ExchangeLog::Summary), 1);
    // A fixed moment is passed in, so the first line of the file can be predicted.
    const QDateTime when(QDate(2024, 3, 1), QTime(9, 30));
    const QString text = log.fileText(when);
    // Formatted with the system's locale just as the log does it, so the test passes whatever date
    // format the machine uses.
    const QString date = QLocale::system().toString(when, QLocale::ShortFormat);
    // The order of sections is fixed and does not follow the order of adding. An empty section
    // keeps its heading, and a blank line closes each section, the last one included.
    EXPECT_EQ(text, date + QStringLiteral("\r\n\r\nSummary:\r\nImported 1 from the 1 horizontal barriers in a.brr.xml"
                                          "\r\n\r\nErrors:\r\n\r\nWarnings:\r\n\r\nDetails:\r\nHorizontal Barrier 'B1' "
                                          "was successfully imported.\r\n\r\n"));
}

TEST_F(XmlExchange, TheLogIsWrittenIntoTheRunFolderAndShownWhenItHoldsLines)
{
    log.logInit(QStringLiteral("Summary:"));
    // The return value is the full path of the written file. A log without lines is still written,
    // but the host is not asked to show it.
    const QString written = LogWriteLog(log, host, QStringLiteral("ExportBarriers.log"));
    EXPECT_EQ(written, path(QStringLiteral("ExportBarriers.log")));
    EXPECT_TRUE(host.events.isEmpty());
    log.logAdd(ExchangeLog::Errors, QStringLiteral("E"));
    LogWriteLog(log, host, QStringLiteral("ExportBarriers.log"));
    // The only event is from the second call, after one line was added; the first call left the
    // list empty.
    EXPECT_EQ(host.events, QStringList{QStringLiteral("view ") + written});
    EXPECT_TRUE(QString::fromUtf8(readFile(written)).endsWith(QStringLiteral("Errors:\r\nE\r\n\r\nWarnings:\r\n\r\n"
                                                                              "Details:\r\n\r\n")));
    // The folder does not exist, so the file cannot be created. The log still holds its line and
    // would be shown if the writing had worked.
    host.runFiles = path(QStringLiteral("missing/"));
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the authors"),
                           QStringLiteral("Unhandled error in LogWriteLog\rQUARN may have become unstable.  For best "
                                          "results, exit QUARN and restart\rIf the problem persists, Contact the "
                                          "authors\rPath/File access error (") +
                               path(QStringLiteral("missing/ExportBarriers.log"))
                               + QStringLiteral(": No such file or directory)"));
    // An empty path tells the caller that there is no log file; the box has already told the user.
    EXPECT_TRUE(LogWriteLog(log, host, QStringLiteral("ExportBarriers.log")).isEmpty());
}

} // namespace
