// The line-sink and lake pop-ups: what they show and that a click hides them.

#include "results/display/gui/LakeInfoWindow.h"
#include "results/display/gui/LineSinkInfoWindow.h"

#include "ResultWindowsFixture.h"
#include "ScriptedPrompter.h"
#include "platform/gui/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace quarn;
using namespace quarn::test;

namespace {

using ResultWindows = ResultWindowsFixture;

// Delivers the press synchronously, so the caller can check visibility on the next line. The tests
// aim it at a label inside the window, so hiding has to work through child widgets too.
void click(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// One segment is shown twice in the same window: first with its results, then with the flag off,
// where the stored row is ignored and "No Data" appears. VID 4 is the second vertex of string 6,
// and its results are found under LS_000006_0002.
TEST_F(ResultWindows, LineSinkWindowShowsTheRowsAndHidesOnAClick)
{
    addString(6, QStringLiteral("Pond"), {{3, 1, 0, 0}, {4, 2, 10, 0}}, QStringLiteral("Lake"), {1});
    addResult(QStringLiteral("Pond"), QStringLiteral("LS_000006_0002"), 1.0);
    ScriptedPrompter prompter;
    LineSinkInfoWindow window;
    EXPECT_EQ(window.windowTitle(), "Line-sink Information:         ( F1 for Help)");
    // Before the first showSegment() the labels hold placeholders.
    EXPECT_EQ(window.value(1)->text(), "0");
    EXPECT_EQ(window.unit(2)->text(), "units");

    window.showSegment(db, 4, true, prompter, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.value(0)->text(), "LS_000006_0002");
    EXPECT_EQ(window.captionLabel(8)->text(), "Total Discharge");
    // A discharge of 1.0 over the 10 units between the two vertices. The result row's own
    // coordinates are all 0 and could not give that length.
    EXPECT_EQ(window.value(8)->text(), "10");
    EXPECT_FALSE(window.lakeButton()->isHidden());
    qint32 lakeVid = 0;
    window.setLakeInformation([&](qint32 vid) { lakeVid = vid; });
    window.lakeButton()->click();
    // The button hands over the VID last shown and hides the window as well.
    EXPECT_EQ(lakeVid, 4);
    EXPECT_FALSE(window.isVisible());

    window.showSegment(db, 4, false, prompter);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.lakeButton()->isHidden());
    EXPECT_EQ(window.value(0)->text(), "No Data");
    click(window.value(3));
    EXPECT_FALSE(window.isVisible());
}

// Long numbers show whole: the window widens to its widest caption, value and
// unit at the desktop's font (a cumulative discharge of -4137.65... is never
// cut to "137.65..."), and to its whole title.
TEST_F(ResultWindows, LineSinkWindowShowsLongNumbersWhole)
{
    addString(6, QStringLiteral("Creek"), {{3, 1, 0, 0}, {4, 2, 1613.75933908999, 0}});
    addResult(QStringLiteral("Creek"), QStringLiteral("LS_000006_0002"), -4137.65382952189);
    ScriptedPrompter prompter;
    LineSinkInfoWindow window;
    window.showSegment(db, 4, true, prompter, false);
    ASSERT_TRUE(window.isVisible());
    // The layout settles when pending events run; before that, the widths measured below could be
    // stale.
    QCoreApplication::processEvents();
    bool long_ = false;
    for (int row = 0; row < LineSinkInfo::Rows; ++row) {
        for (QLabel *label : {window.captionLabel(row), window.value(row), window.unit(row)}) {
            if (label->isHidden())
                continue;
            // Guards against an empty pass: the width checks alone would succeed even if the long
            // number were not shown in any row.
            long_ = long_ || label->text().contains(QStringLiteral("4137.65382952189"));
            EXPECT_GE(label->width(), label->sizeHint().width()) << row << " " << label->text().toStdString();
        }
    }
    EXPECT_TRUE(long_);
    EXPECT_GE(window.width(), titleBarWidth(window));
    window.hide();
}

TEST_F(ResultWindows, SegmentWithoutResultsIsNotShown)
{
    addString(6, QStringLiteral("Creek"), {{3, 1, 0, 0}, {4, 2, 10, 0}});
    ScriptedPrompter prompter;
    // With the flag on, a missing result row leads to this message instead of the "No Data"
    // display. It is registered first because the message comes up during showSegment().
    prompter.expectMessage(QString(), "No data available!\r\nFirst solve problem", MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    LineSinkInfoWindow window;
    window.showSegment(db, 4, true, prompter, false);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ResultWindows, LakeWindowShowsTheBalanceAndHidesOnAClick)
{
    addString(6, QStringLiteral("Pond"), {{3, 1, 0, 0}, {4, 2, 10, 0}},
              QStringLiteral("Lake, Precipitation"), {1, 0.5});
    addResult(QStringLiteral("Pond"), QStringLiteral("LS_000006_0002"), 1.0);
    // Must exist before showLake() reads the folder. The third line is the stage and the fourth
    // the 200 that turns a precipitation of 0.5 into 100; of the seven numbers after it, 1, 3 and
    // 5 enter the total inflow.
    writeFile(QStringLiteral("Lakes.out"), "LS_000006_0002\nLS_000006_0002\n 55.5\n 200\n 1\n 2\n 3\n 4\n 5\n 6\n 7\n");
    ScriptedPrompter prompter;
    LakeInfoWindow window;
    EXPECT_EQ(window.windowTitle(), "Lake Information");
    window.showLake(db, 4, dir.path(), prompter);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.label("DataLabel")->text(), "Pond");
    // The leading blank of the file's line survives, so the stage is shown as read and not parsed
    // and formatted again.
    EXPECT_EQ(window.label("DataLakeStage")->text(), " 55.5");
    EXPECT_EQ(window.label("DataPrecipitation")->text(), "100");
    EXPECT_EQ(window.label("DataTotalIn")->text(), "109"); // 1 + 3 + 5 + 100
    EXPECT_EQ(window.label("UnitsInflows")->text(), "m^3/day");
    EXPECT_EQ(window.label("LabelErrorPercent")->text(), "Error ");
    // Every caption, value and unit shows whole.
    QCoreApplication::processEvents();
    for (QLabel *label : window.findChildren<QLabel *>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    // Escape leaves the window open; a click closes it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    click(window.label("LabelArea"));
    EXPECT_FALSE(window.isVisible());
}

} // namespace
