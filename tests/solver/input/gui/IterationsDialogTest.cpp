// The recommended-iterations dialog: what it shows for a rule and what it
// answers for Continue, Cancel and the session check box.

#include "solver/input/gui/IterationsDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

IterationsPromptRequest baseRule()
{
    return IterationsPromptRequest { QStringLiteral("2"), *recommendedIterations(2, false, true, false) };
}

TEST(IterationsDialog, ShowsTheRuleAndAnswersContinue)
{
    IterationsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Recommended # Iterations              (F1 for Help)");
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.iterationsBox()->text(), "2");
        EXPECT_EQ(dialog.iterationsBox()->selectedText(), "2");
        EXPECT_EQ(dialog.numberLabel()->text(), "3");
        EXPECT_EQ(dialog.numberLabel()->x(), (4030 + 7) / 15);
        EXPECT_EQ(dialog.underline()->x(), (4000 + 7) / 15);
        EXPECT_TRUE(dialog.recommendationLabel()->text().startsWith("For models containing inhomogeneities"));
        dialog.iterationsBox()->setText(QStringLiteral("8"));
        dialog.continueButton()->click();
    });
    const IterationsPromptAnswer answer = dialog.ask(baseRule());
    EXPECT_TRUE(answer.continued);
    EXPECT_EQ(answer.text, "8");
    EXPECT_FALSE(answer.dontShowAgain);
}

TEST(IterationsDialog, CancelAndTheSessionBoxKeepTheirState)
{
    IterationsDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.dontShowBox()->click();
        dialog.cancelButton()->click();
    });
    IterationsPromptAnswer answer = dialog.ask(baseRule());
    EXPECT_FALSE(answer.continued);
    EXPECT_TRUE(answer.dontShowAgain);

    // The dialog is only hidden between prompts: the box stays ticked.
    EXPECT_TRUE(dialog.dontShowBox()->isChecked());
}

TEST(IterationsDialog, TheClickThatTicksTheBoxCountsEvenWhenUndone)
{
    IterationsDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.dontShowBox()->click();
        dialog.dontShowBox()->click();
        dialog.continueButton()->click();
    });
    const IterationsPromptAnswer answer = dialog.ask(baseRule());
    EXPECT_TRUE(answer.continued);
    EXPECT_FALSE(dialog.dontShowBox()->isChecked());
    EXPECT_TRUE(answer.dontShowAgain);
}

} // namespace
