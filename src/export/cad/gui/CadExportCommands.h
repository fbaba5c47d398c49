#pragma once

// The DXF and Surfer items of Tools > Export: items 0 (DXF), 1 (Surfer
// boundary lines) and 2 (Surfer grid) of the shared "Export" array.  Each
// gathers the open project, the solution and the map's windows and runs its
// operation of CadExports.h; a failure the operation does not report itself
// ends in the command's box ("Unhandled error in Export_Click").  The one
// vector-export dialog is made on first use and kept for the program's run.

#include <QObject>

#include <memory>

namespace quarn {

class ShellServices;
class VectorExportDialog;
struct CadExportModel;

class CadExportCommands : public QObject
{
    Q_OBJECT
public:
    explicit CadExportCommands(ShellServices &shell);
    ~CadExportCommands() override;

    // The vector-export dialog (made on first use).
    VectorExportDialog &vectorExportDialog();

private:
    void run(int item);
    CadExportModel exportModel();

    ShellServices &mShell;
    std::unique_ptr<VectorExportDialog> mDialog;
};

} // namespace quarn
