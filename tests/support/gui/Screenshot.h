#pragma once

// For looking at a window as a user sees it: with QUARN_SCREENSHOT_DIR set
// (and a real display, such as Xvfb with a window manager), the window once
// painted is saved as <name>.png and the whole screen, frames and the windows
// around it included, as <name>-screen.png.  Without it, nothing happens.

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QWidget>

namespace quarn::test {

inline void screenshot(QWidget *widget, const QString &name)
{
    if (!qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
        return;
    const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QLatin1Char('/');
    for (int i = 0; i < 20; ++i) { // shown, framed and painted
        QApplication::processEvents();
        QThread::msleep(25);
    }
    if (widget)
        widget->grab().save(dir + name + QStringLiteral(".png"));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(dir + name + QStringLiteral("-screen.png"));
}

} // namespace quarn::test
