/*
 * Connects the Import, Export and ExportElements menu commands to the functions that do the
 * exchange. The constructor wraps the shell in a host object and registers one handler per menu
 * index. A click runs a switch inside trapFailures, which picks the function and hands it the
 * host, and for the XML commands the shared log as well. The destructor takes the same handlers
 * out again.
 */
#include "exchange/gui/ExchangeCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/ShellServices.h"
#include "db/Database.h"
#include "editing/SelectionState.h"
#include "exchange/DosModelImport.h"
#include "exchange/ExchangeHost.h"
#include "exchange/HucLinesinkFile.h"
#include "exchange/HucListImport.h"
#include "exchange/InhomogeneityFile.h"
#include "exchange/PointElementExport.h"
#include "exchange/PointElementImport.h"
#include "exchange/XmlExchangeCommands.h"
#include "platform/ProgramFolder.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/SolverSession.h"

namespace quarn {

namespace {

// The exchange commands' view of the shell.
class ShellExchangeHost : public ExchangeHost
{
public:
    // Keeps a reference, so the shell must outlive the host.
    explicit ShellExchangeHost(ShellServices &shell) : mShell(shell) {}

    // Asks the shell on each call and keeps no pointer, so the host follows the project the shell
    // has at that moment.
    Database &database() override { return openProject(mShell.database()); }
    Prompter &prompter() override { return mShell.prompter(); }
    BusyBox &busyBox() override { return mShell.busyBox(); }

    QString readDefaultFolder(const QString &entry) override
    {
        // Remembered for lastDefaultDirectory; recording a folder does not change it.
        mLastDefaultDirectory = mShell.readDefaultFolder(entry);
        return mLastDefaultDirectory;
    }
    void recordDefaultFolder(const QString &entry, const QString &folder) override
    {
        mShell.recordDefaultFolder(entry, folder);
    }
    // The folder of the latest readDefaultFolder call, or the project folder when none was read
    // yet or that call gave an empty text.
    QString lastDefaultDirectory() override
    {
        return mLastDefaultDirectory.isEmpty() ? mShell.projectFolder() : mLastDefaultDirectory;
    }

    // The solver's run folder, else the project folder. A text that is not empty ends in "/", so a
    // file name can be appended directly: "runs/a" becomes "runs/a/", while an empty one stays
    // empty rather than turning into the root folder.
    QString runFolder() override
    {
        QString folder = mShell.solver().runFolder;
        if (folder.isEmpty())
            folder = mShell.projectFolder();
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    }
    // The qualifier is needed: without it the name would find this method and call itself without
    // end.
    QString programFolder() override { return quarn::programFolder(); }
    bool validSolution() override { return mShell.solver().ValidSolution(); }
    QString aquiferBaseText() override { return mShell.modelSettings().values().base; }
    QString aquiferThicknessText() override { return mShell.modelSettings().values().thickness; }
    // The aquifer texts above are read from this same form, so they follow what it holds after the
    // reload.
    void reloadModelSettings() override
    {
        mShell.modelSettings().unload();
        mShell.modelSettings();
    }

    void setItemEnabled(const QString &key, bool enabled) override { mShell.setItemEnabled(key, enabled); }
    void setItemChecked(const QString &key, bool checked) override { mShell.setItemChecked(key, checked); }
    void setEditorGrid(bool show, double spacing) override
    {
        // Stored in the project as well as shown. The update has no condition, so it covers every
        // row of Model.
        database().execute(QStringLiteral("update Model set EDITGRIDShow = ?, EDITGRIDSpacing = ?"),
                           {show ? 1 : 0, spacing});
        mShell.setEditorGrid(show, spacing);
    }

    void invalidateSolution(bool message, bool redraw) override { mShell.invalidateSolution(message, redraw); }
    // Run by its command name, so it does whatever the handler registered for that name does.
    void zoomExtents() override { mShell.commands().run(QStringLiteral("ZoomActions(3)")); }
    void redrawMap() override { mShell.redrawMap(); }
    void showTextFile(const QString &path) override { mShell.showTextFile(path); }

private:
    ShellServices &mShell;
    QString mLastDefaultDirectory;
};

} // namespace

ExchangeCommands::ExchangeCommands(ShellServices &shell)
    : mShell(shell), mHost(std::make_unique<ShellExchangeHost>(shell))
{
    registerCommands();
}

// The handlers capture this object, so they must be gone before it is. The index lists here must
// match those in registerCommands, and the shell must still be alive because its registry is used.
ExchangeCommands::~ExchangeCommands()
{
    CommandRegistry &commands = mShell.commands();
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11})
        commands.removeHandler(QStringLiteral("Import(%1)").arg(i));
    for (int i : {5, 6})
        commands.removeHandler(QStringLiteral("Export(%1)").arg(i));
    for (int i = 0; i <= 7; ++i)
        commands.removeHandler(QStringLiteral("ExportElements(%1)").arg(i));
}

void ExchangeCommands::registerCommands()
{
    CommandRegistry &commands = mShell.commands();
    // Index 6 is left out, and importClick has no case for it. The key is built from i, as in
    // "Import(7)", but the handler acts on the index the registry passes to it.
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11})
        commands.setHandler(QStringLiteral("Import(%1)").arg(i), [this](int index) { importClick(index); });
    for (int i : {5, 6})
        commands.setHandler(QStringLiteral("Export(%1)").arg(i), [this](int index) { exportClick(index); });
    for (int i = 0; i <= 7; ++i)
        commands.setHandler(QStringLiteral("ExportElements(%1)").arg(i),
                            [this](int index) { exportElementsClick(index); });
}

void ExchangeCommands::importClick(int index)
{
    trapFailures(mShell.prompter(), QStringLiteral("Import_Click"), FailureForm::Long, [&] {
        // Done before the switch, so the selection is turned off even when the user then declines
        // the import in case 3.
        mShell.elemTurnOffSelection();
        switch (index) {
        case 1: ToolsImportTX(*mHost); break;
        // Cases 2 and 3 share one function, told apart by its last argument, 0 or 1. Case 3 asks
        // first, and a refusal imports nothing.
        case 2: ToolsImportWL(*mHost, 0); break;
        case 3:
            if (confirmHeadSpecifiedWellImport(mShell.prompter()))
                ToolsImportWL(*mHost, 1);
            break;
        case 4: ToolsImportTP(*mHost); break;
        case 5:
            // This import is the one case that tests for an open project here; without one the
            // user gets a message and the host is not used.
            if (mShell.database())
                ToolsImportDosModel(*mHost);
            else
                mShell.prompter().message(QStringLiteral("Please create a new empty project before QUARN import"),
                                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
            break;
        case 7: ToolsImportHUC(*mHost); break;
        case 8: ToolsImportXml(*mHost, mLog, XmlKind::LinesinkStrings); break;
        case 9: ToolsImportXml(*mHost, mLog, XmlKind::Inhomogeneities); break;
        case 10: ToolsImportXml(*mHost, mLog, XmlKind::Barriers); break;
        case 11: ToolsImportAllElements(*mHost, mLog); break;
        default: break;
        }
    });
}

// Exports the selected element, and only if its kind fits the item: index 5 needs a domain, index
// 6 an inhomogeneity. With any other selection the click does nothing and shows no message.
void ExchangeCommands::exportClick(int index)
{
    trapFailures(mShell.prompter(), QStringLiteral("EXPORT_Click"), FailureForm::Long, [&] {
        const SelectionState &selection = mShell.selection();
        if (index == 5 && selection.kind == SelDomain)
            ToolsExportHuc(*mHost, selection.CurrentPID);
        else if (index == 6 && selection.kind == SelInhomogeneity)
            ToolsExportInhomogeneity(*mHost, selection.CurrentPID);
    });
}

void ExchangeCommands::exportElementsClick(int index)
{
    trapFailures(mShell.prompter(), QStringLiteral("EXPORTDB_Click"), FailureForm::Long, [&] {
        switch (index) {
        case 0:
        case 1:
        case 2:
        // Indexes 0 to 3 pass straight through as the function's own argument, so the menu order
        // and that argument's meaning must stay in step.
        case 3: ToolsExportPointElements(*mHost, index); break;
        case 4: ToolsExportXml(*mHost, mLog, XmlKind::LinesinkStrings); break;
        case 5: ToolsExportXml(*mHost, mLog, XmlKind::Inhomogeneities); break;
        case 6: ToolsExportXml(*mHost, mLog, XmlKind::Barriers); break;
        case 7: ToolsExportAllElements(*mHost, mLog); break;
        default: break;
        }
    });
}

} // namespace quarn
