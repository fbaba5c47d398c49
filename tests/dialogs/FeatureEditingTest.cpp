// The property editor's branches for barriers, inhomogeneities, lakes,
// named features, domains, test points, particles, text labels and the
// uniform flow, on a project made as the program makes it: write-backs,
// Cancel, the solution state, and the domain relabel in one transaction.

#include "DialogFixture.h"

#include "base/FailureReport.h"
#include "db/DbErrors.h"
#include "db/SqlQuery.h"
#include "dialogs/FeaturePropertyEditing.h"

namespace quarn::test {
namespace {

// Dialogs played by a script: it edits the form or values, then OK (the
// checks run as the dialog runs them; a failed one gives up) or Cancel.
struct ScriptedFeatureDialogs : FeatureDialogs
{
    // The scripted button stays as set until a test changes it, so tests that play Cancel first
    // and then go on must put Ok back themselves.
    ElementDialogResult answer = ElementDialogResult::Ok;
    // Counts the dialogs that reach finish(), whichever button the script plays and whether or not
    // the check passed.
    int shown = 0;
    // Written only when the script plays OK: a passing check empties it and a failing one fills
    // it. Cancel leaves it alone, so after a Cancel it still holds the result of the last OK.
    std::optional<DialogCheckFailure> lastCheck;
    // The hooks for the tests. One that is left empty or set to nullptr leaves the dialog as the
    // editor filled it. A hook stays in place for later dialogs of its kind until a test replaces
    // it.
    std::function<void(BarrierDialogForm &)> barrier;
    std::function<void(InhomogeneityDialogForm &)> inhomogeneity;
    std::function<void(LakeDialogValues &)> lake;
    std::function<void(NamedFeatureValues &)> named;
    std::function<void(TestPointDialogForm &)> testPoint;
    std::function<void(ParticleDialogForm &)> particle;
    std::function<void(TextLabelRow &)> textLabel;
    std::function<void(UniformFlowDialogValues &)> uniform;
    // A copy of the values as the editor handed them over, so a test can look at the caption, help
    // topic and label switch after the dialog has closed.
    NamedFeatureValues namedShown;

    // The common end of the scripted dialogs. It takes the result of the check and turns it,
    // together with the scripted button, into the answer the editor sees.
    ElementDialogResult finish(std::optional<DialogCheckFailure> check)
    {
        ++shown;
        // The assignment is meant: it stores the check's result and then tests whether it holds a
        // failure. A failed check comes back as Cancel, because a script cannot correct its entry
        // and press OK again as a user could. With Cancel scripted, the left side is false and
        // lastCheck is not touched.
        if (answer == ElementDialogResult::Ok && (lastCheck = std::move(check)))
            return ElementDialogResult::Cancel;
        return answer;
    }
    ElementDialogResult showBarrier(BarrierDialogForm &form, const BarrierCheckContext &context) override
    {
        // The form is activated before the script runs, so the script's expectations and edits
        // meet it in the state an opened dialog has.
        form.activate();
        if (barrier)
            barrier(form);
        // The check reads form.values() after the script, so it judges the edited entries. For
        // Cancel no check runs at all and an empty result is passed on.
        return finish(answer == ElementDialogResult::Ok ? checkBarrierDialog(form.values(), context) : std::nullopt);
    }
    ElementDialogResult showInhomogeneity(InhomogeneityDialogForm &form,
                                          const InhomogeneityCheckContext &context) override
    {
        form.activate();
        if (inhomogeneity)
            inhomogeneity(form);
        return finish(answer == ElementDialogResult::Ok ? checkInhomogeneityDialog(form.values(), context)
                                                        : std::nullopt);
    }
    ElementDialogResult showLake(LakeDialogValues &values, bool) override
    {
        if (lake)
            lake(values);
        return finish(answer == ElementDialogResult::Ok ? checkLakeDialog(values) : std::nullopt);
    }
    ElementDialogResult showNamedFeature(NamedFeatureValues &values, const NamedFeatureCheckContext &context) override
    {
        // This copy has to come before the script, or namedShown would hold the script's edits in
        // place of what the editor offered.
        namedShown = values;
        if (named)
            named(values);
        return finish(answer == ElementDialogResult::Ok ? checkNamedFeatureDialog(values, context) : std::nullopt);
    }
    ElementDialogResult showTestPoint(TestPointDialogForm &form, const TestPointCheckContext &context) override
    {
        if (testPoint)
            testPoint(form);
        auto check = answer == ElementDialogResult::Ok ? checkTestPointDialog(form.values(), context) : std::nullopt;
        // The form takes over its entries only after an OK whose check passed, and before control
        // returns to the editor. After a refusal or a Cancel accept() is not called, so the form
        // must not count as confirmed.
        if (answer == ElementDialogResult::Ok && !check)
            form.accept();
        return finish(check);
    }
    ElementDialogResult showParticle(ParticleDialogForm &form) override
    {
        if (particle)
            particle(form);
        auto check = answer == ElementDialogResult::Ok ? checkParticleDialog(form.values()) : std::nullopt;
        // The same order as for test points: check first, accept() only on a pass, and then the
        // common finish.
        if (answer == ElementDialogResult::Ok && !check)
            form.accept();
        return finish(check);
    }
    ElementDialogResult showTextLabel(TextLabelRow &values) override
    {
        if (textLabel)
            textLabel(values);
        // Text labels are closed without a check here, so a scripted OK goes through whatever the
        // values are, and it also empties lastCheck.
        return finish(std::nullopt);
    }
    ElementDialogResult showUniformFlow(UniformFlowDialogValues &values, const std::function<double()> &base) override
    {
        if (uniform)
            uniform(values);
        // base() is asked only for an OK and only after the script ran. The check needs the
        // aquifer base to refuse a reference head below it.
        return finish(answer == ElementDialogResult::Ok ? checkUniformFlowDialog(values, base()) : std::nullopt);
    }
};

// Joins the two editors as the program does: tests call ElementPropertyEditor, and the feature
// editor installed in it answers for the feature kinds through the scripted dialogs. Tests for new
// elements call featureEditor directly. Results are read back from the project database and from
// the counters and flags of the host.
class FeatureEditing : public DialogFixture
{
protected:
    ScriptedFeatureDialogs features;
    ElementPropertyEditor editor{host, dialogs};
    // The function supplies the conductivity text "25", which a new inhomogeneity shows at the
    // dialog's first use. Members are built in the order of declaration, so features exists before
    // it is passed in here.
    FeaturePropertyEditor featureEditor{host, features, [] { return QStringLiteral("25"); }};

    void SetUp() override
    {
        DialogFixture::SetUp();
        // Without this step the feature editor would not be tied to editor, and edit() could not
        // reach the scripted dialogs. The base fixture is set up first.
        featureEditor.install(editor);
    }

    // Runs the same entry point for all kinds. Features made of a polygon or string pass 0 as vid
    // and their PID; test points and particles pass their VID and leave pid at -1; a text label
    // passes its rowid in the place of the vid.
    void edit(SelectedKind kind, std::int32_t vid, std::int32_t pid = -1)
    {
        editor.ElemSetProperties(db, {int(kind), vid, pid});
    }

    std::int32_t newPolygon()
    {
        db.execute(QStringLiteral("INSERT INTO Polygons (Closed) VALUES (1)"));
        // The new key is read back as the largest PID, so this relies on the row just inserted
        // having the highest one.
        return std::int32_t(db.scalar(QStringLiteral("SELECT max(PID) FROM Polygons")).toLongLong());
    }
    // The closed code goes into the table unchanged. The tests use 0 for an open barrier and 2 for
    // a closed one that also ignores its inside; the dialog shows code 2 as two switches,
    // closedDomain and ignoreInside.
    std::int32_t addBarrier(const QString &label, int closed)
    {
        const std::int32_t pid = newPolygon();
        db.execute(QStringLiteral("INSERT INTO NoFlowStrings (PID, HydCond, Thickness, Porosity, BottomElevation, "
                                  "Closed, Label) VALUES (?, 0.5, 2, 0.3, -4, ?, ?)"),
                   {pid, closed, label});
        return pid;
    }
    std::int32_t addInhomogeneity(const QString &label)
    {
        const std::int32_t pid = newPolygon();
        // ChangeP is left out while K, B and A are switched on. The porosity 0.25 is therefore
        // stored with its switch off, a state that the Cancel and write-back tests build on.
        db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, HydCond, Recharge, Porosity, BottomElevation, "
                                  "AverageHead, Color, Label, ChangeK, ChangeB, ChangeA) "
                                  "VALUES (?, 7, 0.001, 0.25, -20, 40, 255, ?, 1, 1, 1)"),
                   {pid, label});
        // The corners are (0, 0), (1, 1) and (2, 4), which do not lie on one line, so the polygon
        // has an area. The last argument runs 1, 101, 201.
        for (int i = 0; i < 3; ++i)
            addVertex(pid, i, i * i, 1 + 100 * i);
        return pid;
    }
    // Both boundary columns are 0 for whatever domain is added, so in the relabel tests nothing
    // but the label ties "Far_Field_North" and "Model_North" to "North".
    std::int32_t addDomain(const QString &label, int color = 0)
    {
        const std::int32_t pid = newPolygon();
        db.execute(QStringLiteral("INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) "
                                  "VALUES (?, ?, ?, 0, 0)"),
                   {label, pid, color});
        return pid;
    }
    QVariant field(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params); }
};

TEST_F(FeatureEditing, BarrierClosedCodesAndChangeFlag)
{
    const std::int32_t pid = addBarrier("B1", 2);
    // A valid solution is set up so that an unwanted offer to drop it would show in the host's
    // counter.
    host.valid = true;
    edit(SelectedKind::Barrier, 0, pid);
    EXPECT_EQ(features.shown, 1);
    EXPECT_FALSE(features.lastCheck);
    // An OK without edits must bring the code back as 2. The form holds it as separate switches,
    // so a write-back that looked at closedDomain alone would turn it into 1.
    EXPECT_EQ(field("SELECT Closed FROM NoFlowStrings WHERE PID = ?", {pid}).toInt(), 2);
    EXPECT_EQ(field("SELECT HydCond FROM NoFlowStrings WHERE PID = ?", {pid}).toDouble(), 0.5);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_EQ(host.selectionsEnded, 1);

    features.barrier = [](BarrierDialogForm &f) {
        // Opening the domain must write code 0 even though the row came with the ignore-inside
        // switch on.
        f.setClosedDomain(false);
        f.setText(BarrierThickness, "3.5");
    };
    prompter.expectMessage("Model Changed!", "drop?", MsgAnswer::No);
    edit(SelectedKind::Barrier, 0, pid);
    EXPECT_EQ(field("SELECT Closed FROM NoFlowStrings WHERE PID = ?", {pid}).toInt(), 0);
    EXPECT_EQ(field("SELECT Thickness FROM NoFlowStrings WHERE PID = ?", {pid}).toDouble(), 3.5);
    // The counter rises with the offer and not with the answer: No was given, so the count is 1
    // while the solution stays valid.
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_TRUE(host.valid);
}

TEST_F(FeatureEditing, InhomogeneityCancelKeepsRowAndReloadsTheDialog)
{
    const std::int32_t pid = addInhomogeneity("I1");
    const QStringList before = rows("Inhomogeneities");
    host.valid = true;
    features.answer = ElementDialogResult::Cancel;
    // The expectations in the script run while the dialog is open, so they see the stored row as
    // loaded. The edits after them are what Cancel has to throw away.
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        EXPECT_EQ(f.values().boxes[InhoHydCond], "7");
        // The stored value is shown even with its switch off.
        EXPECT_EQ(f.values().boxes[InhoPorosity], "0.25");
        EXPECT_FALSE(f.layout().rowEnabled[InhoPorosity]);
        EXPECT_EQ(f.values().boxes[InhoAverageHead], "40");
        f.setText(InhoHydCond, "99");
        f.setLabel("changed");
    };
    edit(SelectedKind::Inhomogeneity, 0, pid);
    EXPECT_EQ(rows("Inhomogeneities"), before);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_TRUE(host.valid);
    // The form lives on in the editor after the dialog closes. It must show the stored 7 again and
    // not the typed 99, since a later new inhomogeneity starts from what this form holds.
    EXPECT_EQ(featureEditor.inhomogeneityForm(db).values().boxes[InhoHydCond], "7");
    EXPECT_EQ(featureEditor.inhomogeneityForm(db).values().label, "I1");
}

TEST_F(FeatureEditing, InhomogeneityWriteBack)
{
    const std::int32_t pid = addInhomogeneity("I1");
    // This second row plays no part in the write-back. It is there for the duplicate label tried
    // at the end of the test.
    addInhomogeneity("I2");
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        f.setChange(InhoPorosity, true);
        f.setText(InhoPorosity, "0.35");
        // This clears the base switch only, on a row whose average head switch was on as well.
        f.setChange(InhoBase, false);
        f.setScenario(InhoTagHydCond, true);
        f.setTag(InhoTagHydCond, "Kzone");
        f.setColor(0x00ff00);
    };
    edit(SelectedKind::Inhomogeneity, 0, pid);
    ASSERT_FALSE(features.lastCheck) << features.lastCheck->message.toStdString();
    SqlQuery q(db, "SELECT Porosity, ChangeP, ChangeB, ChangeA, BottomElevation, AverageHead, chkScenarioHydCond, "
                   "ScenHydCond, Color FROM Inhomogeneities WHERE PID = ?");
    q.bind(1, pid);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toDouble(0), 0.35);
    EXPECT_TRUE(q.toBool(1));
    EXPECT_FALSE(q.toBool(2));
    // The average head switch went off together with the base switch. Both stored values are
    // replaced: the bottom goes from -20 to 0 and the average head from 40 to 100.
    EXPECT_FALSE(q.toBool(3));
    EXPECT_EQ(q.toDouble(4), 0);   // the model's base
    EXPECT_EQ(q.toDouble(5), 100); // the aquifer top
    EXPECT_TRUE(q.toBool(6));
    EXPECT_EQ(q.toText(7), "Kzone");
    EXPECT_EQ(q.toInt(8), 0x00ff00);
    EXPECT_EQ(host.invalidations, 1);

    // Another inhomogeneity's label is refused.
    features.inhomogeneity = [](InhomogeneityDialogForm &f) { f.setLabel("i2"); };
    // The check compares labels without regard to case: "i2" collides with the stored "I2". The
    // inhomogeneity's own label was no obstacle in the first edit.
    edit(SelectedKind::Inhomogeneity, 0, pid);
    ASSERT_TRUE(features.lastCheck);
    EXPECT_EQ(features.lastCheck->title, "Duplicate Label");
}

TEST_F(FeatureEditing, LakeOkAlwaysOffersToInvalidate)
{
    const std::int32_t pid = newPolygon();
    db.execute("INSERT INTO Lakes (PID, Label, InterriorConductivity, StageTableFilename, Color) "
               "VALUES (?, 'L1', 3, ' ', 16711680)",
               {pid});
    host.valid = true;
    prompter.expectMessage("Model Changed!", "drop?", MsgAnswer::Yes);
    // No lake script is set yet, so this is an OK without any change, and the question still
    // comes. An unchanged barrier, by contrast, asks nothing.
    edit(SelectedKind::Lake, 0, pid);
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_FALSE(host.valid);

    features.lake = [](LakeDialogValues &v) {
        EXPECT_EQ(v.color, 16711680u);
        v.boxes[LakeStageTable] = "lake1.stg";
        v.boxes[LakeConductivity] = "2.5";
    };
    // The solution was dropped by the first edit, so no further question is expected here. The
    // host still counts the call, which brings invalidations to 2.
    edit(SelectedKind::Lake, 0, pid);
    EXPECT_EQ(field("SELECT StageTableFilename FROM Lakes WHERE PID = ?", {pid}).toString(), "lake1.stg");
    EXPECT_EQ(field("SELECT InterriorConductivity FROM Lakes WHERE PID = ?", {pid}).toDouble(), 2.5);
    EXPECT_EQ(field("SELECT Color FROM Lakes WHERE PID = ?", {pid}).toInt(), 16711680);

    const QStringList before = rows("Lakes");
    features.answer = ElementDialogResult::Cancel;
    features.lake = [](LakeDialogValues &v) { v.label = "x"; };
    edit(SelectedKind::Lake, 0, pid);
    EXPECT_EQ(rows("Lakes"), before);
    // Still the 2 from the two OKs: a cancelled lake neither writes nor offers to invalidate.
    EXPECT_EQ(host.invalidations, 2);
}

TEST_F(FeatureEditing, NamedFeaturesKeepTheSolution)
{
    // The PIDs are made up and the test adds no polygons for them; the label edit needs only the
    // rows in these two tables.
    db.execute("INSERT INTO FluxInspect (Label, PID) VALUES ('F1', 50), ('F2', 51)");
    db.execute("INSERT INTO Capzones (Label, PID) VALUES ('C1', 60)");
    host.valid = true;
    features.named = [](NamedFeatureValues &v) { v.label = "Fnew"; };
    edit(SelectedKind::FluxInspectionLine, 0, 50);
    EXPECT_EQ(features.namedShown.caption, "Flux Inspection Line Properties");
    EXPECT_EQ(features.namedShown.helpTopic, 10583);
    EXPECT_EQ(field("SELECT Label FROM FluxInspect WHERE PID = 50").toString(), "Fnew");

    // A protection area may not take a flux-inspection line's name.
    features.named = [](NamedFeatureValues &v) { v.label = "f2"; };
    // "f2" matches the "F2" of the other table, so the label check reaches across both kinds of
    // feature and ignores case. F1 is already "Fnew" by now, which is why the second line is used.
    edit(SelectedKind::ProtectionArea, 0, 60);
    EXPECT_EQ(features.namedShown.caption, "Capzone Properties");
    ASSERT_TRUE(features.lastCheck);
    EXPECT_EQ(field("SELECT Label FROM Capzones WHERE PID = 60").toString(), "C1");
    // Covers both edits: the rename that was written and the one that was refused.
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_TRUE(host.valid);
}

TEST_F(FeatureEditing, DomainRelabelCarriesItsBoundaries)
{
    // Four different colours let the test tell a colour that was carried along from one that was
    // left alone.
    const std::int32_t north = addDomain("North", 255);
    const std::int32_t far = addDomain("Far_Field_North", 7);
    const std::int32_t model = addDomain("Model_North", 8);
    const std::int32_t other = addDomain("East", 9);
    features.named = [](NamedFeatureValues &v) {
        v.label = "South";
        v.color = 0x00ff00;
    };
    edit(SelectedKind::Domain, 0, north);
    EXPECT_EQ(features.namedShown.caption, "Domain Properties");
    EXPECT_TRUE(features.namedShown.labelEditable);
    const auto label = [this](std::int32_t pid) {
        return field("SELECT Label FROM Domains WHERE PID = ?", {pid}).toString();
    };
    const auto color = [this](std::int32_t pid) { return field("SELECT Color FROM Domains WHERE PID = ?", {pid}).toInt(); };
    EXPECT_EQ(label(north), "South");
    EXPECT_EQ(label(far), "Far_Field_South");
    EXPECT_EQ(label(model), "Model_South");
    // A domain that shares no name with the edited one must come through the relabel untouched.
    EXPECT_EQ(label(other), "East");
    EXPECT_EQ(color(north), 0x00ff00);
    // Only the name is passed on to the boundaries. The far-field row keeps colour 7 while its
    // domain takes the new green.
    EXPECT_EQ(color(far), 7);

    // A boundary's label cannot be edited; no other row changes.
    features.named = nullptr;
    const QStringList before = rows("Domains");
    edit(SelectedKind::Domain, 0, far);
    EXPECT_EQ(features.namedShown.caption, "FarField Boundary Properties");
    EXPECT_FALSE(features.namedShown.labelEditable);
    EXPECT_EQ(rows("Domains"), before);

    // Domain labels stay unique.
    features.named = [](NamedFeatureValues &v) { v.label = "east"; };
    // The typed "east" is refused because of the stored "East", and the message quotes the stored
    // spelling. The domain edited here is called "South" by now.
    edit(SelectedKind::Domain, 0, north);
    ASSERT_TRUE(features.lastCheck);
    EXPECT_EQ(features.lastCheck->message, "Label ('East') already exists!\rPlease enter a new label.");
    EXPECT_EQ(rows("Domains"), before);
}

TEST_F(FeatureEditing, DomainRelabelThatFailsLeavesEveryRowAsItWas)
{
    const std::int32_t north = addDomain("North");
    addDomain("Far_Field_North");
    addDomain("Model_North");
    const QStringList before = rows("Domains");
    // 32 characters fit the domain; behind "Far_Field_" they do not, so the
    // boundary's update fails after the first one went through.
    features.named = [](NamedFeatureValues &v) { v.label = QString(26, 'x'); };
    // The label is 26 characters long. With the ten of "Far_Field_" it grows to 36, while the six
    // of "Model_" would make 32. The failure is expected as the general message for an unhandled
    // error, under the name of the editor's entry point.
    prompter.expectMessage(unhandledErrorTitle(), unhandledErrorText(QStringLiteral("ElemSetProperties"),
                                                                     FailureForm::Long, tooLongMessage()));
    edit(SelectedKind::Domain, 0, north);
    // The dialog's own check passed, so the refusal came from the database during the write. That
    // is the only way to reach the state in which one row is already updated and has to be rolled
    // back.
    EXPECT_FALSE(features.lastCheck);
    EXPECT_EQ(rows("Domains"), before);
    // The failure leaves the edit before its last step, so the selection is not ended, unlike
    // after a successful edit.
    EXPECT_EQ(host.selectionsEnded, 0);
}

TEST_F(FeatureEditing, TestPointMovedKeepsTheSolution)
{
    const std::int32_t vid = addVertex(-1, 10, 20);
    db.execute("INSERT INTO TestPoints (VID, ObsHead, ObsStreamFlow, Label, Type) VALUES (?, 12, 0, 'TP1', "
               "'Piezometer')",
               {vid});
    host.valid = true;
    // The type is changed before the value is typed. As a gage the point stores its 300 as stream
    // flow, and the head of 12 it had as a piezometer is set to 0.
    features.testPoint = [](TestPointDialogForm &f) {
        f.setType(TestPointType::Gage);
        f.setX("15");
        f.setObservedText("300");
    };
    prompter.expectMessage(testPointChangedTitle(), testPointChangedText(), MsgButtons::Ok, MsgIcon::Information,
                           MsgAnswer::Ok);
    edit(SelectedKind::TestPoint, vid);
    ASSERT_FALSE(features.lastCheck);
    EXPECT_EQ(field("SELECT Type FROM TestPoints WHERE VID = ?", {vid}).toString(), "Gage");
    EXPECT_EQ(field("SELECT ObsStreamFlow FROM TestPoints WHERE VID = ?", {vid}).toDouble(), 300);
    EXPECT_EQ(field("SELECT ObsHead FROM TestPoints WHERE VID = ?", {vid}).toDouble(), 0);
    // The position is in Vertices and the rest in TestPoints, so one OK has to update two tables.
    EXPECT_EQ(field("SELECT X FROM Vertices WHERE VID = ?", {vid}).toDouble(), 15);
    EXPECT_TRUE(host.valid);
    EXPECT_EQ(host.invalidations, 0);
    ASSERT_EQ(prompter.records().size(), 1);
    EXPECT_EQ(prompter.records()[0].title, "Test Point Changed");

    host.valid = false;
    features.testPoint = nullptr;
    // This time there is neither a change nor a valid solution, and the notice must not come
    // again: the count of messages stays at 1.
    edit(SelectedKind::TestPoint, vid);
    EXPECT_EQ(prompter.records().size(), 1);
}

// The boxes show 15 digits; an OK without any change writes every stored
// number back exactly, whatever digits it has.
TEST_F(FeatureEditing, AnUnchangedOkWritesEveryDigitBack)
{
    // These values need more than 15 digits. The sum 0.1 + 0.2 is stored as 0.30000000000000004
    // but shows as 0.3, which is a different double, so reading the box text back would change the
    // row.
    const double x = 2345678.1234567891, third = 1.0 / 3.0, tenths = 0.1 + 0.2;
    const std::int32_t vid = addVertex(-1, x, -third);
    db.execute("INSERT INTO TestPoints (VID, ObsHead, ObsStreamFlow, Label, Type) VALUES (?, ?, 0, 'TP1', "
               "'Piezometer')",
               {vid, tenths});
    const std::int32_t barrier = addBarrier("B1", 0);
    db.execute("UPDATE NoFlowStrings SET HydCond = ?, BottomElevation = ? WHERE PID = ?", {tenths, -third, barrier});
    const std::int32_t inho = addInhomogeneity("I1");
    db.execute("UPDATE Inhomogeneities SET HydCond = ?, AverageHead = ? WHERE PID = ?", {tenths, 40 + third, inho});
    const std::int32_t lake = newPolygon();
    db.execute("INSERT INTO Lakes (PID, Label, InterriorConductivity, Width, StageTableFilename, Color) "
               "VALUES (?, 'L1', ?, ?, ' ', 0)",
               {lake, tenths, third});
    // The base is set to 0 so that the reference head of about 20.33 lies above it and the uniform
    // flow check lets the unchanged OK through.
    db.execute("UPDATE Model SET AQBase = 0, UNIFLOWRefHead = ?, UNIFLOWGradient = ?, UNIFLOWOrientation = ?",
               {20 + third, tenths, third});

    edit(SelectedKind::TestPoint, vid);
    edit(SelectedKind::Barrier, 0, barrier);
    edit(SelectedKind::Inhomogeneity, 0, inho);
    edit(SelectedKind::Lake, 0, lake);
    edit(SelectedKind::UniformFlow, 0);
    ASSERT_FALSE(features.lastCheck);

    struct Case
    {
        const char *sql;
        QVariant key;
        double stored;
    };
    // The rows with "? = 0" are true for the key 0. They exist so that the Model queries, which
    // have no key, take one parameter like the others and fit the same loop.
    const Case cases[] = {
        {"SELECT X FROM Vertices WHERE VID = ?", vid, x},
        {"SELECT Y FROM Vertices WHERE VID = ?", vid, -third},
        {"SELECT ObsHead FROM TestPoints WHERE VID = ?", vid, tenths},
        {"SELECT HydCond FROM NoFlowStrings WHERE PID = ?", barrier, tenths},
        {"SELECT BottomElevation FROM NoFlowStrings WHERE PID = ?", barrier, -third},
        {"SELECT HydCond FROM Inhomogeneities WHERE PID = ?", inho, tenths},
        {"SELECT AverageHead FROM Inhomogeneities WHERE PID = ?", inho, 40 + third},
        {"SELECT InterriorConductivity FROM Lakes WHERE PID = ?", lake, tenths},
        {"SELECT Width FROM Lakes WHERE PID = ?", lake, third},
        {"SELECT UNIFLOWRefHead FROM Model WHERE ? = 0", 0, 20 + third},
        {"SELECT UNIFLOWGradient FROM Model WHERE ? = 0", 0, tenths},
        {"SELECT UNIFLOWOrientation FROM Model WHERE ? = 0", 0, third},
    };
    // The doubles are compared exactly on purpose; a tolerance would hide the rounding to 15
    // digits this test is looking for.
    for (const Case &c : cases)
        EXPECT_EQ(field(QString::fromLatin1(c.sql), {c.key}).toDouble(), c.stored) << c.sql;
}

TEST_F(FeatureEditing, NewTestPointOpensOnTheClickAndRefusesATakenLabel)
{
    const std::int32_t vid = addVertex(-1, 10, 20);
    db.execute("INSERT INTO TestPoints (VID, ObsHead, ObsStreamFlow, Label, Type) VALUES (?, 12, 0, 'TP1', "
               "'Piezometer')",
               {vid});
    TestPointProperties click;
    click.X = 250.5;
    click.Y = -75;

    TestPointDialogValues opened;
    // The opening values are copied before the script edits them, so the test can tell the
    // dialog's defaults from the entries it made itself.
    features.testPoint = [&](TestPointDialogForm &f) {
        opened = f.values();
        f.setLabel("TP2");
        f.setType(TestPointType::Gage);
        f.setObservedText("300");
    };
    const std::optional<TestPointProperties> got = featureEditor.newTestPointDialog(db, click);
    EXPECT_EQ(opened.label, "");
    EXPECT_EQ(opened.type, TestPointType::Piezometer);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Label, "TP2");
    EXPECT_EQ(got->TType, "Gage");
    EXPECT_EQ(got->ObsStreamFlow, 300);
    EXPECT_EQ(got->ObsHead, 0);
    // The script never touches the coordinates, so the click's position must pass through the
    // dialog and come back unchanged.
    EXPECT_EQ(got->X, 250.5);
    EXPECT_EQ(got->Y, -75);

    features.testPoint = [](TestPointDialogForm &f) { f.setLabel("TP1"); };
    // A refused label and a plain Cancel both give an empty result; lastCheck is what tells them
    // apart.
    EXPECT_FALSE(featureEditor.newTestPointDialog(db, click));
    EXPECT_TRUE(features.lastCheck);

    features.testPoint = nullptr;
    features.answer = ElementDialogResult::Cancel;
    EXPECT_FALSE(featureEditor.newTestPointDialog(db, click));
}

TEST_F(FeatureEditing, ParticleMarksOnlyThePathlines)
{
    const std::int32_t vid = addVertex(-1, 1, 1);
    db.execute("INSERT INTO Particles (VID, Elevation, SatdThick, Forward) VALUES (?, 3, 0, 1)", {vid});
    features.particle = [](ParticleDialogForm &f) {
        // A stored particle is a single one, so the count is fixed at 1 and its box is off. The
        // elevation 3 is shown with a leading blank.
        EXPECT_EQ(f.values().count, "1");
        EXPECT_FALSE(f.values().countEnabled);
        EXPECT_EQ(f.values().elevation, " 3");
        f.chooseForward(false);
    };
    host.valid = true;
    edit(SelectedKind::Particle, vid);
    EXPECT_EQ(field("SELECT Forward FROM Particles WHERE VID = ?", {vid}).toInt(), 0);
    EXPECT_TRUE(host.valid);
    // Turning the direction makes the traced paths out of date but not the solution: pathsValid
    // falls, valid stays, and no question is asked.
    EXPECT_FALSE(host.pathsValid);
    EXPECT_TRUE(prompter.records().isEmpty());

    // Backward clicked, then Cancel: the next use starts from the stored direction.
    features.answer = ElementDialogResult::Cancel;
    features.particle = [](ParticleDialogForm &f) { f.chooseForward(true); };
    edit(SelectedKind::Particle, vid);
    // The form must have gone back to the stored 0. If the clicked 1 stayed in it, the next use
    // would start from a direction that was never confirmed.
    EXPECT_EQ(featureEditor.particleForm().gets().Forward, 0);
    EXPECT_EQ(field("SELECT Forward FROM Particles WHERE VID = ?", {vid}).toInt(), 0);
}

TEST_F(FeatureEditing, TextLabelWriteBack)
{
    db.execute("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize, LabelType) VALUES ('River', 5, 6, 'Arial', "
               "10, 0)");
    // The rowid serves as the label's key, and the edit passes it on in the vid argument.
    const auto id = std::int32_t(field("SELECT max(rowid) FROM TextLabels").toLongLong());
    features.textLabel = [](TextLabelRow &r) {
        EXPECT_EQ(r.Text, "River");
        r.Text = "Big River";
        r.FontSize = 14;
        r.FontBold = true;
        r.LabelType = 1;
    };
    host.valid = true;
    edit(SelectedKind::TextLabel, id);
    EXPECT_EQ(field("SELECT Text FROM TextLabels").toString(), "Big River");
    EXPECT_EQ(field("SELECT FontSize FROM TextLabels").toInt(), 14);
    EXPECT_EQ(field("SELECT FontBold FROM TextLabels").toInt(), 1);
    EXPECT_EQ(field("SELECT LabelType FROM TextLabels").toInt(), 1);
    EXPECT_EQ(host.invalidations, 0);
}

TEST_F(FeatureEditing, UniformFlowEdit)
{
    db.execute("UPDATE Model SET AQBase = 12.5");
    // The three boxes are reference head, gradient and orientation. The head of 20 lies above the
    // base of 12.5 set before, so the check passes.
    features.uniform = [](UniformFlowDialogValues &v) { v.boxes = {"20", "0.001", "90"}; };
    edit(SelectedKind::UniformFlow, 0);
    EXPECT_EQ(field("SELECT UNIFLOWRefHead FROM Model").toDouble(), 20);
    EXPECT_EQ(field("SELECT UNIFLOWOrientation FROM Model").toDouble(), 90);
    // An OK also switches the computation of the uniform flow on, although the dialog values set
    // here say nothing about it.
    EXPECT_EQ(field("SELECT UNIFLOWCompute FROM Model").toInt(), 1);
    EXPECT_EQ(host.invalidations, 1);
    // As a placement: the redraw, View > Elements on, then the question.
    EXPECT_EQ(host.order, (QStringList{"redraw", "elements", "question"}));

    features.answer = ElementDialogResult::Cancel;
    // Uniform flow is the one kind here whose Cancel is answered with a notice, so the message has
    // to be announced before the edit.
    prompter.expectMessage("No Change", "Uniform Flow settings have not been changed.", MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    edit(SelectedKind::UniformFlow, 0);
    ASSERT_FALSE(prompter.records().isEmpty());
    EXPECT_EQ(prompter.records().last().text, "Uniform Flow settings have not been changed.");
    EXPECT_EQ(prompter.records().last().title, "No Change");
    EXPECT_EQ(field("SELECT UNIFLOWRefHead FROM Model").toDouble(), 20);
}


// The entry of a new uniform flow, inhomogeneity and particle grid shows the
// property dialogs with their checks: what they refuse never reaches the entry.
TEST_F(FeatureEditing, EntryDialogsCheckAsTheirPropertyDialogs)
{
    db.execute("UPDATE Model SET AQBase = 12.5");
    features.uniform = [](UniformFlowDialogValues &v) {
        EXPECT_EQ(v.boxes[UniformHead], boxText(30));
        // 10 is below the base of 12.5 and must be refused, so the entry gets an empty result and
        // not the preset 30.
        v.boxes[UniformHead] = "10";
    };
    EXPECT_FALSE(featureEditor.newUniformFlowDialog(db, UniformFlowValues{30, 0.001, 45}));
    ASSERT_TRUE(features.lastCheck);
    EXPECT_TRUE(features.lastCheck->message.startsWith("Specified Reference Head is below aquifer base of 12.5"));
    features.uniform = [](UniformFlowDialogValues &v) { v.boxes = {"20", "0.005", "-90"}; };
    EXPECT_EQ(featureEditor.newUniformFlowDialog(db, UniformFlowValues{30, 0.001, 45}),
              (UniformFlowValues{20, 0.005, -90}));

    addInhomogeneity("I1");
    InhomogeneityProperties preset;
    preset.Label = "i1";
    // No inhomogeneity script is set at this point. The preset's label "i1" goes to the check as
    // it is and collides with "I1" in spite of the case.
    EXPECT_FALSE(featureEditor.newInhomogeneityDialog(db, preset));
    ASSERT_TRUE(features.lastCheck);
    EXPECT_EQ(features.lastCheck->title, "Duplicate Label");
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        f.setLabel("Wetland");
        f.setChange(InhoHydCond, true);
        f.setText(InhoHydCond, "3.5");
        f.setColor(0x0000ff);
    };
    // The same preset is used again, but the script renames it first, so the check now passes and
    // the typed values come back.
    const std::optional<InhomogeneityProperties> inho = featureEditor.newInhomogeneityDialog(db, preset);
    ASSERT_TRUE(inho) << features.lastCheck->message.toStdString();
    EXPECT_EQ(inho->Label, "Wetland");
    EXPECT_TRUE(inho->ChangeK);
    EXPECT_EQ(inho->HydCond, 3.5);
    EXPECT_EQ(inho->color, 0x0000ffu);

    features.particle = [](ParticleDialogForm &f) {
        EXPECT_EQ(f.values().count, "12");
        // A grid may have any number of particles, so here the count can be edited, unlike for a
        // stored particle.
        EXPECT_TRUE(f.values().countEnabled);
        f.setCount("40", true);
        f.chooseForward(false);
        f.setSatdThick(0);
        f.setElevationText("bad");
    };
    ParticleGridEntry grid;
    grid.count = "12";
    // The elevation "bad" is not a number, so the whole entry is refused, the valid count of 40
    // included.
    EXPECT_FALSE(featureEditor.newParticleGridDialog(grid));
    ASSERT_TRUE(features.lastCheck);
    EXPECT_EQ(features.lastCheck->title, "Invalid Entry");
    features.particle = [](ParticleDialogForm &f) {
        f.setCount("40", true);
        f.chooseForward(false);
        f.setSatdThickBox(false);
        f.setElevationText("-3");
    };
    const std::optional<ParticleGridEntry> got = featureEditor.newParticleGridDialog(grid);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->count, "40");
    EXPECT_EQ(got->options, (ParticleProperties{0, 0, -3}));
}

// A new inhomogeneity starts from what the dialog holds: at its first use the
// model's conductivity and the porosity 0.2 (whatever the entry passes for
// the values), later the values the dialog last showed.  The entry sets only
// the label, the tags, their switches and the colour.
TEST_F(FeatureEditing, NewInhomogeneityStartsFromWhatTheDialogHolds)
{
    InhomogeneityProperties preset; // the entry's: every value 0
    preset.Scenario_HydCond = preset.Scenario_Recharge = "__NONE__";
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        EXPECT_EQ(f.values().label, "");
        EXPECT_EQ(f.values().boxes[InhoHydCond], "25");
        EXPECT_EQ(f.values().boxes[InhoPorosity], "0.2");
        EXPECT_EQ(f.values().tags[InhoTagHydCond], "__NONE__");
        f.setLabel("Marsh");
    };
    std::optional<InhomogeneityProperties> got = featureEditor.newInhomogeneityDialog(db, preset);
    ASSERT_TRUE(got);
    // The 25 comes from the function given to the editor in the fixture; the preset's 0 is not
    // used.
    EXPECT_EQ(got->HydCond, 25);
    EXPECT_EQ(got->Porosity, 0.2);
    // The model's conductivity is filled in as a value only; its switch stays off until the user
    // turns it on.
    EXPECT_FALSE(got->ChangeK);

    // After an edit (here cancelled), the next new one starts from the
    // values of the inhomogeneity edited, with a new label and colour.
    const std::int32_t pid = addInhomogeneity("I1");
    features.answer = ElementDialogResult::Cancel;
    features.inhomogeneity = nullptr;
    // Cancel reloads the form from the stored row, which is how the values of "I1" get into the
    // dialog without an OK.
    edit(SelectedKind::Inhomogeneity, 0, pid);
    features.answer = ElementDialogResult::Ok;
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        EXPECT_EQ(f.values().label, "");
        EXPECT_EQ(f.values().boxes[InhoHydCond], "7");
        EXPECT_TRUE(f.values().change[InhoHydCond]);
        // The colour comes from the preset and not from the edited row, whose colour was 255.
        EXPECT_EQ(f.values().color, 0u);
        f.setLabel("Fen");
    };
    got = featureEditor.newInhomogeneityDialog(db, preset);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->HydCond, 7);
    EXPECT_EQ(got->Porosity, 0.25);
    EXPECT_EQ(got->BottomElevation, -20);

    // Closing the project keeps the dialog as it is.
    featureEditor.closeAll();
    features.inhomogeneity = [](InhomogeneityDialogForm &f) {
        EXPECT_EQ(f.values().boxes[InhoHydCond], "7");
        f.setLabel("Bog");
    };
    // The 7 seen by the script can only come from the form, since the preset still holds 0. So the
    // form must outlive closeAll().
    EXPECT_TRUE(featureEditor.newInhomogeneityDialog(db, preset));
}

// New barriers take the values of the dialog's start (init) and the
// entry's bottom elevation, but keep the switches as the dialog last held
// them, also after an edit through Edit > Properties.
TEST_F(FeatureEditing, NewBarrierKeepsTheSwitchesOfTheLastUse)
{
    const std::int32_t pid = addBarrier("B1", 2);
    features.answer = ElementDialogResult::Cancel;
    // Cancelled on purpose: merely opening the barrier with code 2 is enough to leave its switches
    // in the dialog.
    edit(SelectedKind::Barrier, 0, pid);
    features.answer = ElementDialogResult::Ok;
    NoFlowProperties preset; // the entry's: open, nothing ignored
    preset.BottomElevation = -7;
    features.barrier = [](BarrierDialogForm &f) {
        EXPECT_TRUE(f.values().closedDomain);
        EXPECT_TRUE(f.values().ignoreInside);
        // The row just shown had conductivity 0.5 and thickness 2. Seeing 0 and 1 proves that the
        // boxes are reset while the switches stay.
        EXPECT_EQ(f.values().boxes[BarrierHydCond], "0");
        EXPECT_EQ(f.values().boxes[BarrierThickness], "1");
        EXPECT_EQ(f.values().boxes[BarrierBottom], "-7");
        EXPECT_EQ(f.values().label, "");
        f.setLabel("Wall");
    };
    std::optional<NoFlowProperties> got = featureEditor.newBarrierDialog(db, preset);
    ASSERT_TRUE(got);
    // The new barrier reports its switches as two separate fields, each 1, and not as the combined
    // code 2 of the table.
    EXPECT_EQ(got->ClosedDomain, 1);
    EXPECT_EQ(got->IgnoreInside, 1);

    // An open barrier edited last: the ignore switches are cleared.
    features.barrier = [](BarrierDialogForm &f) { f.setClosedDomain(false); };
    // This OK writes the barrier as open. Clearing the closed switch also clears ignoreInside,
    // which the next new barrier has to show.
    edit(SelectedKind::Barrier, 0, pid);
    features.barrier = [](BarrierDialogForm &f) {
        EXPECT_FALSE(f.values().closedDomain);
        EXPECT_FALSE(f.values().ignoreInside);
        f.setLabel("Wall 2");
    };
    got = featureEditor.newBarrierDialog(db, preset);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ClosedDomain, 0);
}

// A new text label takes the font and type of the dialog's last use, an edit
// included, also when that edit was cancelled.
TEST_F(FeatureEditing, NewTextLabelTakesTheFontOfTheLastUse)
{
    features.textLabel = [](TextLabelRow &r) {
        EXPECT_EQ(r.FontName, "Arial");
        EXPECT_EQ(r.FontSize, 10);
        EXPECT_EQ(r.LabelType, 0);
        r.Text = "Mill";
    };
    // The dialog's first use: with an empty preset it opens on Arial, size 10, type 0.
    ASSERT_TRUE(featureEditor.newTextLabelDialog(TextLabelProperties{}));

    db.execute("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize, FontBold, LabelType) "
               "VALUES ('River', 5, 6, 'Courier', 14, 1, 1)");
    const auto id = std::int32_t(field("SELECT max(rowid) FROM TextLabels").toLongLong());
    features.answer = ElementDialogResult::Cancel;
    features.textLabel = nullptr;
    // The cancelled edit loads Courier, 14, bold and type 1 into the dialog, and these must win
    // over the preset's Arial below.
    edit(SelectedKind::TextLabel, id);
    features.answer = ElementDialogResult::Ok;
    TextLabelProperties preset; // the entry's last label: Arial
    preset.FntName = "Arial";
    features.textLabel = [](TextLabelRow &r) {
        // Only the appearance is carried over. The text starts empty, so "River" must not turn up
        // in the new label.
        EXPECT_EQ(r.Text, "");
        EXPECT_EQ(r.FontName, "Courier");
        EXPECT_EQ(r.FontSize, 14);
        EXPECT_TRUE(r.FontBold);
        EXPECT_EQ(r.LabelType, 1);
        r.Text = "Ford";
    };
    const std::optional<TextLabelProperties> got = featureEditor.newTextLabelDialog(preset);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->FntName, "Courier");
    EXPECT_EQ(got->LabelType, 1);
}

} // namespace
} // namespace quarn::test
