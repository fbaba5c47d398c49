// The toolbar buttons and menu items that place point elements start their
// map mode in a new project through the whole window, as the program makes
// it; Delete Particle Mode first says how it ends.

#include "WholeWindowFixture.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace quarn;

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
