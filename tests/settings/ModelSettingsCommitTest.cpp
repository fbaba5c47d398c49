// OK and Cancel of the model settings: what is stored, what goes stale in a
// valid solution, which run files go, and what the caller is told to do.

#include "settings/ContinueSolveForm.h"
#include "settings/ModelSettingsCommit.h"
#include "settings/ModelSettingsForm.h"

#include "SettingsProject.h"

#include <functional>

#include <QDir>
#include <QFile>

using namespace quarn;
using namespace quarn::test;

namespace {

// Takes the settings form through OK and Cancel with a real project row and a run folder on disk.
// A test loads the form, edits it through setters that raise change flags, and hands it to
// commitModelSettings with a solution state and a scripted prompter. The checks come first; if
// they pass, the row is written, the flags decide what happens to the solution, and the result
// carries the instructions for the caller. The last tests let the row change underneath a loaded
// form and call followStoredRow to bring it up to date.
class CommitTest : public SettingsProject
{
protected:
    ModelSettingsForm form;
    QString runFolder;

    void SetUp() override
    {
        SettingsProject::SetUp();
        form.load(project);
        // Puts a known passing count into the box after load, so tests about other boxes do not
        // depend on the count in the project.
        form.setText(SettingsBox::Iterations, QStringLiteral("1"));
        // The trailing slash matters because file names are appended to this text directly, here
        // and in the paths a commit reports as deleted.
        runFolder = dir.filePath(QStringLiteral("run")) + QLatin1Char('/');
        QDir().mkpath(runFolder);
    }

    // Creates an empty file; the commit goes by the name, so the content does not matter.
    void touch(const QString &name)
    {
        QFile f(runFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Sorted by name, so the result can be compared with a fixed list.
    QStringList runFiles() { return QDir(runFolder).entryList(QDir::Files, QDir::Name); }

    // The three parts are whether the solution is valid, the run folder, and the base name that
    // the result files share.
    SettingsSolutionState solution(bool valid)
    {
        return SettingsSolutionState{valid, runFolder, QStringLiteral("model")};
    }
};

TEST_F(CommitTest, NothingChangedWithoutSolutionStoresAndChecksExtents)
{
    ScriptedPrompter prompter;
    const auto r = commitModelSettings(form, solution(false), prompter);
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(r.action, SettingsSolutionAction::None);
    // The extents check is requested after a successful store even when no setting of the model
    // was changed.
    EXPECT_TRUE(r.checkExtents);
    EXPECT_FALSE(r.clearValidContour || r.clearValidPath || r.clearValidGrid || r.disableSurferGridExport);
}

// Each row changes a new form, commits it with or without a valid solution, and compares the
// action and the results marked stale. The action is a single choice, while the clear marks are
// independent of it and can accompany another action.
TEST_F(CommitTest, SolutionDecision)
{
    struct Case
    {
        const char *what;
        std::function<void(ModelSettingsForm &)> change;
        bool valid;
        // nullopt means that no question is scripted for the row; a value is both the expectation
        // of the question and the answer given to it.
        std::optional<MsgAnswer> regridAnswer; // the question is expected
        SettingsSolutionAction action;
        bool clearContour, clearPath, clearGrid;
    };
    using A = SettingsSolutionAction;
    // A changed base invalidates the solution whether or not it is valid. A changed interval,
    // level or travel time matters with a valid solution: the user is asked, Yes gives Regrid and
    // No gives None, but the old contours or paths are stale after either answer. The level also
    // makes the grid stale, the interval does not. Switching results off needs no question and
    // gives Redraw. In the last row the base decides the action, yet contours and grid are still
    // cleared.
    const Case cases[] = {
        {"porosity, switches, scenarios",
         [](auto &f) {
             f.setText(SettingsBox::Porosity, "0.3");
             f.setText(SettingsBox::Iterations, "5");
             f.setOutsideLoop(true);
             f.setText(SettingsBox::OuterIterations, "2");
             f.setFastSolution(true);
             f.setStoreMatrixOnDisk(false);
             f.setViewErrorLog(true);
             f.setScenarioHydCond(true);
             f.setText(SettingsBox::ScenarioHydCond, "K1");
         },
         true, std::nullopt, A::None, false, false, false},
        {"base", [](auto &f) { f.setText(SettingsBox::Base, "3"); }, true, std::nullopt, A::InvalidateSolution, false,
         false, false},
        {"base without solution", [](auto &f) { f.setText(SettingsBox::Base, "3"); }, false, std::nullopt,
         A::InvalidateSolution, false, false, false},
        {"interval, yes", [](auto &f) { f.setText(SettingsBox::ContourInt, "0.5"); }, true, MsgAnswer::Yes, A::Regrid,
         true, false, false},
        {"interval, no", [](auto &f) { f.setText(SettingsBox::ContourInt, "0.5"); }, true, MsgAnswer::No, A::None, true,
         false, false},
        {"interval without solution", [](auto &f) { f.setText(SettingsBox::ContourInt, "0.5"); }, false, std::nullopt,
         A::None, false, false, false},
        {"level", [](auto &f) { f.setText(SettingsBox::ContourLevel, "60"); }, true, MsgAnswer::No, A::None, true, false,
         true},
        {"contours off", [](auto &f) { f.setComputeContours(false); }, true, std::nullopt, A::Redraw, true, false, true},
        {"paths off", [](auto &f) { f.setComputePaths(false); }, true, std::nullopt, A::Redraw, false, true, false},
        {"travel time", [](auto &f) { f.setText(SettingsBox::MaxTime, "100"); }, true, MsgAnswer::Yes, A::Regrid, false,
         true, false},
        {"travel time without solution", [](auto &f) { f.setText(SettingsBox::MaxTime, "100"); }, false, std::nullopt,
         A::None, false, false, false},
        {"base wins over contours", [](auto &f) { f.setText(SettingsBox::Base, "3"); f.setComputeContours(false); },
         true, std::nullopt, A::InvalidateSolution, true, false, true},
    };
    for (const Case &c : cases) {
        makeProject(); // each case from the row of a new project
        // A local form is needed because the fixture's form was loaded from the project that
        // makeProject has just replaced.
        ModelSettingsForm f;
        f.load(project);
        f.setText(SettingsBox::Iterations, QStringLiteral("1"));
        c.change(f);
        ScriptedPrompter prompter;
        // The question is scripted before the commit, which asks it while running.
        if (c.regridAnswer)
            prompter.expectMessage("Regrid/Retrace?", "Calculate new grid or trace now?", MsgButtons::YesNo,
                                   MsgIcon::None, *c.regridAnswer);
        const auto r = commitModelSettings(f, solution(c.valid), prompter);
        EXPECT_TRUE(r.stored()) << c.what;
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.clearValidContour, c.clearContour) << c.what;
        EXPECT_EQ(r.clearValidPath, c.clearPath) << c.what;
        EXPECT_EQ(r.clearValidGrid, c.clearGrid) << c.what;
        // The grid export is tied to the grid: it is disabled in exactly the rows where the grid
        // is cleared.
        EXPECT_EQ(r.disableSurferGridExport, c.clearGrid) << c.what;
        EXPECT_TRUE(r.checkExtents) << c.what;
        const ModelSettingsFlags &fl = f.flags();
        // A successful commit lowers all four flags, so the same edits do not trigger a second
        // round at the next OK.
        EXPECT_FALSE(fl.modelSettingsChanged || fl.contoursChanged || fl.contourGridChanged || fl.pathsChanged)
            << c.what;
    }
}

TEST_F(CommitTest, RunFilesOfTheSwitchedOffResultsAreDeletedByExactName)
{
    // Three names match the base name and a result extension in mixed case and must go. The others
    // each miss by one part: an extra suffix, a longer base name, a different base name, or the
    // extension of a file that is to stay.
    for (const char *name : {"MODEL.grd", "model.CTR", "model.pth", "model.GRD.bak", "model2.GRD", "other.CTR",
                             "model.sol"})
        touch(QLatin1String(name));
    // Both switches are needed to cover the three files: contours off accounts for the grid and
    // contour files, paths off for the path file.
    form.setComputeContours(false);
    form.setComputePaths(false);
    ScriptedPrompter prompter;
    const auto r = commitModelSettings(form, solution(true), prompter);
    EXPECT_EQ(r.action, SettingsSolutionAction::Redraw);
    EXPECT_EQ(runFiles(), (QStringList{"model.GRD.bak", "model.sol", "model2.GRD", "other.CTR"}));
    // The reported paths carry the spelling found on disk, "MODEL.grd", and not one built from the
    // base name.
    EXPECT_EQ(r.deletedFiles, (QStringList{runFolder + "MODEL.grd", runFolder + "model.CTR", runFolder + "model.pth"}));
}

TEST_F(CommitTest, NoFilesAreTouchedWithoutAValidSolution)
{
    // This name would match for deletion; the file stays because the solution is not valid, even
    // though contours are switched off.
    touch(QStringLiteral("model.GRD"));
    form.setComputeContours(false);
    ScriptedPrompter prompter;
    const auto r = commitModelSettings(form, solution(false), prompter);
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(runFiles(), QStringList{"model.GRD"});
    EXPECT_FALSE(r.clearValidGrid);
}

TEST_F(CommitTest, FailedCheckShowsItsBoxAndStoresNothing)
{
    // A valid edit next to the bad porosity: if the commit stored before finishing its checks, the
    // base would show in the row.
    form.setText(SettingsBox::Base, "9");
    form.setText(SettingsBox::Porosity, "1.01");
    const QStringList before = row();
    ScriptedPrompter prompter;
    prompter.expectMessage("Bad Entry", "Porosity must be greater than 0 and less than or equal to 1.\r\nPlease enter a new value.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    const auto r = commitModelSettings(form, solution(true), prompter);
    EXPECT_EQ(r.outcome, ModelSettingsCommitResult::Outcome::CheckFailed);
    // The failed check is returned as well as shown, so the caller can open the tab and focus the
    // box.
    ASSERT_TRUE(r.check.has_value());
    EXPECT_EQ(r.check->tab, SettingsTab::Aquifer);
    EXPECT_EQ(r.check->box, SettingsBox::Porosity);
    // The extents check belongs to a completed store and is not requested after a refusal.
    EXPECT_FALSE(r.checkExtents);
    EXPECT_EQ(row(), before);
    // The flag has to survive the refusal; otherwise the next OK would store the new base without
    // treating it as a model change.
    EXPECT_TRUE(form.flags().modelSettingsChanged);

    // Corrected, the second OK goes on.
    form.setText(SettingsBox::Porosity, "1");
    // An empty script, as the corrected values should raise no message.
    ScriptedPrompter again;
    const auto second = commitModelSettings(form, solution(false), again);
    EXPECT_TRUE(second.stored());
    // The base typed before the refused OK is still in the form and is stored by the second one.
    EXPECT_EQ(field("AQBase").toDouble(), 9);
}

// Refused by the dialog's check with the box named, never by the failure box.
TEST_F(CommitTest, CountBeyondItsFieldIsRefusedAndLeavesTheRow)
{
    // 40000 exceeds the field's limit of 32767; the base edit below it is valid and must not reach
    // the row alone.
    form.setText(SettingsBox::Iterations, "40000");
    form.setText(SettingsBox::Base, "4");
    const QStringList before = row();
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Bad Entry"),
                           QStringLiteral("Number of Iterations is too large.\rPlease enter a value up to 32767."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    const auto r = commitModelSettings(form, solution(false), prompter);
    EXPECT_EQ(r.outcome, ModelSettingsCommitResult::Outcome::CheckFailed);
    ASSERT_TRUE(r.check.has_value());
    EXPECT_EQ(r.check->box, SettingsBox::Iterations);
    EXPECT_EQ(row(), before);
    EXPECT_TRUE(form.flags().modelSettingsChanged);
}

// The commit writes the columns it is responsible for and not the whole row as it was at load
// time. A full write-back would silently undo what the window, the solver or the uniform flow had
// stored in between.
TEST_F(CommitTest, StoresWhatTheCommitOwnsAndNothingElse)
{
    // Fields that other parts of the program maintain, changed behind the
    // form's back after it was loaded, survive the commit.
    setField(QStringLiteral("WINDOWX1"), 5);
    setField(QStringLiteral("SOLVERX0"), 77);
    setField(QStringLiteral("ContourLineType"), QStringLiteral("DASH"));
    setField(QStringLiteral("UNIFLOWCompute"), 1);
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored());
    EXPECT_EQ(field("WINDOWX1").toDouble(), 5);
    EXPECT_EQ(field("SOLVERX0").toDouble(), 77);
    EXPECT_EQ(field("ContourLineType").toString(), "DASH");
    EXPECT_EQ(field("UNIFLOWCompute").toInt(), 1);
}

// Sets the boxes and switches, commits, and reads the row with a second form. Most values differ
// from a new project's, so a field left out of the save or the load would come back with its old
// value.
TEST_F(CommitTest, EveryFieldRoundTripsThroughTheRow)
{
    const auto set = [this](SettingsBox box, const char *text) { form.setText(box, QLatin1String(text)); };
    set(SettingsBox::Base, "-12.25");
    set(SettingsBox::Thickness, "30.5 m");
    set(SettingsBox::HydCond, "0.0005");
    set(SettingsBox::Recharge, "0.001");
    set(SettingsBox::Porosity, "0.35");
    form.setSaltwaterInterface(true);
    set(SettingsBox::FreshGravity, "1.001");
    set(SettingsBox::SaltGravity, "1.03");
    set(SettingsBox::AvgSeaLevel, "2.5");
    set(SettingsBox::ContourMin, "-3");
    set(SettingsBox::ContourMax, "17.5");
    set(SettingsBox::ContourInt, "0.25");
    // The resolution is set to Custom before the level is typed, because a preset brings its own
    // level, such as 40 for Coarse.
    form.setGridResolution(GridResolution::Custom);
    set(SettingsBox::ContourLevel, "123.4");
    form.setComputeContours(false);
    set(SettingsBox::MaxTime, "7300");
    form.setUseDefaultStep(false);
    set(SettingsBox::StepSize, "12.5");
    form.setComputePaths(false);
    set(SettingsBox::Iterations, "6");
    form.setOutsideLoop(true);
    set(SettingsBox::OuterIterations, "4");
    form.setConjunctive(true);
    form.setStoreMatrixOnDisk(false);
    form.setFastSolution(true);
    form.setViewErrorLog(false);
    form.setViewMessageLog(false);
    form.setScenarioHydCond(true);
    set(SettingsBox::ScenarioHydCond, " KAQ ");
    form.setScenarioBaseElev(true);
    set(SettingsBox::ScenarioBaseElev, "BOT2");

    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored());

    // A second form shares nothing with the first, so what it shows can come from the row alone.
    ModelSettingsForm back;
    back.load(project);
    const ModelSettingsValues &v = back.values();
    EXPECT_EQ(v.base, "-12.25");
    // The unit typed with the thickness is dropped: "30.5 m" is stored as the text "30.5".
    EXPECT_EQ(v.thickness, "30.5");
    EXPECT_EQ(v.hydCond, "0.0005");
    EXPECT_EQ(v.recharge, "0.001");
    EXPECT_EQ(v.porosity, "0.35");
    EXPECT_TRUE(v.saltwaterInterface);
    EXPECT_EQ(v.freshGravity, "1.001");
    EXPECT_EQ(v.saltGravity, "1.03");
    EXPECT_EQ(v.avgSeaLevel, "2.5");
    EXPECT_EQ(v.contourMin, "-3");
    EXPECT_EQ(v.contourMax, "17.5");
    EXPECT_EQ(v.contourInt, "0.25");
    // The level is stored as a whole number, so 123.4 comes back as 123.
    EXPECT_EQ(v.contourLevel, "123");
    EXPECT_EQ(v.gridResolution, GridResolution::Custom);
    EXPECT_FALSE(v.computeContours);
    EXPECT_EQ(v.contourType, ContourType::Heads);
    EXPECT_EQ(v.maxTime, "7300");
    EXPECT_EQ(v.stepSize, "12.5");
    EXPECT_FALSE(v.computePaths);
    EXPECT_EQ(v.iterations, "6");
    EXPECT_TRUE(v.outsideLoop);
    EXPECT_EQ(v.outerIterations, "4");
    EXPECT_TRUE(v.conjunctive);
    EXPECT_FALSE(v.storeMatrixOnDisk);
    EXPECT_TRUE(v.fastSolution);
    EXPECT_FALSE(v.viewErrorLog);
    EXPECT_FALSE(v.viewMessageLog);
    EXPECT_TRUE(v.scenarioHydCond);
    EXPECT_EQ(v.scenarioHydCondTag, " KAQ "); // stored with its blanks
    EXPECT_TRUE(v.scenarioBaseElev);
    EXPECT_EQ(v.scenarioBaseElevTag, "BOT2");
    // Memory-only controls start afresh.
    EXPECT_TRUE(v.useDefaultStep);
    // Not the result of the save: this control has no field in the row and starts unticked after a
    // load, as the default step starts ticked.
    EXPECT_FALSE(v.contourAtElevation);
    EXPECT_EQ(field("AQThickness").toString(), "30.5");
    // Type and switch share one field: heads has the code 1, and the minus sign says that contours
    // are off.
    EXPECT_EQ(field("CONTOURShow").toInt(), -1);
}

TEST_F(CommitTest, ComputeContoursAloneReachesTheStoredCode)
{
    // A type other than the default, so that losing it would be noticed.
    setField(QStringLiteral("CONTOURShow"), 3);
    form.load(project);
    form.setText(SettingsBox::Iterations, "1");
    form.setComputeContours(false);
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored());
    // Switching off turns 3 into -3; the type stays readable from the size of the code, so
    // switching on again can restore it.
    EXPECT_EQ(field("CONTOURShow").toInt(), -3);
}

// One box serves two settings: the contour interval, or the number of stream lines when that type
// is chosen. Each has its own field, and editing one must not overwrite the other.
TEST_F(CommitTest, NumberOfStreamLinesKeepsItsOwnField)
{
    setField(QStringLiteral("CONTOURInterval"), 2.5);
    form.load(project);
    form.setText(SettingsBox::Iterations, "1");
    form.chooseContourType(ContourType::StreamFunction);
    form.setText(SettingsBox::ContourInt, "25");
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored());
    EXPECT_EQ(field("NumberStreamLines").toInt(), 25);
    // The 25 typed for stream lines must not have landed here; the interval keeps the 2.5 from the
    // row.
    EXPECT_EQ(field("CONTOURInterval").toDouble(), 2.5);
    form.chooseContourType(ContourType::Heads);
    // Changing the type swaps the text in the box: back to heads shows 2.5 again, and stream lines
    // shows 25, without a new load.
    EXPECT_EQ(form.values().contourInt, "2.5");
    form.chooseContourType(ContourType::StreamFunction);
    EXPECT_EQ(form.values().contourInt, "25");
}

TEST_F(CommitTest, EmptyScenarioTagIsStoredAsNoTag)
{
    // Runs with the switch off and on, because an empty tag passes the check either way and must
    // be stored as the same marker.
    for (bool ticked : {false, true}) {
        form.setScenarioHydCond(ticked);
        form.setText(SettingsBox::ScenarioHydCond, "");
        // Three blanks count as empty too, although a real tag such as " KAQ " is stored with its
        // blanks.
        form.setText(SettingsBox::ScenarioBaseElev, "   ");
        ScriptedPrompter prompter;
        ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored()) << ticked;
        EXPECT_EQ(field("ScenHydCond").toString(), "__NONE__");
        EXPECT_EQ(field("ScenBaseElev").toString(), "__NONE__");
    }
}

TEST_F(CommitTest, UnacceptableTagInAnUntickedRowIsStored)
{
    // The underscore would fail the check if the scenario were ticked. Unticked, the text is kept
    // as typed so that the user does not lose it.
    form.setText(SettingsBox::ScenarioHydCond, "a_b");
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter).stored());
    EXPECT_EQ(field("ScenHydCond").toString(), "a_b");
}

TEST_F(CommitTest, CancelAfterChangesLeavesTheRow)
{
    // Taken before the edits and compared after the cancel, so it covers both the setters and the
    // cancel itself.
    const QStringList before = row();
    form.setText(SettingsBox::Base, "55");
    form.setText(SettingsBox::Thickness, "9");
    form.setComputePaths(false);
    form.setComputeContours(false);
    // Detailed also replaces the contour level, so the cancel has to bring back Coarse and its
    // level of 40 together.
    form.setGridResolution(GridResolution::Detailed);
    form.setText(SettingsBox::MaxTime, "1");
    form.setConjunctive(true);
    form.setStoreMatrixOnDisk(false);
    form.setText(SettingsBox::ScenarioBaseElev, "TYPED");
    form.setContourAtElevation(true);
    ScriptedPrompter prompter;
    ASSERT_TRUE(cancelModelSettings(form, prompter));
    EXPECT_EQ(row(), before);
    const ModelSettingsValues &v = form.values();
    // The values come back from the parameters read at load, including the switches for contours
    // and paths and the maximum time.
    EXPECT_EQ(v.base, "0");
    EXPECT_EQ(v.thickness, "1");
    EXPECT_TRUE(v.computePaths);
    EXPECT_TRUE(v.computeContours);
    EXPECT_EQ(v.gridResolution, GridResolution::Coarse);
    EXPECT_EQ(v.contourLevel, "40");
    EXPECT_EQ(v.maxTime, "3650");
    EXPECT_FALSE(v.conjunctive);
    // Kept as typed: the matrix switch, the tags, the memory-only controls.
    EXPECT_FALSE(v.storeMatrixOnDisk);
    EXPECT_EQ(v.scenarioBaseElevTag, "TYPED");
    // A control without a field in the row has no stored value to return to, so the cancel leaves
    // it ticked.
    EXPECT_TRUE(v.contourAtElevation);
    const ModelSettingsFlags &f = form.flags();
    // The flags are lowered as well; a raised one would make a later OK act on edits that no
    // longer exist.
    EXPECT_FALSE(f.modelSettingsChanged || f.contoursChanged || f.contourGridChanged || f.pathsChanged);
}

TEST_F(CommitTest, CancelShowsTheTypeChosenMeanwhile)
{
    // A stored count that differs from the typed 30 shows below whether the cancel read it back or
    // kept the text.
    setField(QStringLiteral("NumberStreamLines"), 11);
    form.load(project);
    form.chooseContourType(ContourType::StreamFunction);
    form.setText(SettingsBox::ContourInt, "30");
    ScriptedPrompter prompter;
    ASSERT_TRUE(cancelModelSettings(form, prompter));
    // The choice of type is not undone, so the box must show the stored number of stream lines,
    // 11, and not the contour interval.
    EXPECT_EQ(form.values().contourType, ContourType::StreamFunction);
    EXPECT_EQ(form.values().contourInt, "11");
    // The row holds the chosen type as well: stream lines have the code 5, positive because
    // contours are on.
    EXPECT_EQ(field("CONTOURShow").toInt(), 5);
}

TEST_F(CommitTest, IterationsPropertyCommits)
{
    ScriptedPrompter prompter;
    // A count below 1 is raised to 1 before the commit, so 0 is stored as 1 and not refused with a
    // message.
    const auto r = setIterationsAndCommit(form, 0, solution(false), prompter);
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(field("SOLVERIterations").toInt(), 1);
    setIterationsAndCommit(form, 7, solution(false), prompter);
    EXPECT_EQ(field("SOLVERIterations").toInt(), 7);
}

// commitAfter applies a change to the form and commits it in one call. Conjunctive counts as a
// change of the model, a log switch does not.
TEST_F(CommitTest, ConjunctivePropertyCommitsAsAModelChange)
{
    ScriptedPrompter prompter;
    const auto r =
        commitAfter(form, [](ModelSettingsForm &f) { f.setConjunctive(true); }, solution(true), prompter);
    EXPECT_EQ(r.action, SettingsSolutionAction::InvalidateSolution);
    EXPECT_EQ(field("SOLVERConjunctive").toInt(), 1);
    const auto logs =
        commitAfter(form, [](ModelSettingsForm &f) { f.setViewErrorLog(false); }, solution(true), prompter);
    // The same form is used again: None shows that the first commit lowered its flag, or the
    // solution would be invalidated a second time.
    EXPECT_EQ(logs.action, SettingsSolutionAction::None);
    EXPECT_EQ(field("ViewErrorLog").toInt(), 0);
}

TEST_F(CommitTest, ContinueDialogReceivesTheSwitches)
{
    // Deliberately not loaded here: the commit has to load it from the project before handing over
    // the switches.
    ContinueSolveForm continueForm;
    form.setViewErrorLog(true);
    form.setViewMessageLog(false);
    form.setStoreMatrixOnDisk(true);
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(form, solution(false), prompter, &continueForm).stored());
    // Checked before the values, since those of an unloaded form would prove nothing.
    ASSERT_TRUE(continueForm.isLoaded());
    EXPECT_TRUE(continueForm.values().viewErrorLog);
    EXPECT_FALSE(continueForm.values().viewMessageLog);
    EXPECT_TRUE(continueForm.values().storeMatrixOnDisk);
}

// A form may stay loaded while other operations write to the row. followStoredRow takes over such
// values, unless the user has typed in the same box since.
TEST_F(CommitTest, ACountStoredByAnotherOperationIsNotWrittenBack)
{
    ModelSettingsForm fresh;
    fresh.load(project);
    // The recommended-iterations prompt (or the continue dialog) stored another count.
    setField(QStringLiteral("SOLVERIterations"), 8);
    // Returns true when something shown has changed, which tells the caller to refresh the
    // controls.
    EXPECT_TRUE(fresh.followStoredRow(project));
    EXPECT_EQ(fresh.iterationsText(), QStringLiteral("8"));
    // The second call finds the form equal to the row, so repeated calls cause no further refresh.
    EXPECT_FALSE(fresh.followStoredRow(project));
    // An edit elsewhere makes the commit write the row; without the follow above it would put the
    // old count back over the 8.
    fresh.setViewErrorLog(true);
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(fresh, solution(false), prompter).stored());
    EXPECT_EQ(field("SOLVERIterations").toInt(), 8);

    // A count the user has typed since stays the user's.
    fresh.setText(SettingsBox::Iterations, QStringLiteral("6"));
    setField(QStringLiteral("SOLVERIterations"), 9);
    // The box holds 6 and the row 9; the typed text wins and nothing shown changes, hence false.
    EXPECT_FALSE(fresh.followStoredRow(project));
    EXPECT_EQ(fresh.iterationsText(), QStringLiteral("6"));
}

// What other dialogs and operations store in the row reaches the live
// parameters at once: a field no control holds always, a control's value
// while the user has not typed another since.  The form then shows it, and
// a later OK does not write the old value back.
TEST_F(CommitTest, TheLiveParametersFollowWhatOthersStore)
{
    ModelSettingsForm fresh;
    fresh.load(project);
    using Read = std::function<double(const ModelParameters &)>;
    struct Case
    {
        // The name is used twice: to write the field and, through the trace, to mark which row of
        // the table failed.
        const char *field; // as the other dialog or operation stores it
        double value;
        Read live;
        // Also the expected return value of followStoredRow, which is false for a field without a
        // control even though the live parameter changes.
        bool shown; // a control of the settings dialog holds it
    };
    const Case cases[] = {
        {"UNIFLOWCompute", 1, [](const ModelParameters &p) { return double(p.UNIFLOWCompute); }, false},
        {"UNIFLOWRefHead", 114, [](const ModelParameters &p) { return p.UNIFLOWRefHead; }, false},
        {"UNIFLOWGradient", 0.002, [](const ModelParameters &p) { return p.UNIFLOWGradient; }, false},
        {"UNIFLOWRefX", 1500, [](const ModelParameters &p) { return p.UNIFLOWRefX; }, false},
        {"MARGINLeft", 2, [](const ModelParameters &p) { return p.MARGINLeft; }, false},
        {"AQHydCond", 12.5, [](const ModelParameters &p) { return p.AQHydCond; }, true},
        {"AQBase", -15, [](const ModelParameters &p) { return p.AQBase; }, true},
        {"FastSolution", 1, [](const ModelParameters &p) { return double(p.FastSolution); }, true},
        {"OuterIterations", 3, [](const ModelParameters &p) { return double(p.OuterIterations); }, true},
        {"OuterIterationsFlag", 1, [](const ModelParameters &p) { return double(p.OuterIterationsFlag); }, true},
        {"CONTOURLevel", 80, [](const ModelParameters &p) { return double(p.CONTOURLevel); }, true},
    };
    // The form is not reloaded between rows, so the stored values pile up in it; the checks after
    // the loop and the later commit rely on them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        setField(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(fresh.followStoredRow(project), c.shown);
        // The live value must match whether or not a control shows it.
        EXPECT_EQ(c.live(fresh.parameters()), c.value);
    }
    EXPECT_EQ(fresh.values().hydCond, QStringLiteral("12.5"));
    // The last row stored a level of 80, which the form recognises as the Detailed preset.
    EXPECT_EQ(fresh.values().gridResolution, GridResolution::Detailed);
    // Values taken over from the row are not edits; a raised flag would make the next OK
    // invalidate a solution for nothing.
    EXPECT_FALSE(fresh.flags().modelSettingsChanged) << "the user changed nothing";

    // A value the user typed since stays the user's, and OK stores it.
    fresh.setText(SettingsBox::HydCond, QStringLiteral("3.0"));
    setField(QStringLiteral("AQHydCond"), 20.0);
    // The row now says 20 but the user typed 3.0, so the form keeps its text and the live
    // parameter is 3.
    EXPECT_FALSE(fresh.followStoredRow(project));
    EXPECT_EQ(fresh.parameters().AQHydCond, 3.0);
    ScriptedPrompter prompter;
    ASSERT_TRUE(commitModelSettings(fresh, solution(false), prompter).stored());
    EXPECT_EQ(field(QStringLiteral("AQHydCond")).toDouble(), 3.0);
    // Base and reference head were stored by others and followed above; the commit leaves them at
    // -15 and 114 and does not return to the values first loaded.
    EXPECT_EQ(field(QStringLiteral("AQBase")).toDouble(), -15.0);
    EXPECT_EQ(field(QStringLiteral("UNIFLOWRefHead")).toDouble(), 114.0);

    // Stored, "3.0" is the value 3: what another dialog stores next is followed.
    setField(QStringLiteral("AQHydCond"), 4.0);
    setField(QStringLiteral("AQThickness"), QStringLiteral("25"));
    // The commit ended the user's claim on the box. Had the text "3.0" been compared with the
    // stored "3", it would still look like an unsaved edit and the 4 would be ignored.
    EXPECT_TRUE(fresh.followStoredRow(project));
    EXPECT_EQ(fresh.values().hydCond, QStringLiteral("4"));
    EXPECT_EQ(fresh.parameters().AQHydCond, 4.0);
    // The thickness arrives as text and is read as a number for the live parameters.
    EXPECT_EQ(fresh.parameters().aquiferThickness(), 25.0);
}

} // namespace
