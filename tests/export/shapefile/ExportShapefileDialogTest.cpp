// The dialog "Export to Shapefile": its options in two columns, enabled as
// the project allows, and what OK and Cancel leave.

#include "export/shapefile/gui/ExportShapefileDialog.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Checks the dialog through its widgets and through what run() returns. The first test shows it
// without running it and compares captions, states and positions; the second queues a callback
// before each run() to play the user and reads the returned values. A scripted prompter stands in
// for message boxes, so a question raised after OK gets a prepared answer.
ExportShapefileOptions allOptions()
{
    ExportShapefileOptions options;
    options.fill(true);
    return options;
}

} // namespace

TEST(ExportShapefileDialog, OptionsInTwoColumns)
{
    ScriptedPrompter prompter;
    ExportShapefileOptions options{};
    options[0] = options[8] = true;
    ExportShapefileDialog dialog(options, false, false, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export to Shapefile                             (F1 for Help)"));
    EXPECT_EQ(dialog.findChild<QGroupBox *>()->title(), QStringLiteral("What to Export "));
    const char *captions[] = {"Contours",        "Path Lines, TicMarks", "WHP Areas",          "Particles", "TestPoints",
                              "Inhomogeneities", "Line Sinks",           "No Flow Boundaries", "Wells"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(dialog.option(i)->text(), QLatin1String(captions[i]));
        EXPECT_EQ(dialog.option(i)->isEnabled(), i == 0 || i == 8) << i;
        // Options 0 and 8 are enabled, yet unchecked too: the array passed in decides what may be
        // chosen and selects nothing.
        EXPECT_FALSE(dialog.option(i)->isChecked());
    }
    // Qt places the widgets of a layout when the window is shown, so positions are compared only
    // after this.
    dialog.show();
    // Left column top to bottom, then the right one.
    EXPECT_LT(dialog.option(0)->y(), dialog.option(4)->y());
    EXPECT_EQ(dialog.option(0)->x(), dialog.option(4)->x());
    EXPECT_GT(dialog.option(5)->x(), dialog.option(0)->x());
    EXPECT_EQ(dialog.option(5)->y(), dialog.option(0)->y());
    // Options 0 to 4 fill the left column and 5 to 8 the right, so option 8 is fourth on its side,
    // level with option 3.
    EXPECT_EQ(dialog.option(8)->y(), dialog.option(3)->y());
    EXPECT_TRUE(dialog.okButton()->hasFocus() || dialog.focusWidget() == dialog.okButton());
}

TEST(ExportShapefileDialog, OkAndCancel)
{
    ScriptedPrompter prompter;
    {
        ExportShapefileDialog dialog(allOptions(), true, true, prompter);
        onNextDialog([](QWidget *w) { clickButton(w, QStringLiteral("OK")); });
        EXPECT_EQ(dialog.run().Exp_Opt, 0); // nothing chosen
    }
    {
        ExportShapefileDialog dialog(allOptions(), true, false, prompter);
        onNextDialog([&](QWidget *w) {
            dialog.option(1)->setChecked(true);
            clickButton(w, QStringLiteral("OK"));
        });
        // With true and false passed to the constructor, only this one question is scripted; the
        // Yes comes back as 6 in Exp_tTic, and Exp_zTic stays 0.
        prompter.expectMessage(QStringLiteral("Export TickMarks"), QStringLiteral("Also Export Time-of-Travel TickMarks?"),
                               MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
        const ExportShapefileValues values = dialog.run();
        // Index 1 comes back as 2, which keeps 0 free for no choice.
        EXPECT_EQ(values.Exp_Opt, 2);
        EXPECT_EQ(values.Exp_tTic, 6);
        EXPECT_EQ(values.Exp_zTic, 0);
    }
    {
        ExportShapefileDialog dialog(allOptions(), true, true, prompter);
        onNextDialog([&](QWidget *w) {
            dialog.option(8)->setChecked(true);
            clickButton(w, QStringLiteral("Cancel"));
        });
        // Cancel drops the choice although option 8 was checked.
        EXPECT_EQ(dialog.run().Exp_Opt, 0);
    }
    EXPECT_TRUE(prompter.allPlayed());
}
