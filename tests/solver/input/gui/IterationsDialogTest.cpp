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
        // The recommended number stands bold and underlined in the text's gap.
        EXPECT_EQ(dialog.recommendationLabel()->text(),
                  "For models containing inhomogeneities with base elevation different from default, it is "
                  "recommended to use at least <b><u>3</u></b> iterations.");
        // Every text shows whole at the desktop's font, and the dialog keeps
        // at least its design width.
        EXPECT_GE(dialog.width(), 312);
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (!label->wordWrap())
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(dialog.dontShowBox()->width(), dialog.dontShowBox()->sizeHint().width());
        EXPECT_GE(dialog.recommendationLabel()->height(),
                  dialog.recommendationLabel()->heightForWidth(dialog.recommendationLabel()->width()));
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
