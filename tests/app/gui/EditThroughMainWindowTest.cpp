// Editing elements as a user does in the program: a new project made
// through the main window, a well and a river solved with the real solver,
// then Edit > Properties on each, a value changed in its dialog, OK, the
// solution dropped on the user's word, and the model solved again with the
// new value.

#include "dialogs/gui/PropertyCommands.h"
#include "db/Database.h"
#include "dialogs/gui/BarrierPropertiesDialog.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"
#include "dialogs/gui/LinesinkStringDialog.h"
#include "dialogs/gui/TextLabelPropertiesDialog.h"
#include "dialogs/gui/WellPropertiesDialog.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/InvalidateSolution.h"

#include "WholeWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::onNextDialog;

namespace {

class EditThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mSubsystems->find<PropertyCommands>()->setSelectionSource([this] { return mSelected; });
        mWindow->resize(900, 700);
    }

    // A pumping well beside a river running from 17 down to 16, and the
    // reference point, as the element entry stores them; the live model
    // settings (loaded by the map's first redraw, which stores the default
    // tracing step) read the Model row again, as they do when a project opens.
    void enterModel()
    {
        Database &db = *state().database;
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius, TopElev, BottomElev) VALUES (11, 'Pump', 100, 0.3, 10, -10)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (5, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 101, 1100, 2400), "
                 "(3, 5, 201, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance) "
                 "VALUES (5, 'River', 1, 17, 16, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                 "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        state().ViewWindow = WorldWindow{900, 1600, 2900, 1900};
        mModel->settingsForm().load(db);
    }

    // Model > Solve; a new project shows the message log after the run,
    // which the user reads and closes.
    void solve()
    {
        mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
        ASSERT_TRUE(mPrompter.allPlayed());
        ASSERT_TRUE(state().validSolution());
        EXPECT_EQ(closeLogViewers(), QStringList{QStringLiteral("message.log")});
    }

    // What the map's selection leaves: the kind in the shell, Edit > Properties on.
    void select(SelectedElement element)
    {
        mSelected = element;
        mWindow->state().setSelectedElementKind(element.kind);
        mWindow->state().setEnabled(itemKey(QStringLiteral("EDIT_CMDS"), 1), true);
    }

    double wellHead()
    {
        return state().database->scalar(QStringLiteral("SELECT Head FROM WLResults WHERE QuarnLabel = 'WL_000011'"))
            .toDouble();
    }

    SelectedElement mSelected;
};

TEST_F(EditThroughMainWindow, WellAndRiverEditedThenSolvedAgain)
{
    createProject();
    enterModel();
    // The river needs a resistance before the dialog lets it go; give it one
    // through the dialog, as a user would on the first attempt.
    select({2, 1, 5});
    mPrompter.expectMessage(QStringLiteral("Bad Entry"),
                            QStringLiteral("All linesink properties are zero, but\r\"treat as far-field\" is "
                                           "unchecked.\rCheck \"treat as far-field\"or enter\rnon-zero property or "
                                           "properties."),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelBox()->text(), "River");
        d->okButton()->click();
        ASSERT_TRUE(d->isVisible());
        d->box(LsResistance)->setText(QStringLiteral("1"));
        emit d->box(LsResistance)->textEdited(QStringLiteral("1"));
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("EDIT_CMDS"), 1));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mWindow->state().selectedElementKind(), 0);
    EXPECT_EQ(state().database->scalar("SELECT Resistance FROM LinesinkStrings WHERE PID = 5").toDouble(), 1.0);

    solve();
    const double before = wellHead();

    // Edit > Properties on the well: twice the discharge; the solution is
    // dropped on the user's Yes.
    select({1, 11, -1});
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<WellPropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->box(WellHead)->text(), "100");
        for (int tab = 3; tab >= 0; --tab)
            d->tabs()->setCurrentIndex(tab);
        d->box(WellHead)->setText(QStringLiteral("200"));
        emit d->box(WellHead)->textEdited(QStringLiteral("200"));
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("EDIT_CMDS"), 1));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());
    EXPECT_EQ(state().database->scalar("SELECT Head FROM Wells WHERE VID = 11").toDouble(), 200.0);

    solve();
    const double pumpedHarder = wellHead();
    EXPECT_LT(pumpedHarder, before - 0.01);

    // The river raised by a metre along its whole length: the well's head rises.
    select({2, 2, 5});
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        for (int box : {int(LsStartHead), int(LsEndHead)}) {
            const QString raised = QString::number(d->box(box)->text().toDouble() + 1);
            d->box(box)->setText(raised);
            emit d->box(box)->textEdited(raised);
        }
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("EDIT_CMDS"), 1));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());
    solve();
    EXPECT_GT(wellHead(), pumpedHarder + 0.5);
}

TEST_F(EditThroughMainWindow, LinesinkEnteredWithItsDialogThenOpenedByTheMapsDoubleClick)
{
    createProject();
    enterModel();
    mMap->zoomActions(0);
    QApplication::processEvents();

    // Element > New > Linesink: the dialog first, then the vertices.
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->labelBox()->text().isEmpty());
        d->labelBox()->setText(QStringLiteral("Creek"));
        emit d->labelBox()->textEdited(QStringLiteral("Creek"));
        for (int box : {int(LsStartHead), int(LsEndHead), int(LsResistance)}) {
            const QString value = box == LsEndHead ? QStringLiteral("15") : QStringLiteral("16");
            d->box(box)->setText(value);
            emit d->box(box)->textEdited(value);
        }
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("ELEM_NEW"), 2));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_EQ(mWindow->state().mouseMode(), 5);
    moveAndClick(1300, 2200);
    moveAndClick(1350, 2400);
    moveAndClick(1400, 2600);
    // The right press finishes it: the dialog again, as it was left.
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelBox()->text(), "Creek");
        EXPECT_EQ(d->tabs()->currentIndex(), 0);
        d->okButton()->click();
    });
    moveAndClick(1400, 2600, 2);
    ASSERT_TRUE(mPrompter.allPlayed());
    Database &db = *state().database;
    const auto pid = std::int32_t(db.scalar("SELECT PID FROM LinesinkStrings WHERE Label = 'Creek'").toLongLong());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Vertices WHERE PID = ?", {pid}).toLongLong(), 3);
    EXPECT_EQ(db.scalar("SELECT Resistance FROM LinesinkStrings WHERE PID = ?", {pid}).toDouble(), 16.0);

    // The map's double click on the selected string opens its dialog.
    select({2, 0, pid});
    bool shown = false;
    onNextDialog([&](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        shown = d->labelBox()->text() == "Creek";
        d->cancelButton()->click();
    });
    mMap->operations().ElemSetProperties();
    EXPECT_TRUE(shown);
    EXPECT_EQ(mWindow->state().selectedElementKind(), 0);
}

// A barrier and a text label entered as a user enters them: the element's
// dialog, then the map.
TEST_F(EditThroughMainWindow, BarrierAndTextLabelEnteredWithTheirDialogs)
{
    createProject();
    enterModel();
    mMap->zoomActions(0);
    QApplication::processEvents();

    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<BarrierPropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        d->labelBox()->setText(QStringLiteral("Wall"));
        emit d->labelBox()->textEdited(QStringLiteral("Wall"));
        d->box(BarrierHydCond)->setText(QStringLiteral("0.5"));
        emit d->box(BarrierHydCond)->textEdited(QStringLiteral("0.5"));
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("ELEM_NEW"), 3));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_EQ(mWindow->state().mouseMode(), 5);
    moveAndClick(1000, 2000);
    moveAndClick(1000, 2500);
    moveAndClick(1000, 2500, 2);
    ASSERT_TRUE(mPrompter.allPlayed());
    Database &db = *state().database;
    const auto pid = std::int32_t(db.scalar("SELECT PID FROM NoFlowStrings WHERE Label = 'Wall'").toLongLong());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(db.scalar("SELECT HydCond FROM NoFlowStrings WHERE PID = ?", {pid}).toDouble(), 0.5);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Vertices WHERE PID = ?", {pid}).toLongLong(), 2);

    mWindow->chooseMenuItem(itemKey(QStringLiteral("ADDTEXT"), 1));
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<TextLabelPropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        d->textBox()->setText(QStringLiteral("Mill pond"));
        emit d->textBox()->textEdited(QStringLiteral("Mill pond"));
        d->okButton()->click();
    });
    moveAndClick(1250, 2300);
    ASSERT_TRUE(mPrompter.allPlayed());
    // The click lands on the pixel nearest the point.
    const QVariantList label = db.firstRow(QStringLiteral("SELECT X, Y FROM TextLabels WHERE Text = 'Mill pond'"));
    ASSERT_EQ(label.size(), 2);
    EXPECT_NEAR(label[0].toDouble(), 1250, 5);
    EXPECT_NEAR(label[1].toDouble(), 2300, 5);
}

// A new user's first inhomogeneity: the dialog offers the model's
// conductivity and a porosity of 0.2, and what OK takes is what is stored.
TEST_F(EditThroughMainWindow, FirstInhomogeneityOfANewProjectTakesTheModelsConductivity)
{
    createProject();
    enterModel();
    mMap->zoomActions(0);
    QApplication::processEvents();
    QString offeredK, offeredPorosity;
    onNextDialog([&](QWidget *dialog) {
        auto *d = qobject_cast<InhomogeneityPropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        offeredK = d->box(InhoHydCond)->text();
        offeredPorosity = d->box(InhoPorosity)->text();
        d->labelBox()->setText(QStringLiteral("Clay"));
        emit d->labelBox()->textEdited(QStringLiteral("Clay"));
        d->okButton()->click();
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("ELEM_NEW"), 4));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(offeredK, QStringLiteral("10"));
    EXPECT_EQ(offeredPorosity, QStringLiteral("0.2"));
    moveAndClick(1000, 2000);
    moveAndClick(1400, 2000);
    moveAndClick(1400, 2400);
    moveAndClick(1400, 2400, 2);
    ASSERT_TRUE(mPrompter.allPlayed());
    const QVariantList row = state().database->firstRow(
        QStringLiteral("SELECT HydCond, Porosity FROM Inhomogeneities WHERE Label = 'Clay'"));
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toDouble(), 10.0);
    EXPECT_EQ(row[1].toDouble(), 0.2);
}

} // namespace
