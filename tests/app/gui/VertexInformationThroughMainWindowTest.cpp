// The right press on a vertex, as a user makes it on a solved model: a left
// click selects the vertex, the right press at the same spot opens what the
// vertex has to tell.  A river's first vertex ends no segment ("No Linesink
// selected."), a middle one opens the window of the segment that ends there,
// and a vertex of a kind without a window (a well) does nothing.

#include "db/Database.h"
#include "results/display/gui/LineSinkInfoWindow.h"

#include "WholeWindowFixture.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::onNextDialog;

namespace {

class VertexInformationThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(900, 700);
    }

    // A pumping well beside a river running from 17 down to 16.
    void enterModel()
    {
        Database &db = *state().database;
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1300, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (5, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 101, 1100, 2400), "
                 "(3, 5, 201, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance) "
                 "VALUES (5, 'River', 1, 17, 16, 1)"})
            db.execute(QString::fromLatin1(statement));
        state().ViewWindow = WorldWindow{900, 1600, 2900, 1900};
        mMap->zoomActions(0);
    }

    // A left click, then a right press, at a world point.
    void leftThenRight(double x, double y)
    {
        moveAndClick(x, y, 1);
        click(x, y, 2);
    }
};

TEST_F(VertexInformationThroughMainWindow, FirstAndMiddleVertexOfASolvedRiver)
{
    createProject();
    ASSERT_FALSE(HasFatalFailure());
    enterModel();
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();

    // The first vertex: no segment ends there.
    mPrompter.expectMessage(QStringLiteral("No Linesink Selected"),
                            QStringLiteral("No Linesink selected.\rPlease choose a different vertex."), MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    leftThenRight(1100, 2100);
    EXPECT_TRUE(mPrompter.allPlayed());

    // The middle vertex: the window of the segment from the first to it.
    QString label, length;
    bool shown = false;
    onNextDialog([&](QWidget *dialog) {
        auto *window = qobject_cast<LineSinkInfoWindow *>(dialog);
        ASSERT_NE(window, nullptr);
        shown = true;
        label = window->value(0)->text();
        length = window->value(6)->text();
        window->hide();
    });
    leftThenRight(1100, 2400);
    EXPECT_TRUE(shown);
    EXPECT_EQ(label, QStringLiteral("LS_000005_0101"));
    EXPECT_EQ(length, QStringLiteral("300"));

    // A well's vertex has no window: nothing at all.
    leftThenRight(1300, 2250);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
