// The property editor on a project made as the program makes it: the
// dispatch, the well and line-sink write-backs, the rules after a line-sink
// edit, the solution state, Cancel, and a well that is gone.

#include "DialogFixture.h"

#include "base/FailureReport.h"
#include "db/SqlQuery.h"
#include "settings/ModelSettingsCommit.h"

namespace quarn::test {
namespace {

// Runs the property editor against a project database, with scripted dialogs in place of windows
// and a host that counts what it is told. A test adds an element, puts the user's changes into
// dialogs.editWell or dialogs.editLinesink, chooses the button through dialogs.answer and calls
// edit(), then reads back table rows and host counters. Message boxes are announced to prompter
// before the edit that raises them. Hooks, answer and counters carry over from one edit() to the
// next inside a test, so a loop has to set again whatever the next pass depends on.
class PropertyEditing : public DialogFixture
{
protected:
    // Initialised from the inherited host and dialogs, which exist first because base members are
    // built before this one. Each test gets a fresh fixture, so a branch set in one test does not
    // reach another.
    ElementPropertyEditor editor{host, dialogs};

    // The kind is a plain int so that a test can pass raw numbers such as 0 or 17. Wells are
    // addressed as kind 1 by vid, line-sinks as kind 2 by pid with vid 0.
    void edit(int kind, std::int32_t vid, std::int32_t pid = -1) { editor.ElemSetProperties(db, {kind, vid, pid}); }

    QVariant wellField(std::int32_t vid, const QString &field)
    {
        return db.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM Wells WHERE VID = ?"), {vid});
    }
    QVariant linesinkField(std::int32_t pid, const QString &field)
    {
        // A column name cannot be bound to a placeholder, so it is spliced into the statement;
        // only the PID is bound. Pass fixed column names from the test, nothing else.
        return db.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM LinesinkStrings WHERE PID = ?"),
                         {pid});
    }
};

TEST_F(PropertyEditing, NothingSelectedShowsNoDialog)
{
    edit(0, 0);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(host.cycleResets, 0);
    EXPECT_EQ(host.selectionsEnded, 1);
    // Kind 17 is silent as well, unlike TestPoint in the next test, which raises the not-available
    // box.
    edit(17, 0);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(host.notAvailableBoxes, 0);
}

TEST_F(PropertyEditing, KindsStillToComeSayNotAvailableUnlessABranchIsSet)
{
    edit(int(SelectedKind::TestPoint), 1);
    EXPECT_EQ(host.notAvailableBoxes, 1);
    int reached = 0;
    // A branch takes the place of the box for its kind: the callback gets vid 7, and the box count
    // stays at the 1 from the first edit.
    editor.setBranch(SelectedKind::TestPoint, [&](Database &, const SelectedElement &s) { reached = s.vid; });
    edit(int(SelectedKind::TestPoint), 7);
    EXPECT_EQ(reached, 7);
    EXPECT_EQ(host.notAvailableBoxes, 1);
    // The selection ends on both ways out, once after the box and once after the branch.
    EXPECT_EQ(host.selectionsEnded, 2);
}

TEST_F(PropertyEditing, WellOkWithoutChangeRewritesTheSameRow)
{
    // Neither coordinate is a short decimal: 0.1 + 0.2 is 0.30000000000000004 as a double. A
    // write-back that parsed a rounded box text would store 0.3, and the row comparison below
    // would catch it.
    const std::int32_t vid = addWell("W1", 512345.123456789012, 0.1 + 0.2);
    const QStringList wells = rows("Wells"), vertices = rows("Vertices");
    // Set first, because a lost solution can only be seen if there was one.
    host.valid = true;
    edit(1, vid);
    EXPECT_EQ(dialogs.shown, 1);
    // lastCheck holds the failure of OK's checks; empty means they passed.
    EXPECT_FALSE(dialogs.lastCheck);
    EXPECT_EQ(rows("Wells"), wells);
    EXPECT_EQ(rows("Vertices"), vertices);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_TRUE(host.valid);
    // OK redraws even when nothing changed, while Cancel does not.
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.cycleResets, 1);
    EXPECT_EQ(host.selectionsEnded, 1);
}

TEST_F(PropertyEditing, WellWriteBackOfEachMode)
{
    // One pass of the loop: edit plays the user in the form, and expect looks at the row as loaded
    // again from the database.
    struct Case
    {
        const char *name;
        std::function<void(WellDialogForm &)> edit;
        std::function<void(const WellProperties &)> expect;
    };
    const Case cases[] = {
        {"discharge-specified moved",
         [](WellDialogForm &f) {
             f.setText(WellX, "7.5");
             f.setText(WellY, "8");
             // The same box and the same Head column carry the discharge while HeadSpecified is 0,
             // and the head once it is 1, as the next case shows.
             f.setText(WellHead, "250");
         },
         [](const WellProperties &w) {
             EXPECT_EQ(w.X, 7.5);
             EXPECT_EQ(w.Y, 8);
             EXPECT_EQ(w.Head, 250);
             EXPECT_EQ(w.HeadSpecified, 0);
         }},
        {"head-specified",
         [](WellDialogForm &f) {
             f.setHeadSpecified(true);
             f.setText(WellHead, "95");
         },
         [](const WellProperties &w) {
             EXPECT_EQ(w.HeadSpecified, 1);
             EXPECT_EQ(w.Head, 95);
         }},
        {"partially penetrating",
         [](WellDialogForm &f) {
             f.setPPWell(true);
             f.setText(WellTopElev, "80");
             f.setText(WellBottomElev, "20");
         },
         [](const WellProperties &w) {
             EXPECT_EQ(w.PPWell, 1);
             EXPECT_EQ(w.TopElev, 80);
             EXPECT_EQ(w.BottomElev, 20);
         }},
        {"transient cyclic",
         [](WellDialogForm &f) {
             f.setTransient(true);
             f.setCyclic(true);
             f.setText(WellSS, "0.2");
             f.setText(WellStartHead, "90");
             f.setText(WellTime, "30");
             f.setText(WellCycles, "4.5");
         },
         [](const WellProperties &w) {
             EXPECT_EQ(w.Transient, 1);
             EXPECT_EQ(w.Cyclic, 1);
             EXPECT_EQ(w.SS, 0.2);
             EXPECT_EQ(w.StartHead, 90);
             EXPECT_EQ(w.Time, 30);
             EXPECT_EQ(w.Cycles, 4); // halves to the even neighbour
         }},
        {"tracing",
         [](WellDialogForm &f) {
             f.setTrace(true);
             f.setText(WellNParticles, "12");
             f.setText(WellStartElev, "40");
             f.setText(WellSetback, "150");
         },
         [](const WellProperties &w) {
             // The count is stored positive because tracing is on. With tracing off the form gives
             // a negative count, here it would be -12.
             EXPECT_EQ(w.NParticles, 12);
             EXPECT_EQ(w.StartElev, 40);
             EXPECT_EQ(w.Setback, 150);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each completed edit ends the selection once, so the counter yields W0, W1, W2 and so on.
        // The labels must differ, since OK refuses a duplicate.
        const std::int32_t vid = addWell(QStringLiteral("W%1").arg(host.selectionsEnded), 1, 2);
        dialogs.editWell = c.edit;
        edit(1, vid);
        // A refused OK would leave later comparisons without meaning, so the test stops here. The
        // streamed message is evaluated only on failure, when lastCheck has a value to
        // dereference.
        ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
        c.expect(loadWellRow(db, vid));
    }
}

TEST_F(PropertyEditing, WellCancelChangesNothing)
{
    const std::int32_t vid = addWell("W1", 1, 2);
    const QStringList wells = rows("Wells"), vertices = rows("Vertices");
    // The form is really changed before Cancel; without that, the test could not tell a discarded
    // edit from no edit.
    dialogs.editWell = [](WellDialogForm &f) { f.setText(WellX, "99"); };
    dialogs.answer = ElementDialogResult::Cancel;
    host.valid = true;
    edit(1, vid);
    EXPECT_EQ(rows("Wells"), wells);
    EXPECT_EQ(rows("Vertices"), vertices);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_EQ(host.invalidations, 0);
    // Cancel still ends the selection, though it neither redraws nor touches the solution.
    EXPECT_EQ(host.selectionsEnded, 1);
}

TEST_F(PropertyEditing, WellSolutionState)
{
    const QString changedTitle = QStringLiteral("Model Changed!");
    // An answer that is set means its question must be asked; an empty one means no box is
    // announced for that pass.
    struct Case
    {
        const char *name;
        std::function<void(WellDialogForm &)> edit;
        std::optional<MsgAnswer> invalidateAnswer; // the question asked, and its answer
        std::optional<MsgAnswer> regridAnswer;
        bool validAfter;
        bool pathsValidAfter;
        int regrids;
    };
    // The setback raises neither of the form's change flags, so solution and paths both survive
    // without a question.
    const auto setback = [](WellDialogForm &f) { f.setText(WellSetback, "5"); };
    // These edits ask for a retrace but leave the solution alone: the paths become invalid while
    // host.valid stays true.
    const auto particles = [](WellDialogForm &f) {
        f.setTrace(true);
        f.setText(WellNParticles, "6");
        f.setText(WellStartElev, "50");
    };
    // The head change adds a reason to drop the solution, so both questions can come up in one
    // edit.
    const auto both = [particles](WellDialogForm &f) {
        particles(f);
        f.setText(WellHead, "3");
    };
    // Dropping the solution ends the matter: no regrid question follows and pathsValid stays true.
    // Keeping it leads on to the regrid question, and the paths become invalid even when the
    // answer is No. Only Yes there raises regrids to 1.
    const Case cases[] = {
        {"setback alone", setback, {}, {}, true, true, 0},
        {"particles, no regrid", particles, {}, MsgAnswer::No, true, false, 0},
        {"particles, regrid", particles, {}, MsgAnswer::Yes, true, false, 1},
        {"head and particles, drop", both, MsgAnswer::Yes, {}, false, true, 0},
        {"head and particles, keep", both, MsgAnswer::No, MsgAnswer::No, true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t vid = addWell(QStringLiteral("S%1").arg(host.selectionsEnded), 1, 2);
        // The previous case may have changed all three: the drop case leaves valid false, the
        // particle cases leave pathsValid false, and the regrid case leaves regrids at 1.
        host.valid = true;
        host.pathsValid = true;
        host.regrids = 0;
        // The invalidate question is announced ahead of the regrid question, because only its No
        // leads to the second one.
        if (c.invalidateAnswer)
            prompter.expectMessage(changedTitle, QStringLiteral("drop?"), *c.invalidateAnswer);
        if (c.regridAnswer)
            prompter.expectMessage(QStringLiteral("Regrid/Retrace?"), QStringLiteral("Calculate new grid or trace now?"),
                                   MsgButtons::YesNo, MsgIcon::Question, *c.regridAnswer);
        dialogs.editWell = c.edit;
        edit(1, vid);
        ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
        EXPECT_EQ(host.valid, c.validAfter);
        EXPECT_EQ(host.pathsValid, c.pathsValidAfter);
        EXPECT_EQ(host.regrids, c.regrids);
    }
    // Without a solution no question at all.
    const std::int32_t vid = addWell("NOSOL", 1, 2);
    // The last case keeps its solution, so it has to be cleared here. The edit is the same one
    // that raised questions above.
    host.valid = false;
    dialogs.editWell = both;
    edit(1, vid);
    EXPECT_EQ(host.regrids, 0);
}

TEST_F(PropertyEditing, WellThatIsGoneShowsTheFailureBoxAndKeepsTheSelection)
{
    prompter.expectMessage(unhandledErrorTitle(),
                           unhandledErrorText(QStringLiteral("ElemSetProperties"), FailureForm::Long,
                                              QStringLiteral("No current record.")));
    // No well was added, so the lookup of VID 4711 finds no row. The editor reports this in a box
    // under its own method name rather than letting the error out.
    edit(1, 4711);
    EXPECT_EQ(dialogs.shown, 0);
    // The failure comes before the step that ends the selection, so the user's selection stands.
    EXPECT_EQ(host.selectionsEnded, 0);
}

TEST_F(PropertyEditing, WellDialogSecondUseShowsTheNewWell)
{
    const std::int32_t first = addWell("FIRST", 1, 2);
    const std::int32_t second = addWell("SECOND", 3, 4);
    // Leaves the form with tracing on and a count of 3, which would show up in the second use if
    // loading did not replace it.
    dialogs.editWell = [](WellDialogForm &f) { f.setTrace(true); f.setText(WellNParticles, "3"); f.setText(WellStartElev, "5"); };
    edit(1, first);
    QString seen;
    bool flagsClear = false;
    // The hook runs once the form holds the new well but before OK, so it sees what a user would
    // see on opening. Its findings are kept in locals and checked after the edit.
    dialogs.editWell = [&](WellDialogForm &f) {
        seen = f.values().label + " " + f.values().boxes[WellX];
        flagsClear = !f.flags().formChanged && !f.flags().needRetrace && !f.values().trace;
    };
    edit(1, second);
    EXPECT_EQ(seen, "SECOND 3");
    EXPECT_TRUE(flagsClear);
}

TEST_F(PropertyEditing, LinesinkWriteBackOfEachKind)
{
    struct Case
    {
        const char *name;
        std::function<void(LinesinkDialogForm &)> edit;
        // HeadSpecified, Drain, Gallery, Lake, Routing, EndStream, FarField
        std::array<int, 7> flags;
    };
    // HeadSpecified is 1 in all cases but the discharge-specified one; drain, gallery and lake set
    // their own column in addition to it.
    const Case cases[] = {
        {"head-specified, routed",
         [](LinesinkDialogForm &f) {
             f.setRouting(LsUseRouting, true);
             f.setRouting(LsEndStream, true);
         },
         {1, 0, 0, 0, 1, 1, 0}},
        {"discharge-specified",
         [](LinesinkDialogForm &f) { f.selectKind(LinesinkKind::DischargeSpecified); },
         {0, 0, 0, 0, 0, 0, 0}},
        {"drain", [](LinesinkDialogForm &f) { f.selectKind(LinesinkKind::Drain); }, {1, 1, 0, 0, 0, 0, 0}},
        {"gallery", [](LinesinkDialogForm &f) { f.selectKind(LinesinkKind::Gallery); }, {1, 0, 1, 0, 0, 0, 0}},
        {"lake",
         [](LinesinkDialogForm &f) {
             // Choosing the lake is enough to store Routing and EndStream as 1, though no routing
             // box is set here.
             f.selectKind(LinesinkKind::Lake);
             f.setText(LsTotalDischarge, "5");
         },
         {1, 0, 0, 1, 1, 1, 0}},
        {"far-field drops routing",
         [](LinesinkDialogForm &f) {
             f.setRouting(LsUseRouting, true);
             f.setRouting(LsEndStream, true);
             // Comes after the two routing calls on purpose: the far-field choice has to clear
             // boxes already ticked.
             f.setFarField(true);
         },
         {1, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Four vertices make three segments, which keeps the one-segment rule from switching
        // Routing off behind the case's back.
        const std::int32_t pid = addLinesink(QStringLiteral("L%1").arg(host.selectionsEnded), 4);
        dialogs.editLinesink = c.edit;
        edit(2, 0, pid);
        ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
        // The order must match the flags array, as both are read with the same index.
        const char *fields[] = {"HeadSpecified", "Drain", "Gallery", "Lake", "Routing", "EndStream", "Farfield"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(linesinkField(pid, fields[i]).toInt(), c.flags[i]) << fields[i];
    }
}

TEST_F(PropertyEditing, LinesinkFieldsRoundTrip)
{
    // Three vertices make two segments, so the routing set below is not disabled after the
    // write-back.
    const std::int32_t pid = addLinesink("R1", 3);
    dialogs.editLinesink = [](LinesinkDialogForm &f) {
        f.setLabel("RIVER");
        f.setText(LsWidth, "4");
        f.setText(LsDepth, "1.5");
        // The location is stored as its number in AutoSWIZC.
        f.setLocation(2);
        f.setScenario(true);
        f.setResistanceTag("KR");
        f.setRouting(LsUseRouting, true);
        f.setRouting(LsOutletStream, true);
        f.setText(LsOverlandFlow, "100");
        // The table name is kept without the file's extension: outlet.stg becomes outlet.
        f.chooseStageFile("outlet.stg");
    };
    edit(2, 0, pid);
    ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
    const LinesinkRow r = loadLinesinkRow(db, pid);
    EXPECT_EQ(r.Label, "RIVER");
    EXPECT_EQ(r.Width, 4);
    EXPECT_EQ(r.Depth, 1.5);
    EXPECT_EQ(r.AutoSWIZC, 2);
    EXPECT_TRUE(r.chkScenario);
    EXPECT_EQ(r.ScenResistance, "KR");
    EXPECT_EQ(r.OutletStream, 1);
    EXPECT_EQ(r.OverlandFlow, 100);
    EXPECT_EQ(r.OutletTable, "outlet");
    // Many fields changed, yet the whole edit invalidates once.
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(PropertyEditing, LinesinkCancelChangesNothing)
{
    const std::int32_t pid = addLinesink("R1", 2);
    const QStringList before = rows("LinesinkStrings");
    dialogs.editLinesink = [](LinesinkDialogForm &f) { f.selectKind(LinesinkKind::Drain); };
    dialogs.answer = ElementDialogResult::Cancel;
    edit(2, 0, pid);
    EXPECT_EQ(rows("LinesinkStrings"), before);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_EQ(host.selectionsEnded, 1);
}

TEST_F(PropertyEditing, RoutingRuleForOneSegment)
{
    // Two vertices make a single segment, the one count the rule acts on. One vertex makes no
    // segment and three make two, and both keep their routing.
    for (int vertices : {1, 2, 3}) {
        SCOPED_TRACE(vertices);
        const std::int32_t pid = addLinesink(QStringLiteral("ONE%1").arg(vertices), vertices);
        // The message names the label typed in this very edit, so the rule must see the new label
        // and not the one the string was added with.
        if (vertices == 2)
            prompter.expectMessage(routingRuleTitle(), routingRuleText(QStringLiteral("NEWNAME")), MsgButtons::Ok,
                                   MsgIcon::Exclamation, MsgAnswer::Ok);
        dialogs.editLinesink = [vertices](LinesinkDialogForm &f) {
            f.setRouting(LsUseRouting, true);
            if (vertices == 2)
                f.setLabel("NEWNAME");
        };
        edit(2, 0, pid);
        ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
        // For two vertices the rule has taken back the routing that the dialog had just set.
        EXPECT_EQ(linesinkField(pid, "Routing").toInt(), vertices == 2 ? 0 : 1);
    }
    // The breaks are bare carriage returns and belong to the text, so the comparison is exact down
    // to the blank before a break.
    EXPECT_EQ(routingRuleText("R"),
              "The line-sink string 'R' is part of a stream network,\rbut contains only one line-sink. QUARN has "
              "disabled \rstream flow for this string! After the database integrity\rcheck is complete you "
              "must:\r\r1) add at least one vertex to this line-sink string\r2) set the starting head different "
              "from the ending head\r3) check 'Use stream flow routing' on the Routing tab\r\rFailure to do this "
              "may corrupt your stream network.");
}

TEST_F(PropertyEditing, GradientRuleTurnsAnUphillString)
{
    const std::int32_t pid = addLinesink("UP", 3, 12, 10);
    // The vertex with the lowest Seq is the string's start, so its X tells which way the string
    // runs.
    const auto firstX = [&] {
        return db.scalar("SELECT X FROM Vertices WHERE PID = ? ORDER BY Seq LIMIT 1", {pid}).toDouble();
    };
    EXPECT_EQ(firstX(), 0);
    // The heads now rise from 10 at the start to 12 at the end, which is what the gradient rule
    // reacts to.
    dialogs.editLinesink = [](LinesinkDialogForm &f) {
        f.setText(LsStartHead, "10");
        f.setText(LsEndHead, "12");
    };
    edit(2, 0, pid);
    ASSERT_FALSE(dialogs.lastCheck) << dialogs.lastCheck->message.toStdString();
    // CheckGradient turned the string and swapped its heads.
    EXPECT_EQ(firstX(), 20);
    EXPECT_EQ(linesinkField(pid, "StartingHead").toDouble(), 12);
    EXPECT_EQ(linesinkField(pid, "EndingHead").toDouble(), 10);
}

TEST_F(PropertyEditing, LinesinkOkWithoutChangeKeepsTheSolution)
{
    const std::int32_t pid = addLinesink("R1", 3);
    // A valid solution is needed for the test to notice a line-sink OK that drops it without
    // cause.
    host.valid = true;
    edit(2, 0, pid);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_TRUE(host.valid);
}

TEST_F(PropertyEditing, DialogsForNewElements)
{
    WellProperties presets;
    presets.X = 3;
    presets.Y = 4;
    presets.Radius = 1;
    presets.TopElev = 100;
    dialogs.editWell = [](WellDialogForm &f) { f.setLabel("NEW"); };
    const std::optional<WellProperties> well = editor.newWellDialog(db, presets);
    ASSERT_TRUE(well);
    EXPECT_EQ(well->Label, "NEW");
    EXPECT_EQ(well->X, 3);
    // The hook still types NEW, so the answer alone makes the result empty.
    dialogs.answer = ElementDialogResult::Cancel;
    EXPECT_FALSE(editor.newWellDialog(db, presets));

    // A new string starts head-specified without routing, whatever the last use left.
    dialogs.answer = ElementDialogResult::Ok;
    // This is the form the editor uses again for its dialogs, held by reference. The two calls
    // below dirty it, so the start dialog has something to clear.
    LinesinkDialogForm &form = editor.linesinkForm(db);
    form.selectKind(LinesinkKind::Drain);
    form.setText(LsResistance, "5");
    bool startedClean = false;
    dialogs.editLinesink = [&](LinesinkDialogForm &f) {
        // Taken before the hook makes its own changes, since afterwards the label and resistance
        // would no longer show the starting state.
        startedClean = f.values().label.isEmpty() && f.values().kind == LinesinkKind::HeadSpecified
                       && f.values().boxes[LsResistance] == "0" && !f.invalidate();
        f.setLabel("S1");
        f.setText(LsResistance, "2");
        f.setLocation(2);
    };
    const std::optional<LinesinkProperties> started = editor.startLinesinkDialog(db);
    EXPECT_TRUE(startedClean);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->Label, "S1");
    // The location chosen goes with the values into the new row.
    EXPECT_EQ(started->AutoSWIZC, 2);
    EXPECT_EQ(started->kind, LinesinkKind::HeadSpecified);
    EXPECT_EQ(started->Resistance, 2);
    // At the finish the dialog shows what it held.
    dialogs.editLinesink = [](LinesinkDialogForm &f) { EXPECT_EQ(f.values().label, "S1"); };
    const std::optional<LinesinkFinish> finished = editor.finishLinesinkDialog(db);
    ASSERT_TRUE(finished);
    // The finish hook only reads, so all values from the start must come back unaltered.
    EXPECT_EQ(finished->properties, *started);
    // The label typed at the start still counts as a change.
    EXPECT_TRUE(finished->invalidate);
}

} // namespace
} // namespace quarn::test
