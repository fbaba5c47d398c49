/*
 * Ties the query menu commands and the map's point actions to the inspector, the streamline trace
 * and the information windows. The constructor registers callbacks with the shell; they fetch the
 * database and solver from it when they run. Inspecting and tracing share one path: prepareQuery()
 * checks for a solution and fills a session copy, settings() supplies the elevation, and the
 * solver routine gets both in a request. Windows are created on first use and kept, while the
 * inspector settings last for one project.
 */
#include "results/display/gui/QueryCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/ShellServices.h"
#include "db/Database.h"
#include "elements/AppMapOperations.h"
#include "elements/MapLayerRoutines.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/InstantInspector.h"
#include "solver/run/StreamlineTrace.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/gui/InspectorDialog.h"
#include "solver/run/gui/SolverIntegrityForm.h"
#include "results/display/gui/ResultOverlayDialog.h"
#include "results/display/gui/LakeInfoWindow.h"
#include "results/display/LineSinkInfo.h"
#include "results/display/gui/LineSinkInfoWindow.h"
#include "results/display/gui/SearchWindow.h"
#include "solver/run/SolverSession.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"
#include "view/WorldWindow.h"

namespace quarn {

namespace {

// Names both the command and its menu item, whose check mark is the only record here of whether
// the check is on.
const QString kIntegrity = QStringLiteral("SolverIntegrityCheck");

} // namespace

QueryCommands::QueryCommands(ShellServices &shell) : mShell(shell)
{
    CommandRegistry &commands = mShell.commands();
    commands.setHandler(QStringLiteral("InspectorSettings"), [this](int) { showSettings(); });
    commands.setHandler(kIntegrity, [this](int) { toggleIntegrityCheck(); });
    commands.setHandler(QStringLiteral("ResultsOverlay"), [this](int) { showOverlaySettings(); });
    mShell.addProjectClosedListener([this] { projectClosed(); });
    // The inspector's elevation starts from the aquifer base stored when the
    // project opened, not from what the model settings hold at its first use.
    mShell.addProjectOpenedListener([this] { settings(); });
    AppMapSources &ops = mShell.mapSources();
    ops.inspect = [this](const MapPoint &point) { inspectAt(point); };
    ops.trace = [this](const MapPoint &point) { traceFrom(point); };
    // The return value tells the caller whether the vertex was a line-sink's. It is true even if
    // lineSinkInfoAt() then shows no segment, as for the first vertex of a string.
    ops.vertexInformation = [this](std::int32_t vid) {
        if (!lineSinkVertex(vid))
            return false;
        lineSinkInfoAt(vid);
        return true;
    };
    mShell.setSearchHighlight([this](SearchWindow &search, int index, bool selected) {
        MapView &view = mShell.map();
        Database *db = mShell.database();
        // Without a finished query, an open database or the map as the current drawing target
        // there is nothing to highlight, and the call ends silently.
        if (!search.lastQuery() || !db || view.gdi().state().target != &view.map())
            return;
        const SearchQuery query = *search.lastQuery();
        const QString category = search.searchCategory();
        // An exception while drawing is turned into a refresh and a message box, so it does not
        // travel on into the search window.
        try {
            ElementDrawContext ctx = elementDrawContext(view.gdi(), *db, mShell.mapSources().layers,
                                                        mShell.viewWindow(), validSolution());
            ctx.backColor = view.map().eraseColor();
            searchHighlight(ctx, query, category, index, selected);
        } catch (...) {
            view.gdi().vgGDIRefresh();
            mShell.prompter().message(QStringLiteral("Unable to highlight!"), MsgButtons::Ok, MsgIcon::Critical,
                                      QStringLiteral("Can't Highlight"));
        }
    });
}

// These callbacks capture this, so they are withdrawn before the object goes away.
QueryCommands::~QueryCommands()
{
    mShell.commands().removeHandler(QStringLiteral("InspectorSettings"));
    mShell.commands().removeHandler(kIntegrity);
    mShell.commands().removeHandler(QStringLiteral("ResultsOverlay"));
    mShell.setSearchHighlight({});
    AppMapSources &ops = mShell.mapSources();
    ops.inspect = {};
    ops.trace = {};
    ops.vertexInformation = {};
}

// The project is tested first, so a flag left set in the solver does not count once the project is
// closed.
bool QueryCommands::validSolution() { return mShell.projectOpen() && mShell.solver().flags.validSolution; }

// Loads the settings on the first call and returns the same object until projectClosed() drops it;
// do not keep the reference beyond that. With no database, or when the query fails, the base
// elevation passed to load() is 0.
InspectorSettings &QueryCommands::settings()
{
    if (!mSettings) {
        double base = 0;
        if (mShell.database()) {
            trapFailures(mShell.prompter(), QStringLiteral("Inspector.Form_Load"), FailureForm::Long, [&] {
                base = mShell.database()->scalar(QStringLiteral("SELECT AQBase FROM Model")).toDouble();
            });
        }
        mSettings = InspectorSettings::load(base);
    }
    return *mSettings;
}

// The inspector dialog was built on the settings dropped here, so it is deleted with them. The
// other windows take no settings and are only hidden, ready for the next project.
void QueryCommands::projectClosed()
{
    mSettings.reset();
    if (mDialog)
        delete mDialog.data();
    if (mIntegrity)
        mIntegrity->hide();
    if (mLineSinkInfo)
        mLineSinkInfo->hide();
    if (mLakeInfo)
        mLakeInfo->hide();
}

void QueryCommands::showSettings()
{
    if (!mShell.projectOpen())
        return;
    if (!mDialog)
        mDialog = new InspectorDialog(settings(), mShell.prompter(), mShell.dialogParent());
    mDialog->showModal();
}

void QueryCommands::toggleIntegrityCheck()
{
    // Without a valid solution the item is cleared and disabled rather than toggled, so a check
    // mark from an earlier solution does not survive.
    if (!validSolution()) {
        mShell.setItemChecked(kIntegrity, false);
        mShell.setItemEnabled(kIntegrity, false);
        return;
    }
    const bool on = !mShell.isItemChecked(kIntegrity);
    mShell.setItemChecked(kIntegrity, on);
    if (on)
        mShell.prompter().message(
            QStringLiteral("Solver Integrity data will be supplied by using\rthe Instant Inspector (Shift left-mouse click)."),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Solver Integrity Check"));
}

// The dialog lives only for this call. It reaches the overlay's menu item through the two
// callbacks, and the map is redrawn only when showModal() returns 1.
void QueryCommands::showOverlaySettings()
{
    if (!mShell.projectOpen())
        return;
    const QString item = QStringLiteral("Layermenu(5)");
    ShellServices &shell = mShell;
    ResultOverlayDialog dialog(
        mShell.resultOverlay(), *mShell.database(), mShell.prompter(),
        [&shell, item] { shell.setItemEnabled(item, true); },
        [&shell, item](bool on) { shell.setItemChecked(item, on); }, mShell.dialogParent());
    if (dialog.showModal() == 1)
        mShell.redrawAfterRun();
}

void QueryCommands::lineSinkInfoAt(qint32 vid)
{
    if (!mShell.projectOpen())
        return;
    // No segment ends at a string's first vertex.
    bool first = false;
    // A failed lookup ends the call here; otherwise first would still be false and the vertex
    // would pass for the end of a segment.
    if (!trapFailures(mShell.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long,
                      [&] { first = isFirstLinesinkVertex(*mShell.database(), vid); }))
        return;
    if (first) {
        showNoLinesinkSelected(mShell.prompter());
        return;
    }
    if (!mLineSinkInfo) {
        mLineSinkInfo = new LineSinkInfoWindow(mShell.dialogParent());
        // Runs when the lake button is clicked, not now, so it tests for an open project again and
        // asks the shell for the database and solution path at that moment.
        mLineSinkInfo->setLakeInformation([this](qint32 lakeVertex) {
            if (!mShell.projectOpen())
                return;
            if (!mLakeInfo)
                mLakeInfo = new LakeInfoWindow(mShell.dialogParent());
            mLakeInfo->showLake(*mShell.database(), lakeVertex, mShell.solver().write.solutionPath, mShell.prompter());
        });
    }
    mLineSinkInfo->showSegment(*mShell.database(), vid, validSolution(), mShell.prompter());
}

// Stricter than validSolution(): a valid solution whose run files are no longer current gets the
// same message as no solution at all.
bool QueryCommands::solutionPresent()
{
    // The point queries run quarn1 on the solution file of the solution's
    // name; after another solver's run that file is not the solution shown.
    if (validSolution() && mShell.solver().flags.runFilesCurrent())
        return true;
    mShell.prompter().message(QStringLiteral("No solution is present.  Solve the model and try again."),
                               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
    return false;
}

// Prepares an inspection or a trace. Returns null when there is no usable solution or the model
// settings cannot be read, and the callers then stop without a message of their own. The pointer
// refers to values held by the settings form, so use it at once and do not store it.
const ModelSettingsValues *QueryCommands::prepareQuery(SolverSession &session)
{
    if (!solutionPresent())
        return nullptr;
    const ModelSettingsValues *values = nullptr;
    // Comes before the copy, so that what it changes in the shell's solver is also in the session.
    mShell.syncCoupling();
    session = mShell.solver();
    trapFailures(mShell.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] {
        ModelSettingsForm &form = mShell.modelSettings();
        // Goes into the copy, leaving the parameters of the shell's own solver as they were.
        session.params = form.parameters();
        // Assigned last: if reading the parameters fails, values is still null and the caller
        // gives up.
        values = &form.values();
    });
    return values;
}

void QueryCommands::inspectAt(MapPoint point)
{
    SolverSession session;
    const ModelSettingsValues *values = prepareQuery(session);
    if (!values)
        return;
    InspectorSettings &s = settings();
    InspectRequest request;
    request.elevation = s.Elevation(values->base, values->thickness);
    request.stepSize = s.StepSize();
    // Read at each click, so toggling the menu item takes effect with the next inspection.
    request.integrityCheck = mShell.isItemChecked(kIntegrity);
    request.couplingGridPresent = session.write.coupling.GridPresent;
    // The integrity form is created when the first values arrive and reused for later ones.
    request.showIntegrity = [this](const IntegrityValues &v) {
        if (!mIntegrity)
            mIntegrity = new SolverIntegrityForm(mShell.dialogParent());
        mIntegrity->showValues(v);
    };
    PointQueryServices services{&mShell.prompter(), &mShell.processRunner(), &mShell.busyBox()};
    ModelInspectResults(point.X, point.Y, request, session, services);
}

// Counts the vertex only if its PID belongs to a line-sink string, so a vertex of another element
// gives 0 and false. A closed database or a failed query also gives false.
bool QueryCommands::lineSinkVertex(std::int32_t vid)
{
    if (!mShell.database())
        return false;
    bool found = false;
    trapFailures(mShell.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] {
        found = mShell.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices v JOIN LinesinkStrings s "
                                                          "ON s.PID = v.PID WHERE v.VID = ?"),
                                           {vid}).toLongLong() > 0;
    });
    return found;
}

void QueryCommands::traceFrom(MapPoint point)
{
    SolverSession session;
    const ModelSettingsValues *values = prepareQuery(session);
    if (!values)
        return;
    InspectorSettings &s = settings();
    TraceRequest request;
    request.elevation = s.Elevation(values->base, values->thickness);
    request.direction = s.TraceDirection();
    request.viewWindow = mShell.viewWindow();
    // The time limit and step are handed over as the text held in the model settings, without
    // conversion here.
    request.maxTimeText = values->maxTime;
    request.stepText = values->stepSize;
    PointQueryServices services{&mShell.prompter(), &mShell.processRunner(), &mShell.busyBox()};
    // Any outcome other than Traced leaves the map as it is.
    if (ModelTraceOneStreamline(point.X, point.Y, request, session, services) == TraceOutcome::Traced)
        mShell.redrawAfterRun();
}

} // namespace quarn
