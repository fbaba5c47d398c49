#pragma once

// The busy box: a small window that names the long operation now running.  It
// cannot be closed by the user, is not in the task bar, and paints itself at
// once when shown, since the work that follows runs on the same thread.  When
// it shows is decided by the busy-box service; this is only the window.

#include "base/BusyView.h"

#include <QWidget>

class QLabel;

namespace quarn {

class PleaseWait : public QWidget, public BusyView
{
    Q_OBJECT
public:
    // mainWindow: the window the box is centred on (may be null: centred on the screen).
    explicit PleaseWait(QWidget *mainWindow = nullptr);

    void showBusy(const QString &text, int widthTwips) override;
    void hideBusy() override;

    QString text() const;
    static QString designText() { return QStringLiteral("Redrawing..."); }
    static constexpr int kDesignWidthTwips = 2430;
    static constexpr int kDesignHeightTwips = 585;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void restoreDesign();
    void keepAboveMainWindow();
    double dpi() const;

    QWidget *mMainWindow;
    QLabel *mLabel;
};

} // namespace quarn
