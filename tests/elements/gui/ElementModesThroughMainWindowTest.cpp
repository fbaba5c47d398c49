// The toolbar buttons and menu items that place point elements start their
// map mode in a new project through the whole window, as the program makes
// it; Delete Particle Mode first says how it ends; a string whose finish
// failed does not hold the map against the next command.

#include "WholeWindowFixture.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "dialogs/gui/BarrierPropertiesDialog.h"
#include "dialogs/gui/TestPointPropertiesDialog.h"

#include <QCursor>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

class ElementModesThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(900, 700);
        createProject();
    }
};

TEST_F(ElementModesThroughMainWindow, PointElementButtonsStartTheirModes)
{
    struct Case
    {
        const char *button; // a toolbar button, else a menu item
        const char *command;
        int action;
        const char *activity;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {{"ELEMWELL", nullptr, 1, "Add Well", Qt::CrossCursor},
                          {"MODELTESTPOINT", nullptr, 21, "Add Test Point", Qt::CrossCursor},
                          {"MODELPARTICLE", nullptr, 22, "Add Particle", Qt::CrossCursor},
                          {nullptr, "ADDTEXT(1)", 30, "Add Text", Qt::IBeamCursor}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button ? c.button : c.command);
        if (c.button)
            mWindow->clickToolbarButton(QString::fromLatin1(c.button));
        else
            mWindow->chooseMenuItem(QString::fromLatin1(c.command));
        EXPECT_EQ(mWindow->state().mouseAction(), c.action);
        EXPECT_EQ(mWindow->statusPanel(1)->text(), QString::fromLatin1(c.activity));
        EXPECT_EQ(mWindow->mapWidget()->cursor().shape(), c.cursor);
        EXPECT_FALSE(mWindow->toolbar()->isEnabled());
        mWindow->state().endMapMode();
    }
}

TEST_F(ElementModesThroughMainWindow, DeleteParticleModeSaysHowItEnds)
{
    mPrompter.expectMessage(QStringLiteral("Delete Particle Mode"),
                            QStringLiteral("Click on particle to delete it.\rRight click to exit delete mode."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(QStringLiteral("DeleteParticleMode"));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mWindow->state().mouseAction(), 33);
    EXPECT_FALSE(mWindow->menu(QStringLiteral("TOOLSMENU"))->menuAction()->isEnabled());
}

} // namespace

namespace {

// A barrier whose finish the project refuses while another connection holds
// a write transaction: the entry waits with the menus on.  Once the lock is
// gone, Model > Add Test Point gets its click: the test point is stored, the
// barrier's entry is dropped, and the menus come back.
TEST_F(ElementModesThroughMainWindow, AddTestPointWorksAfterAFinishTheLockRefused)
{
    const WorldWindow view = state().ViewWindow;
    const double w = view.X2 - view.X1, h = view.Y2 - view.Y1;
    const auto at = [&](double fx, double fy) { return std::pair{view.X1 + fx * w, view.Y1 + fy * h}; };
    onNextDialog([](QWidget *dialog) {
        auto *barrier = qobject_cast<BarrierPropertiesDialog *>(dialog);
        ASSERT_NE(barrier, nullptr);
        barrier->labelBox()->setText(QStringLiteral("Wall"));
        emit barrier->labelBox()->textEdited(QStringLiteral("Wall"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(k("ELEM_NEW", 3));
    ASSERT_EQ(mWindow->state().mouseMode(), 5);
    for (const auto &[x, y] : {at(0.2, 0.3), at(0.4, 0.35)})
        moveAndClick(x, y);

    Database other = Database::open(mPath);
    other.execute(QStringLiteral("BEGIN IMMEDIATE"));
    mPrompter.expectMessage(unhandledErrorTitle(),
                            unhandledErrorText(QStringLiteral("ElemAddNoFlowString"), FailureForm::Long,
                                               QStringLiteral("Could not update; currently locked.")));
    const auto [fx, fy] = at(0.4, 0.35);
    click(fx, fy, 2);
    other.execute(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mWindow->state().mouseMode(), 5);
    EXPECT_FALSE(mWindow->state().menusOff());

    onNextDialog([](QWidget *dialog) {
        auto *point = qobject_cast<TestPointPropertiesDialog *>(dialog);
        ASSERT_NE(point, nullptr);
        point->labelBox()->setText(QStringLiteral("P1"));
        emit point->labelBox()->textEdited(QStringLiteral("P1"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(k("MODEL_CMDS", 7));
    EXPECT_EQ(mWindow->state().mouseAction(), 21);
    const auto [tx, ty] = at(0.7, 0.6);
    moveAndClick(tx, ty);
    Database &db = *state().database;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TestPoints")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM NoFlowStrings")).toInt(), 0);
    EXPECT_EQ(mWindow->state().mouseMode(), 0);
    EXPECT_FALSE(mWindow->state().menusOff());
    EXPECT_TRUE(mWindow->toolbar()->isEnabled());
}

} // namespace
