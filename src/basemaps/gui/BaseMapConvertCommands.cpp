/*
 * Registers three commands with the shell and runs each inside its own catch, so that a failure is
 * reported under that command's name. The dialogs are created on first use and then kept, except
 * the target dialog, which is dropped when the project closes. The options box therefore gets
 * callbacks rather than fixed values: it asks for the target dialog and the run folder at the
 * moment it needs them. Converters and browser share one folder memory, which forwards to the
 * shell.
 */
#include "basemaps/gui/BaseMapConvertCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/ShellServices.h"
#include "basemaps/ReprojectMaps.h"
#include "basemaps/gui/BaseMapBrowserOptionsDialog.h"
#include "basemaps/gui/MapTargetDialog.h"
#include "basemaps/gui/ReprojectMapsDialog.h"
#include "solver/run/SolverSession.h"


namespace quarn {

QString BaseMapConvertCommands::ShellFolders::read(const QString &entry)
{
    return mShell.readDefaultFolder(entry);
}

void BaseMapConvertCommands::ShellFolders::record(const QString &entry, const QString &folder)
{
    mShell.recordDefaultFolder(entry, folder);
}

BaseMapConvertCommands::BaseMapConvertCommands(ShellServices &shell) : mShell(shell), mFolders(shell)
{
    CommandRegistry &commands = shell.commands();
    // The index tells which converter was chosen and is passed on; the other two handlers ignore
    // theirs.
    commands.setHandler(QStringLiteral("CONVERT"), [this](int index) {
        try {
            convert(index);
        } catch (...) {
            ShowUnhandledError(mShell.prompter(), QStringLiteral("CONVERT_Click"), FailureForm::Long,
                               failureFrom(std::current_exception()));
        }
    });
    commands.setHandler(QStringLiteral("REPROJECT"), [this](int) {
        try {
            reprojectMaps();
        } catch (...) {
            ShowUnhandledError(mShell.prompter(), QStringLiteral("REPROJECT_Click"), FailureForm::Long,
                               failureFrom(std::current_exception()));
        }
    });
    commands.setHandler(QStringLiteral("BaseMapBrowserOptions"), [this](int) {
        try {
            showBrowserOptions();
        } catch (...) {
            ShowUnhandledError(mShell.prompter(), QStringLiteral("TOOLS_CMDS_Click"), FailureForm::Long,
                               failureFrom(std::current_exception()));
        }
    });
    // Closing the project unloads the target dialog: its next use starts anew.
    shell.addProjectClosedListener([this] { mTarget.reset(); });
}

// Defined here because the header only forward declares the dialogs, and unique_ptr needs their
// complete types to delete them.
BaseMapConvertCommands::~BaseMapConvertCommands() = default;

CompanionContext BaseMapConvertCommands::context()
{
    return CompanionContext{mShell.prompter(), mShell.processRunner(), mFolders};
}

void BaseMapConvertCommands::convert(int index)
{
    // The context is built for each call, while the introduction flags are a member and so last
    // from one conversion to the next.
    CompanionContext c = context();
    CONVERT_Click(c, mIntroShown, index);
}

ReprojectMapsDialog &BaseMapConvertCommands::reprojectDialog()
{
    if (!mReproject)
        mReproject = std::make_unique<ReprojectMapsDialog>(mShell.prompter(), mShell.dialogParent());
    return *mReproject;
}

MapTargetDialog &BaseMapConvertCommands::targetDialog()
{
    if (!mTarget)
        mTarget = std::make_unique<MapTargetDialog>(mShell.prompter(), mShell.dialogParent());
    return *mTarget;
}

BaseMapBrowserOptionsDialog &BaseMapConvertCommands::browserOptions()
{
    if (!mOptions) {
        // The target is fetched through a function because closing a project destroys it; a stored
        // reference would dangle, whereas the call makes a new one. The run folder is likewise
        // looked up when asked for, and is empty with no project open.
        MapBrowserServices services{mShell.prompter(), mShell.processRunner(), mFolders,
                                    [this]() -> MapTargetDialog & { return targetDialog(); }};
        mOptions = std::make_unique<BaseMapBrowserOptionsDialog>(
            services, [this] { return mShell.database() ? mShell.solver().runFolder : QString(); },
            mShell.dialogParent());
    }
    return *mOptions;
}

void BaseMapConvertCommands::reprojectMaps()
{
    ReprojectMapsDialog &dialog = reprojectDialog();
    // The dialog is reused, so its inputs are set again on each run, or the last run's choices
    // would show. The source folder is set before the list is filled.
    dialog.setSourceEnabled(true);
    dialog.setSourcePath(mShell.projectFolder());
    dialog.setDatum(QStringLiteral("NAD27"));
    dialog.PopulateList();
    dialog.setSourceProjection(0);
    dialog.setTargetProjection(0);
    dialog.exec();
    // Only a result of 1 starts the reprojection; any other value ends the command with nothing
    // run.
    if (dialog.Result() != 1)
        return;
    reprojectChosenMaps(mShell.prompter(), mShell.processRunner(), dialog.values());
}

void BaseMapConvertCommands::showBrowserOptions()
{
    BaseMapBrowserOptionsDialog &options = browserOptions();
    options.show();
    options.raise();
    options.activateWindow();
}

} // namespace quarn
