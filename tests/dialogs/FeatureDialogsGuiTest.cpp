// The barrier, inhomogeneity, lake, named-feature, test-point, particle,
// text-label and uniform-flow dialogs through their widgets: the editor's
// round on a project made as the program makes it, a cancelled colour or
// font dialog, where a failed check leaves the user, and the information
// pop-up.

#include "dialogs/gui/BarrierPropertiesDialog.h"
#include "dialogs/gui/FeatureDialogWindows.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"
#include "dialogs/gui/InhomogeneityInfoWindow.h"
#include "dialogs/gui/LakePropertiesDialog.h"
#include "dialogs/gui/NamedFeaturePropertiesDialog.h"
#include "dialogs/gui/ParticlePropertiesDialog.h"
#include "dialogs/gui/PropertyDialogWindows.h"
#include "dialogs/gui/TestPointPropertiesDialog.h"
#include "dialogs/gui/TextLabelPropertiesDialog.h"
#include "dialogs/gui/UniformFlowPropertiesDialog.h"

#include "DialogFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace quarn::test {
namespace {

// Setting text from code makes Qt emit textChanged but not textEdited, which is kept for the
// user's own editing. The helper emits textEdited by hand, so a dialog listening for it takes the
// text as typed.
void type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
}

// Steps must be queued before the call that opens a dialog, because that call comes back only
// after the dialog has closed. The zero timer fires once the dialog's event loop runs, so the
// steps work on the open window. They may capture locals by reference, since the test is still
// waiting inside that call.
void whenShown(std::function<void()> steps) { QTimer::singleShot(0, std::move(steps)); }

// The property tests store a row, queue the user's steps, call ElemSetProperties with an element
// code and the row's keys, and read the database again once it returns. Prompter and host belong
// to the base class, so they exist before the members built on them.
class FeatureWidgets : public DialogFixture
{
protected:
    PropertyDialogWindows windows{prompter, nullptr};
    FeatureDialogWindows features{prompter, nullptr};
    ElementPropertyEditor editor{host, windows};
    FeaturePropertyEditor featureEditor{host, features, [] { return QStringLiteral("25"); }};

    void SetUp() override
    {
        DialogFixture::SetUp();
        // The tests call ElemSetProperties on the element editor yet expect the windows held by
        // features to open, so the feature editor has to be installed there first.
        featureEditor.install(editor);
    }
    std::int32_t newPolygon()
    {
        db.execute("INSERT INTO Polygons (Closed) VALUES (1)");
        return std::int32_t(db.scalar("SELECT max(PID) FROM Polygons").toLongLong());
    }
    QVariant field(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params); }
};

TEST_F(FeatureWidgets, BarrierSwitchesAndWriteBack)
{
    const std::int32_t pid = newPolygon();
    // A Closed value of 2 means a closed domain with the inside ignored, and 3 one with the
    // outside ignored. The click on the second option clears the first, so the row goes from 2 to
    // 3.
    db.execute("INSERT INTO NoFlowStrings (PID, HydCond, Thickness, Porosity, BottomElevation, Closed, Label) "
               "VALUES (?, 0.5, 2, 0.3, -4, 2, 'B1')",
               {pid});
    whenShown([&] {
        BarrierPropertiesDialog *d = features.barrierDialog();
        EXPECT_EQ(d->windowTitle(), barrierDialogCaption());
        EXPECT_TRUE(d->closedDomain()->isChecked());
        EXPECT_TRUE(d->ignoreInside()->isChecked());
        d->ignoreOutside()->click();
        EXPECT_FALSE(d->ignoreInside()->isChecked());
        type(d->box(BarrierPorosity), "1.2");
        // Expected boxes are queued before the click that raises them, as the answer is needed
        // while the click is still being handled. A porosity of 1.2 is over the limit of 1, so OK
        // is refused and the dialog stays open for the next steps.
        prompter.expectMessage("Bad Entry",
                               "Porosity must be greater than 0 and less than or equal to 1.\r\nPlease enter a new value.",
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        d->okButton()->click();
        EXPECT_TRUE(d->isVisible());
        type(d->box(BarrierPorosity), "0.4");
        prompter.expectMessage("Model Changed!", "drop?", MsgAnswer::No);
        d->okButton()->click();
    });
    // The host is marked valid before the dialog opens, and the accepted change then brings the
    // Model Changed question. The lake test changes the model without this line and expects no
    // question. Answering No does not hold back the write: both new values are stored.
    host.valid = true;
    editor.ElemSetProperties(db, {3, 0, pid});
    EXPECT_EQ(field("SELECT Closed FROM NoFlowStrings").toInt(), 3);
    EXPECT_EQ(field("SELECT Porosity FROM NoFlowStrings").toDouble(), 0.4);
}

TEST_F(FeatureWidgets, InhomogeneityTagCheckBringsTheScenarioTab)
{
    const std::int32_t pid = newPolygon();
    db.execute("INSERT INTO Inhomogeneities (PID, HydCond, Label, ChangeK, Color) VALUES (?, 7, 'I1', 1, 255)", {pid});
    whenShown([&] {
        InhomogeneityPropertiesDialog *d = features.inhomogeneityDialog();
        EXPECT_EQ(d->box(InhoHydCond)->text(), "7");
        EXPECT_TRUE(d->box(InhoHydCond)->isEnabled());
        EXPECT_FALSE(d->box(InhoPorosity)->isEnabled());
        // The average-head switch is disabled because the base is still the model's own; the row
        // sets no change switch but ChangeK.
        EXPECT_FALSE(d->changeSwitch(InhoAverageHead)->isEnabled());
        // A cancelled colour dialog keeps the colour.
        prompter.expectColor(std::nullopt);
        d->colorButton()->click();
        d->scenarioSwitch(InhoTagHydCond)->click();
        type(d->tagBox(InhoTagHydCond), "a_b");
        prompter.expectMessage("Bad Entry",
                               "You must specify a valid scenario tag.\r\nScenario tags may not include spaces or the "
                               "characters - , or _.\r\nScenario tags may also not be '__NONE__'.",
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        d->okButton()->click();
        // The bad tag sits on the second tab, so the refused OK has to bring that tab forward. The
        // dialog is still open with the other edits in place, and correcting the tag is enough for
        // the next OK.
        EXPECT_EQ(d->tabs()->currentIndex(), 1);
        type(d->tagBox(InhoTagHydCond), "Kclay");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {5, 0, pid});
    EXPECT_EQ(field("SELECT ScenHydCond FROM Inhomogeneities").toString(), "Kclay");
    EXPECT_EQ(field("SELECT Color FROM Inhomogeneities").toInt(), 255);
    // Only a tag changed: no change of the model.
    EXPECT_EQ(host.invalidations, 0);
}

TEST_F(FeatureWidgets, LakeColourAndStageName)
{
    const std::int32_t pid = newPolygon();
    db.execute("INSERT INTO Lakes (PID, Label, StageTableFilename, Color) VALUES (?, 'L1', ' ', 16711680)", {pid});
    whenShown([&] {
        LakePropertiesDialog *d = features.lakeDialog();
        EXPECT_FALSE(d->tabs()->isTabEnabled(1));
        prompter.expectColor(std::nullopt);
        d->colorButton()->click();
        // The name has 11 characters, within the limit of 12, so it is the space inside it that
        // gets it refused.
        type(d->box(LakeStageTable), "my lake.stg");
        prompter.expectMessage("Bad Entry",
                               "Filename must be no more than 12 characters including the dos extension, with no spaces",
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        d->okButton()->click();
        type(d->box(LakeStageTable), "lake.stg");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {6, 0, pid});
    EXPECT_EQ(field("SELECT Color FROM Lakes").toInt(), 16711680);
    EXPECT_EQ(field("SELECT StageTableFilename FROM Lakes").toString(), "lake.stg");
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(FeatureWidgets, DomainBoundaryShowsNoColourAndCannotBeRenamed)
{
    // The second row is the far-field boundary of the first: its label is the domain's label
    // behind the prefix Far_Field_.
    db.execute("INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) VALUES "
               "('North', 1, 0, 0, 0), ('Far_Field_North', 2, 0, 1, 0)");
    whenShown([&] {
        NamedFeaturePropertiesDialog *d = features.namedFeatureDialog();
        EXPECT_EQ(d->windowTitle(), "FarField Boundary Properties");
        EXPECT_FALSE(d->labelBox()->isEnabled());
        EXPECT_FALSE(d->colorButton()->isVisible());
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {35, 0, 2});
    // The same dialog object serves both uses, so the label box disabled for the boundary must be
    // enabled again afterwards, or the domain could not be renamed.
    EXPECT_TRUE(features.namedFeatureDialog()->labelBox()->isEnabled());

    whenShown([&] {
        NamedFeaturePropertiesDialog *d = features.namedFeatureDialog();
        EXPECT_EQ(d->windowTitle(), "Domain Properties");
        EXPECT_TRUE(d->colorButton()->isVisible());
        prompter.expectColor(0x0000ff);
        d->colorButton()->click();
        type(d->labelBox(), "South");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {35, 0, 1});
    // The dialog was opened on PID 1, yet renaming North to South also renames the boundary's row,
    // from Far_Field_North to Far_Field_South. Without that the two labels would no longer match.
    EXPECT_EQ(field("SELECT Label FROM Domains WHERE PID = 2").toString(), "Far_Field_South");
    EXPECT_EQ(field("SELECT Color FROM Domains WHERE PID = 1").toInt(), 0x0000ff);
}

TEST_F(FeatureWidgets, TestPointInvalidEntryPutsTheValueBack)
{
    const std::int32_t vid = addVertex(-1, 10, 20);
    db.execute("INSERT INTO TestPoints (VID, ObsHead, Label, Type) VALUES (?, 12, 'TP1', 'Piezometer')", {vid});
    whenShown([&] {
        TestPointPropertiesDialog *d = features.testPointDialog();
        EXPECT_EQ(d->observedBox()->text(), "12");
        type(d->observedBox(), "abc");
        prompter.expectMessage("Invalid Entry", "Invalid data value.  Please re-enter", MsgButtons::Ok, MsgIcon::None,
                               MsgAnswer::Ok);
        d->okButton()->click();
        // The value put back carries a leading blank, unlike the text first shown. The number is
        // not altered by it: the next OK reads 12.
        EXPECT_EQ(d->observedBox()->text(), " 12");
        // The type decides which column takes the observed value, so the 12 loaded from ObsHead
        // ends up in ObsStreamFlow.
        d->typeOption(1)->click();
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {21, vid, -1});
    EXPECT_EQ(field("SELECT Type FROM TestPoints").toString(), "Gage");
    EXPECT_EQ(field("SELECT ObsStreamFlow FROM TestPoints").toDouble(), 12);
}

TEST_F(FeatureWidgets, ParticleAndTextLabelAndUniformFlow)
{
    const std::int32_t vid = addVertex(-1, 1, 1);
    db.execute("INSERT INTO Particles (VID, Elevation, SatdThick, Forward) VALUES (?, 3, 1, 1)", {vid});
    whenShown([&] {
        ParticlePropertiesDialog *d = features.particleDialog();
        EXPECT_FALSE(d->elevation()->isEnabled());
        // The row has SatdThick set, which disables the elevation box. This click clears the mark,
        // and only then can an elevation be entered.
        d->satdThick()->click();
        EXPECT_TRUE(d->elevation()->isEnabled());
        type(d->elevation(), "7.5");
        d->backward()->click();
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {22, vid, -1});
    EXPECT_EQ(field("SELECT Forward FROM Particles").toInt(), 0);
    EXPECT_EQ(field("SELECT Elevation FROM Particles").toDouble(), 7.5);

    db.execute("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('River', 5, 6, 'Arial', 10)");
    whenShown([&] {
        TextLabelPropertiesDialog *d = features.textLabelDialog();
        type(d->textBox(), "");
        prompter.expectMessage("Error in Input", "No text has been entered.  Cancel text entry?", MsgButtons::OkCancel,
                               MsgIcon::None, MsgAnswer::Ok);
        d->okButton()->click();
        // Answering Ok to this question leaves the dialog open, so the steps go on in the same
        // window.
        EXPECT_TRUE(d->isVisible());
        prompter.expectFont(std::nullopt);
        d->fontButton()->click();
        type(d->textBox(), "Creek");
        d->typeOption(1)->click();
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {30, 1, -1});
    EXPECT_EQ(field("SELECT Text FROM TextLabels").toString(), "Creek");
    EXPECT_EQ(field("SELECT FontName FROM TextLabels").toString(), "Arial");
    EXPECT_EQ(field("SELECT LabelType FROM TextLabels").toInt(), 1);

    db.execute("UPDATE Model SET AQBase = 5, UNIFLOWRefHead = 8");
    whenShown([&] {
        UniformFlowPropertiesDialog *d = features.uniformFlowDialog();
        EXPECT_EQ(d->box(UniformHead)->text(), "8");
        // A head of 4 lies below the aquifer base of 5, but Cancel runs no check. It puts the
        // stored 8 back in the box, and the user is then told that nothing was changed.
        type(d->box(UniformHead), "4");
        d->cancelButton()->click();
        EXPECT_EQ(d->box(UniformHead)->text(), "8");
    });
    prompter.expectMessage("No Change", "Uniform Flow settings have not been changed.", MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    editor.ElemSetProperties(db, {4, 0, -1});
    EXPECT_EQ(field("SELECT UNIFLOWCompute FROM Model").toInt(), 0);
}

TEST_F(FeatureWidgets, InformationPopUpHidesOnAClick)
{
    db.execute("INSERT INTO Inhomogeneities (PID, HydCond, Recharge, Label) VALUES (4, 2, 0.5, 'Sand')");
    const std::int32_t vid = addVertex(4, 0, 0, 1);
    // Unlike the property dialogs, this call returns while the window is still open, so no steps
    // are queued and the test looks at the window directly.
    features.showInhomogeneityInfo(db, vid, false);
    InhomogeneityInfoWindow *w = features.infoWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Inhomogeneity Information:");
    EXPECT_EQ(w->value(0)->text(), "Sand");
    EXPECT_EQ(w->value(3)->text(), "0.5");
    EXPECT_EQ(w->value(8)->text(), "No Data");
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &click);
    EXPECT_FALSE(w->isVisible());
}

// The pop-up opens at its designed place on the screen (2760, 3750 twips),
// wherever the main window is, and keeps the place the user moves it to.
TEST_F(FeatureWidgets, InformationPopUpOpensAtItsDesignedPlace)
{
    db.execute("INSERT INTO Inhomogeneities (PID, HydCond, Recharge, Label) VALUES (4, 2, 0.5, 'Sand')");
    const std::int32_t vid = addVertex(4, 0, 0, 1);
    features.showInhomogeneityInfo(db, vid, false);
    InhomogeneityInfoWindow *w = features.infoWindow();
    const double dpi = w->logicalDpiX();
    const QPoint corner = w->screen()->geometry().topLeft();
    // A twip is 1/1440 inch, so pixels are twips times dpi over 1440: at 96 dpi the place is 184,
    // 250. It counts from the screen's own corner, since with several monitors a screen need not
    // start at 0, 0.
    EXPECT_EQ(w->pos(), corner + QPoint(qRound(2760 * dpi / 1440), qRound(3750 * dpi / 1440)));
    w->hide();
    w->move(corner + QPoint(300, 40));
    features.showInhomogeneityInfo(db, vid, false);
    EXPECT_EQ(w->pos(), corner + QPoint(300, 40));
}

} // namespace
} // namespace quarn::test
