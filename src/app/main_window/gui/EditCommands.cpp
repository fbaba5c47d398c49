#include "app/main_window/gui/EditCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "editing/gui/LSConfirm.h"
#include "settings/ModelParameters.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

EditCommands::EditCommands(MainWindow &window, ProjectController &project, MapCommands &map, ModelCommands &model)
    : QObject(&window), mWindow(window), mProject(project), mMap(map)
{
    ProjectState &state = project.projectState();
    window.state().bindSelection(state.selection);

    SelectionCommands::Sources sources;
    sources.drawContext = [this] { return drawContext(); };
    sources.pickTolerance = [this] { return mMap.map().pickTolerance(); };
    sources.hooks.redrawMap = [this] { mMap.zoomActions(0); };
    sources.hooks.invalidateSolution = [&model] { model.invalidateSolution(true, true); };
    sources.hooks.askVertexOrString = [this](const QString &question) { return vertexOrStringBox().ask(question); };
    mCommands = std::make_unique<SelectionCommands>(window.state(), state, window.prompter(), std::move(sources));

    // Every command that starts another interaction clears the selection first.
    window.state().setTurnOffSelection([this] { mCommands->turnOffSelection(); });
    map.host().setTurnOffSelection([this] { mCommands->turnOffSelection(); });

    CommandRegistry &commands = window.commands();
    commands.setHandler(QStringLiteral("ElemDeleteElements"), [this](int) { mCommands->deleteSelected(); });
    commands.setHandler(QStringLiteral("ElemRefine"), [this](int) { mCommands->refine(); });
}

EditCommands::~EditCommands()
{
    mWindow.state().setTurnOffSelection({});
    for (const char *command : {"ElemDeleteElements", "ElemRefine"})
        mWindow.commands().removeHandler(QString::fromLatin1(command));
}

LSConfirm &EditCommands::vertexOrStringBox()
{
    if (!mBox)
        mBox = new LSConfirm(&mWindow);
    return *mBox;
}

std::optional<ElementDrawContext> EditCommands::drawContext()
{
    ProjectState &state = mProject.projectState();
    if (!state.database)
        return std::nullopt;
    ShellState &shell = mWindow.state();
    ElementDrawContext ctx{mMap.map().gdi(), *state.database, mWindow.prompter(), {},
                           loadModelParameters(*state.database).basemapConvert(), state.ViewWindow,
                           mMap.map().map().backColor()};
    ElementDisplay &d = ctx.display;
    d.validSolution = state.validSolution();
    d.showLinesinkVertices = shell.isChecked(k("ShowVertices", 0));
    d.showStreamLinkages = shell.isChecked(k("Layermenu", 12));
    d.showHydrographyLabels = shell.isChecked(k("Layermenu", 7));
    d.showTestPoints = shell.isChecked(k("TESTDISPLAY", 1));
    return ctx;
}

} // namespace quarn
