/*
 * Builds the well and line-sink dialogs on first request and runs them modally over the caller's
 * form, so one window of each kind serves every later use until closeAll().
 */
#include "dialogs/gui/PropertyDialogWindows.h"

#include "dialogs/gui/LinesinkStringDialog.h"
#include "dialogs/gui/WellPropertiesDialog.h"

namespace quarn {

PropertyDialogWindows::PropertyDialogWindows(Prompter &prompter, QWidget *parent)
    : mPrompter(prompter), mParent(parent)
{
}

PropertyDialogWindows::~PropertyDialogWindows() { closeAll(); }

WellPropertiesDialog *PropertyDialogWindows::wellDialog()
{
    if (!mWell)
        mWell = new WellPropertiesDialog(mPrompter, mParent);
    return mWell;
}

LinesinkStringDialog *PropertyDialogWindows::linesinkDialog()
{
    if (!mLinesink)
        mLinesink = new LinesinkStringDialog(mPrompter, mParent);
    return mLinesink;
}

ElementDialogResult PropertyDialogWindows::showWell(WellDialogForm &form, const WellCheckContext &context, int tab)
{
    return wellDialog()->showModal(form, context, tab);
}

ElementDialogResult PropertyDialogWindows::showLinesink(LinesinkDialogForm &form, const LinesinkCheckContext &context,
                                                        int tab)
{
    return linesinkDialog()->showModal(form, context, tab);
}

// A QPointer turns null when its dialog is deleted, here or by the Qt parent. A second call
// therefore deletes nothing, and the next wellDialog() or linesinkDialog() builds a new dialog.
void PropertyDialogWindows::closeAll()
{
    delete mWell.data();
    delete mLinesink.data();
}

} // namespace quarn
