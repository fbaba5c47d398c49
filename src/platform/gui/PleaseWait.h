#pragma once

// The busy box: a small window that names the long operation now running.  It
// cannot be closed by the user, is not in the task bar, and paints itself
// before showBusy returns, since the work that follows runs on the same thread
// and services no window until it ends: it waits (a short while at most) for
// the window system to put it on screen, then paints.  While an outside
// program runs under it, it carries a Stop button, the one control that takes
// the user's clicks during the wait.  When it shows is decided by the
// busy-box service; this is only the window.

#include "base/BusyView.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QWindow;

namespace quarn {

class PleaseWait : public QWidget, public BusyView
{
    Q_OBJECT
public:
    // mainWindow: the window the box is centred on (may be null: centred on the screen).
    explicit PleaseWait(QWidget *mainWindow = nullptr);

    void showBusy(const QString &text, int widthTwips) override;
    void hideBusy() override;
    void showStop(const std::function<void()> &stop) override;
    void hideStop() override;

    QString text() const;
    static QString designText() { return QStringLiteral("Redrawing..."); }
    static constexpr int kDesignWidthTwips = 2430;
    static constexpr int kDesignHeightTwips = 585;
    // How long showBusy waits at most for the window system to show the box.
    static constexpr int kExposeWaitMs = 500;
    // How long the window system must have been quiet about a box just shown
    // or moved before it is painted.
    static constexpr int kQuietMs = 30;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreDesign();
    void keepAboveMainWindow();
    void place(int widthTwips);
    void paintNow(bool placed);
    void fitHeight();
    void stopClicked();
    double dpi() const;

    QWidget *mMainWindow;
    QLabel *mLabel;
    QPushButton *mStop;
    std::function<void()> mStopAction;
    int mFrameWidth = 0; // the window manager's frame, as last seen
    QElapsedTimer mLastWindowEvent;
    QWindow *mWatchedWindow = nullptr;
    bool mFreshExpose = false; // exposed by the window system since it was last shown
};

} // namespace quarn
