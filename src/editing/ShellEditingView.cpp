/*
 * Turns the requests of the editing operations into writes to the shell's menu state and calls to
 * injected callbacks. Menu items are addressed by string keys made of an array name and an index,
 * so setters and View queries meet in the same MenuItemStates entries: what setItemChecked writes
 * for ViewFarField is what farFieldBoundariesShown reads back. Work that needs a window or the
 * solver goes through the hooks. Each hook is tested before it is called, so one left empty turns
 * its action into a no-op and its question into a fixed answer.
 */
#include "editing/ShellEditingView.h"

#include "base/CommandRegistry.h"
#include "base/MenuItemStates.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

ShellEditingView::ShellEditingView(MenuItemStates &shell, const ElementDrawContext &context, Hooks hooks)
    : ElementDrawEditingView(context), mShell(shell), mHooks(std::move(hooks))
{
}

QString ShellEditingView::itemKeyOf(EditItem item)
{
    // There is no default case, so a compiler can warn when an enumerator is added without a key.
    // A value that matches no case ends in the null QString below.
    switch (item) {
    case EditItem::ExportHydrologicUnit:
        return k("EXPORT", 5);
    case EditItem::ExportInhomogeneity:
        return k("EXPORT", 6);
    case EditItem::AddFarFieldBoundary:
        return k("MODEL_CMDS", 10);
    case EditItem::AddModelBoundary:
        return k("MODEL_CMDS", 11);
    case EditItem::ViewHydrologicUnit:
        return k("Layermenu", 15);
    case EditItem::ImportHydrologicUnit:
        return k("Import", 7);
    case EditItem::ViewHUBoundary:
        return k("View_HU", 0);
    case EditItem::ViewFarField:
        return k("View_HU", 1);
    case EditItem::ScaledPiezometers:
        return k("TESTDISPLAY", 3);
    case EditItem::ScaledGages:
        return k("TESTDISPLAY", 4);
    case EditItem::ScaledLakeStages:
        return k("TESTDISPLAY", 5);
    }
    return QString();
}

void ShellEditingView::redrawMap()
{
    if (mHooks.redrawMap)
        mHooks.redrawMap();
}

void ShellEditingView::setBusyPointer(bool busy)
{
    if (mHooks.busyPointer)
        mHooks.busyPointer(busy);
}

void ShellEditingView::setEditMenu(const EditMenuState &state)
{
    // State index 0 drives menu item 1, and so on up to index 4 and item 5. The first four can
    // have their caption replaced, and an empty caption keeps the text already shown. The fifth
    // gets its enabled flag alone.
    for (int i = 0; i < 5; ++i) {
        const QString key = k("EDIT_CMDS", i + 1);
        if (i < 4 && !state.captions[i].isEmpty())
            mShell.setCaption(key, state.captions[i]);
        mShell.setEnabled(key, state.enabled[i]);
    }
}

void ShellEditingView::setItemEnabled(EditItem item, bool enabled)
{
    mShell.setEnabled(itemKeyOf(item), enabled);
}

void ShellEditingView::setItemChecked(EditItem item, bool checked)
{
    mShell.setChecked(itemKeyOf(item), checked);
}

void ShellEditingView::setUpToolbar()
{
    mShell.setUpToolbar();
}

void ShellEditingView::setActivity(const QString &text)
{
    mShell.setActivity(text);
}

void ShellEditingView::setFeedback(const QString &text)
{
    mShell.setFeedback(text);
}

void ShellEditingView::clearMouseMode()
{
    mShell.clearMouseMode();
}

void ShellEditingView::closeSearchWindow()
{
    if (mHooks.closeSearchWindow)
        mHooks.closeSearchWindow();
}

bool ShellEditingView::hydrographyLabelsShown() const
{
    return mShell.isChecked(k("Layermenu", 7));
}

bool ShellEditingView::testPointsShown() const
{
    return mShell.isChecked(k("TESTDISPLAY", 1));
}

bool ShellEditingView::hydrologicUnitsShown() const
{
    // The same entry as EditItem::ViewHUBoundary, not the Layermenu 15 entry that
    // ViewHydrologicUnit stands for.
    return mShell.isChecked(k("View_HU", 0));
}

bool ShellEditingView::farFieldBoundariesShown() const
{
    return mShell.isChecked(k("View_HU", 1));
}

int ShellEditingView::testPointMode() const
{
    return mShell.isChecked(k("TESTDISPLAY", 2)) ? 1 : 0;
}

bool ShellEditingView::validSolution() const
{
    // Without a hook the answer is false, as if no solution were there.
    return mHooks.validSolution && mHooks.validSolution();
}

void ShellEditingView::invalidateSolution()
{
    if (mHooks.invalidateSolution)
        mHooks.invalidateSolution();
}

void ShellEditingView::invalidatePaths()
{
    if (mHooks.invalidatePaths)
        mHooks.invalidatePaths();
}

int ShellEditingView::askVertexOrString(const QString &message)
{
    // Without a hook the answer is 2, the number LSConfirm gives for Cancel.
    return mHooks.askVertexOrString ? mHooks.askVertexOrString(message) : 2;
}

} // namespace quarn
