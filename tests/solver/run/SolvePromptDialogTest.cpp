// The "Valid Solution Present" dialog: its texts and the answers of its buttons.

#include "solver/run/SolverRunHost.h"
#include "solver/run/gui/SolvePromptDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;

TEST(SolvePromptDialog, TextsAndNoCloseBox)
{
    SolvePromptDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Valid Solution Present... Resolve?              (F1 for Help)"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QStringList labels;
    // Labels are gathered in object-tree order and compared as a whole list, so an extra, missing
    // or reordered label fails as surely as a changed text.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{
                          QStringLiteral("A valid solution is present. "), QStringLiteral("Do you want to resolve?"),
                          QStringLiteral("Generate a new solution and new contours, pathlines, and flux inspector results."),
                          QStringLiteral("Just recalculate contour grid, pathlines, test points, and/or flux inspector "
                                         "results as needed.")}));
    EXPECT_EQ(dialog.button(0)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.button(1)->text(), QStringLiteral("No"));
    EXPECT_EQ(dialog.button(2)->text(), QStringLiteral("Cancel"));
}

TEST(SolvePromptDialog, EachButtonAnswersAndTheAnswerIsKept)
{
    // One dialog serves all three rounds, so an answer left from the round before must not leak
    // into the next.
    SolvePromptDialog dialog;
    const int expected[3] = {SolvePromptYes, SolvePromptNo, SolvePromptCancel};
    for (int i = 0; i < 3; ++i) {
        // Queued before ask() because ask() returns only with an answer: the zero timer fires once
        // its event loop runs. With i = 1 the click lands on No, and ask() must return
        // SolvePromptNo.
        QTimer::singleShot(0, &dialog, [&dialog, i] { dialog.button(i)->click(); });
        EXPECT_EQ(dialog.ask(), expected[i]);
        EXPECT_FALSE(dialog.isVisible());
        // The answer must stay readable after the dialog has hidden.
        EXPECT_EQ(dialog.answer(), expected[i]);
    }
}
