#include "platform/gui/PleaseWait.h"
#include "platform/gui/WindowPlacement.h"

#include "base/BusyBox.h"
#include "platform/BusyStopOffer.h"
#include "platform/PromptMapping.h"
#include "platform/QtProcessRunner.h"

#include "ScriptedPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quarn;

TEST(PleaseWait, ShowsTextAtTheAskedWidthCentredOnTheMainWindowAndHidesToDesign)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    const double dpi = mainWindow.screen()->logicalDotsPerInchX();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("Please Wait"));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(box.text(), QStringLiteral("Redrawing..."));
    // The designed widths, or the title's where the window manager would
    // cut it ("Ple... ait").
    const int title = titleBarWidth(box);
    EXPECT_EQ(box.width(), std::max(twipsToPixels(2430, dpi), title));

    box.showBusy(QStringLiteral("Running Solver..."), 2520);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Running Solver..."));
    const int frame = box.frameGeometry().width() - box.width();
    EXPECT_EQ(box.frameGeometry().width(), std::max(twipsToPixels(2520, dpi), title + frame));
    const QPoint boxCentre = box.frameGeometry().center();
    const QPoint mainCentre = mainWindow.frameGeometry().center();
    EXPECT_LE(std::abs(boxCentre.x() - mainCentre.x()), 1) << boxCentre.x() << " " << mainCentre.x();
    EXPECT_LE(std::abs(boxCentre.y() - mainCentre.y()), 1) << boxCentre.y() << " " << mainCentre.y();
    auto *label = box.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->width(), box.width());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);

    // A second show replaces text and width; there is no nesting.
    box.showBusy(QStringLiteral("Contouring..."), 4000);
    EXPECT_EQ(box.text(), QStringLiteral("Contouring..."));
    EXPECT_EQ(box.frameGeometry().width(), twipsToPixels(4000, dpi));

    box.hideBusy();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Redrawing..."));
    EXPECT_EQ(box.width(), std::max(twipsToPixels(2430, dpi), title));
}

// A click on the main window during a long run must not bury the box: it is
// transient for the main window, which keeps it above, yet the main window
// stays usable (the box is not modal).
TEST(PleaseWait, StaysAboveTheMainWindowWithoutBlockingIt)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    box.showBusy(QStringLiteral("Running Solver..."), 2520);
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(box.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box.hideBusy();

    // Without a main window on screen it is simply centred on the screen.
    PleaseWait alone;
    alone.showBusy(QStringLiteral("Redrawing..."), 2520);
    EXPECT_TRUE(alone.isVisible());
    alone.hideBusy();
}

namespace {

// Dark pixels (the text) in the label's part of what the screen shows of the box.
int textPixelsOnScreen(PleaseWait &box)
{
    const QImage shot = box.screen()->grabWindow(box.winId()).toImage();
    const QLabel *label = box.findChild<QLabel *>(QStringLiteral("Information"));
    const QRect area = label->geometry().intersected(shot.rect());
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    // An unpainted box shows black (or what lies beneath): no text on a
    // painted background.
    if (dark * 2 > area.width() * area.height())
        return -1;
    return dark;
}

} // namespace

// The work after a show services no window: what is on screen when showBusy
// returns is what the user sees for the whole operation.  It must be the box
// painted, its text in it, and again after the text changes.
TEST(PleaseWait, TheFirstFrameOnScreenIsPaintedWithItsText)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    box.showBusy(QStringLiteral("Running Solver..."), 2520);
    ASSERT_TRUE(box.windowHandle()->isExposed());
    const int first = textPixelsOnScreen(box);
    EXPECT_GT(first, 30);
    // The same box with no text: the count is the text's, not the frame's.
    box.showBusy(QString(), 2520);
    EXPECT_EQ(textPixelsOnScreen(box), 0);
    box.showBusy(QStringLiteral("Exporting Shapefile... with a longer text"), 4000);
    EXPECT_GT(textPixelsOnScreen(box), first);
    box.hideBusy();
}

namespace {

// The main window of the test: counts its paints and the clicks that reach it.
class CountingWindow : public QWidget
{
public:
    int paints = 0;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

void click(QWidget &widget)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

// A program that never ends: while it runs, the window repaints, the busy box
// carries a Stop button that takes the click the main window does not get,
// and the stop ends the program; the run failed, the box goes on with the
// operation's text and without the button.
TEST(PleaseWait, ItsStopButtonEndsAProgramThatNeverEndsWhileTheWindowRepaints)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("mflaunch.sh"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho $$ > launch.pid\nsleep 120\ntouch ended\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CountingWindow mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    test::ScriptedPrompter prompter;
    BusyBox busy(box, prompter);
    BusyStopOffer offer(busy);
    QtProcessRunner runner;
    runner.setWaitWatcher(&offer);
    busy.PleaseWaitShow(QStringLiteral("Running MODFLOW..."));
    auto *stop = box.findChild<QPushButton *>(QStringLiteral("Stop"));
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());
    const int boxHeight = box.height();

    int paintsBefore = 0;
    bool stopShown = false;
    int textDuringRun = 0;
    QTimer::singleShot(200, [&] {
        paintsBefore = mainWindow.paints;
        mainWindow.update();
    });
    QTimer::singleShot(600, [&] {
        stopShown = stop->isVisible() && stop->isEnabled() && box.height() > boxHeight;
        textDuringRun = textPixelsOnScreen(box);
        click(mainWindow); // dropped: the program is in the middle of an operation
        click(*stop);
    });
    ProcessRequest request;
    request.program = program;
    request.workingFolder = dir.path();
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = runner.runAndWait(request);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(stopShown);
    EXPECT_GT(textDuringRun, 30);
    EXPECT_GT(mainWindow.paints, paintsBefore);
    EXPECT_EQ(mainWindow.clicks, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ended"))));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Running MODFLOW..."));
    EXPECT_FALSE(stop->isVisible());
    EXPECT_EQ(box.height(), boxHeight);
    busy.PleaseWaitHide();
    EXPECT_TRUE(prompter.allPlayed());
    // After the wait the main window takes clicks again.
    click(mainWindow);
    EXPECT_EQ(mainWindow.clicks, 1);
}
