#pragma once

// The shapefile export's menu command: Tools > Export > "Shapefile" (item 4
// of the Export array, which holds the DXF, Surfer and exchange-file exports
// of other subsystems too).  It shows "Export to Shapefile" over the open
// project and runs ToolsExportShape with what the shell knows: the solution's
// run files and validity, the model origin and units, the tick marks the
// View menu shows and their spacings.

#include <QObject>

namespace quarn {

class ShellServices;

class ShapefileExportCommands : public QObject
{
    Q_OBJECT
public:
    explicit ShapefileExportCommands(ShellServices &shell);
    ~ShapefileExportCommands() override;

    void ToolsExportShape();

private:
    ShellServices &mShell;
};

} // namespace quarn
