/*
 * Drives the about window through its two modes by sending events straight to it: with the timer
 * on, a mouse press must hide it and stop the timer; with the timer off, a key press must hide it.
 */
#include "platform/gui/AboutBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace quarn;

TEST(AboutBox, SplashHidesItselfAndClicksHideIt)
{
    AboutBox about;
    const QString version = QStringLiteral("Version 2.2.4 - QUARN");
    about.setVersionId(version);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About QUARN"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("tbVersionID"))->text(), version);
    about.setUseTimer(1);
    about.show();
    EXPECT_TRUE(about.timerRunning());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &click);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.timerRunning());

    // Reuses the hidden window, so this also checks that the earlier timer setting does not carry
    // over into the next show().
    about.setUseTimer(0);
    about.show();
    EXPECT_FALSE(about.timerRunning());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &key);
    EXPECT_FALSE(about.isVisible());
}
