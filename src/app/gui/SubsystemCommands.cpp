#include "SubsystemCommands.h"

#include "exchange/gui/ExchangeCommands.h"

namespace quarn {

SubsystemCommands::SubsystemCommands(MainWindow &window, ProjectController &project, ModelCommands &model,
                                     MapCommands &map)
    : mServices(window, project, model, map)
{
    // One line per subsystem: add<ItsCommands>();
    add<ExchangeCommands>();
}

// The commands go before the services they were made with (members are
// destroyed in reverse order).
SubsystemCommands::~SubsystemCommands() = default;

} // namespace quarn
