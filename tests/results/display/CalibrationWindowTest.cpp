// The calibration window over a solved project's TPResults: boxes and charts
// of each kind, disabled kinds and their warning, the view options, the
// copies, and the failure box.

#include "results/display/gui/CalibrationWindow.h"

#include "CalibrationFixture.h"
#include "ScriptedPrompter.h"
#include "base/QuarnError.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTabWidget>

using namespace quarn;
using namespace quarn::test;

namespace {

using CalibrationWindowTest = CalibrationFixture;

// Returns the points of one series of a chart, or an empty list when the chart has fewer series,
// so that a missing series fails the comparison instead of reading past the list. The cast holds
// for line and scatter series, which both derive from QXYSeries; a series of another kind must not
// be passed through here.
QList<QPointF> seriesPoints(QChartView *view, int index)
{
    const auto series = view->chart()->series();
    if (index >= series.size())
        return {};
    return static_cast<QXYSeries *>(series.at(index))->points();
}

TEST_F(CalibrationWindowTest, FillsTheKindsThatHaveTwoRowsAndDisablesTheOthers)
{
    // The differences are -1, 2 and 0.5, so the charts must reorder the rows, and the single lake
    // stage stays one short of the two rows a kind needs.
    addRow({"Piezometer", 10.0, 9.0});
    addRow({"Piezometer", 12.0, 14.0});
    addRow({"Piezometer", 20.0, 20.5});
    addRow({"Lake Stage", 50.0, 50.0});
    ScriptedPrompter prompter;
    CalibrationWindow window(db, prompter);
    ASSERT_TRUE(window.init(false));
    window.show();

    EXPECT_EQ(window.windowTitle(), "Head Calibration Statistics" + QString(90, ' ') + "(F1 for Help)");
    EXPECT_EQ(window.tabs()->tabText(0), "Piezometers");
    EXPECT_EQ(window.statBox(0, StatBox::Observations)->text(), "3");
    EXPECT_EQ(window.statBox(0, StatBox::Median)->text(), "0.5");
    EXPECT_EQ(window.statLabel(0, StatBox::RootMeanSquare)->text(), "Root-Mean-Square Difference");
    EXPECT_TRUE(window.statLabel(0, 0)->isEnabled());

    // Scatter: the points in ascending difference and the one-to-one line.
    EXPECT_EQ(seriesPoints(window.chart(0, 0), 0),
              (QList<QPointF>{{10.0, 9.0}, {20.0, 20.5}, {12.0, 14.0}}));
    EXPECT_TRUE(qobject_cast<QScatterSeries *>(window.chart(0, 0)->chart()->series().at(0)));
    // The line spans the smallest and largest of all six values: 9 is modelled, and so is 20.5.
    EXPECT_EQ(seriesPoints(window.chart(0, 0), 1), (QList<QPointF>{{9.0, 9.0}, {20.5, 20.5}}));
    // The second chart is the cumulative one: three sorted differences stand at 0 / 2, 1 / 2 and 2
    // / 2.
    EXPECT_EQ(seriesPoints(window.chart(0, 1), 0), (QList<QPointF>{{-1.0, 0.0}, {0.5, 0.5}, {2.0, 1.0}}));
    EXPECT_TRUE(window.chart(0, 0)->isVisible());
    // The two charts of a tab are shown one at a time, the scatter chart first.
    EXPECT_FALSE(window.chart(0, 1)->isVisible());

    // Gages (no rows) and lake stages (one row) are disabled, charts hidden,
    // boxes empty; opening showed no warning.
    for (int tab : {1, 2}) {
        EXPECT_FALSE(window.statLabel(tab, 0)->isEnabled());
        // A widget on a tab that is not current is never isVisible(), whatever its own state.
        // isVisibleTo() leaves out the parents up to the window, though a hidden tab page still
        // counts among them.
        EXPECT_FALSE(window.chart(tab, 0)->isVisibleTo(&window));
        EXPECT_TRUE(window.statBox(tab, StatBox::Observations)->text().isEmpty());
    }
    // The expected box must be queued before the tab is chosen, because the warning comes up
    // inside selectTab.
    prompter.expectMessage("Not Enough Points", "There are not enough points for Gage statistics.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    window.selectTab(1);
    prompter.expectMessage("Not Enough Points", "There are not enough points for Lake Stage statistics.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    window.selectTab(2);
    window.selectTab(0); // an enabled kind: no box

    // Only OK and File > Exit close it: Escape does not.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the visibility can be checked at once.
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CalibrationWindowTest, ViewOptionsAndCopies)
{
    // The differences are -5 and 1: mean and median -2, mean absolute 3, RMS sqrt(26 / 2) = 3.61
    // and sum of squares 26. These are the numbers of the copied text below.
    addRow({"Gage", 40.0, 35.0});
    addRow({"Gage", 12.0, 13.0});
    ScriptedPrompter prompter;
    CalibrationWindow window(db, prompter);
    ASSERT_TRUE(window.init(false));
    window.show();
    // The gages are enabled: choosing their tab asks nothing.
    window.selectTab(1);

    // The first argument is the tab and the second the view, 0 for the scatter chart and 1 for the
    // cumulative one.
    window.chooseView(1, 1);
    EXPECT_TRUE(window.viewOption(1, 1)->isChecked());
    EXPECT_FALSE(window.chart(1, 0)->isVisible());
    EXPECT_TRUE(window.chart(1, 1)->isVisible());
    window.chooseView(1, 0);
    EXPECT_TRUE(window.chart(1, 0)->isVisible());

    // Nothing tells the copy which kind to take: it follows the current tab, the gages chosen
    // above.
    window.copyStatistics();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Number of Observations: \t2\rMaximum Difference: \t1\rMinimum Difference: \t-5\r"
              "Average Difference (AD): \t-2\rMedian Difference (MAD): \t-2\r"
              "Mean Absolute Difference: \t3\rRMS Difference: \t3.6\rSum of Squared Differences: \t26");
    // Emptied so that the picture found afterwards can only come from copyChart.
    QApplication::clipboard()->clear();
    window.copyChart();
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());

    // Back to the piezometers, which have no rows: the warning.
    prompter.expectMessage("Not Enough Points", "There are not enough points for Piezometer statistics.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    window.selectTab(0);
}

TEST_F(CalibrationWindowTest, FailureShowsTheStatisticsBoxAndTheWindowStaysHidden)
{
    db.execute(QStringLiteral("DROP TABLE TPResults"));
    QString description;
    // The same failure is provoked by hand to learn the description the database driver gives,
    // since the box must end with that very text.
    try {
        db.openRecordset(QStringLiteral("select * from TPResults"));
    } catch (const QuarnError &e) {
        description = e.description();
    }
    // An empty description would mean that the query did not fail, and the expectation below would
    // then be built on nothing.
    ASSERT_FALSE(description.isEmpty());
    ScriptedPrompter prompter;
    prompter.expectMessage("Unhandled Error -- Contact the Authors",
                           "Unhandled error calculating statistics\rQUARN may have become unstable.  For best "
                           "results, exit QUARN and restart\rIf the problem persists, contact the authors\r" +
                               description,
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    // The prompter already holds the expected box, because init both meets the failure and reports
    // it.
    CalibrationWindow window(db, prompter);
    EXPECT_FALSE(window.init(true));
    EXPECT_FALSE(window.isVisible());
}

} // namespace
