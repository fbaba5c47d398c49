// The import of wells, test points and labels from their text files: the
// delimiter, the lines passed over and in error, the screens of the wells,
// the identical elements, the test-point forms and weights, the label types,
// the clean-up of the labels just read, a failure that leaves the project as
// it was, and the commands around the reading.

#include "ExchangeFixture.h"

#include "db/DbErrors.h"
#include "elements/TestPoints.h"
#include "dialogs/WellDialogValues.h"
#include "elements/Wells.h"
#include "exchange/PointElementFiles.h"
#include "exchange/PointElementImport.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Checks the import of point elements by feeding short texts to it and comparing the outcome, the
// boxes shown and the rows stored. Most tests go through import(), which hands the lines and the
// fixture's model to importPointFileBytes; others call the file version or the menu commands to
// cover reading and map updates. The expected boxes have to be queued on prompter before the
// import runs. Two ways of ending early are kept apart: stopping at a bad line keeps the elements
// read so far, while a failure or a refusal leaves the project unchanged.
class PointImport : public ExchangeFixture
{
protected:
    // The lines reach the import as bytes; the path goes along because some boxes quote it. The
    // same content is written to disk, so path and bytes agree.
    PointImportOutcome import(PointFileKind kind, const QStringList &lines, bool headSpecified = false)
    {
        writeFile(QStringLiteral("in.txt"), crlf(lines));
        return importPointFileBytes(db(), prompter, &busy, kind, headSpecified, path(QStringLiteral("in.txt")),
                                    crlf(lines), model);
    }
    void expectInfo(const QString &title, const QString &text)
    {
        prompter.expectMessage(title, text, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    }
    // Notices about a corrected screen have neither title nor icon, unlike the completion boxes.
    void expectScreen(const QString &text) { prompter.expectMessage(QString(), text, MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok); }
    // Coordinates live in Vertices, hence the join. Ordering by VID lists the wells as they were
    // stored, so the expected rows can follow the order of the lines.
    QStringList wells()
    {
        return rows(QStringLiteral("SELECT w.Label, v.X, v.Y, w.Head, w.Radius, w.TopElev, w.BottomElev, "
                                   "w.HeadSpecified FROM Wells w JOIN Vertices v ON v.VID = w.VID ORDER BY w.VID"));
    }

    // The aquifer reaches from a base of 0 up to 100, with no inhomogeneities. Screens are clipped
    // to this range, and a well without a usable screen gets 100 and 0.
    WellScreenModel model{100.0, QStringLiteral("0"), {}};
};

TEST(PointElementFiles, DelimiterFieldsAndForms)
{
    // The second argument is the number of fields the line must yield for a delimiter to be
    // accepted.
    EXPECT_EQ(chooseDelimiter(QStringLiteral("1,2,3,4"), 4), QChar(u','));
    // The run of two blanks counts as one delimiter, so this line has four fields and not five.
    EXPECT_EQ(chooseDelimiter(QStringLiteral("1 2  3 4"), 4), QChar(u' '));
    // Commas give three fields and blanks give two, so neither reaches the four required. Tabs, in
    // the next check, are not a delimiter at all.
    EXPECT_EQ(chooseDelimiter(QStringLiteral("1,2 3,4"), 4), std::nullopt);
    EXPECT_EQ(chooseDelimiter(QStringLiteral("1\t2\t3\t4\t5"), 4), std::nullopt);
    // A leading run of delimiters leaves one empty field, an inner run leaves none, and a trailing
    // delimiter adds nothing. Blanks inside a comma-separated field stay, as in "b ".
    EXPECT_EQ(pointFields(QStringLiteral(",,a,,b ,"), u','), (QStringList{"", "a", "b "}));
    // The position counts from one: the fourth field is "a", and everything from there on is
    // joined again with the delimiter. This is how a label gets back the commas it was split at.
    EXPECT_EQ(joinFields(pointFields(QStringLiteral("1,2,3,a,b"), u','), 4, u','), QStringLiteral("a,b"));
    // The type is looked for in the fifth field, with the blanks around it ignored, and "Gauge" is
    // accepted as another spelling of "Gage". The lower-case "piezometer" below is not recognised.
    EXPECT_EQ(testPointType(pointFields(QStringLiteral("1,2,3,4, Gauge ,x"), u',')), QStringLiteral("Gage"));
    EXPECT_EQ(testPointType(pointFields(QStringLiteral("1,2,3,4,piezometer,x"), u',')), std::nullopt);
    // A line with nothing but "quit" is passed over, while one that starts with "QUIT" and has
    // further fields is treated as data.
    EXPECT_TRUE(skipWellLine(pointFields(QStringLiteral("quit"), u',')));
    EXPECT_FALSE(skipWellLine(pointFields(QStringLiteral("QUIT,1,2,3,4"), u',')));
    EXPECT_TRUE(skipWellLine(pointFields(QStringLiteral("*note,1,2,3,4"), u',')));
    EXPECT_TRUE(skipTestPointLine(pointFields(QStringLiteral(",,,"), u',')));
}

TEST_F(PointImport, WellScreensAreBroughtWithinTheAquifer)
{
    // An inhomogeneity that lifts the aquifer base to 10 around (1050, 1050).
    const int pid = addPolygon(true, square(1000, 1000, 100));
    db().execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, ChangeB, BottomElevation) VALUES (?, 'I', 1, 10)"),
                 {pid});
    // The loader reads the table as it stands, so it has to run after the insert; the import takes
    // the inhomogeneities from the model.
    model.baseInhomogeneities = loadBaseInhomogeneities(db());
    expectScreen(QStringLiteral("Top and bottom of screen reversed in line 1 Has been corrected."));
    expectScreen(QStringLiteral("Zero screen length in line2 Screen set to default."));
    expectScreen(QStringLiteral("Screen above aquifer top in line3 Set to aquifer top."));
    expectScreen(QStringLiteral("Screen below aquifer bottom in line3 Set to aquifer bottom."));
    // Well D lies inside the inhomogeneity, so its bottom of 5 is raised to the local base of 10.
    // Measured against the general base of 0 it would pass unchanged.
    expectScreen(QStringLiteral("Screen below aquifer bottom in line4 Set to aquifer bottom."));
    prompter.expectMessage(QStringLiteral("Error in import"),
                           QStringLiteral("Error in record 11 bad syntax \r7,7\r\rContinue import?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::Yes);
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("7 wells were read in."));
    const PointImportOutcome outcome =
        import(PointFileKind::Wells, {"1,1,5,0.5,A,20,40", "2,2,5,0.5,B,30,30", "3,3,5,0.5,C,120,-5",
                                      "1050,1050,5,0.5,D,50,5", "4,4,5,0.5,E", "5,5,5,0.5,F,1", "6,6,5,0.5,G,a,b,c",
                                      "quit", "* comment", "", "7,7"});
    EXPECT_EQ(outcome.end, PointImportOutcome::End::Completed);
    EXPECT_TRUE(outcome.elementsShown);
    // Wells E, F and G have no screen, half a screen and one that is not numeric. All three get
    // the full thickness without a box.
    EXPECT_EQ(wells(), (QStringList{"A|1|1|5|0.5|40|20|0", "B|2|2|5|0.5|100|0|0", "C|3|3|5|0.5|100|0|0",
                                    "D|1050|1050|5|0.5|50|10|0", "E|4|4|5|0.5|100|0|0", "F|5|5|5|0.5|100|0|0",
                                    "G|6|6|5|0.5|100|0|0"}));
    // DISTINCT folds the seven wells into one row only if they all hold the same defaults.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT NParticles, Setback, PPWell FROM Wells")), QStringList{"-1|0|0"});
    EXPECT_EQ(busyView.calls.first(), QStringLiteral("show Importing Wells... 0"));
    EXPECT_EQ(busyView.calls.last(), QStringLiteral("hide"));
}

TEST_F(PointImport, IdenticalWellsAreCountedAndPassedOver)
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("%1 %2 -50 0.3 W%3").arg(i * 10).arg(i * 20 + 0.5).arg(i);
    for (int i : {2, 5, 7}) {
        WellProperties w;
        w.X = i * 10;
        w.Y = i * 20 + 0.5;
        w.Label = QStringLiteral("Old well");
        storeWell(db(), w, prompter);
    }
    // The number read includes the ignored ones: 10 read less 3 ignored gives 7 new wells, which
    // with the 3 old ones makes the 10 rows counted below.
    expectInfo(QStringLiteral("Identical Wells"),
               QStringLiteral("10 wells were read in.\r3 were ignored because identical\rwells existed at those locations."));
    EXPECT_EQ(import(PointFileKind::Wells, lines, true).identical, 3);
    EXPECT_EQ(count(QStringLiteral("Wells")), 10);
    // A head-specified import stores the value as a head; the labels of the
    // wells that were there before keep their blanks.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT HeadSpecified FROM Wells WHERE Label <> 'Old well'")),
              QStringList{"1"});
    // "Old well" would lose its blank if the clean-up covered the whole table, and no clean-up box
    // is queued either.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Wells WHERE Label = 'Old well'")), QStringList{"3"});

    // This time the lines come in as discharge-specified, yet the head-specified wells stored a
    // moment ago still count as identical. The kind of well plays no part in the comparison.
    expectInfo(QStringLiteral("Identical Wells"),
               QStringLiteral("10 wells were read in.\r10 were ignored because identical\rwells existed at those "
                              "locations."));
    import(PointFileKind::Wells, lines);
    EXPECT_EQ(count(QStringLiteral("Wells")), 10);
}

TEST_F(PointImport, OnlyTheLabelsJustReadAreCleaned)
{
    // This label holds both a comma and a blank, so either clean-up would alter it if it reached
    // beyond the points just read.
    TestPointProperties old;
    old.Label = QStringLiteral("Old, one");
    storeTestPoint(db(), old, prompter);
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("5 Test Points were read in."));
    // Blanks and commas are reported in separate boxes, the blanks first, and each box comes once
    // however many labels are affected.
    expectInfo(QStringLiteral("DB Integrity Check"),
               QStringLiteral("Test Points were found with labels that were invalid.\rSpaces in labels were removed."));
    expectInfo(QStringLiteral("DB Integrity Check"),
               QStringLiteral("Test Points were found with labels that were invalid.\rCommas in labels were removed."));
    import(PointFileKind::TestPoints, {"10,20,15.25,0,Gage , G 1", "11,20,1,2,Gauge,A,B", "12,20,1,2,Lake Stage,L",
                                       "13,20,1,P,Q", "14,20,3,0,piezometer,Z"});
    // Lines without a known type in the fifth field are read in the short form: the label starts
    // at the fourth field, the flow is 0 and the type is Piezometer. So "P,Q" ends as "PQ", and
    // "0,piezometer,Z" ends as "0piezometerZ".
    EXPECT_EQ(rows(QStringLiteral("SELECT t.Label, v.X, t.ObsHead, t.ObsStreamFlow, t.Type, t.PESTWeight, t.UCODEWeight "
                                  "FROM TestPoints t JOIN Vertices v ON v.VID = t.VID ORDER BY t.VID")),
              (QStringList{"Old, one|0|0|0|Piezometer|1|10", "G1|10|15.25|0|Gage|0.0001|0.1", "AB|11|1|2|Gage|0.0001|0.1",
                           "L|12|1|2|Lake Stage|1|10", "PQ|13|1|0|Piezometer|1|10",
                           "0piezometerZ|14|3|0|Piezometer|1|10"}));

    // A blank file cannot carry the type "Lake Stage": the line is short.
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("1 Test Points were read in."));
    // Split at blanks, the fifth field is just "Lake", which is no type. The label becomes "0 Lake
    // Stage L1" and then loses its blanks; it holds no commas, so only this box comes.
    expectInfo(QStringLiteral("DB Integrity Check"),
               QStringLiteral("Test Points were found with labels that were invalid.\rSpaces in labels were removed."));
    import(PointFileKind::TestPoints, {"1 2 3 0 Lake Stage L1"});
    // The newest point has the highest VID, which singles it out from the six stored earlier.
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, Type FROM TestPoints ORDER BY VID DESC LIMIT 1")),
              QStringList{"0LakeStageL1|Piezometer"});
}

TEST_F(PointImport, LabelTypesIdenticalLabelsAndLinesInError)
{
    // For labels a blank line is an error and not passed over as it is for wells. The quoted line
    // is empty, hence the three returns in a row.
    prompter.expectMessage(QStringLiteral("Error in import"),
                           QStringLiteral("Error in record 4 bad syntax \r\r\rContinue import?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::Yes);
    // Four of the five lines are read and one is skipped: "HELLO, WORLD" matches "Hello, world" at
    // the same position, so case is ignored and labels from the same file are compared too.
    expectInfo(QStringLiteral("Identical Labels"),
               QStringLiteral("4 labels were read in.\r1 were skipped because identical\rlabels existed in those "
                              "locations."));
    const PointImportOutcome outcome = import(
        PointFileKind::Labels, {"1,2,0.5,Hello, world", "3,4,1.5,River", "1,2,0,HELLO, WORLD", "", "5,6,1,Stream"});
    EXPECT_TRUE(outcome.hydrographyShown);
    EXPECT_FALSE(outcome.elementsShown);
    // Label types are rounded with halves going to the even number: 0.5 becomes 0 and 1.5 becomes
    // 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT X, Y, LabelType, Text, FontName, FontSize, FontBold, FontItalic FROM "
                                  "TextLabels ORDER BY rowid")),
              (QStringList{"1|2|0|Hello, world|Arial|12|false|false", "3|4|2|River|Arial|12|false|false",
                           "5|6|1|Stream|Arial|12|false|false"}));

    // No at a bad line keeps what was read before and shows no summary.
    prompter.expectMessage(QStringLiteral("Error in import"),
                           QStringLiteral("Error in record 2 bad syntax \rbad\r\rContinue import?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::No);
    // "Never" stands after the bad line, so it must not be read once the answer is No.
    EXPECT_EQ(import(PointFileKind::Labels, {"7,7,0,Kept", "bad", "8,8,0,Never"}).end, PointImportOutcome::End::Stopped);
    // The condition X > 6 leaves out the labels of the first import, whose X goes up to 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT Text FROM TextLabels WHERE X > 6")), QStringList{"Kept"});
}

TEST_F(PointImport, AFailureLeavesTheProjectAsItWas)
{
    // The overflow message quotes the full path, so it is built here with the same name that
    // import() uses.
    const QString file = path(QStringLiteral("in.txt"));
    struct Case
    {
        const char *name;
        PointFileKind kind;
        QStringList lines;
        QString operation;
        QString title;
        QString description;
    };
    const QString authors = QStringLiteral("Unhandled Error -- Contact the authors");
    // In the first case a good label comes before the one that overflows, so an unchanged snapshot
    // shows that rows already read are undone as well. An empty label file ends in a failure,
    // whereas an empty well file is refused with a box of its own.
    const Case cases[] = {
        {"a label type beyond 16 bits", PointFileKind::Labels, {"1,1,0,Kept", "1,2,70000,X"}, "ToolsImportTX", authors,
         QStringLiteral("Line 2 of ") + file + QStringLiteral(": Overflow")},
        {"an empty label file", PointFileKind::Labels, {}, "ToolsImportTX", authors,
         QStringLiteral("Input past end of file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        prompter.expectMessage(c.title,
                               QStringLiteral("Unhandled error in ") + c.operation +
                                   QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and "
                                                  "restart\rIf the problem persists, Contact the authors\r") +
                                   c.description);
        EXPECT_EQ(import(c.kind, c.lines).end, PointImportOutcome::End::Failed);
        EXPECT_EQ(snapshot(), before);
        // Checked inside the loop, so that a box that never appeared is reported under the name of
        // its case.
        EXPECT_TRUE(prompter.allPlayed());
    }
    EXPECT_EQ(busyView.calls.last(), QStringLiteral("hide"));
}

TEST_F(PointImport, FilesRefusedWhole)
{
    prompter.expectMessage(QStringLiteral("Import Failed"),
                           QStringLiteral("File: ") + path(QStringLiteral("in.txt")) +
                               QStringLiteral(" is blank.\rCould not import wells."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // Refused differs from Failed: the file is turned down with a plain message and not with the
    // unhandled-error box.
    EXPECT_EQ(import(PointFileKind::Wells, {}).end, PointImportOutcome::End::Refused);
    const QString badFile = QStringLiteral("No valid file delimeter found!\rEither file is not valid or is\rnot comma or "
                                           "space delimeted.");
    // The first line decides the delimiter, and a well needs five fields. The first file has only
    // four there, although its second line would do; in the second even a comment line is judged,
    // and it has two fields; the third uses tabs.
    for (const QStringList &lines : {QStringList{"1,2,3,4", "1,2,3,4,5,6,7"}, QStringList{"*note two"},
                                     QStringList{"1\t2\t3\t4\tW"}}) {
        prompter.expectMessage(QStringLiteral("Bad File"), badFile, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(import(PointFileKind::Wells, lines).end, PointImportOutcome::End::Refused);
    }
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);
}

TEST_F(PointImport, Utf8FilesAreReadAsUtf8AndOthersAsWindows1252)
{
    // The label "Brunnen_Müller" as a Linux editor writes it (UTF-8, with
    // and without a byte-order mark) and as Windows writes it.
    const QString label = QStringLiteral("Brunnen_M") + QChar(0xFC) + QStringLiteral("ller");
    // Four numbers and the comma before the label; no screen is given, so the import fills it in
    // without a box.
    const QByteArray line = QByteArrayLiteral("1,2,3,0.5,");
    const std::pair<const char *, QByteArray> files[] = {
        {"UTF-8", line + label.toUtf8() + "\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + line + label.toUtf8() + "\r\n"},
        {"Windows-1252", line + toCp1252(label) + "\r\n"},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        // All the files put their well at 1, 2. Without this the second and third would be passed
        // over as identical and show another box.
        db().execute(QStringLiteral("DELETE FROM Wells"));
        expectInfo(QStringLiteral("Import Complete"), QStringLiteral("1 wells were read in."));
        EXPECT_EQ(importPointFileBytes(db(), prompter, &busy, PointFileKind::Wells, false, QStringLiteral("w.wl"), bytes,
                                       model)
                      .end,
                  PointImportOutcome::End::Completed);
        // The underscore in the label matters: a blank would be removed by the clean-up and the
        // comparison would fail.
        EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Wells")), QStringList{label});
    }
    // One byte that is no UTF-8 makes the whole file Windows-1252.
    db().execute(QStringLiteral("DELETE FROM TextLabels"));
    expectInfo(QStringLiteral("Import Comlpete"), QStringLiteral("2 labels were read in."));
    // The literal is split after the escape because "e" is a hexadecimal digit and would otherwise
    // be read as part of it.
    importPointFileBytes(db(), prompter, &busy, PointFileKind::Labels, false, QStringLiteral("l.tx"),
                         "1,2,0," + label.toUtf8() + "\r\n3,4,0,Stra\xDF" "e\r\n", model);
    // The first label was valid UTF-8 by itself, but now each of its bytes is read as one
    // Windows-1252 character, so its "ü" turns into two characters.
    EXPECT_EQ(rows(QStringLiteral("SELECT Text FROM TextLabels ORDER BY rowid")),
              (QStringList{fromCp1252(label.toUtf8()), QStringLiteral("Stra") + QChar(0xDF) + QStringLiteral("e")}));
}

TEST_F(PointImport, ValuesAndLinesLongerThanTheirFieldsRefuseTheFile)
{
    // The longest label that is still accepted; the cases add one "x" to get 33 characters.
    const QString label32(32, u'w');
    struct Case
    {
        const char *name;
        PointFileKind kind;
        QByteArray bytes;
        QString refusal; // after "Line "
        const char *couldNot;
    };
    const Case cases[] = {
        {"a well label of 33 characters", PointFileKind::Wells,
         "1,1,1,1," + label32.toLatin1() + "\r\n2,2,2,2," + label32.toLatin1() + "x\r\n",
         QStringLiteral("2: the value of Label is longer than 32 characters."), "Could not import wells."},
        {"a test-point label of 33 characters", PointFileKind::TestPoints,
         "1,1,1,P1\r\n\r\n2,2,2,4,Gage," + label32.toLatin1() + "x\r\n",
         QStringLiteral("3: the value of Label is longer than 32 characters."), "Could not import test points."},
        {"a label text of 256 characters", PointFileKind::Labels, "1,1,0," + QByteArray(256, 't') + "\r\n",
         QStringLiteral("1: the value of Text is longer than 255 characters."), "Could not import labels."},
        {"a line of 32,768 characters", PointFileKind::Wells, "1,1,1,1,W\r\n1,1,1,1," + QByteArray(32760, 'x') + "\r\n",
         QStringLiteral("2: the line is longer than 32,767 characters."), "Could not import wells."},
        {"a line of 8 MB", PointFileKind::Labels, "1,1,0," + QByteArray(8 << 20, 'x'),
         QStringLiteral("1: the line is longer than 32,767 characters."), "Could not import labels."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("long.txt"), c.bytes);
        // Taken after the file is written and before the import. Several cases start with a valid
        // line, so an equal snapshot afterwards shows that this line was not stored either.
        const QStringList before = snapshot();
        prompter.expectMessage(QStringLiteral("Import Failed"),
                               QStringLiteral("File: ") + path(QStringLiteral("long.txt")) +
                                   QStringLiteral(" cannot be imported.\rLine ") + c.refusal + QStringLiteral("\r") +
                                   QLatin1String(c.couldNot),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        // This goes through importPointFile, which reads the file from disk itself, and not
        // through the version that is handed the bytes.
        EXPECT_EQ(importPointFile(db(), prompter, &busy, c.kind, false, path(QStringLiteral("long.txt")), model).end,
                  PointImportOutcome::End::Refused);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_EQ(busyView.calls.last(), QStringLiteral("hide"));
    }
    // 32 characters fit, whatever their bytes in UTF-8.
    const QString umlauts(32, QChar(0xFC));
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("1 wells were read in."));
    // In UTF-8 these 32 characters take 64 bytes, so a limit applied to bytes would refuse the
    // line.
    importPointFileBytes(db(), prompter, &busy, PointFileKind::Wells, false, QStringLiteral("w.wl"),
                         "1,1,1,1," + umlauts.toUtf8() + "\r\n", model);
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Wells")), QStringList{umlauts});
}

TEST_F(PointImport, CommandsChooseTheFileAndUpdateTheMap)
{
    writeFile(QStringLiteral("wells.wl"), crlf({"1,1,5,0.5,A"}));
    // A folder remembered from before; the dialog must open there, and afterwards the entry must
    // hold the folder of the file just chosen.
    host.folders[QStringLiteral("Default Import WL path")] = QStringLiteral("/remembered/");
    prompter.expectOpenFiles(QStringLiteral("Well File to be Imported"), {path(QStringLiteral("wells.wl"))});
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("1 wells were read in."));
    ToolsImportWL(host, 0);
    EXPECT_EQ(prompter.records().first().file.startFolder, QStringLiteral("/remembered/"));
    EXPECT_EQ(prompter.records().first().file.filter, QStringLiteral("Well Files (*.wl)|*.wl"));
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Import WL path")), mFolder);
    // The list is compared in order: the layer's menu item is enabled and checked, then comes the
    // invalidation, and the redraw is last.
    EXPECT_EQ(host.events, (QStringList{"enable Layermenu(1)", "check Layermenu(1)", "invalidate 1 1", "redraw"}));

    // No at a bad line keeps the wells read before: the solution goes as
    // after a completed import.
    host.events.clear();
    writeFile(QStringLiteral("stopped.wl"), crlf({"2,2,5,0.5,B", "bad"}));
    prompter.expectOpenFiles(QStringLiteral("Well File to be Imported"), {path(QStringLiteral("stopped.wl"))});
    prompter.expectMessage(QStringLiteral("Error in import"),
                           QStringLiteral("Error in record 2 bad syntax \rbad\r\rContinue import?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::No);
    ToolsImportWL(host, 0);
    EXPECT_EQ(host.events, (QStringList{"enable Layermenu(1)", "check Layermenu(1)", "invalidate 1 1", "redraw"}));
    // Well A from the first command and B from the stopped file.
    EXPECT_EQ(count(QStringLiteral("Wells")), 2);

    // Labels never touch the solution; a hydrography label shows its item.
    host.events.clear();
    writeFile(QStringLiteral("labels.tx"), crlf({"1 1 1 Creek"}));
    prompter.expectOpenFiles(QStringLiteral("Text Label File to be Imported"), {path(QStringLiteral("labels.tx"))});
    expectInfo(QStringLiteral("Import Comlpete"), QStringLiteral("1 labels were read in."));
    ToolsImportTX(host);
    // There is no "invalidate" among these events, in contrast to the wells, and the menu item is
    // enabled without being checked.
    EXPECT_EQ(host.events, (QStringList{"enable Layermenu(7)", "redraw"}));

    // The test-point warning answered No, a cancelled dialog, a missing file.
    host.events.clear();
    prompter.expectMessage(QStringLiteral("QUARN Test Point Import"),
                           QStringLiteral("Test Point labels should not contain spaces or commas!\rThese serve as "
                                          "delimiters in PEST files and will make PEST fail\rAny spaces or commas will be "
                                          "removed from the labels!\r\rDo you wish to proceed with the import action?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    // No file dialog is queued, because the warning comes first and No ends the command there.
    ToolsImportTP(host);
    // An empty list stands for a cancelled dialog, after which no box is expected.
    prompter.expectOpenFiles(QStringLiteral("Text Label File to be Imported"), {});
    ToolsImportTX(host);
    prompter.expectOpenFiles(QStringLiteral("Text Label File to be Imported"), {path(QStringLiteral("gone.tx"))});
    prompter.expectMessage(QStringLiteral("No Such File"), QStringLiteral("The specified text label file does not exist. "),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ToolsImportTX(host);
    // One check covers all three calls above: none of them may touch the menu or the map.
    EXPECT_TRUE(host.events.isEmpty());

    prompter.expectMessage(QString(),
                           QStringLiteral("You selected to import pumping wells\rwith a known HEAD, rather than\ra known "
                                          "pumping rate.\rDo you want to proceed?"),
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    EXPECT_FALSE(confirmHeadSpecifiedWellImport(prompter));
}

} // namespace

namespace {

// The help page of the text files, as shipped.
QString filesHelpPage()
{
    // This reads the page from the source tree, so a change to its wording or its examples can
    // make the test below fail.
    QFile page(QStringLiteral(QUARN_TEST_DATA_DIR "/../../src/platform/gui/help/files.html"));
    // EXPECT and not ASSERT, because the fatal checks need a function that returns void.
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    return QString::fromUtf8(page.readAll());
}

// The text of the page's entry for one kind of file: from its <dt> to the next.
QString helpEntry(const QString &page, const QString &term)
{
    const qsizetype start = page.indexOf(QStringLiteral("<dt>") + term);
    EXPECT_GE(start, 0) << term.toStdString();
    // The search starts 4 characters on, the length of "<dt>", or it would find the entry's own
    // tag again and the text would be empty.
    const qsizetype end = page.indexOf(QStringLiteral("<dt>"), start + 4);
    // The last entry has no following tag; a length of -1 then takes the rest of the page.
    return page.mid(start, end < 0 ? -1 : end - start);
}

// The example lines of an entry (its <pre> block).
QStringList exampleLines(const QString &entry)
{
    const qsizetype start = entry.indexOf(QStringLiteral("<pre>"));
    const qsizetype end = entry.indexOf(QStringLiteral("</pre>"));
    EXPECT_TRUE(start >= 0 && end > start);
    // The 5 is the length of "<pre>". The text is split as it stands, so a line break right after
    // the tag would come out as an empty first line, and HTML entities are not decoded.
    return entry.mid(start + 5, end - start - 5).split(QLatin1Char('\n'));
}

} // namespace

// What the help page says of the hand-written files holds for its own
// examples, imported as a user would: the screen of a well line is stored and
// the well stays fully penetrating; a test point's label loses its blank, as
// the page says; a text label keeps its blanks.
TEST_F(PointImport, TheHelpPagesExamplesImportAsThePageSays)
{
    const QString page = filesHelpPage();
    const QString wellEntry = helpEntry(page, QStringLiteral("Well file"));
    // Runs of blanks and line breaks become single blanks, so the phrases are found wherever the
    // page wraps its lines. The examples are taken from the entry as it was, since they need their
    // line breaks.
    const QString wellText = wellEntry.simplified();
    EXPECT_FALSE(wellText.contains(QStringLiteral("make a partially penetrating"))) << wellText.toStdString();
    EXPECT_TRUE(wellText.contains(QStringLiteral("is fully penetrating either way"))) << wellText.toStdString();
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("2 wells were read in."));
    import(PointFileKind::Wells, exampleLines(wellEntry));
    // PW-1 gets the full aquifer of the fixture's model, 100 to 0, and PW-2 keeps its own screen
    // of 95 to 80. PPWell stays 0 for both, which is what the page calls fully penetrating.
    EXPECT_EQ(rows(QStringLiteral("SELECT w.Label, w.TopElev, w.BottomElev, w.PPWell FROM Wells w ORDER BY w.VID")),
              (QStringList{"PW-1|100|0|0", "PW-2|95|80|0"}));
    // The check box the page names is the well dialog's.
    EXPECT_TRUE(wellText.contains(QStringLiteral("<b>") + wellPartialPenetrationCaption() + QStringLiteral("</b>")));

    const QString testPointEntry = helpEntry(page, QStringLiteral("Test point file"));
    expectInfo(QStringLiteral("Import Complete"), QStringLiteral("2 Test Points were read in."));
    expectInfo(QStringLiteral("DB Integrity Check"),
               QStringLiteral("Test Points were found with labels that were invalid.\rSpaces in labels were removed."));
    import(PointFileKind::TestPoints, exampleLines(testPointEntry));
    const QStringList labels = rows(QStringLiteral("SELECT Label FROM TestPoints ORDER BY VID"));
    // ASSERT ends the test here if the list is wrong, because labels[1] is used below and must
    // exist.
    ASSERT_EQ(labels, (QStringList{"MW-3", "Creekgage"}));
    const QString testPointText = testPointEntry.simplified();
    // The expected text is built from the label found in the database, so page and import have to
    // agree with each other and not just with this test.
    EXPECT_TRUE(testPointText.contains(QStringLiteral("stored as <tt>") + labels[1] + QStringLiteral("</tt>")))
        << testPointText.toStdString();
    EXPECT_TRUE(testPointText.contains(QStringLiteral("A label may not hold blanks or commas")));

    const QString labelEntry = helpEntry(page, QStringLiteral("Label file"));
    expectInfo(QStringLiteral("Import Comlpete"), QStringLiteral("1 labels were read in."));
    import(PointFileKind::Labels, exampleLines(labelEntry));
    // The blank in the text stays and no clean-up box is queued; that treatment applies to wells
    // and test points.
    EXPECT_EQ(rows(QStringLiteral("SELECT Text FROM TextLabels")), QStringList{"Mill Creek"});
    EXPECT_TRUE(labelEntry.simplified().contains(QStringLiteral("which may hold blanks")));
    EXPECT_TRUE(prompter.allPlayed());
}
