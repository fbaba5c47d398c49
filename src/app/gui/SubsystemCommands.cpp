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
#include "dialogs/gui/PropertyCommands.h"
#include "editing/gui/EditCommands.h"
#include "elements/gui/ElementEntryCommands.h"
#include "view/gui/MapCommands.h"
#include "results/display/gui/QueryCommands.h"
#include "editing/gui/DeleteAllMenuCommands.h"
#include "elements/gui/AddParticleCommands.h"
#include "view/gui/CopyImageCommands.h"
#include "basemaps/gui/BbmGroupPickCommands.h"
#include "basemaps/gui/BaseMapListCommands.h"

namespace quarn {

SubsystemCommands::SubsystemCommands(MainWindow &window, ProjectController &project, ModelServices &model)
    : mServices(window, project, model)
{
    // The map first: the others reach it through the services.
    add<MapCommands>();
    mServices.setMap(find<MapCommands>());
    // One line per subsystem: add<ItsCommands>();
    add<ElementEntryCommands>();
    add<EditCommands>();
    add<CadExportCommands>();
    add<BaseMapConvertCommands>();
    add<ShapefileExportCommands>();
    add<ExtractCommands>();
    add<CouplingCommands>();
    add<EstimationCommands>();
    add<ExchangeCommands>();
    add<SolutionRunCommands>();
    add<AlternativeResultCommands>();
    add<PropertyCommands>();
    add<QueryCommands>();
    add<DeleteAllMenuCommands>();
    add<AddParticleCommands>();
    add<CopyImageCommands>();
    add<BbmGroupPickCommands>();
    add<BaseMapListCommands>();
}

// The commands go before the services they were made with (members are
// destroyed in reverse order), the last made first: the map goes last.
SubsystemCommands::~SubsystemCommands()
{
    while (!mCommands.empty())
        mCommands.pop_back();
    mServices.setMap(nullptr);
}

} // namespace quarn
