#include "SubsystemCommands.h"

#include "export/cad/gui/CadExportCommands.h"
#include "basemaps/gui/BaseMapConvertCommands.h"
#include "export/shapefile/gui/ShapefileExportCommands.h"
#include "modflow/coupling/gui/CouplingCommands.h"
#include "modflow/extract/gui/ExtractCommands.h"
#include "estimation/gui/EstimationCommands.h"
#include "exchange/gui/ExchangeCommands.h"
#include "solver/run/gui/SolutionRunCommands.h"
#include "results/import/gui/AlternativeResultCommands.h"

namespace quarn {

SubsystemCommands::SubsystemCommands(MainWindow &window, ProjectController &project, ModelCommands &model,
                                     MapCommands &map)
    : mServices(window, project, model, map)
{
    // One line per subsystem: add<ItsCommands>();
    add<CadExportCommands>();
    add<BaseMapConvertCommands>();
    add<ShapefileExportCommands>();
    add<ExtractCommands>();
    add<CouplingCommands>();
    add<EstimationCommands>();
    add<ExchangeCommands>();
    add<SolutionRunCommands>();
    add<AlternativeResultCommands>();
}

// The commands go before the services they were made with (members are
// destroyed in reverse order).
SubsystemCommands::~SubsystemCommands() = default;

} // namespace quarn
