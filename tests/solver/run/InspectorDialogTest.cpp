// The inspector settings dialog and the integrity form: captions, the refused
// step size, and values going back into the settings.

#include "ScriptedPrompter.h"

#include "solver/run/gui/InspectorDialog.h"
#include "solver/run/gui/SolverIntegrityForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

TEST(InspectorDialog, RefusesAStepOfZeroThenTakesTheValues)
{
    // The -10 passed to load is the elevation that the dialog shows at first.
    InspectorSettings settings = InspectorSettings::load(-10);
    ScriptedPrompter prompter;
    // Queued before the dialog opens, because the refused step asks for this box while the modal
    // loop is running.
    prompter.expectMessage(QStringLiteral("Invalid Value"),
                           QStringLiteral("Invalid Step Size!\rPlease enter a value larger than 0."), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    InspectorDialog dialog(settings, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Instant Inspector Settings    (F1 for Help)"));
    // showModal blocks until the dialog closes, so the user's steps are scheduled beforehand and
    // run once its event loop starts.
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(dialog.topBox()->isChecked());
        EXPECT_FALSE(dialog.elevationBox()->isEnabled());
        EXPECT_EQ(dialog.elevationBox()->text(), QStringLiteral("-10"));
        // Top starts ticked with the elevation box disabled; this click unticks it and frees the
        // box for typing.
        dialog.topBox()->click();
        EXPECT_TRUE(dialog.elevationBox()->isEnabled());
        dialog.elevationBox()->setText(QStringLiteral("12abc"));
        dialog.backwardsBox()->click();
        // A step of 0 must bring up the message and leave the dialog open, so a second OK with 0.5
        // is needed to end showModal.
        dialog.stepBox()->setText(QStringLiteral("0"));
        dialog.okButton()->click();
        EXPECT_TRUE(dialog.isVisible()); // refused: still open, the text selected
        EXPECT_EQ(dialog.stepBox()->selectedText(), QStringLiteral("0"));
        dialog.stepBox()->setText(QStringLiteral("0.5"));
        dialog.okButton()->click();
    });
    dialog.showModal();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(settings.top);
    // The typed 12abc counts as 12, its leading number. With top off, neither argument, 1 or 2,
    // decides the result.
    EXPECT_DOUBLE_EQ(settings.Elevation(QStringLiteral("1"), QStringLiteral("2")), 12);
    EXPECT_EQ(settings.TraceDirection(), -1);
    EXPECT_DOUBLE_EQ(settings.StepSize(), 0.5);
}

TEST(SolverIntegrityForm, ShowsTenValues)
{
    SolverIntegrityForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Solver Integrity Check              (F1 for Help)"));
    // Three of the ten values are set, enough to pin the order of the texts: VxAnyl comes first,
    // VxNum second and divCapQNum last.
    IntegrityValues v;
    v.VxAnyl = 1.5;
    v.VxNum = -0.25;
    v.divCapQNum = 12;
    form.showValues(v);
    EXPECT_TRUE(form.isVisible());
    const QStringList texts = form.texts();
    ASSERT_EQ(texts.size(), 10);
    // Seven decimals, a two-digit exponent and a closing blank: -0.25 becomes -2.5000000E-01
    // followed by a blank.
    EXPECT_EQ(texts.at(0), QStringLiteral("1.5000000E+00 "));
    EXPECT_EQ(texts.at(1), QStringLiteral("-2.5000000E-01 "));
    EXPECT_EQ(texts.at(9), QStringLiteral("1.2000000E+01 "));
    form.findChild<QPushButton *>()->click();
    EXPECT_FALSE(form.isVisible());
}
