#include "PleaseWait.h"
#include "platform/gui/WindowPlacement.h"

#include "platform/ProcessRunner.h"
#include "platform/PromptMapping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace quarn {

PleaseWait::PleaseWait(QWidget *mainWindow)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mMainWindow(mainWindow), mLabel(new QLabel(this)), mStop(new QPushButton(QStringLiteral("Stop"), this))
{
    // No owner window, as the box is modeless and must not block its owner.
    setObjectName(QStringLiteral("PleaseWait"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Its Stop button is the one control the user reaches while a program runs.
    setProperty(kTakesInputWhileWaiting, true);
    mLabel->setObjectName(QStringLiteral("Information"));
    mLabel->setAlignment(Qt::AlignCenter);
    mStop->setObjectName(QStringLiteral("Stop"));
    mStop->setAutoDefault(false);
    mStop->hide();
    connect(mStop, &QPushButton::clicked, this, &PleaseWait::stopClicked);
    restoreDesign();
}

double PleaseWait::dpi() const
{
    const QScreen *screen = mMainWindow ? mMainWindow->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

void PleaseWait::restoreDesign()
{
    mStopAction = nullptr;
    mStop->hide();
    mLabel->setText(designText());
    setFixedSize(std::max(twipsToPixels(kDesignWidthTwips, dpi()), titleBarWidth(*this)),
                 twipsToPixels(kDesignHeightTwips, dpi()));
}

void PleaseWait::fitHeight()
{
    // The Stop button sits under the label; without it the designed height.
    const int design = twipsToPixels(kDesignHeightTwips, dpi());
    const int margin = twipsToPixels(120, dpi());
    setFixedHeight(mStop->isVisibleTo(this) ? design + mStop->sizeHint().height() + margin : design);
}

void PleaseWait::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label spans the window's width at its design top and height.
    const double d = dpi();
    mLabel->setGeometry(0, twipsToPixels(120, d), width(), twipsToPixels(495, d));
    const QSize button = mStop->sizeHint();
    mStop->setGeometry((width() - button.width()) / 2, twipsToPixels(kDesignHeightTwips, d), button.width(),
                       button.height());
}

QString PleaseWait::text() const
{
    return mLabel->text();
}

void PleaseWait::place(int widthTwips)
{
    // The width asked for is the outer width: the frame is taken off it.
    // Never narrower than its title, which the window manager would cut
    // ("Ple... ait") in the designed width.  Before the first showing the
    // frame is not known yet: the last one seen stands for it.
    if (isVisible())
        mFrameWidth = frameGeometry().width() - width();
    const int outer = twipsToPixels(widthTwips, dpi());
    setFixedWidth(std::max({1, outer - mFrameWidth, titleBarWidth(*this)}));

    const QRect area = mMainWindow ? mMainWindow->frameGeometry()
                                   : (screen() ? screen()->availableGeometry() : QRect());
    centreOn(*this, area);
}

void PleaseWait::showBusy(const QString &text, int widthTwips)
{
    mLabel->setText(text);
    keepAboveMainWindow();
    const bool wasVisible = isVisible();
    const QRect before = frameGeometry();
    const QSize sizeBefore = size();
    // Placed before it is shown, so that it appears where it stays: a box
    // moved after the window manager has shown it loses its picture.
    place(widthTwips);
    if (!wasVisible) {
        mFreshExpose = false;
        show();
    }
    place(widthTwips);
    // A box of another size is exposed anew by the window system.
    if (size() != sizeBefore)
        mFreshExpose = false;
    raise();
    paintNow(!wasVisible || frameGeometry() != before);
}

bool PleaseWait::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        mLastWindowEvent.start();
        if (windowHandle()->isExposed())
            mFreshExpose = true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PleaseWait::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        mLastWindowEvent.start();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PleaseWait::paintNow(bool placed)
{
    // The caller goes on working without returning to the event loop, so the
    // box must be on screen and painted before this returns.  A window the
    // window manager has not yet mapped takes no paint, and one it moves
    // after it was painted loses its picture: painting then leaves an empty
    // frame for the whole operation.  So wait until it is exposed and, after
    // it was shown or moved, until the window system has been quiet about it
    // for a moment (a short while at most), then paint.
    QWindow *window = windowHandle();
    QElapsedTimer clock;
    clock.start();
    mLastWindowEvent.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Without a window manager (the offscreen platform) nothing moves it later.
    static const bool managed = QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
    // A box shown anew is painted only after the window system has exposed
    // it since: the flag of its last showing may still say it is.
    const auto settled = [&] {
        if (!window || !window->isExposed())
            return false;
        if (!placed || !managed)
            return true;
        return mFreshExpose && mLastWindowEvent.elapsed() >= kQuietMs;
    };
    while (!settled() && clock.elapsed() < kExposeWaitMs) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    repaint();
    // Hands the painted frame to the window system now, not at the next
    // return to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PleaseWait::keepAboveMainWindow()
{
    // Without an owner the box would drop behind the main window at the
    // user's first click there, and nothing on screen would show the run.
    // The window system keeps a window above the one it is transient for;
    // being transient does not make the box block that window.
    if (!windowHandle())
        create();
    if (mWatchedWindow != windowHandle()) {
        mWatchedWindow = windowHandle();
        mWatchedWindow->installEventFilter(this);
    }
    windowHandle()->setProperty(kTakesInputWhileWaiting, true);
    if (!mMainWindow)
        return;
    QWindow *owner = mMainWindow->window()->windowHandle();
    if (!owner)
        return;
    if (windowHandle()->transientParent() != owner)
        windowHandle()->setTransientParent(owner);
}

void PleaseWait::hideBusy()
{
    hide();
    restoreDesign();
}

void PleaseWait::showStop(const std::function<void()> &stop)
{
    mStopAction = stop;
    mStop->setEnabled(true);
    mStop->show();
    mFreshExpose = false;
    fitHeight();
    if (isVisible()) {
        const QRect area = mMainWindow ? mMainWindow->frameGeometry()
                                       : (screen() ? screen()->availableGeometry() : QRect());
        centreOn(*this, area);
        paintNow(true);
    }
}

void PleaseWait::hideStop()
{
    mStopAction = nullptr;
    mStop->hide();
    fitHeight();
}

void PleaseWait::stopClicked()
{
    // Once is enough: the program is being ended.
    mStop->setEnabled(false);
    const std::function<void()> stop = mStopAction;
    if (!stop)
        return;
    try {
        stop();
    } catch (...) {
        // Ending a program has nothing to report that the run's own end
        // does not say.
    }
}

} // namespace quarn
