// The parameter-estimation template: the solver's command file of the model
// with a marker where each value in play stands, written for PEST or UCODE
// after the reminder, with the solution dropped and the model command of
// UCODE beside it.

#include "estimation/TemplateExport.h"

#include "base/NumberFormat.h"
#include "db/SqlQuery.h"
#include "estimation/EstimationFiles.h"
#include "platform/ProgramFolder.h"
#include "solver/input/ModelWriteInputFile.h"

#include "EstimationProject.h"

#include <QFileInfo>

#include <algorithm>
#include <QRegularExpression>

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

class FakeReminder : public TemplateReminderView
{
public:
    bool dontShow(bool pest) const override { return pest ? pestOff : ucodeOff; }
    void remind(bool pest) override
    {
        shown << (pest ? QStringLiteral("PEST") : QStringLiteral("UCODE"));
        // The user ticks "Don't show ..." on this showing when asked to.
        if (tickNext)
            (pest ? pestOff : ucodeOff) = true;
    }
    QStringList shown;
    bool tickNext = false;
    bool pestOff = false;
    bool ucodeOff = false;
};

class TemplateExport : public EstimationProject
{
protected:
    void SetUp() override
    {
        EstimationProject::SetUp();
        services.prompter = &prompter;
        services.reminder = &reminder;
        services.invalidateSolution = [this] { ++drops; };
    }

    // The command file a solve writes of the same model without the grid and
    // trace requests, which the template leaves out.
    QStringList commandFile()
    {
        ModelParameters p = session.params;
        p.CONTOURShow = -std::abs(p.CONTOURShow);
        p.TRACECompute = 0;
        SolverWriteServices write;
        write.prompter = &prompter;
        EXPECT_TRUE(ModelWriteInputFile(1, false, false, p, session.write, write));
        return lines(QStringLiteral("basefile.dat"));
    }

    FakeReminder reminder;
    TemplateExportServices services;
    int drops = 0;
};

QString markerOf(const QString &name)
{
    return QLatin1Char('!') + name + QLatin1Char('!');
}

TEST_F(TemplateExport, TemplateIsTheCommandFileWithEachValueAMarker)
{
    fillTaggedModel();
    // The rows of a parameter agree, so that each marker stands for one value.
    sql({"UPDATE Inhomogeneities SET HydCond = 5 WHERE PID = 8", "UPDATE LinesinkStrings SET Resistance = 1"});
    const std::optional<QString> name = ToolsExportQuarn(true, session, services);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, folder + "basefile");
    QStringList tpl = lines(QStringLiteral("basefile.tpl"));
    const QStringList dat = commandFile();
    ASSERT_FALSE(tpl.isEmpty());
    EXPECT_EQ(tpl.takeFirst(), "ptf !");
    ASSERT_EQ(tpl.size(), dat.size());

    // Each value as the command file writes it, for the marker of its parameter.
    struct Fill
    {
        QString name;
        QString text;
        bool inElementLine; // written " !name! " in place of "value "
    };
    const Fill fills[] = {
        {"kaq_________", formatNumber(10, "#.0000000E+00"), false},
        {"base________", formatNumber(-10, "#.00000E+00"), false},
        {"k2__________", formatNumber(5, "#.00000E+00") + ' ', true},
        {"rch_________", formatNumber(-0.001, "#.0000000E+00") + ' ', true},
        {"kaq_______rc", formatNumber(-double(0), "#.0000000E+00") + ' ', true},
        {"res_________", formatNumber(1, "#.000000E+00") + ' ', true},
    };
    QStringList marked;
    for (int i = 0; i < tpl.size(); ++i) {
        if (tpl[i] == dat[i])
            continue;
        marked << tpl[i];
        QString filled = tpl[i];
        for (const Fill &f : fills)
            filled.replace(f.inElementLine ? ' ' + markerOf(f.name) + ' ' : markerOf(f.name), f.text);
        EXPECT_EQ(filled, dat[i]) << "line " << i + 2;
    }
    // The markers stand where their values stand, and nowhere else.
    ASSERT_EQ(marked.size(), 6);
    EXPECT_EQ(marked[0], " base !base________!");
    EXPECT_EQ(marked[1], " permeability !kaq_________!");
    EXPECT_TRUE(marked[2].startsWith(" transmissivity  !k2__________! -9.99900E+03 -9.99900E+03  !rch_________! "));
    EXPECT_TRUE(marked[3].startsWith(" transmissivity  !k2__________! -9.99900E+03 -9.99900E+03  !kaq_______rc! "));
    EXPECT_EQ(marked[4], " resistance  !res_________! ");
    EXPECT_EQ(marked[5], " resistance  !res_________! ");
    // Neither the contour grid nor the traces.
    EXPECT_FALSE(tpl.contains(" grid"));
    EXPECT_FALSE(tpl.contains(" trace"));
    // A drop of the solution without a question, and the reminder once.
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(reminder.shown, QStringList{"PEST"});
    EXPECT_FALSE(exists(QStringLiteral("q-ucode.sh")));
}

// The template fixes the origin and the reference head as a solve does, so
// a template written before any solve describes the same model.
TEST_F(TemplateExport, OriginAndReferenceHeadAreThoseOfASolve)
{
    fillTaggedModel();
    sql({"UPDATE Model SET SOLVERX0 = 0, SOLVERY0 = 0"});
    session.write.modelAvgHead = 0;
    ASSERT_TRUE(ToolsExportQuarn(false, session, services));
    EXPECT_EQ(scalar("SELECT SOLVERX0 FROM Model").toDouble(), 1100);
    EXPECT_EQ(scalar("SELECT SOLVERY0 FROM Model").toDouble(), 2100);
    // The mean head of the head-specified strings: (17 + 16) / 2 and (17.5 + 16.5) / 2.
    EXPECT_EQ(session.write.modelAvgHead, 16.75);
    const QStringList tpl = lines(QStringLiteral("basefile.tpl"));
    EXPECT_EQ(tpl[0], "* Written by QUARN for Windows 2.2.4");
    EXPECT_EQ(tpl[11], " modelorigin  1100   2100   2 ");
    bool reference = false;
    for (const QString &line : tpl)
        reference = reference || (line.startsWith(" reference ") && line.contains(" 1.6750000E+01 "));
    EXPECT_TRUE(reference);
}

TEST_F(TemplateExport, UcodeTemplateAndModelCommand)
{
    fillTaggedModel();
    ASSERT_TRUE(ToolsExportQuarn(false, session, services));
    EXPECT_NE(lines(QStringLiteral("basefile.tpl"))[0], "ptf !");
    const QString script = folder + QStringLiteral("q-ucode.sh");
    ASSERT_TRUE(QFile::exists(script));
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    EXPECT_EQ(bytes(QStringLiteral("q-ucode.sh")),
              shellScriptText(solverCommandLine(session.EstimatedEquationCount, QStringLiteral("basefile"))));
    EXPECT_GE(session.EstimatedEquationCount, 61);
    EXPECT_FALSE(bytes(QStringLiteral("q-ucode.sh")).contains('\r'));
}

TEST_F(TemplateExport, PestLeavesAnEarlierUcodeScriptAlone)
{
    fillTaggedModel();
    QFile old(folder + "q-ucode.sh");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    EXPECT_EQ(bytes(QStringLiteral("q-ucode.sh")), "old\n");
}

TEST_F(TemplateExport, ReminderOncePerEstimatorWhenTicked)
{
    fillTaggedModel();
    reminder.tickNext = true;
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    ASSERT_TRUE(ToolsExportQuarn(false, session, services));
    ASSERT_TRUE(ToolsExportQuarn(false, session, services));
    EXPECT_EQ(reminder.shown, QStringList({"PEST", "UCODE"}));
}

TEST_F(TemplateExport, LiveSettingsKeepTheirContourAndTraceChoices)
{
    fillTaggedModel();
    session.params.CONTOURShow = 1;
    session.params.TRACECompute = 0;
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    EXPECT_EQ(session.params.CONTOURShow, 1);
    EXPECT_EQ(session.params.TRACECompute, 0);
    const QStringList tpl = lines(QStringLiteral("basefile.tpl"));
    EXPECT_FALSE(tpl.contains(" grid"));
    EXPECT_EQ(tpl.last(), " stop");
}

TEST_F(TemplateExport, FlaggedEmptyTagIsTheMarkerOfTwelveFillCharacters)
{
    // The model settings let an empty tag pass; the live settings hold it.
    session.params.chkScenarioHydCond = true;
    session.params.ScenHydCond.clear();
    // A model without head-specified conditions: the warning a solve gives.
    prompter.expectMessage("Warning", "No head-specified conditions exist.\rReference head will be set to aquifer top.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(lines(QStringLiteral("basefile.tpl")).contains(" permeability !____________!"));
}

// Tags that reached the project from another project's files before the
// imports refused them: the marker of each holds one name of the set, never
// a "!" that would end it early, a blank or tab that would split it, or more
// than twelve characters.
TEST_F(TemplateExport, TagsThatWouldBreakAMarkerGiveSoundNames)
{
    fillTaggedModel();
    sql({"UPDATE LinesinkStrings SET ScenResistance = 'r!s'",
         "UPDATE Inhomogeneities SET ScenHydCond = 'k' || char(9) || '2'",
         "UPDATE Inhomogeneities SET ScenRecharge = 'recharge of the fen'", "UPDATE Model SET ScenBaseElev = 'b e'"});
    loadParams();
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    QStringList names;
    for (const EstimationParameter &p : estimationParameters(db))
        names << p.name;
    EXPECT_EQ(names, QStringList({"kaq_________", "b_e_________", "k_2_________", "recharge_of_",
                                  "r_s_________"}));
    const QRegularExpression marker(QStringLiteral("!([^!]*)!"));
    QStringList markers;
    for (const QString &line : lines(QStringLiteral("basefile.tpl")).mid(1)) {
        EXPECT_EQ(line.count(QLatin1Char('!')) % 2, 0) << line.toStdString();
        for (const QRegularExpressionMatch &m : marker.globalMatch(line))
            markers << m.captured(1);
    }
    markers.removeDuplicates();
    std::sort(markers.begin(), markers.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(markers, names);
}

TEST_F(TemplateExport, FailureIsReportedAndNothingIsReturned)
{
    session.runBaseName = QStringLiteral("../x");
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in ToolsExportQuarn\rQUARN may have become unstable.  For "
                                          "best results, exit QUARN and restart\rIf the problem persists, contact the "
                                          "authors\rBad file name or number: ../x"));
    EXPECT_FALSE(ToolsExportQuarn(true, session, services).has_value());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(drops, 0);
}

// The template of a model with more tagged values than 16-bit counters hold.
TEST_F(TemplateExport, ManyTaggedValuesAreWrittenWhole)
{
    Transaction tx(db);
    SqlQuery polygon(db, QStringLiteral("INSERT INTO Polygons (PID, Closed) VALUES (?, 0)"));
    SqlQuery vertex(db, QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"));
    SqlQuery string(db, QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, "
                                       "EndingHead, Resistance, Width, Depth, chkScenario, ScenResistance) "
                                       "VALUES (?, ?, 1, 10, 10, 1, 1, 1, 1, ?)"));
    const int count = 33000;
    for (int i = 1; i <= count; ++i) {
        polygon.bind(1, i);
        polygon.run();
        for (int seq = 1; seq <= 2; ++seq) {
            vertex.bind(1, i);
            vertex.bind(2, seq);
            vertex.bind(3, 1000 + i % 200);
            vertex.bind(4, 2000 + i / 200 + seq * 0.5);
            vertex.run();
        }
        string.bind(1, i);
        string.bind(2, QStringLiteral("S%1").arg(i));
        string.bind(3, QStringLiteral("r%1").arg(i));
        string.run();
    }
    tx.commit();
    loadParams();
    ASSERT_TRUE(ToolsExportQuarn(true, session, services));
    const QStringList tpl = lines(QStringLiteral("basefile.tpl"));
    EXPECT_EQ(tpl.filter(QRegularExpression(QStringLiteral("^ resistance  !r\\d+_*! $"))).size(), count);
    EXPECT_TRUE(tpl.contains(QStringLiteral(" resistance  !r33000______! ")));
    EXPECT_EQ(tpl.last(), " stop");
}

} // namespace
