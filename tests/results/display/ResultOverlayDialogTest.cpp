// The results overlay dialog: first use proposes the scale of option 0, OK
// and Cancel keep what the user set, the scale-zero warning.

#include "ScriptedPrompter.h"

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "base/NumberFormat.h"
#include "results/display/gui/ResultOverlayDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

// Four dialogs open in turn on one settings object, so each stage starts from what the previous
// one left and the blocks cannot be reordered: OK with strength and scale 8, Cancel after
// unticking the show box, a look at the disabled frames, then OK with scale 0.
TEST(ResultOverlayDialog, SettingsRoundTrip)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ASSERT_TRUE(DBNewDatabase(dir.filePath(QStringLiteral("p.qrn")), NewDatabaseSettings(), prompter));
    Database db = Database::open(dir.filePath(QStringLiteral("p.qrn")));
    // The two rows give the ranges checked below: errors -2 and 7, discharges -4 and 3. The
    // proposed scale is the larger magnitude, so 7 for option 0 and 4 for option 1.
    db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, "
                              "CalculatedHead, Resistance, Error) VALUES ('L', 'LS', 0, 0, 1, 1, 5, -4, 0, 0, -2), "
                              "('L', 'LS2', 1, 1, 2, 2, 5, 3, 0, 0, 7)"));
    ResultOverlaySettings settings;
    int enabled = 0;
    // Stays empty until the callback runs, which tells "not called" apart from "called with
    // false".
    std::optional<bool> checked;
    {
        ResultOverlayDialog dialog(settings, db, prompter, [&enabled] { ++enabled; },
                                   [&checked](bool on) { checked = on; });
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Results Overlay Selections") + QString(37, QLatin1Char(' '))
                                            + QStringLiteral("(F1 for Help)"));
        // showModal() blocks, so the steps are queued first and run once its event loop starts.
        // They have to end in clickOk() or clickCancel(), or the test would wait there forever.
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_FALSE(dialog.showBox()->isChecked());
            EXPECT_TRUE(dialog.option(0)->isChecked());
            EXPECT_EQ(dialog.scaleBox()->text(), displayNumber(7));
            dialog.showBox()->click();
            dialog.option(1)->click(); // strength: -4 .. 3
            EXPECT_EQ(dialog.minBox()->text(), displayNumber(-4));
            EXPECT_EQ(dialog.scaleBox()->text(), displayNumber(4));
            // Typed over the proposed 4, so an 8 found later can only be the user's own entry.
            dialog.scaleBox()->setText(QStringLiteral("8"));
            dialog.clickOk();
        });
        EXPECT_EQ(dialog.showModal(), 1);
    }
    EXPECT_GE(enabled, 2);
    EXPECT_EQ(checked, std::optional<bool>(true));
    EXPECT_EQ(settings.LSMode(), QStringLiteral("Strength"));
    EXPECT_DOUBLE_EQ(settings.LSScaleMax(), 8);

    // A second opening starts from the kept settings; Cancel keeps the edits
    // but leaves the layer's tick alone.
    checked.reset();
    {
        ResultOverlayDialog dialog(settings, db, prompter, {}, [&checked](bool on) { checked = on; });
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_TRUE(dialog.showBox()->isChecked());
            EXPECT_TRUE(dialog.option(1)->isChecked());
            // A fresh proposal would give 4 here; the 8 shows that reopening keeps the stored
            // text.
            EXPECT_EQ(dialog.scaleBox()->text(), QStringLiteral("8"));
            EXPECT_TRUE(dialog.whatFrame()->isEnabled());
            // The box was ticked, so this click unticks it. The settings change although Cancel
            // follows, which is why the mode reads "off" afterwards.
            dialog.showBox()->click();
            EXPECT_FALSE(dialog.scalingFrame()->isEnabled());
            dialog.clickCancel();
        });
        EXPECT_EQ(dialog.showModal(), 2);
    }
    EXPECT_FALSE(checked);
    EXPECT_EQ(settings.LSMode(), QStringLiteral("off"));
    // The frames stay as the show box left them at the next opening.
    {
        ResultOverlayDialog dialog(settings, db, prompter, {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_FALSE(dialog.showBox()->isChecked());
            EXPECT_FALSE(dialog.whatFrame()->isEnabled());
            EXPECT_FALSE(dialog.scalingFrame()->isEnabled());
            dialog.clickCancel();
        });
        EXPECT_EQ(dialog.showModal(), 2);
    }

    // OK with a zero scale warns and closes all the same.
    prompter.expectMessage(QStringLiteral("Error in Results overlay"),
                           QStringLiteral("Scaling parameter is zero - line widths will not be plotted\r"
                                          "Check the scaling in the results overlay settings box"));
    {
        // The show box is still unticked from the second dialog, so the warning depends on the
        // scale and not on whether the overlay is shown.
        ResultOverlayDialog dialog(settings, db, prompter, {}, {});
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.scaleBox()->setText(QStringLiteral("0"));
            dialog.clickOk();
        });
        EXPECT_EQ(dialog.showModal(), 1);
    }
}
