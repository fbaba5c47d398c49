// The readers of other solvers' results: ModAEM's inquiry file QUARN95.INQ
// and the TRVX files TRVX.RSL, TRVX.OBS and TRVX.FLX, on small hand-made
// files and on damaged ones.

#include "ImportFixture.h"

#include "results/import/ModAemResults.h"
#include "results/import/TrvxResults.h"

namespace quarn::test {
namespace {

// Loads result files of the two other solvers into a project with two piezometers, two flux lines,
// one linesink string and one barrier. A test writes its files with writeTemp(), scripts the boxes
// it expects, runs loadModAem() or loadTrvx(), and then reads the result tables back with
// number(), text() and count(). The hooks write into calls, which shows how a load changed the
// menus and the solution.
class AlternativeResults : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        // The origin differs in x and y, so that a mix-up of the two shows. With a scale of 1, the
        // model point (100, 300) becomes (1100, 2300) on the map.
        mFrame = ModelFrame{1.0, MapPoint{1000.0, 2000.0}};
        // The flags are written as 1 or 0, so "invalidate 0 1" means no message but a redraw.
        mHooks.invalidateSolution = [this](bool message, bool redraw) {
            calls << QStringLiteral("invalidate %1 %2").arg(message).arg(redraw);
        };
        mHooks.setItemEnabled = [this](const QString &key, bool on) {
            calls << QStringLiteral("enable %1 %2").arg(key).arg(on);
        };
        mHooks.setItemChecked = [this](const QString &key, bool on) {
            calls << QStringLiteral("check %1 %2").arg(key).arg(on);
        };
        // The observed heads are 17 and 5. A model head of 16.5 at point 21 therefore gives a
        // difference of -0.5.
        addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 17, 0, 1100, 2100);
        addTestPoint(22, QStringLiteral("P22"), QStringLiteral("Piezometer"), 5, 0, 1200, 2200);
        // F41 gets no record in the inquiry tests and F40 none in the TRVX test, which shows what
        // happens to a flux line without results.
        mDb.execute(QStringLiteral("INSERT INTO FluxInspect (Label, PID) VALUES ('F40', 40), ('F41', 41)"));
        addString(5, QStringLiteral("River"));
        mDb.execute(QStringLiteral("INSERT INTO NoFlowStrings (PID, Label) VALUES (8, 'Wall')"));
    }

    void writeTemp(const QString &name, const QByteArray &content)
    {
        // The file is closed when this object goes out of scope, so the content is complete on
        // disk before a loader opens it. Writing a name again replaces the old content.
        QFile file(mDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    AlternativeLoadOutcome loadModAem()
    {
        return ModelLoadModAEMResults(mDb, mDir.path(), mFrame, mPrompter, mHooks);
    }
    AlternativeLoadOutcome loadTrvx() { return ModelLoadTRVXResults(mDb, mDir.path(), mFrame, mPrompter, mHooks); }

    // A null value reads as 0 here, so whether a row exists is a question for count().
    double number(const QString &sql) { return mDb.scalar(sql).toDouble(); }
    QString text(const QString &sql) { return mDb.scalar(sql).toString(); }
    int count(const char *table) { return mDb.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(); }

    ScriptedPrompter mPrompter;
    ModelFrame mFrame;
    AlternativeResultsHooks mHooks;
    QStringList calls;
};

// --- QUARN95.INQ ----------------------------------------------------------------

TEST(InquiryParseTest, ItemsRecordsAndWhatIsSkipped)
{
    // Items are read one after the other, whatever the line ends, and each tag fixes how many
    // follow. In the first record 21 is the vertex and the last item, 16.25, the head; the two
    // numbers between are the position.
    const InquiryParse parse = parseInquiry(
        "\"HEA\", 1, 21, 1.5E+02, 2.0E+02, 16.25\r\n"
        // A record may go on over the next line, and numbers may be separated by blanks.
        "\"FLO\", 1, 40, 0.0, 0.0,\r\n 10.0 0.0, -2.5\r\n"
        "\"LS1\",1,5,2,100.0,300.0,50.0,16.5,0.25,-0.01\n"
        "\"HB0\", 1, 8, 1, 200.0, 0.0, 150.0, 0.5, 0.75\n"
        "\"SOL\", 1, 0, 5, 5, 2, 1, 16.4, 0.0\n"
        // Not a tag: skipped alone, the next item is the next tag.
        "\"XYZ\", HEA, 1, 22, 0, 0, 4.5\n"
        // A tag followed by blanks swallows its line, which is skipped as a whole.
        "HEA 1 22 0 0 9.5\n");
    EXPECT_FALSE(parse.errorNumber);
    // Six records come from seven tagged lines: five plain ones and the HEA inside the "XYZ" line.
    // The last line adds none. The check has to stop the test, since the records are indexed
    // below.
    ASSERT_EQ(parse.records.size(), 6);
    // std::get throws when the record is of another kind, so each of these lines checks the kind
    // as well as the values.
    const auto &head = std::get<InquiryHead>(parse.records[0]);
    EXPECT_EQ(head.vid, 21);
    EXPECT_EQ(head.head, 16.25);
    const auto &flow = std::get<InquiryFlow>(parse.records[1]);
    EXPECT_EQ(flow.pid, 40);
    EXPECT_EQ(flow.flux, -2.5);
    const auto &ls = std::get<InquiryLineSink>(parse.records[2]);
    EXPECT_EQ(ls.pid, 5);
    EXPECT_EQ(ls.vertex, 2);
    EXPECT_EQ(ls.sinkDensity, -0.01);
    const auto &hb = std::get<InquiryBarrier>(parse.records[3]);
    EXPECT_EQ(hb.centerStrength, 0.75);
    // After the leading 1 come class, type, string, vertex, position and value. One more number,
    // 0.0, ends the record and cannot be left out: the damaged files below include a SOL record
    // without it.
    const auto &sol = std::get<InquirySolution>(parse.records[4]);
    EXPECT_EQ(sol.elementClass, 0);
    EXPECT_EQ(sol.elementType, 5);
    EXPECT_EQ(sol.pid, 5);
    EXPECT_EQ(sol.vertex, 2);
    EXPECT_EQ(sol.position, 1);
    EXPECT_EQ(sol.value, 16.4);
    // The value 4.5 shows that the record behind the unknown tag was read, and not the 9.5 of the
    // last line.
    EXPECT_EQ(std::get<InquiryHead>(parse.records[5]).head, 4.5);
}

TEST(InquiryParseTest, DamagedFilesStopWithTheirErrorAndKeepWholeRecords)
{
    struct Case
    {
        QByteArray bytes;
        // 0 stands for a file read to its end without an error, matching value_or(0) below.
        int error;
        int records;
    };
    // The parser gives back what it had finished before the error. In the second case the first
    // HEA record is whole and kept, and the next one ends after its first coordinate, which makes
    // error 62 with one record. An integer above 2147483647 is error 6, while text or a fraction
    // in its place is error 13.
    const Case cases[] = {
        {"", 0, 0},
        {"\"HEA\", 1, 21, 1.0, 2.0, 3.0\n\"HEA\", 1, 21, 1.0", 62, 1}, // ends inside a record
        {"\"FLO\", 1, x40, 0, 0, 0, 0, 1", 13, 0},                    // not an integer
        {"\"HEA\", 1, 21, 1.0, 2.0, abc", 13, 0},                     // not a real
        {"\"HEA\", 1, 2.5, 1.0, 2.0, 3.0", 13, 0},                     // a real for an integer
        {"\"HEA\", 1, 99999999999, 1.0, 2.0, 3.0", 6, 0},              // beyond 32 bits
        {"\"SOL\", 1, 0, 5, 5, 2, 1, 16.4", 62, 0},
        {"\"HEA", 0, 0},                                                // an unclosed tag is no tag
    };
    for (const Case &c : cases) {
        const InquiryParse parse = parseInquiry(c.bytes);
        EXPECT_EQ(parse.errorNumber.value_or(0), c.error) << c.bytes.toStdString();
        EXPECT_EQ(parse.records.size(), c.records) << c.bytes.toStdString();
    }
}

// Records find their rows by number: HEA by vertex, FLO by flux line, and SOL by string and
// vertex, where an LS1 or HB0 record has made the row before. HEA for the unknown vertex 99 is
// passed over without a message. The last two SOL records have a class and type that do not fit
// together, and their value 99 must not turn up in a table.
TEST_F(AlternativeResults, InquiryFillsTheResultTablesByKey)
{
    // Rows of an earlier solution go; wells and inhomogeneities stay.
    seedLineSink(QStringLiteral("old"), QStringLiteral("LS_000009_0001"));
    seedWell(QStringLiteral("W"), QStringLiteral("WL_000001"));
    // The name is in lower case here and in capitals in the other inquiry tests; both have to be
    // found.
    writeTemp(QStringLiteral("quarn95.inq"),
              "\"HEA\", 1, 21, 100.0, 100.0, 16.5\n"
              "\"HEA\", 1, 99, 0, 0, 1\n"
              "\"FLO\", 1, 40, 0, 0, 1, 0, 1.5\n\"FLO\", 1, 40, 1, 0, 2, 0, 2.0\n\"FLO\", 1, 40, 2, 0, 3, 0, -0.5\n"
              "\"LS1\", 1, 5, 2, 100.0, 300.0, 50.0, 16.5, 0.25, -0.01\n"
              "\"HB0\", 1, 8, 1, 200.0, 0.0, 150.0, 0.5, 0.75\n"
              "\"SOL\", 1, 0, 5, 5, 2, 1, 16.4, 0.0\n"
              "\"SOL\", 1, 1, 6, 8, 1, 1, 3.25, 0.0\n"
              "\"SOL\", 1, 1, 6, 8, 1, 2, 4.5, 0.0\n"
              "\"SOL\", 1, 0, 6, 5, 2, 1, 99, 0.0\n"
              "\"SOL\", 1, 2, 5, 5, 2, 1, 99, 0.0\n");
    EXPECT_EQ(loadModAem(), AlternativeLoadOutcome::Loaded);
    EXPECT_TRUE(mPrompter.allPlayed());
    // A load that succeeds leaves the solution and the menus alone, so no hook is called.
    EXPECT_TRUE(calls.isEmpty());

    // There is one row for each test point, and none for vertex 99.
    EXPECT_EQ(count("TPResults"), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT ModelHead FROM TPResults WHERE VID = 21")), 16.5);
    EXPECT_EQ(number(QStringLiteral("SELECT Difference FROM TPResults WHERE VID = 21")), -0.5);
    EXPECT_EQ(number(QStringLiteral("SELECT X FROM TPResults WHERE VID = 21")), 1100);
    // A test point without a record keeps 0.
    EXPECT_EQ(number(QStringLiteral("SELECT ModelHead FROM TPResults WHERE VID = 22")), 0);
    // The records of one flux line are added up: 1.5 + 2.0 - 0.5 = 3.0.
    EXPECT_EQ(number(QStringLiteral("SELECT TotalFlux FROM FIResults WHERE PID = 40")), 3.0);
    EXPECT_EQ(number(QStringLiteral("SELECT TotalFlux FROM FIResults WHERE PID = 41")), 0.0);

    EXPECT_EQ(count("LSResults"), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Label FROM LSResults")), QStringLiteral("River"));
    // The label is made from string 5 and vertex 2, padded with zeros to six and four digits.
    EXPECT_EQ(text(QStringLiteral("SELECT QuarnLabel FROM LSResults")), QStringLiteral("LS_000005_0002"));
    EXPECT_EQ(number(QStringLiteral("SELECT X1 FROM LSResults")), 1100);
    EXPECT_EQ(number(QStringLiteral("SELECT Y1 FROM LSResults")), 2300);
    EXPECT_EQ(number(QStringLiteral("SELECT SpecifiedHead FROM LSResults")), 16.5);
    EXPECT_EQ(number(QStringLiteral("SELECT Discharge FROM LSResults")), -0.01);
    // The total is the density times the 50.0 of the LS1 record: -0.01 * 50 = -0.5.
    EXPECT_EQ(number(QStringLiteral("SELECT TotalDischarge FROM LSResults")), -0.5);
    // This comes from the SOL record of class 0 and type 5 for string 5, vertex 2, and not from
    // the LS1 record, which has 16.5.
    EXPECT_EQ(number(QStringLiteral("SELECT CalculatedHead FROM LSResults")), 16.4);

    EXPECT_EQ(text(QStringLiteral("SELECT QuarnLabel FROM NFResults")), QStringLiteral("HB_000008_0001"));
    EXPECT_EQ(text(QStringLiteral("SELECT Label FROM NFResults")), QStringLiteral("Wall"));
    EXPECT_EQ(number(QStringLiteral("SELECT StrPotJumpNode FROM NFResults")), 0.5);
    EXPECT_EQ(number(QStringLiteral("SELECT ParabStrPotJump FROM NFResults")), 0.75);
    // For a barrier the position in the SOL record chooses the column: 1 is the node with 3.25, 2
    // the center with 4.5.
    EXPECT_EQ(number(QStringLiteral("SELECT DeltaFlowNode FROM NFResults")), 3.25);
    EXPECT_EQ(number(QStringLiteral("SELECT DeltaFlowCntr FROM NFResults")), 4.5);
    EXPECT_EQ(count("WLResults"), 1);
}

// Rows for the test points and flux lines come from the project and not from the file, so they are
// there even without a record. Linesink and barrier rows need their records. An empty file counts
// as loaded, since the parser reports no error for it.
TEST_F(AlternativeResults, AnEmptyInquirySeedsTheObservationsOnly)
{
    writeTemp(QStringLiteral("QUARN95.INQ"), "");
    EXPECT_EQ(loadModAem(), AlternativeLoadOutcome::Loaded);
    EXPECT_EQ(count("TPResults"), 2);
    EXPECT_EQ(count("FIResults"), 2);
    EXPECT_EQ(count("LSResults"), 0);
    EXPECT_EQ(count("NFResults"), 0);
}

// A SOL record fills a row and does not make one. Vertex 7 of string 5 and vertex 3 of string 8
// have no LS1 or HB0 record, so each brings up its box. The HEA record behind them must still
// arrive, which the head 6.0 shows.
TEST_F(AlternativeResults, SolutionRecordsWithoutTheirRowAreReportedAndReadingGoesOn)
{
    writeTemp(QStringLiteral("QUARN95.INQ"),
              "\"SOL\", 1, 0, 5, 5, 7, 1, 16.4, 0.0\n"
              "\"SOL\", 1, 1, 6, 8, 3, 1, 1.0, 0.0\n"
              "\"HEA\", 1, 22, 0, 0, 6.0\n");
    // The boxes are scripted in the order of the records in the file: the linesink first, then the
    // barrier.
    mPrompter.expectMessage(QStringLiteral("Internal Error"), QStringLiteral("Could not load linesink entry from results file"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Internal Error"), QStringLiteral("Could not load no-flow entry from results file"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_EQ(loadModAem(), AlternativeLoadOutcome::Loaded);
    EXPECT_EQ(number(QStringLiteral("SELECT ModelHead FROM TPResults WHERE VID = 22")), 6.0);
}

TEST_F(AlternativeResults, AMissingOrTruncatedInquiryLeavesTheTablesAndDropsTheSolution)
{
    seedLineSink(QStringLiteral("old"), QStringLiteral("LS_000009_0001"));
    // Both failures show the same text behind their error number: 53 for the missing file, 62 for
    // the one that ends too early.
    const QString tail = QStringLiteral(" encountered while reading ModAEM results\rModAEM execution may have been "
                                        "terminated\rModel computational results viewer will not be available\r\r"
                                        "Contact the authors if this condition persists");
    // The box is answered with Cancel here and with Ok for the second failure; the load fails
    // either way.
    mPrompter.expectMessage(QStringLiteral("Error Loading Results"), QStringLiteral("I/O Error Number  53") + tail,
                            MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Cancel);
    EXPECT_EQ(loadModAem(), AlternativeLoadOutcome::Failed);
    // The solution is dropped without a message or a redraw, and then the menu entry is disabled
    // and the table's check removed, in this order.
    const QStringList expected = {QStringLiteral("invalidate 0 0"), QStringLiteral("enable MODELRUNFILES(0) 0"),
                                  QStringLiteral("check RESULTS_TABLE(0) 0")};
    EXPECT_EQ(calls, expected);

    // The LS1 record is whole and the HEA record behind it is cut off. The parser would still hand
    // out the first one, but the loader must not store it.
    writeTemp(QStringLiteral("QUARN95.INQ"), "\"LS1\", 1, 5, 2, 100.0, 300.0, 50.0, 16.5, 0.25, -0.01\n\"HEA\", 1, 21, 1");
    mPrompter.expectMessage(QStringLiteral("Error Loading Results"), QStringLiteral("I/O Error Number  62") + tail,
                            MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(loadModAem(), AlternativeLoadOutcome::Failed);
    // Nothing of the failed load stays: the rows are those of before.
    EXPECT_EQ(count("LSResults"), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Label FROM LSResults")), QStringLiteral("old"));
    // Even the rows made from the test points are gone, though an empty file would have left two.
    EXPECT_EQ(count("TPResults"), 0);
}

// --- TRVX ----------------------------------------------------------------------

QByteArray fixed(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray line;
    // A width above 0 pads the value with blanks or cuts it to exactly that many columns, so
    // "100.0" in 15 columns gets ten blanks. Width 0 adds the value as it is, for the last field
    // of a line.
    for (const auto &[width, value] : fields)
        line += width > 0 ? value.leftJustified(width, ' ', true) : value;
    return line;
}

// Eight numbers of 15 columns fill the first 120 columns, the label the next 32, and e takes the
// rest of the line. The blanks inside " 2 .5" are there on purpose, for the parser to remove.
QByteArray lineSinkRecord(const QByteArray &label, const QByteArray &e)
{
    return fixed({{15, "100.0"}, {15, "200.0"}, {15, "150.0"}, {15, "250"}, {15, "1.5"}, {15, " 2 .5"},
                  {15, "3.5"}, {15, "4.5"}, {32, label}, {0, e}});
}

TEST(TrvxParseTest, SectionsColumnsAndNumbers)
{
    // The text before the first header belongs to no section and is dropped. "LINESINKS" needs its
    // blank to be a header, while "NOFLOW" stands without one. The four line sinks are thus Creek,
    // the header without a blank, the line of 100 blanks, and Part.
    const QByteArray rsl = "before any header\r\n"
                           "LINESINKS \r\n" + lineSinkRecord("Creek", "7.25") + "\r\n"
                           "LINESINKS\r\n"    // no blank: a record of zeros, not a header
                           "NOFLOW\r\n" + fixed({{15, "1"}, {15, "2"}, {15, "3"}, {15, "4"}, {15, "99"}, {15, "-6.5"}})
                           + "\r\nLINESINKS \r\n" + QByteArray(100, ' ') + "\r\n"
                           + lineSinkRecord("Part", "").left(130) + "\r\n";
    const TrvxRsl parsed = parseTrvxRsl(rsl);
    EXPECT_FALSE(parsed.errorNumber);
    ASSERT_EQ(parsed.lineSinks.size(), 4);
    const TrvxLineSink &creek = parsed.lineSinks[0];
    // Labels keep the blanks that fill their columns, so whoever compares them has to allow for
    // these.
    EXPECT_EQ(creek.label, QStringLiteral("Creek").leftJustified(32));
    EXPECT_EQ(creek.x1, 100);
    EXPECT_EQ(creek.y2, 250);
    EXPECT_EQ(creek.b, 2.5) << "blanks inside a field are removed";
    EXPECT_EQ(creek.d, 4.5);
    EXPECT_EQ(creek.e, 7.25);
    EXPECT_EQ(parsed.lineSinks[1].x1, 0);
    // A line of 100 blanks ends before column 120, where the label starts, so the label is empty.
    EXPECT_EQ(parsed.lineSinks[2].label, QString());
    // Cut at 130 characters, the line has ten columns left for the label: "Part" and six blanks.
    // The missing last field then reads as 0.
    EXPECT_EQ(parsed.lineSinks[3].label, QStringLiteral("Part      "));
    EXPECT_EQ(parsed.lineSinks[3].e, 0);
    ASSERT_EQ(parsed.barriers.size(), 1);
    EXPECT_EQ(parsed.barriers[0].x2, 3);
    // The value is the sixth field; the 99 in the fifth is passed over.
    EXPECT_EQ(parsed.barriers[0].value, -6.5);

    // The tag takes six columns, so "HEAD" needs both blanks behind it, and "HEAD 1 2 3" is no
    // record. The "x" stands in the single column between the numbers and the label and must not
    // get into either.
    const QList<TrvxHead> heads = parseTrvxObs(
        fixed({{6, "HEAD  "}, {14, "10"}, {14, "20"}, {14, "16.5"}, {14, "17"}, {1, "x"}, {16, "P21"}}) + "\n"
        "HEAD 1 2 3\nother\n");
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0].modelHead, 16.5);
    EXPECT_EQ(heads[0].observedHead, 17);
    EXPECT_EQ(heads[0].label, QStringLiteral("P21").leftJustified(16));

    const QList<TrvxFlux> fluxes = parseTrvxFlx(fixed({{32, "F40"}, {0, "   12.5   "}}) + "\n\n"
                                                + fixed({{32, "F41"}, {0, "1 234"}}) + "\n");
    // The empty line counts as a record with an empty label, which is why F41 comes third. Its "1
    // 234" reads as 1234 once the blank is removed.
    ASSERT_EQ(fluxes.size(), 3);
    EXPECT_EQ(fluxes[0].flux, 12.5);
    EXPECT_EQ(fluxes[1].label, QString());
    EXPECT_EQ(fluxes[2].flux, 1234);
    // A number beyond the double range: the line-sink file stops there.
    EXPECT_EQ(parseTrvxRsl("NOFLOW\n1E999\n").errorNumber.value_or(0), 6);
    // In the flux file the same number is no error: the value becomes 0 and the record stays.
    EXPECT_EQ(parseTrvxFlx(fixed({{32, "F"}, {0, "1E999"}})).at(0).flux, 0);
}

TEST_F(AlternativeResults, TrvxFilesFillTheResultTables)
{
    // The line-sink file has a lower-case name here, and the other two are in capitals.
    writeTemp(QStringLiteral("trvx.rsl"), "LINESINKS \n" + lineSinkRecord("Creek", "7.25") + "\nNOFLOW\n"
                                              + fixed({{15, "1"}, {15, "2"}, {15, "3"}, {15, "4"}, {15, "99"},
                                                       {15, "-6.5"}}) + "\n");
    // P21 is a test point of the project and "nobody" is not, so the two rows show a label that is
    // found and one that is not.
    writeTemp(QStringLiteral("TRVX.OBS"),
              fixed({{6, "HEAD  "}, {14, "100"}, {14, "200"}, {14, "16.5"}, {14, "17"}, {1, " "}, {16, "P21"}}) + "\n"
              + fixed({{6, "HEAD  "}, {14, "0"}, {14, "0"}, {14, "1"}, {14, "2"}, {1, " "}, {16, "nobody"}}) + "\n");
    writeTemp(QStringLiteral("TRVX.FLX"), fixed({{32, "F41"}, {0, "12.5"}}) + "\n");
    EXPECT_EQ(loadTrvx(), AlternativeLoadOutcome::Loaded);
    // Unlike the ModAEM load, a TRVX load that succeeds switches on two menu entries.
    const QStringList expected = {QStringLiteral("enable Layermenu(6) 1"), QStringLiteral("enable RUN_FILES(3) 1")};
    EXPECT_EQ(calls, expected);

    EXPECT_EQ(count("LSResults"), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Label FROM LSResults")), QStringLiteral("Creek").leftJustified(32));
    EXPECT_EQ(number(QStringLiteral("SELECT X1 FROM LSResults")), 1100);
    // The y origin is added to the second end as well: 250 + 2000 = 2250.
    EXPECT_EQ(number(QStringLiteral("SELECT Y2 FROM LSResults")), 2250);
    EXPECT_EQ(number(QStringLiteral("SELECT SpecifiedHead FROM LSResults")), 1.5);
    EXPECT_EQ(number(QStringLiteral("SELECT Discharge FROM LSResults")), 2.5);
    EXPECT_EQ(number(QStringLiteral("SELECT CalculatedHead FROM LSResults")), 3.5);
    EXPECT_EQ(number(QStringLiteral("SELECT Resistance FROM LSResults")), 4.5);
    EXPECT_EQ(number(QStringLiteral("SELECT Error FROM LSResults")), 7.25);
    // The file has no numbers for its elements, so line sinks and barriers are each counted from
    // 1. A barrier has no name either and gets this text as its label.
    EXPECT_EQ(text(QStringLiteral("SELECT QuarnLabel FROM LSResults")), QStringLiteral("TRVX_LS_000001"));
    EXPECT_EQ(text(QStringLiteral("SELECT Label FROM NFResults")), QStringLiteral("TRVX_HB_000001"));
    // The third field is the x of the center: 3 + 1000 = 1003.
    EXPECT_EQ(number(QStringLiteral("SELECT XC FROM NFResults")), 1003);
    EXPECT_EQ(number(QStringLiteral("SELECT StrPotJumpNode FROM NFResults")), -6.5);

    EXPECT_EQ(count("TPResults"), 2);
    // The label was read with its blanks up to 16 columns and still has to find P21.
    EXPECT_EQ(number(QStringLiteral("SELECT VID FROM TPResults WHERE ObsHead = 17")), 21);
    EXPECT_EQ(number(QStringLiteral("SELECT Difference FROM TPResults WHERE ObsHead = 17")), -0.5);
    EXPECT_EQ(number(QStringLiteral("SELECT X FROM TPResults WHERE ObsHead = 17")), 1100);
    // A head with an unknown label is kept, with 0 as its vertex.
    EXPECT_EQ(number(QStringLiteral("SELECT VID FROM TPResults WHERE ObsHead = 2")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT PID FROM FIResults")), 41);
    EXPECT_EQ(number(QStringLiteral("SELECT TotalFlux FROM FIResults")), 12.5);
}

// The line-sink file decides about the whole load. Without it a TRVX.OBS that is there is not used
// either, and the rows of before stay.
TEST_F(AlternativeResults, WithoutTrvxRslNothingIsLoaded)
{
    seedLineSink(QStringLiteral("old"), QStringLiteral("LS_000009_0001"));
    writeTemp(QStringLiteral("TRVX.OBS"), fixed({{6, "HEAD  "}, {14, "1"}, {14, "1"}, {14, "1"}, {14, "1"}}) + "\n");
    mPrompter.expectMessage(QStringLiteral("Error Loading Results"),
                            QStringLiteral("I/O Error Number  53 encountered while reading TRVX results\r"
                                           "Model computational results viewer will not be available"),
                            MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(loadTrvx(), AlternativeLoadOutcome::Failed);
    // A redraw is asked for here, which the failed ModAEM load does not do.
    const QStringList expected = {QStringLiteral("invalidate 0 1"), QStringLiteral("enable RUN_FILES(3) 0"),
                                  QStringLiteral("check RUN_FILES(3) 0")};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(count("LSResults"), 1);
    EXPECT_EQ(count("TPResults"), 0);

    // Only the line-sink file: the other tables stay empty, without a message.
    calls.clear();
    // Two of the fields are enough for a barrier row. This load succeeds, so the old line sink
    // goes, although the file brings no new one.
    writeTemp(QStringLiteral("TRVX.RSL"), "NOFLOW\n" + fixed({{15, "1"}, {15, "2"}}) + "\n");
    QFile::remove(mDir.filePath(QStringLiteral("TRVX.OBS")));
    EXPECT_EQ(loadTrvx(), AlternativeLoadOutcome::Loaded);
    EXPECT_EQ(count("LSResults"), 0);
    EXPECT_EQ(count("NFResults"), 1);
    // Without TRVX.OBS the project's test points get no rows, whereas the ModAEM load makes them
    // from the project.
    EXPECT_EQ(count("TPResults"), 0);
}

} // namespace
} // namespace quarn::test
