/*
 * Runs the LSConfirm box through its real buttons and checks the index that ask() returns. Since
 * ask() holds the caller until the box is answered, each press is queued with pressSoon before the
 * question is put.
 */
#include "editing/gui/LSConfirm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Presses the button of that index (or Escape for -1) once the box is up.
void pressSoon(LSConfirm &box, int index)
{
    // A zero timer fires only when events are processed, which happens inside ask(). With the box
    // as its context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, &box, [&box, index] {
        if (index < 0) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
            return;
        }
        box.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(index))->click();
    });
}

TEST(LSConfirmTest, EachButtonGivesItsIndexAndTheBoxStaysForTheNextQuestion)
{
    LSConfirm box;
    EXPECT_EQ(box.result(), 0);
    const QStringList captions{QStringLiteral("Entire String"), QStringLiteral("Vertex"), QStringLiteral("Cancel")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i))->text(), captions[i]);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirm..."));

    // Starts with 1 because result() is already 0 before any question, so a 0 would prove nothing.
    for (int index : {1, 0, 2}) {
        pressSoon(box, index);
        EXPECT_EQ(box.ask(QStringLiteral("Delete this vertex or the entire Domain?")), index);
        EXPECT_EQ(box.result(), index);
        EXPECT_FALSE(box.isVisible());
    }
    EXPECT_EQ(box.message(), QStringLiteral("Delete this vertex or the entire Domain?"));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("Label1"))->text(), box.message());
}

TEST(LSConfirmTest, ClosingTheBoxOtherwiseDeletesNothing)
{
    LSConfirm box;
    // Leaves 1 as the earlier answer, so the 2 after Escape can't be left over from it.
    pressSoon(box, 1);
    ASSERT_EQ(box.ask(QStringLiteral("Delete this vertex or the entire string?")), 1);
    pressSoon(box, -1);
    EXPECT_EQ(box.ask(QStringLiteral("Delete this vertex or the entire string?")), 2);
}

} // namespace
} // namespace quarn
