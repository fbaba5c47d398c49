// The PEST control and instruction files of a project, line by line, with
// the bounds, transforms and counts of their edge cases.

#include "db/SqlQuery.h"
#include "estimation/EstimationFiles.h"
#include "estimation/PestFiles.h"
#include "platform/ProgramFolder.h"

#include "EstimationProject.h"

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

// Compares the text of the PEST control file, the instruction file and the model script with exact
// expected lines. The fixture tests go from database rows through the loaded parameters and
// observations to the finished lines, so they also cover which rows count. The plain tests build
// parameters and observations in memory and check single lines or the reasons for a refusal.
// Columns, tabs and blanks are part of the comparison, as the estimator reads these files by
// layout.
class PestFiles : public EstimationProject
{
protected:
    QStringList control() { return pestControlFileLines(estimationParameters(db), loadObservations(db), "basefile"); }
};

// Builds a parameter without a database. The default name has the tag p filled up with underscores
// to twelve characters, the form in which names stand in the files.
EstimationParameter parameter(ScenarioKind kind, double value, const QString &name = QStringLiteral("p___________"))
{
    EstimationParameter p;
    p.kind = kind;
    p.tag = QStringLiteral("p");
    p.name = name;
    p.value = value;
    return p;
}

TEST_F(PestFiles, ControlFileOfTheTaggedModel)
{
    fillTaggedModel();
    // The counts line "6 4 5 0 3" must agree with the sections below it: six parameters, four
    // observations, five parameter groups, no prior information and three observation groups.
    // There are fewer groups than parameters because both recharge parameters share Rch. The tag
    // kaq is used for a conductivity and for a recharge, and the ending rc keeps the two names
    // apart.
    const QStringList expected{
        "pcf",
        "* control data",
        "restart estimation",
        "6 4 5 0 3",
        "1  1  double  point  1  0  0",
        "1.000000e+001  2.000000e+000  3.000000e-001  1.000000e-002  10",
        "1.000000e+001  1.000000e+001  1.000000e-003",
        "1.000000e-001 noaui",
        "30 1.000000e-002  3  3  1.000000e-002  3",
        "1  1  1",
        "* parameter groups",
        "Kh     relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic",
        "Base   relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic",
        "Khi    relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic",
        "Rch    relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic",
        "Res    relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic",
        "* parameter data",
        "kaq_________\tlog   factor   10\t 1\t 100\tKh     1.0      0.0 1",
        "base________\tnone  factor  -10\t-100\t-1\tBase   1.0      0.0 1",
        "k2__________\tlog   factor   5\t .5\t 50\tKhi    1.0      0.0 1",
        "rch_________\tnone  factor   .001\t .0001\t .01\tRch    -1.0     0.0 1",
        "kaq_______rc\tnone  factor   1E-25\t 1E-26\t 1E-24\tRch    -1.0     0.0 1",
        "res_________\tnone  factor   1\t .1\t 10\tRes    1.0      0.0 1",
        "* observation groups",
        "Head",
        "Streamflow",
        "Lakestage",
        "* observation data",
        "PZ1 16.5\t1.000000 Head",
        "PZ2 16.8\t2.500000 Head",
        "G7 100\t0.500000 Streamflow",
        "LS1 16\t1.000000 Lakestage",
        "* model command line",
        "./q-pest.sh",
        "* model input/output",
        "basefile.tpl basefile.dat",
        "basefile.ins basefile.xtr",
    };
    EXPECT_EQ(control(), expected);
}

TEST_F(PestFiles, ControlFileWithoutObservationsOrParameters)
{
    const QStringList lines = control();
    // The counts fall to 0, but the section headings stay, each directly followed by the next.
    EXPECT_EQ(lines[3], "0 0 0 0 0");
    const int groups = int(lines.indexOf("* observation groups"));
    EXPECT_EQ(lines.mid(groups, 3), QStringList({"* observation groups", "* observation data", "* model command line"}));
}

// Only test points that are observations count: a type of its own and a
// point without its vertex are no records of the extract file.
TEST_F(PestFiles, ObservationCountMatchesTheObservations)
{
    fillTaggedModel();
    // W1 has a vertex but a type that is no observation, and Lost names vertex 99, which does not
    // exist. The DELETE takes away the gage and the lake stage, so their observation groups must
    // go too.
    sql({"INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (25, -1, 0, 1300, 2350)",
         "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (25, 'W1', 'Well', 3), (99, 'Lost', "
         "'Piezometer', 4)",
         "DELETE FROM TestPoints WHERE VID IN (23, 24)"});
    const QStringList lines = control();
    // Two observations in one group remain, while the six parameters in five groups are untouched
    // by the test points.
    EXPECT_EQ(lines[3], "6 2 5 0 1");
    EXPECT_EQ(lines.mid(lines.indexOf("* observation groups"), 5),
              QStringList({"* observation groups", "Head", "* observation data", "PZ1 16.5\t1.000000 Head",
                           "PZ2 16.8\t2.500000 Head"}));
    // The instruction file must list the same two points as the control file, otherwise the
    // estimator would look for an observation nobody reads.
    EXPECT_EQ(pestInstructionFileLines(loadObservations(db)),
              QStringList({"pif ~", "~*~", "l1 [PZ1]123:136", "l1 [PZ2]123:136"}));
}

TEST_F(PestFiles, InstructionFileReadsEachRecordByItsColumns)
{
    // Without observations just the header and the search for the line with the asterisk remain.
    // The header names ~ as the marker character.
    EXPECT_EQ(pestInstructionFileLines({}), QStringList({"pif ~", "~*~"}));
    fillTaggedModel();
    // Each "l1" moves one line down and the brackets name the observation read from the given
    // columns, so the order here must be the order of the records in the extract file. The columns
    // depend on the kind: heads at 123 to 136, the gage at 44 to 56, the lake stage at 50 to 62.
    EXPECT_EQ(pestInstructionFileLines(loadObservations(db)),
              QStringList({"pif ~", "~*~", "l1 [PZ1]123:136", "l1 [PZ2]123:136", "l1 [G7]44:56", "l1 [LS1]50:62"}));
}

// A weight is written with six decimals only where they give it back: the
// small weights of large stream flows (1E-07 for flows of some 1E+07 per day)
// would otherwise reach PEST as 0 and drop the gage from the fit, or with a
// fifth of their value lost.
TEST_F(PestFiles, ObservationWeightsReachTheControlFileWhole)
{
    fillTaggedModel();
    struct Case
    {
        double weight;
        const char *line;
    };
    // Six decimals would turn 1E-07 into 0.000000 and 2.5E-06 into 0.000003 or 0.000002, so these
    // take the exponent form. One third also fails to come back from 0.333333 and is written with
    // fifteen digits. A weight of 0 does come back and keeps the plain form.
    const Case cases[] = {
        {0.0001, "G7 100\t0.000100 Streamflow"},
        {1, "G7 100\t1.000000 Streamflow"},
        {123.5, "G7 100\t123.500000 Streamflow"},
        {0, "G7 100\t0.000000 Streamflow"},
        {1e-7, "G7 100\t1E-07 Streamflow"},
        {2.5e-6, "G7 100\t2.5E-06 Streamflow"},
        {0.0000125, "G7 100\t1.25E-05 Streamflow"},
        {1.0 / 3.0, "G7 100\t0.333333333333333 Streamflow"},
    };
    for (const Case &c : cases) {
        // Each round changes the table and builds the control file again, so the weight takes the
        // whole way from the database to the line.
        db.execute("UPDATE TestPoints SET PESTWeight = ? WHERE Label = 'G7'", {c.weight});
        const QStringList lines = control();
        // G7 is the third observation, after PZ1 and PZ2, hence three lines below the heading.
        EXPECT_EQ(lines.at(lines.indexOf("* observation data") + 3), QLatin1String(c.line)) << c.weight;
    }
}

TEST(PestParameterLines, BoundsAndTransforms)
{
    struct Case
    {
        ScenarioKind kind;
        double value;
        const char *line;
    };
    // The bounds are a tenth and ten times the value, put in rising order: 10 gives 1 and 100, but
    // -20 gives -200 and -2, since for a negative value the tenfold is the smaller number.
    // Conductivities take the log transform and the other kinds none. Recharge carries a scale of
    // -1.0, and a recharge of 0 is replaced by 1E-25 before its bounds are worked out.
    const Case cases[] = {
        {ScenarioKind::AquiferHydCond, 10, "p___________\tlog   factor   10\t 1\t 100\tKh     1.0      0.0 1"},
        {ScenarioKind::AquiferBase, -20, "p___________\tnone  factor  -20\t-200\t-2\tBase   1.0      0.0 1"},
        {ScenarioKind::AquiferBase, 50, "p___________\tnone  factor   50\t 5\t 500\tBase   1.0      0.0 1"},
        {ScenarioKind::InhomogeneityRecharge, -0.001,
         "p___________\tnone  factor  -.001\t-.01\t-.0001\tRch    -1.0     0.0 1"},
        {ScenarioKind::InhomogeneityRecharge, 0, "p___________\tnone  factor   1E-25\t 1E-26\t 1E-24\tRch    -1.0     0.0 1"},
        // A base of 0 is not replaced: bounds 0 and 0 (such a parameter is refused before it is written).
        {ScenarioKind::AquiferBase, 0, "p___________\tnone  factor   0\t 0\t 0\tBase   1.0      0.0 1"},
        // Three exponent digits: the number text keeps them whole.
        {ScenarioKind::InhomogeneityRecharge, 1e-100,
         "p___________\tnone  factor   1E-100\t 1E-101\t 1E-99\tRch    -1.0     0.0 1"},
        // A magnitude the number text writes with an exponent.
        {ScenarioKind::LinesinkResistance, 2e15, "p___________\tnone  factor   2E+15\t 200000000000000\t 2E+16\tRes    1.0      0.0 1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pestParameterLine(parameter(c.kind, c.value)), QLatin1String(c.line)) << c.line;
}

// What PEST cannot estimate from its starting value: a value of 0 under the
// factor limit, a recharge of 0 held at 1E-25, a conductivity the log
// transform cannot take.
TEST(PestRefusals, ParametersThatCannotBeEstimated)
{
    struct Case
    {
        ScenarioKind kind;
        double value;
        const char *reason; // empty: estimable
    };
    // A conductivity is refused at 0 and below, yet 1E-30 passes, so the limit is the sign and not
    // the size. The other kinds may be negative and fail only at 0, where a tenth and ten times
    // the value are 0 as well.
    const Case cases[] = {
        {ScenarioKind::AquiferHydCond, 10, ""},
        {ScenarioKind::AquiferHydCond, 0, "a hydraulic conductivity of 0 (it must be above 0)"},
        {ScenarioKind::InhomogeneityHydCond, -5, "a hydraulic conductivity of -5 (it must be above 0)"},
        {ScenarioKind::InhomogeneityHydCond, 1e-30, ""},
        {ScenarioKind::AquiferBase, -20, ""},
        {ScenarioKind::AquiferBase, 0, "a value of 0 cannot change by a factor"},
        {ScenarioKind::InhomogeneityRecharge, -0.001, ""},
        {ScenarioKind::InhomogeneityRecharge, 0,
         "a recharge of 0 is written as 1E-25 between 1E-26 and 1E-24 and cannot change"},
        {ScenarioKind::LinesinkResistance, 0, "a value of 0 cannot change by a factor"},
        {ScenarioKind::LinesinkResistance, 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pestUnestimableReason(parameter(c.kind, c.value)), QLatin1String(c.reason)) << c.reason;

    // No text means that nothing stands in the way, which a caller can test before writing any
    // file.
    EXPECT_EQ(pestUnestimableText({parameter(ScenarioKind::AquiferHydCond, 10)}), QString());
    // The tag and the name differ here: the message shows the full name first and then the tag as
    // the user entered it.
    EstimationParameter recharge = parameter(ScenarioKind::InhomogeneityRecharge, 0, "kaq_______rc");
    recharge.tag = "kaq";
    EstimationParameter base = parameter(ScenarioKind::AquiferBase, 0, "base________");
    base.tag = "base";
    // The faulty parameters appear in the order of the list, and the estimable one between them is
    // left out.
    EXPECT_EQ(pestUnestimableText({base, parameter(ScenarioKind::AquiferHydCond, 10), recharge}),
              "PEST cannot estimate these scenario parameters from their values:\r"
              "base________ (Model Aquifer Base Elevation, tag base): a value of 0 cannot change by a factor.\r"
              "kaq_______rc (Inhomogeneity Recharge, tag kaq): a recharge of 0 is written as 1E-25 between 1E-26 and "
              "1E-24 and cannot change.\r"
              "Give each a starting value PEST can change (Model > Implement Scenario).\r"
              "No PEST Input files will be written.");
}

TEST(PestRefusals, ObservationsPestCannotTake)
{
    // Sets only the label and the kind, the two things the messages below depend on.
    const auto observation = [](const char *label, ObservationKind kind) {
        Observation o;
        o.label = QLatin1String(label);
        o.kind = kind;
        return o;
    };
    const Observation pz1 = observation("PZ1", ObservationKind::Piezometer);
    const Observation pz2 = observation("PZ2", ObservationKind::Piezometer);
    const Observation g7 = observation("G7", ObservationKind::Gage);
    const QString tail = "Give each of them a label of its own.\rNo PEST Input files will be written.";
    struct Case
    {
        QList<Observation> observations;
        QString text;
    };
    // Labels that differ only in case form one entry, placed where the first of them stood and
    // spelled as entered: PZ1 and pz1 come before G7 and g7, and pz2 is not mentioned. The
    // reserved name is matched whole and without regard to case, so DUM is refused and dummy is
    // accepted. An empty list has a message of its own.
    const QList<Case> cases = {
        {{pz1, pz2, g7}, QString()},
        {{}, "There are no test points in this project!\rPEST needs at least one observation.\rNo PEST Input files will "
             "be written."},
        // PEST takes names without regard to letter case.
        {{pz1, g7, observation("pz1", ObservationKind::LakeStage), pz2, observation("g7", ObservationKind::Piezometer)},
         "These test points cannot name observations:\r"
         "\"PZ1\" (Piezometer), \"pz1\" (Lake Stage): one observation name for several test points.\r"
         "\"G7\" (Gage), \"g7\" (Piezometer): one observation name for several test points.\r"
             + tail},
        {{pz1, observation("DUM", ObservationKind::Gage)},
         "These test points cannot name observations:\r\"DUM\" (Gage): PEST reserves the name dum.\r" + tail},
        {{observation("dummy", ObservationKind::Gage), pz1}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pestObservationProblemText(c.observations), c.text) << c.text.toStdString();
}

TEST(PestParameterLines, ATwelveCharacterTagIsTheNameUnchanged)
{
    // Both names already have twelve characters. The tab in the expected start proves that nothing
    // was added or cut off before the next column.
    EXPECT_TRUE(pestParameterLine(parameter(ScenarioKind::LinesinkResistance, 1, "zone1_______")).startsWith("zone1_______\t"));
    EXPECT_TRUE(pestParameterLine(parameter(ScenarioKind::LinesinkResistance, 1, "abcdefghijkl")).startsWith("abcdefghijkl\t"));
}

// The counters of the set are not limited to the 16-bit numbers the
// control file's first writer used.
TEST_F(PestFiles, MoreParametersThanSixteenBitsHold)
{
    // One transaction around all the inserts spares the database a commit for each of the 33000
    // rows.
    Transaction tx(db);
    SqlQuery insert(db, QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Resistance, chkScenario, "
                                       "ScenResistance) VALUES (?, ?, 1, 1, ?)"));
    for (int i = 1; i <= 33000; ++i) {
        // Each row gets its own tag, r1 to r33000, so each string becomes a separate parameter;
        // equal tags would fall together into one. The count lies above 32767, the largest signed
        // 16-bit number.
        insert.bind(1, i);
        insert.bind(2, QStringLiteral("S%1").arg(i));
        insert.bind(3, QStringLiteral("r%1").arg(i));
        insert.run();
    }
    tx.commit();
    const QStringList lines = control();
    // All the parameters are resistances and share the one group Res.
    EXPECT_EQ(lines[3], "33000 0 1 0 0");
    // The sum follows the sections: ten lines from "pcf" to the end of the control data, two for
    // the parameter groups, the heading of the parameter data, 33000 parameters, and seven from
    // the observation groups to the instruction file.
    EXPECT_EQ(lines.size(), 10 + 2 + 1 + 33000 + 7);
    EXPECT_TRUE(lines.contains("r33000______\tnone  factor   1\t .1\t 10\tRes    1.0      0.0 1"));
}

TEST(PestScript, RunsTheProgramFoldersSolverWithLineFeeds)
{
    // The folder has a blank and an apostrophe, the two characters that would break an unquoted or
    // simply quoted path in a shell script.
    setProgramFolderOverride(QStringLiteral("/opt/quarn it's/"));
    EXPECT_EQ(pestScriptName(), "q-pest.sh");
    EXPECT_EQ(pestModelCommand(), "./q-pest.sh");
    // Inside single quotes a shell has no escape, so the apostrophe closes the quotes, stands
    // escaped by itself and opens them again: it's becomes it'\''s. Both lines must end in a line
    // feed alone, since a carriage return would become part of the interpreter name.
    EXPECT_EQ(shellScriptText(solverCommandLine(61, QStringLiteral("basefile"))),
              QByteArray("#!/bin/sh\n'/opt/quarn it'\\''s/quarn1'  61 basefile.dat\n"));
    // The EXPECT checks above do not leave the test when they fail, so this line is reached in
    // either case.
    setProgramFolderOverride(QString());
}

} // namespace
