/*
 * Shows calibration statistics and two charts for each kind of test point, one tab per kind. The
 * constructor builds the empty widgets; init then computes a pass for each kind and either fills
 * its tab or disables it, and can run the window modally. The number of a TestPointKind is at once
 * its tab index and its place in mKinds, so the tabs must be added in that order. Whether a kind
 * has data is kept nowhere but in the enabled state of its widgets, which chooseView and
 * tabChanged read back.
 */
#include "results/display/gui/CalibrationWindow.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace quarn {

namespace {

// The window's twip measures at 15 twips to the pixel.
constexpr int px(int twips) { return twips / 15; }

struct AxisTitles
{
    const char *x;
    const char *y;
};

AxisTitles scatterTitles(TestPointKind kind)
{
    switch (kind) {
    case TestPointKind::Piezometer: return {"Observed Head", "Modeled Head"};
    case TestPointKind::Gage: return {"Observed Stream Flow", "Modeled Stream Flow"};
    case TestPointKind::LakeStage: return {"Observed Stage", "Modeled Stage"};
    }
    return {"", ""};
}

// The view owns the chart and the chart owns its axes. The axes are made once here and stay on the
// chart; setSeries only replaces the series and the ranges.
QChartView *newChart(const AxisTitles &titles)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    x->setTitleText(QString::fromLatin1(titles.x));
    y->setTitleText(QString::fromLatin1(titles.y));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto *view = new QChartView(chart);
    // 6615 twips are 441 pixels and 5655 are 377, less 40 for the height: at least 441 by 337.
    view->setMinimumSize(px(6615), px(5655) - 40);
    return view;
}

// Replaces all that a chart shows and fits both axes to the new points. Only the first series can
// be drawn as markers; the rest are lines.
void setSeries(QChartView *view, const std::vector<std::vector<QPointF>> &series, bool firstAsPoints)
{
    QChart *chart = view->chart();
    chart->removeAllSeries();
    const auto axes = chart->axes();
    // This range stands only if there are no points at all. The first point overwrites it,
    // otherwise heads between 200 and 210 would be plotted on an axis that starts at 0.
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool any = false;
    for (std::size_t s = 0; s < series.size(); ++s) {
        QXYSeries *xy = (s == 0 && firstAsPoints) ? static_cast<QXYSeries *>(new QScatterSeries)
                                                  : static_cast<QXYSeries *>(new QLineSeries);
        if (auto *scatter = qobject_cast<QScatterSeries *>(xy))
            scatter->setMarkerSize(7);
        for (const QPointF &p : series[s]) {
            xy->append(p);
            if (!any) {
                minX = maxX = p.x();
                minY = maxY = p.y();
                any = true;
            }
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        // The chart takes ownership of the series here. This must come before attachAxis, which
        // works only when series and axis belong to the same chart.
        chart->addSeries(xy);
        for (QAbstractAxis *axis : axes)
            xy->attachAxis(axis);
    }
    // A little room around the points; a flat range still gets an axis.
    auto pad = [](double &lo, double &hi) {
        const double span = hi - lo;
        // Values from 10 to 30 get a margin of 1 and an axis from 9 to 31. A flat range at 40 gets
        // 2 on each side, and one at 0, where a percentage would be nothing, gets 1.
        const double margin = span > 0 ? span * 0.05 : (lo != 0 ? std::abs(lo) * 0.05 : 1.0);
        lo -= margin;
        hi += margin;
    };
    pad(minX, maxX);
    pad(minY, maxY);
    for (QAbstractAxis *axis : axes) {
        if (axis->orientation() == Qt::Horizontal)
            axis->setRange(minX, maxX);
        else
            axis->setRange(minY, maxY);
    }
}

} // namespace

QString CalibrationWindow::caption()
{
    return QStringLiteral("Head Calibration Statistics") + QString(90, QLatin1Char(' ')) +
           QStringLiteral("(F1 for Help)");
}

// The window flags leave a title bar without a close button, so the window is left by OK or by
// Exit in the File menu.
CalibrationWindow::CalibrationWindow(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mDb(db), mPrompter(prompter)
{
    setWindowTitle(caption());
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QDialog::accept);
    QMenu *edit = menus->addMenu(QStringLiteral("&Edit"));
    connect(edit->addAction(QStringLiteral("Copy Statistics to Clipboard")), &QAction::triggered, this,
            &CalibrationWindow::copyStatistics);
    connect(edit->addAction(QStringLiteral("&Copy Chart")), &QAction::triggered, this,
            &CalibrationWindow::copyChart);
    layout->setMenuBar(menus);

    mTabs = new QTabWidget(this);
    mTabs->addTab(buildKindTab(TestPointKind::Piezometer), QStringLiteral("Piezometers"));
    mTabs->addTab(buildKindTab(TestPointKind::Gage), QStringLiteral("Gages"));
    mTabs->addTab(buildKindTab(TestPointKind::LakeStage), QStringLiteral("Lake Stages"));
    mTabs->setCurrentIndex(0);
    // Connected only after the tabs exist, because adding the first tab already emits
    // currentChanged.
    connect(mTabs, &QTabWidget::currentChanged, this, &CalibrationWindow::tabChanged);
    layout->addWidget(mTabs);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setFixedSize(px(1335), px(375));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    ok->setFocus();
}

QWidget *CalibrationWindow::buildKindTab(TestPointKind kind)
{
    const int tab = int(kind);
    KindWidgets &w = mKinds[tab];
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);

    w.statFrame = new QGroupBox(QStringLiteral("Statistics"), page);
    auto *grid = new QGridLayout(w.statFrame);
    int line = 0;
    // The rows follow the display order, but each widget is stored under its box number, which
    // fillKind and copyStatistics use. The order must name every box once, since setKindEnabled
    // touches them all.
    for (int box : calibrationDisplayOrder()) {
        w.labels[box] = new QLabel(calibrationCaptions()[box], w.statFrame);
        w.labels[box]->setWordWrap(true);
        w.labels[box]->setFixedWidth(px(1455));
        w.boxes[box] = new QLineEdit(w.statFrame);
        w.boxes[box]->setFixedWidth(px(975));
        grid->addWidget(w.labels[box], line, 0);
        grid->addWidget(w.boxes[box], line, 1);
        ++line;
    }
    grid->setRowStretch(line, 1);
    row->addWidget(w.statFrame);

    w.graphFrame = new QGroupBox(QStringLiteral("Graphs"), page);
    auto *graphs = new QVBoxLayout(w.graphFrame);
    w.viewFrame = new QGroupBox(QStringLiteral("View as"), w.graphFrame);
    auto *views = new QHBoxLayout(w.viewFrame);
    w.options[0] = new QRadioButton(QStringLiteral("Scatter Plot"), w.viewFrame);
    w.options[1] = new QRadioButton(QStringLiteral("Cumulative Probability Plot"), w.viewFrame);
    // Checked before the signals are connected, so chooseView does not run while the charts are
    // still missing.
    w.options[0]->setChecked(true);
    views->addWidget(w.options[0]);
    views->addWidget(w.options[1]);
    graphs->addWidget(w.viewFrame);
    w.charts[0] = newChart(scatterTitles(kind));
    w.charts[1] = newChart({"Difference (Modeled - Observed)", "Cumulative probability"});
    // Both charts share one place; the view options choose which one shows.
    auto *stack = new QGridLayout;
    stack->addWidget(w.charts[0], 0, 0);
    stack->addWidget(w.charts[1], 0, 0);
    // The charts were made without a parent; attaching the grid to the layout of the graph frame
    // gives them one.
    graphs->addLayout(stack, 1);
    for (int option = 0; option < 2; ++option)
        connect(w.options[option], &QRadioButton::toggled, this, [this, tab, option](bool on) {
            if (on)
                chooseView(tab, option);
        });
    chooseView(tab, 0);
    row->addWidget(w.graphFrame, 1);
    return page;
}

// Enabling makes both charts visible at once, so a chooseView call has to follow for a kind that
// is to be shown. The tab itself stays selectable, which lets tabChanged explain why it is empty.
void CalibrationWindow::setKindEnabled(int tab, bool enabled)
{
    KindWidgets &w = mKinds[tab];
    for (QWidget *widget : {static_cast<QWidget *>(w.statFrame), static_cast<QWidget *>(w.graphFrame),
                            static_cast<QWidget *>(w.viewFrame)})
        widget->setEnabled(enabled);
    for (QRadioButton *option : w.options)
        option->setEnabled(enabled);
    for (int i = 0; i < StatBox::Count; ++i) {
        w.labels[i]->setEnabled(enabled);
        w.boxes[i]->setEnabled(enabled);
    }
    for (QChartView *chart : w.charts)
        chart->setVisible(enabled);
}

void CalibrationWindow::fillKind(const CalibrationPass &pass)
{
    const int tab = int(pass.kind);
    KindWidgets &w = mKinds[tab];
    for (int i = 0; i < StatBox::Count; ++i)
        w.boxes[i]->setText(pass.boxes[i]);
    setSeries(w.charts[0], {pass.scatterPoints(), pass.oneToOneLine()}, true);
    setSeries(w.charts[1], {pass.cumulativePoints()}, false);
}

// Returns false only when the computation fails; the way the window was closed does not matter.
// With show false the tabs are filled and the window is not opened.
bool CalibrationWindow::init(bool show)
{
    // Starts from everything enabled, so that a kind disabled by an earlier call can come back.
    for (int tab = 0; tab < 3; ++tab)
        setKindEnabled(tab, true);
    try {
        for (TestPointKind kind : {TestPointKind::Piezometer, TestPointKind::Gage, TestPointKind::LakeStage}) {
            const CalibrationPass pass = calibrationPass(mDb, kind);
            if (pass.enabled()) {
                fillKind(pass);
                // Both charts of a filled kind stand in their place; the
                // scatter plot is the one the option names.
                chooseView(int(kind), mKinds[int(kind)].options[1]->isChecked() ? 1 : 0);
            } else {
                setKindEnabled(int(kind), false);
            }
        }
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        mPrompter.message(QStringLiteral("Unhandled error calculating statistics\r"
                                         "QUARN may have become unstable.  For best results, exit QUARN and "
                                         "restart\rIf the problem persists, contact the authors\r") +
                              error.description(),
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("Unhandled Error -- Contact the Authors"));
        return false;
    }
    if (show)
        exec();
    return true;
}

// Checking the button emits toggled, which enters this method a second time; the button is checked
// by then, so it goes no deeper. The choice is recorded before the enabled test and so is kept for
// a disabled kind too.
void CalibrationWindow::chooseView(int tab, int option)
{
    KindWidgets &w = mKinds[tab];
    if (!w.options[option]->isChecked())
        w.options[option]->setChecked(true);
    if (!w.statFrame->isEnabled())
        return; // a disabled kind keeps its charts hidden
    w.charts[0]->setVisible(option == 0);
    w.charts[1]->setVisible(option == 1);
}

// A real change of tab passes through tabChanged and can therefore bring up its message.
void CalibrationWindow::selectTab(int tab)
{
    mTabs->setCurrentIndex(tab);
}

void CalibrationWindow::tabChanged(int tab)
{
    // The range test must come first, as the index is -1 when no tab is current. The first label
    // stands for the whole kind.
    if (tab < 0 || tab > 2 || mKinds[tab].labels[0]->isEnabled())
        return;
    const QString kind = testPointTypeName(TestPointKind(tab));
    mPrompter.message(QStringLiteral("There are not enough points for %1 statistics.").arg(kind), MsgButtons::Ok,
                      MsgIcon::Exclamation, QStringLiteral("Not Enough Points"));
}

// QDialog would close the window on Escape, so the key is dropped here and the others are passed
// on.
void CalibrationWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void CalibrationWindow::copyStatistics()
{
    const int tab = mTabs->currentIndex();
    if (tab < 0 || tab > 2)
        return;
    // Takes the text as it stands in the boxes, including anything typed over it, and not the
    // values of the pass.
    std::array<QString, StatBox::Count> boxes;
    for (int i = 0; i < StatBox::Count; ++i)
        boxes[i] = mKinds[tab].boxes[i]->text();
    QApplication::clipboard()->setText(calibrationClipboardText(boxes));
}

void CalibrationWindow::copyChart()
{
    const int tab = mTabs->currentIndex();
    if (tab < 0 || tab > 2)
        return;
    const KindWidgets &w = mKinds[tab];
    QChartView *chart = w.options[0]->isChecked() ? w.charts[0] : w.charts[1];
    // The picture is the widget as drawn, so its size follows the present size of the window.
    QApplication::clipboard()->setPixmap(chart->grab());
}

} // namespace quarn
