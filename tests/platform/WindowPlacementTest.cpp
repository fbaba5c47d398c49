#include "platform/gui/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

TEST(WindowPlacement, CentresOnTheAreaWhenItFits)
{
    QWidget box;
    box.setFixedSize(200, 100);
    const QRect free = screenArea();
    const QRect area(free.left() + 100, free.top() + 100, 400, 300);
    centreOn(box, area);
    EXPECT_EQ(box.pos(), QPoint(area.left() + 100, area.top() + 100));
}

TEST(WindowPlacement, KeepsAWindowWiderThanASmallMainWindowOnTheScreen)
{
    // A 426-pixel main window in the top-left corner and a 500-pixel dialog:
    // plain centring would put the dialog's left edge off the screen.
    QWidget box;
    box.setFixedSize(500, 380);
    const QRect free = screenArea();
    centreOn(box, QRect(free.topLeft(), QSize(426, 426)));
    EXPECT_EQ(box.pos().x(), free.left());
    EXPECT_GE(box.pos().y(), free.top());
}

TEST(WindowPlacement, KeepsItOffTheRightAndBottomEdgesToo)
{
    QWidget box;
    box.setFixedSize(300, 200);
    const QRect free = screenArea();
    centreOn(box, QRect(free.right() - 50, free.bottom() - 50, 100, 100));
    EXPECT_EQ(box.pos(), QPoint(free.right() + 1 - 300, free.bottom() + 1 - 200));
}

// A dialog at its own position: not centred on the main window; after the
// user moves it, the next showing finds it there.
TEST(WindowPlacement, ADialogOpensAtItsOwnPositionAndStaysWhereItWasLeft)
{
    QWidget main;
    main.setGeometry(screenArea().left() + 50, screenArea().top() + 50, 800, 600);
    main.show();
    QDialog dialog(&main);
    dialog.setFixedSize(200, 100);
    openAtOwnPosition(dialog);
    dialog.show();
    EXPECT_EQ(dialog.pos(), firstWindowPosition(dialog));
    EXPECT_EQ(firstWindowPosition(dialog), main.frameGeometry().topLeft() + QPoint(48, 64));
    EXPECT_NE(dialog.frameGeometry().center(), main.frameGeometry().center());
    dialog.hide();
    dialog.move(main.frameGeometry().topLeft() + QPoint(300, 250));
    dialog.show();
    EXPECT_EQ(dialog.pos(), main.frameGeometry().topLeft() + QPoint(300, 250));
}

// A help window goes beside the dialog it explains: to its right where the
// screen has room, else to its left, else narrowed to the wider side while
// it stays readable, else to the far side; always whole on the screen.
TEST(WindowPlacement, PlacesAWindowBesideAnother)
{
    const QRect free = screenArea();
    const int w = free.width();
    const struct
    {
        int dialogLeft; // from the screen's left edge
        int dialogWidth;
        int helpWidth;
        int expectedLeft; // -1: flush with the screen's right edge
        int expectedWidth;
    } rows[] = {
        {10, 200, 300, 210, 300},                 // room on the right
        {w - 220, 200, 300, w - 220 - 300, 300},  // only on the left
        {10, w - 500, 640, w - 490, 490},         // narrowed to the right side
        {10, w - 300, 640, -1, 640},              // too little room to read: the far side
        {0, w - 20, 300, -1, 300},                // no room either side: the far side
    };
    for (const auto &row : rows) {
        QWidget dialog;
        dialog.setGeometry(free.left() + row.dialogLeft, free.top() + 20, row.dialogWidth, 150);
        QWidget help;
        help.resize(row.helpWidth, 200);
        placeBeside(help, dialog);
        const int expected = row.expectedLeft < 0 ? free.right() + 1 - row.expectedWidth : free.left() + row.expectedLeft;
        EXPECT_EQ(help.pos(), QPoint(expected, free.top() + 20)) << row.dialogLeft;
        EXPECT_EQ(help.width(), row.expectedWidth) << row.dialogLeft;
        EXPECT_TRUE(free.contains(QRect(help.pos(), help.size()))) << row.dialogLeft;
    }
}
