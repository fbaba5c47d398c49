#include "PleaseWait.h"
#include "platform/gui/WindowPlacement.h"

#include "platform/PromptMapping.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace quarn {

PleaseWait::PleaseWait(QWidget *mainWindow)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mMainWindow(mainWindow), mLabel(new QLabel(this))
{
    // No owner window, as the box is modeless and must not block its owner.
    setObjectName(QStringLiteral("PleaseWait"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    mLabel->setObjectName(QStringLiteral("Information"));
    mLabel->setAlignment(Qt::AlignCenter);
    restoreDesign();
}

double PleaseWait::dpi() const
{
    const QScreen *screen = mMainWindow ? mMainWindow->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

void PleaseWait::restoreDesign()
{
    mLabel->setText(designText());
    setFixedSize(std::max(twipsToPixels(kDesignWidthTwips, dpi()), titleBarWidth(*this)),
                 twipsToPixels(kDesignHeightTwips, dpi()));
}

void PleaseWait::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label spans the window's width at its design top and height.
    const double d = dpi();
    mLabel->setGeometry(0, twipsToPixels(120, d), width(), twipsToPixels(495, d));
}

QString PleaseWait::text() const
{
    return mLabel->text();
}

void PleaseWait::showBusy(const QString &text, int widthTwips)
{
    mLabel->setText(text);
    keepAboveMainWindow();
    if (!isVisible())
        show();
    // The width asked for is the outer width: the frame is taken off it.
    // Never narrower than its title, which the window manager would cut
    // ("Ple... ait") in the designed width.
    const int outer = twipsToPixels(widthTwips, dpi());
    const int frame = frameGeometry().width() - width();
    setFixedWidth(std::max({1, outer - frame, titleBarWidth(*this)}));

    const QRect area = mMainWindow ? mMainWindow->frameGeometry()
                                   : (screen() ? screen()->availableGeometry() : QRect());
    centreOn(*this, area);
    raise();
    // Paint now: the caller goes on working without returning to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void PleaseWait::keepAboveMainWindow()
{
    // Without an owner the box would drop behind the main window at the
    // user's first click there, and nothing on screen would show the run.
    // The window system keeps a window above the one it is transient for;
    // being transient does not make the box block that window.
    if (!mMainWindow)
        return;
    QWindow *owner = mMainWindow->window()->windowHandle();
    if (!owner)
        return;
    if (!windowHandle())
        create();
    if (windowHandle()->transientParent() != owner)
        windowHandle()->setTransientParent(owner);
}

void PleaseWait::hideBusy()
{
    hide();
    restoreDesign();
}

} // namespace quarn
