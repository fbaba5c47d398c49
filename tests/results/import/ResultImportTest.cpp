/*
 * Feeds small hand-written extract files to the result import and reads the result tables back. A
 * test seeds the rows the solver-input writer would leave, writes the extract, scripts the answers
 * to expected messages, and calls runImport. Line-sink, well, side and segment records fill seeded
 * rows found by label, while the test-point and flux tables are rebuilt from scratch. Line sinks
 * are classified at the end, from the flags of their strings. A run that stops or fails must leave
 * the tables as they were, which the tests check by comparing snapshots taken before and after.
 */
#include "ImportFixture.h"
#include "ScriptedPrompter.h"

#include "db/Recordset.h"

#include <cmath>

using namespace quarn;
using namespace quarn::test;

namespace {

const QString kImportError = QStringLiteral("Import error");
const QString kReadError = QStringLiteral("Error Loading Results");

} // namespace

class ResultImport : public ImportFixture
{
};

// Sends records of the main sections through one import and compares whole rows, so a value that
// lands in the wrong column shows up. The fixture's model origin is (1000, 2000): a well at 1.5,
// 2.5 must be stored at 1001.5, 2002.5.
TEST_F(ResultImport, FillsSeededRowsRebuildsTestPointsAndFluxAndClassifies)
{
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    seedWell(QStringLiteral("W2"), QStringLiteral("WL_000012"), 10.0);
    // Flags left out keep their defaults. headSpecified is on by default, so the pump line has to
    // switch it off to count as discharge-specified.
    addString(5, QStringLiteral("Creek"), {.routing = 1});
    addString(6, QStringLiteral("Ditch"), {.drain = 1});
    addString(7, QStringLiteral("Pump line"), {.headSpecified = 0});
    seedLineSink(QStringLiteral("Creek"), QStringLiteral("LS_000005_0002"));
    seedLineSink(QStringLiteral("Ditch"), QStringLiteral("LS_000006_0002"));
    seedLineSink(QStringLiteral("Pump line"), QStringLiteral("LS_000007_0002"));
    seedSide(QStringLiteral("Zone"), QStringLiteral("IN_000008_0001"));
    seedSegment(QStringLiteral("Wall"), QStringLiteral("HB_000009_0001"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 1010.0, 2020.0);
    addTestPoint(22, QStringLiteral("G22"), QStringLiteral("Gage"), 0.0, 3.0, 1011.0, 2021.0);
    addTestPoint(23, QStringLiteral("S23"), QStringLiteral("Lake Stage"), 30.0, 0.0, 1012.0, 2022.0);
    // P24 gets no record in the extract, to show what a rebuilt row holds when the solver reports
    // nothing for it.
    addTestPoint(24, QStringLiteral("P24"), QStringLiteral("Piezometer"), 40.0, 0.0, 1013.0, 2023.0);
    // This row must be gone afterwards, because the flux table is emptied before the new lines go
    // in.
    mDb.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES ('old', 1, 1)"));

    // Records starting with @ are recognised by that mark and need no section; the others take
    // their meaning from the last ! header. In the first @ record the ninth number, 49.25, is the
    // model head. Polygon and barrier sections use two kinds of record: a first one with the
    // properties of the whole (IN8, HB9), then one for a side or segment that ends in its label.
    writeExtract("* QUARN1 extract\n"
                 "@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 49.25, 0, 0, 1, 2, 3, TP_000021\n"
                 "@gage, 11, 21, 2.5, TG_000022\n"
                 "@lake_stage, 12, 22, 31.5, TS_000023\n"
                 "! discharge specified wells\n"
                 " 1.5, 2.5, 0.3, -1500, 42.75, WL_000011\n"
                 "! head specified wells\n"
                 " 3, 4, 0.5, 300, 10.0, -0.5, WL_000012\n"
                 "! head specified line sinks\n"
                 " 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 100, 20, 0.1, LS_000005_0002\n"
                 "! drain\n"
                 " 5,6,7,8, 12, 13, 0.25, 4, 5, 2.5, 0.2, LS_000006_0002\n"
                 "! discharge specified line sinks\n"
                 " 9,10,11,12, 0.75, LS_000007_0002\n"
                 "! trans\n"
                 " IN8, 5, -10, 0.001, 0.25, 1e6, 3.5\n"
                 " x, 1,2,3,4, 5,6,7,8,9, 10, 11,12, IN_000008_0001\n"
                 "! slurry\n"
                 " HB9, 0.01, 0.5, 0.3, -30\n"
                 " x, 1,2,3,4, 5,6,7,8, HB_000009_0001\n"
                 "! flux\n"
                 " FL_000031, -123.5\n"
                 " FL_000031, 7\n"
                 "! stream linkages\n"
                 " LS_000005_0002, LS_000006_0002\n");

    ScriptedPrompter prompter;
    const ResultImportResult result = runImport(prompter);
    EXPECT_EQ(result.outcome, ResultImportOutcome::Loaded);
    EXPECT_TRUE(result.linkageStored);
    EXPECT_TRUE(mInvalidations.isEmpty());
    EXPECT_EQ(mBusy.calls, QStringList{QStringLiteral("show Loading Results... 2520")});

    const QString wl = QStringLiteral("WLResults");
    const QString q = QStringLiteral("QuarnLabel");
    const auto well = [&](const char *label, const char *field) {
        return value(wl, q, QString::fromLatin1(label), QString::fromLatin1(field));
    };
    EXPECT_EQ(well("WL_000011", "X").toDouble(), 1001.5);
    EXPECT_EQ(well("WL_000011", "Y").toDouble(), 2002.5);
    EXPECT_EQ(well("WL_000011", "Radius").toDouble(), 0.3);
    EXPECT_EQ(well("WL_000011", "Discharge").toDouble(), -1500.0);
    EXPECT_EQ(well("WL_000011", "Head").toDouble(), 42.75);
    EXPECT_EQ(well("WL_000011", "SpecifiedHead").toDouble(), 0.0);
    EXPECT_EQ(well("WL_000012", "SpecifiedHead").toDouble(), 10.0);
    // A head-specified well reports its specified head and an error, not its head: 10.0 + (-0.5) =
    // 9.5.
    EXPECT_EQ(well("WL_000012", "Head").toDouble(), 9.5);

    const QString ls = QStringLiteral("LSResults");
    const auto sink = [&](const char *label, const char *field) {
        return value(ls, q, QString::fromLatin1(label), QString::fromLatin1(field)).toDouble();
    };
    const char *sinkFields[] = {"X1", "Y1", "X2", "Y2", "SpecifiedHead", "CalculatedHead", "Discharge", "Width",
                                "Resistance", "Depth", "BaseFlow", "OverlandFlow", "Error", "TotalDischarge"};
    // The total is the discharge per unit length times the segment's length
    // in the solver's units (each segment here is 2 by 2 long).
    const double length = std::hypot(2.0, 2.0);
    const double head[] = {1001, 2002, 1003, 2004, 10, 11, 0.5, 2, 3, 1.5, 100, 20, 0.1, 0.5 * length};
    // A drain record carries no base flow or overland flow, and the import stores 0 for both
    // instead of leaving the seeded -5 and -6. That differs from the discharge-specified segment
    // below, whose seeded values survive. The total is 0.25 times the length of about 2.828, so
    // about 0.707.
    const double drain[] = {1005, 2006, 1007, 2008, 12, 13, 0.25, 4, 5, 2.5, 0, 0, 0.2, 0.25 * length};
    // A discharge-specified segment gets its ends, a specified head of 0 and
    // its discharge; the rest stays as the writer left it.
    const double discharge[] = {1009, 2010, 1011, 2012, 0, -1, 0.75, -2, -3, -4, -5, -6, -7, 0.75 * length};
    for (size_t i = 0; i < std::size(sinkFields); ++i) {
        EXPECT_EQ(sink("LS_000005_0002", sinkFields[i]), head[i]) << sinkFields[i];
        EXPECT_EQ(sink("LS_000006_0002", sinkFields[i]), drain[i]) << sinkFields[i];
        EXPECT_EQ(sink("LS_000007_0002", sinkFields[i]), discharge[i]) << sinkFields[i];
    }
    // The link is stored as it stands after the comma, with its leading space. The segment that no
    // linkage record starts from reads __NONE__.
    EXPECT_EQ(value(ls, q, QStringLiteral("LS_000005_0002"), QStringLiteral("LinkedTo")).toString(),
              QStringLiteral(" LS_000006_0002"));
    EXPECT_EQ(value(ls, q, QStringLiteral("LS_000006_0002"), QStringLiteral("LinkedTo")).toString(),
              QStringLiteral("__NONE__"));
    EXPECT_EQ(value(ls, q, QStringLiteral("LS_000005_0002"), QStringLiteral("SearchType")).toString(),
              QStringLiteral("Stream"));
    EXPECT_EQ(value(ls, q, QStringLiteral("LS_000006_0002"), QStringLiteral("SearchType")).toString(),
              QStringLiteral("Drain"));
    EXPECT_EQ(value(ls, q, QStringLiteral("LS_000007_0002"), QStringLiteral("SearchType")).toString(),
              QStringLiteral("Discharge"));

    // A side's row joins two records: the six properties given for IN8, then the side's own four
    // coordinates and eight further values. Only the coordinates are shifted by the origin. The
    // first two columns are skipped, hence i + 2.
    Recordset side = mDb.openRecordset(QStringLiteral("SELECT * FROM INResults"));
    side.moveFirst();
    const double sideValues[] = {5, -10, 0.001, 0.25, 1e6, 3.5, 1001, 2002, 1003, 2004, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(side.value(i + 2).toDouble(), sideValues[i]) << side.fieldName(i + 2).toStdString();

    // Same pattern as the side: four properties from HB9, four shifted coordinates, then four
    // values taken as they are.
    Recordset segment = mDb.openRecordset(QStringLiteral("SELECT * FROM NFResults"));
    segment.moveFirst();
    const double segmentValues[] = {0.01, 0.5, 0.3, -30, 1001, 2002, 1003, 2004, 5, 6, 7, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(segment.value(i + 2).toDouble(), segmentValues[i]) << segment.fieldName(i + 2).toStdString();

    // Test points: rebuilt from the model tables, then edited from the point records.
    Recordset tp = mDb.openRecordset(QStringLiteral("SELECT * FROM TPResults ORDER BY VID"));
    QStringList tpRows;
    for (; !tp.isEof(); tp.moveNext()) {
        QStringList values;
        for (int i = 0; i < tp.fieldCount(); ++i)
            values << tp.value(i).toString();
        tpRows << values.join(QLatin1Char('|'));
    }
    // Difference is model minus observed: 49.25 - 50 = -0.75 for the head, 2.5 - 3 = -0.5 for the
    // gage's flow, 31.5 - 30 = 1.5 for the lake stage. P24 keeps a difference of 0, not -40, since
    // no record touched it.
    EXPECT_EQ(tpRows, (QStringList{
                          QStringLiteral("P21|21|50|49.25|-0.75|1010|2020|0|0|Piezometer"),
                          QStringLiteral("G22|22|0|0|-0.5|1011|2021|3|2.5|Gage"),
                          QStringLiteral("S23|23|30|31.5|1.5|1012|2022|0|0|Lake Stage"),
                          QStringLiteral("P24|24|40|0|0|1013|2023|0|0|Piezometer"),
                      }));

    // A flux line reported twice gets two rows; the old rows are gone.
    Recordset fi = mDb.openRecordset(QStringLiteral("SELECT Label, PID, TotalFlux FROM FIResults ORDER BY rowid"));
    QStringList fiRows;
    for (; !fi.isEof(); fi.moveNext())
        fiRows << QStringLiteral("%1|%2|%3").arg(fi.value(0).toString(), fi.value(1).toString(), fi.value(2).toString());
    EXPECT_EQ(fiRows, (QStringList{QStringLiteral("FL_000031|31|-123.5"), QStringLiteral("FL_000031|31|7")}));
}

// The flags are tried in the order far field, drain, gallery, discharge, lake, stream, and a later
// match replaces an earlier one. A string that is both drain and routed is therefore a Stream. Any
// nonzero flag counts as true, so lake = -1 gives Lake, and headSpecified = 2 is still
// head-specified and gives NearField.
TEST_F(ResultImport, ClassifiesLineSinksByTheLastTrueFlag)
{
    struct Case
    {
        StringFlags flags;
        const char *kind;
    };
    const Case cases[] = {
        {{}, "NearField"},
        {{.farfield = 1}, "Farfield"},
        {{.farfield = 1, .drain = 1}, "Drain"},
        {{.drain = 1, .gallery = 1}, "Galleries"},
        {{.headSpecified = 0, .gallery = 1}, "Discharge"},
        {{.headSpecified = 0, .lake = 1}, "Lake"},
        {{.lake = -1}, "Lake"},
        {{.drain = 1, .routing = 1}, "Stream"},
        {{.lake = 1, .routing = 1}, "Stream"},
        {{.headSpecified = 2}, "NearField"},
    };
    int pid = 1;
    for (const Case &c : cases) {
        const QString label = QStringLiteral("S%1").arg(pid);
        addString(pid, label, c.flags);
        // Pads the number to six digits, as in LS_000001_0002, so that the solver label names the
        // string just added.
        seedLineSink(label, QStringLiteral("LS_%1_0002").arg(pid, 6, 10, QLatin1Char('0')));
        ++pid;
    }
    // Classification does not depend on records: an extract with nothing but a comment still has
    // its line sinks classified.
    writeExtract("* nothing but a comment\n");
    ScriptedPrompter prompter;
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    pid = 1;
    for (const Case &c : cases) {
        EXPECT_EQ(value(QStringLiteral("LSResults"), QStringLiteral("Label"), QStringLiteral("S%1").arg(pid),
                        QStringLiteral("SearchType"))
                      .toString(),
                  QString::fromLatin1(c.kind))
            << "case " << pid;
        ++pid;
    }
}

// Strings may share a label: each segment is classified by the string its
// solver label names; only a segment whose string is not there goes by the
// first string of its label.
TEST_F(ResultImport, SegmentsOfStringsThatShareALabelTakeTheirOwnStringsKind)
{
    addString(5, QStringLiteral("Creek"), {.drain = 1});
    addString(6, QStringLiteral("creek"), {.routing = 1});
    // A number of seven digits checks that the string's number is read whole from the solver label
    // and not as a fixed six digits.
    addString(1234567, QStringLiteral("Creek"), {.headSpecified = 0});
    seedLineSink(QStringLiteral("Creek"), QStringLiteral("LS_000005_0002"));
    seedLineSink(QStringLiteral("creek"), QStringLiteral("LS_000006_0002"));
    seedLineSink(QStringLiteral("Creek"), QStringLiteral("LS_1234567_0002"));
    // There is no string 99, so this segment falls back on its label. Labels compare without case,
    // so "CREEK" matches string 5 first and becomes a Drain.
    seedLineSink(QStringLiteral("CREEK"), QStringLiteral("LS_000099_0002"));
    writeExtract("* nothing but a comment\n");
    ScriptedPrompter prompter;
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    const struct
    {
        const char *segment;
        const char *kind;
    } expected[] = {{"LS_000005_0002", "Drain"},
                    {"LS_000006_0002", "Stream"},
                    {"LS_1234567_0002", "Discharge"},
                    {"LS_000099_0002", "Drain"}};
    for (const auto &e : expected)
        EXPECT_EQ(value(QStringLiteral("LSResults"), QStringLiteral("QuarnLabel"), QString::fromLatin1(e.segment),
                        QStringLiteral("SearchType"))
                      .toString(),
                  QString::fromLatin1(e.kind))
            << e.segment;
}

// No message is scripted, because a record that has no section or no matching row is not an error.
// The @gage line in the middle also shows that a point record does not end the current section:
// the well records after it are still read as discharge-specified wells.
TEST_F(ResultImport, RecordsWithoutSectionOrRowAreSkippedSilently)
{
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    writeExtract(" 1, 2, 0.3, -1500, 42.75, WL_000011\n"               // before any header
                 "@ 1, 2, 5, 0.3, 10, -5, 0, 0, 49.5, 0, 0, 1, 2, 3, TP_000021\n"
                 "! discharge specified wells\n"
                 " 1, 2, 0.3, -1500, 42.75, WL_000099\n"               // no such row
                 "@gage, 1, 2, 3, TG_000099\n"                         // no such test point
                 " 1, 2, 0.3, -100, 1, wl_000011\n"                    // labels compare without case
                 " 1, 2, 0.3, -200, 2, WL_000011\n"                   // the later record wins
                 "! stream linkages\n"
                 " LS_000099_0002, LS_000098_0001\n");                // no such segment: nothing stored
    ScriptedPrompter prompter;
    const ResultImportResult result = runImport(prompter);
    ASSERT_EQ(result.outcome, ResultImportOutcome::Loaded);
    // The flag reports a link that was really stored, not merely a linkage record that was read.
    EXPECT_FALSE(result.linkageStored);
    // Well records update rows and do not add any, so WL_000099 leaves the count at 1.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT COUNT(*) FROM WLResults")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("WLResults"), QStringLiteral("QuarnLabel"), QStringLiteral("WL_000011"),
                    QStringLiteral("Discharge"))
                  .toDouble(),
              -200.0);
    EXPECT_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("ModelHead")).toDouble(), 49.5);
}

// A record with too few fields is put to the user; Yes skips that record and reading goes on in
// the same section. The record number counts every line of the file, comments and headers too, so
// the short well after one comment and one header is record 3.
TEST_F(ResultImport, ShortRecordAskedAndYesGoesOn)
{
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    writeExtract("* comment\n"
                 "! discharge specified wells\n"
                 " 1, 2, 0.3, WL_000011\n"
                 "@ 1, 2, 5, 0.3, 10, -5, 0, 0, 49.5, 0, 0, 1, 2, TP_000021\n"
                 " 1, 2, 0.3, -1500, 42.75, WL_000011\n");
    ScriptedPrompter prompter;
    prompter
        .expectMessage(kImportError,
                       QStringLiteral("Bad DISCHARGE WELL record: Record 3 of QUARN results file:\r\r"
                                      " 1, 2, 0.3, WL_000011\r\rContinue reading the results file?"),
                       MsgButtons::YesNo, MsgIcon::Critical, MsgAnswer::Yes)
        .expectMessage(kImportError,
                       QStringLiteral("Bad DATA record: Record 4 of QUARN results file:\r\r"
                                      "@ 1, 2, 5, 0.3, 10, -5, 0, 0, 49.5, 0, 0, 1, 2, TP_000021\r\r"
                                      "Continue reading the results file?"),
                       MsgButtons::YesNo, MsgIcon::Critical, MsgAnswer::Yes);
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    // The head comes from the last line, which shows that the section outlived both the short well
    // and the short point record.
    EXPECT_EQ(value(QStringLiteral("WLResults"), QStringLiteral("QuarnLabel"), QStringLiteral("WL_000011"),
                    QStringLiteral("Head"))
                  .toDouble(),
              42.75);
    // The short point record is skipped whole: its head of 49.5 was present but is not stored.
    EXPECT_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("ModelHead")).toDouble(), 0.0);
}

// A well and a flux line are read before the short record, so No has to undo work already done.
// That includes the rebuilt tables: the stale test point 99 and the old flux row must be there
// again.
TEST_F(ResultImport, NoToTheShortRecordPromptLeavesEveryTableAsItWas)
{
    addString(5, QStringLiteral("Creek"), {.routing = 1});
    seedLineSink(QStringLiteral("Creek"), QStringLiteral("LS_000005_0002"));
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    mDb.execute(QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference) "
                               "VALUES ('stale', 99, 1, 2, 1)"));
    mDb.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES ('FL_000001', 1, 5)"));
    const QString before = snapshot();

    writeExtract("! discharge specified wells\n"
                 " 1, 2, 0.3, -1500, 42.75, WL_000011\n"
                 "! flux\n"
                 " FL_000002, 3\n"
                 "! head specified line sinks\n"
                 " 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 100, 20, LS_000005_0002\n");
    ScriptedPrompter prompter;
    prompter.expectMessage(kImportError,
                           QStringLiteral("Bad HEAD LINESINK record: Record 6 of QUARN results file:\r\r"
                                          " 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 100, 20, LS_000005_0002\r\r"
                                          "Continue reading the results file?"),
                           MsgButtons::YesNo, MsgIcon::Critical, MsgAnswer::No);
    // Stopping is the user's own choice, so it is told apart from a failure: no error message
    // follows and the solution is not invalidated.
    EXPECT_EQ(runImport(prompter).outcome, ResultImportOutcome::Stopped);
    EXPECT_TRUE(mInvalidations.isEmpty());
    EXPECT_EQ(snapshot(), before);
    // The kind is still the seeded one, so the classification was not run or was undone with the
    // rest.
    EXPECT_EQ(value(QStringLiteral("LSResults"), QStringLiteral("Label"), QStringLiteral("Creek"),
                    QStringLiteral("SearchType"))
                  .toString(),
              QStringLiteral("Unassigned"));
}

// A difference needs an observed value. With NULL for the observed flow the model flow is stored,
// but the difference stays at 0; treating NULL as zero would give 2.5.
TEST_F(ResultImport, GageWithoutObservedFlowKeepsItsDifference)
{
    addTestPoint(22, QStringLiteral("G22"), QStringLiteral("Gage"), 0.0, 0.0, 0.0, 0.0);
    mDb.execute(QStringLiteral("UPDATE TestPoints SET ObsStreamFlow = NULL WHERE VID = 22"));
    writeExtract("@gage, 11, 21, 2.5, TG_000022\n");
    ScriptedPrompter prompter;
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    EXPECT_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 22, QStringLiteral("ModelFlow")).toDouble(), 2.5);
    EXPECT_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 22, QStringLiteral("Difference")).toDouble(), 0.0);
}

// The writer gives a VID or PID of more than six digits whole ("TP_1234567");
// its last six digits are another vertex's number, whose row must not take
// the value.
TEST_F(ResultImport, NumbersOfMoreThanSixDigitsFindTheirOwnRows)
{
    // 234567 is what remains of each long number below when cut to six digits. This row must keep
    // its zeros, or a value has gone to the wrong point.
    addTestPoint(234567, QStringLiteral("P_short"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    addTestPoint(1234567, QStringLiteral("P_long"), QStringLiteral("Piezometer"), 40.0, 0.0, 0.0, 0.0);
    addTestPoint(2234567, QStringLiteral("G_long"), QStringLiteral("Gage"), 0.0, 2.0, 0.0, 0.0);
    addTestPoint(3234567, QStringLiteral("S_long"), QStringLiteral("Lake Stage"), 30.0, 0.0, 0.0, 0.0);
    writeExtract("@ 1, 2, 5, 0.3, 10, -5, 0, 0, 49.5, 0, 0, 1, 2, 3, TP_1234567\n"
                 "@gage, 11, 21, 2.5, TG_2234567\n"
                 "@lake_stage, 12, 22, 31.5, TS_3234567\n"
                 "! flux\n"
                 " FL_1000031, -123.5\n");
    ScriptedPrompter prompter;
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    const QString tp = QStringLiteral("TPResults");
    const QString vid = QStringLiteral("VID");
    EXPECT_EQ(value(tp, vid, 1234567, QStringLiteral("ModelHead")).toDouble(), 49.5);
    // Differences also use the long row's own observation: 49.5 - 40 = 9.5. The short row's 50
    // would give -0.5.
    EXPECT_EQ(value(tp, vid, 1234567, QStringLiteral("Difference")).toDouble(), 9.5);
    EXPECT_EQ(value(tp, vid, 2234567, QStringLiteral("ModelFlow")).toDouble(), 2.5);
    EXPECT_EQ(value(tp, vid, 2234567, QStringLiteral("Difference")).toDouble(), 0.5);
    EXPECT_EQ(value(tp, vid, 3234567, QStringLiteral("ModelHead")).toDouble(), 31.5);
    EXPECT_EQ(value(tp, vid, 234567, QStringLiteral("ModelHead")).toDouble(), 0.0);
    EXPECT_EQ(value(tp, vid, 234567, QStringLiteral("ModelFlow")).toDouble(), 0.0);
    EXPECT_EQ(value(tp, vid, 234567, QStringLiteral("Difference")).toDouble(), 0.0);
    EXPECT_EQ(value(QStringLiteral("FIResults"), QStringLiteral("Label"), QStringLiteral("FL_1000031"),
                    QStringLiteral("PID"))
                  .toLongLong(),
              1000031);
}

// A label starting with _GR_ is refused with a message for each such record, and the import still
// ends as Loaded. The second label ends in 000021, like the test point seeded here, so the prefix
// has to decide before the number is used to find a row.
TEST_F(ResultImport, GridExtractionPointsAreRefusedOneMessageEach)
{
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    writeExtract("@ 1, 2, 5, 0.3, 10, -5, 0, 0, 49.5, 0, 0, 1, 2, 3, _GR_00001_00001\n"
                 "@ 1, 2, 5, 0.3, 10, -5, 0, 0, 48.5, 0, 0, 1, 2, 3, _GR_000021\n");
    ScriptedPrompter prompter;
    for (int i = 0; i < 2; ++i)
        prompter.expectMessage(QStringLiteral("Not Available"), QStringLiteral("Grid extractions not yet supported"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    EXPECT_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("ModelHead")).toDouble(), 0.0);
}

// These faults end the import without a question, unlike a short well or point record. Records and
// fields are counted from 1, and the text of a bad field is quoted with its leading space. A
// polygon record needs 7 fields, its name and six properties, and a gage needs 5.
TEST_F(ResultImport, BadFilesGiveTheReadErrorAndChangeNothing)
{
    struct Case
    {
        const char *name;
        QByteArray content; // empty: no file at all
        int number;
        QString description;
    };
    const Case cases[] = {
        {"missing file", QByteArray(), 53, QStringLiteral("File not found")},
        {"garbage number", "! discharge specified wells\n 1, 2, 0.3, abc, 42.75, WL_000011\n", 13,
         QStringLiteral("Type mismatch (record 2, field 4: \" abc\")")},
        {"short polygon record", "! trans\n IN8, 5, -10, 0.001, 0.25\n", 9,
         QStringLiteral("Subscript out of range (record 2 has 5 fields, 7 needed)")},
        {"truncated gage", "! flux\n FL_000001, 3\n@gage, 1, 2\n", 9,
         QStringLiteral("Subscript out of range (record 3 has 3 fields, 5 needed)")},
    };
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 50.0, 0.0, 0.0, 0.0);
    mDb.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES ('FL_000009', 9, 5)"));
    const QString before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the extract of the previous case; otherwise a case without content would read
        // that file instead of finding none.
        QFile::remove(mDir.filePath(QStringLiteral("run.xtr")));
        if (!c.content.isEmpty())
            writeExtract(c.content);
        ScriptedPrompter prompter;
        prompter.expectMessage(kReadError,
                               QStringLiteral("I/O Error Number  %1 encountered while reading QUARN results\r"
                                              "QUARN execution may have been terminated\r"
                                              "Model computational results viewer will not be available\r\r"
                                              "Contact the authors if this condition persists\r%2")
                                   .arg(c.number)
                                   .arg(c.description),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(runImport(prompter).outcome, ResultImportOutcome::Failed);
        // A failed read invalidates the solution once, with both flags on.
        EXPECT_EQ(mInvalidations, QStringList{QStringLiteral("1 1")});
        // The truncated gage follows a good flux record, so equal snapshots show that the flux
        // table's old row came back and the new one did not stay.
        EXPECT_EQ(snapshot(), before);
    }
}

// The extract itself is good and its well record is applied. The error arises later, when the line
// sink is classified: there is no string 5 and none labelled "Gone". The snapshot proves that even
// so late a failure takes the well's values back.
TEST_F(ResultImport, LineSinkRowWithoutItsStringFailsAtTheEnd)
{
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    seedLineSink(QStringLiteral("Gone"), QStringLiteral("LS_000005_0002"));
    const QString before = snapshot();
    writeExtract("! discharge specified wells\n 1, 2, 0.3, -1500, 42.75, WL_000011\n");
    ScriptedPrompter prompter;
    prompter.expectMessage(kReadError,
                           resultReadErrorText(3021, QStringLiteral("No current record (no line-sink string "
                                                                    "labelled \"Gone\")")),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(runImport(prompter).outcome, ResultImportOutcome::Failed);
    EXPECT_EQ(snapshot(), before);
}

// A null database is not a read error: it gives the general error box and the outcome Unhandled,
// and the solution is not invalidated.
TEST_F(ResultImport, NoOpenProjectGivesTheUnhandledErrorBox)
{
    mRequest.database = nullptr;
    const QString description = QStringLiteral("Object invalid or no longer set.");
    writeExtract("* nothing\n");
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in ModelLoadQuarnResults\r"
                                          "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                          "If the problem persists, contact the authors\r")
                               + description,
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_EQ(runImport(prompter).outcome, ResultImportOutcome::Unhandled);
    EXPECT_TRUE(mInvalidations.isEmpty());
}

// Checks that scaling comes before the shift to the origin, with rounding last. X is 30.48 /
// 0.3048 + 100 = 200. Y is 1 / 0.3048 - 50 = -46.71916, stored as -46.7192. The exact comparison
// would fail on the unrounded value.
TEST_F(ResultImport, CoordinatesTurnIntoMapUnitsRoundedToFourDecimals)
{
    seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"));
    // Feet map, metre computations: model metres / 0.3048 = map feet.
    mRequest.toWorld = ModelFrame{basemapConvertFor(true, false), MapPoint{100.0, -50.0}};
    // Theis wells have a section of their own, but their records have the six fields of a
    // discharge-specified well and fill the same table.
    writeExtract("! Theis wells\n 30.48, 1, 0.3, 5, 6, WL_000011\n");
    ScriptedPrompter prompter;
    ASSERT_EQ(runImport(prompter).outcome, ResultImportOutcome::Loaded);
    EXPECT_EQ(value(QStringLiteral("WLResults"), QStringLiteral("Label"), QStringLiteral("W1"), QStringLiteral("X")).toDouble(), 200.0);
    EXPECT_EQ(value(QStringLiteral("WLResults"), QStringLiteral("Label"), QStringLiteral("W1"), QStringLiteral("Y")).toDouble(), -46.7192);
}
