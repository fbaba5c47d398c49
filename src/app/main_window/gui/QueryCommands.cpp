/*
 * Answers questions about the model at a point or vertex of the map: instant inspection, a single
 * streamline trace, line-sink and lake information, and the highlight of search results.
 * Inspection and trace both go through prepareQuery, which requires a valid solution and fills a
 * private copy of the solver session, then add their own request and run the query. The inspector
 * settings are loaded on first use and dropped when the project closes. The integrity check has no
 * flag of its own here: its menu check mark is the state that inspectAt reads.
 */
#include "app/main_window/gui/QueryCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/AppMapOperations.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/InstantInspector.h"
#include "solver/run/StreamlineTrace.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/gui/InspectorDialog.h"
#include "solver/run/gui/SolverIntegrityForm.h"
#include "results/display/gui/ResultOverlayDialog.h"
#include "results/display/gui/LakeInfoWindow.h"
#include "results/display/gui/LineSinkInfoWindow.h"
#include "results/display/gui/SearchWindow.h"
#include "view/VGraphGDI.h"

namespace quarn {

namespace {

// Names both the command and the menu item whose check mark holds the state, so the two must stay
// the same string.
const QString kIntegrity = QStringLiteral("SolverIntegrityCheck");

} // namespace

// The map may be null. The three menu commands are still registered then, but no map callbacks are
// set and the overlay settings do nothing.
QueryCommands::QueryCommands(MainWindow &window, ProjectController &controller, ModelCommands &model,
                             MapCommands *map)
    : QObject(&window), mWindow(window), mProject(controller), mModel(model), mMap(map)
{
    CommandRegistry &commands = mWindow.commands();
    commands.setHandler(QStringLiteral("InspectorSettings"), [this](int) { showSettings(); });
    commands.setHandler(kIntegrity, [this](int) { toggleIntegrityCheck(); });
    commands.setHandler(QStringLiteral("ResultsOverlay"), [this](int) { showOverlaySettings(); });
    // This object may go before the model commands (a test's order).
    mModel.addProjectClosedListener([self = QPointer<QueryCommands>(this)] {
        // The destructor does not remove this listener; the QPointer reads null once the object is
        // gone, which turns the call into a no-op.
        if (self)
            self->projectClosed();
    });
    if (mMap) {
        AppMapSources &ops = mMap->operations().sources();
        ops.inspect = [this](const MapPoint &point) { inspectAt(point); };
        ops.trace = [this](const MapPoint &point) { traceFrom(point); };
        ops.vertexInformation = [this](std::int32_t vid) {
            // False tells the caller that the vertex belongs to no line-sink string and that
            // nothing was shown.
            if (!lineSinkVertex(vid))
                return false;
            lineSinkInfoAt(vid);
            return true;
        };
        mModel.setSearchHighlight([this](SearchWindow &search, int index, bool selected) {
            MapView &view = mMap->map();
            // Inverting is only right on the map itself, so nothing is drawn while the graphics
            // target is something else, or before a search has run.
            if (!search.lastQuery() || !project().database || view.gdi().state().target != &view.map())
                return;
            const SearchQuery query = *search.lastQuery();
            const QString category = search.searchCategory();
            Database &db = *project().database;
            try {
                // The highlighter gets the count of screen redraws along with the drawing
                // callback. The figure is looked up inside that callback, so the database is read
                // only when the highlighter asks for a drawing.
                mHighlighter.setEntry(index, selected, view.screenRedraws(), [&] {
                    const HighlightFigure figure = searchHighlightFigure(db, query, category, index);
                    invertHighlightFigure(view.gdi(), view.map(), figure);
                });
            } catch (...) {
                mWindow.prompter().message(QStringLiteral("Unable to highlight!"), MsgButtons::Ok, MsgIcon::Critical,
                                           QStringLiteral("Can't Highlight"));
            }
        });
    }
}

QueryCommands::~QueryCommands()
{
    // These handlers capture this object directly, unlike the project-closed listener, so they
    // must be removed before it goes.
    mWindow.commands().removeHandler(QStringLiteral("InspectorSettings"));
    mWindow.commands().removeHandler(kIntegrity);
    mWindow.commands().removeHandler(QStringLiteral("ResultsOverlay"));
    if (mMap) {
        mModel.setSearchHighlight({});
        AppMapSources &ops = mMap->operations().sources();
        ops.inspect = {};
        ops.trace = {};
        ops.vertexInformation = {};
    }
}

ProjectState &QueryCommands::project() { return mProject.projectState(); }

InspectorSettings &QueryCommands::settings()
{
    // Loaded once and kept until projectClosed. The aquifer base read here only serves that load;
    // without a database, or when the query fails and is reported, it stays 0.
    if (!mSettings) {
        double base = 0;
        if (project().database) {
            trapFailures(mWindow.prompter(), QStringLiteral("Inspector.Form_Load"), FailureForm::Long, [&] {
                base = project().database->scalar(QStringLiteral("SELECT AQBase FROM Model")).toDouble();
            });
        }
        mSettings = InspectorSettings::load(base);
    }
    return *mSettings;
}

void QueryCommands::projectClosed()
{
    mSettings.reset();
    // The dialog was built on the settings object just dropped, so it cannot be used again.
    // Deleting it empties the pointer, and showSettings then builds a new one on newly loaded
    // settings.
    if (mDialog)
        delete mDialog.data();
    // The information windows are only hidden; they take their data at each showing and can serve
    // the next project.
    if (mIntegrity)
        mIntegrity->hide();
    if (mLineSinkInfo)
        mLineSinkInfo->hide();
    if (mLakeInfo)
        mLakeInfo->hide();
}

void QueryCommands::showSettings()
{
    if (!project().ProjectIsOpen)
        return;
    if (!mDialog)
        mDialog = new InspectorDialog(settings(), mWindow.prompter(), &mWindow);
    mDialog->showModal();
}

void QueryCommands::toggleIntegrityCheck()
{
    ShellState &shell = mWindow.state();
    if (!project().ProjectIsOpen || !project().validSolution()) {
        // Without a valid solution the item loses its check mark and is disabled, so a mark left
        // from an earlier solution cannot affect an inspection.
        shell.setChecked(kIntegrity, false);
        shell.setEnabled(kIntegrity, false);
        return;
    }
    // The handler flips the mark itself: an unchecked item gives on = true and shows the hint, and
    // the next call gives false and shows nothing.
    const bool on = !shell.isChecked(kIntegrity);
    shell.setChecked(kIntegrity, on);
    if (on)
        mWindow.prompter().message(
            QStringLiteral("Solver Integrity data will be supplied by using\rthe Instant Inspector (Shift left-mouse click)."),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Solver Integrity Check"));
}

void QueryCommands::showOverlaySettings()
{
    if (!project().ProjectIsOpen || !mMap)
        return;
    const QString item = QStringLiteral("Layermenu(5)");
    ShellState &shell = mWindow.state();
    // The callbacks refer to shell by reference, which holds because the dialog is local and modal
    // and ends before this method returns.
    ResultOverlayDialog dialog(
        mMap->overlaySettings(), *project().database, mWindow.prompter(), [&shell, item] { shell.setEnabled(item, true); },
        [&shell, item](bool on) { shell.setChecked(item, on); }, &mWindow);
    if (dialog.showModal() == 1)
        mModel.redraw(true);
}

void QueryCommands::lineSinkInfoAt(qint32 vid)
{
    if (!project().ProjectIsOpen)
        return;
    if (!mLineSinkInfo) {
        mLineSinkInfo = new LineSinkInfoWindow(&mWindow);
        mLineSinkInfo->setLakeInformation([this](qint32 lakeVertex) {
            // Runs later, from within the line-sink window, so the project is checked again and
            // its database fetched at that moment.
            if (!project().ProjectIsOpen)
                return;
            if (!mLakeInfo)
                mLakeInfo = new LakeInfoWindow(&mWindow);
            mLakeInfo->showLake(*project().database, lakeVertex, project().solutionPath(), mWindow.prompter());
        });
    }
    // The validity is passed on rather than required: the window also opens for a model without a
    // solution.
    mLineSinkInfo->showSegment(*project().database, vid, project().validSolution(), mWindow.prompter());
}

bool QueryCommands::solutionPresent()
{
    if (project().ProjectIsOpen && project().validSolution())
        return true;
    mWindow.prompter().message(QStringLiteral("No solution is present.  Solve the model and try again."),
                               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
    return false;
}

// Returns null when there is no solution or the settings cannot be read; both have been reported
// by then, so callers just return. The values belong to the settings form and are borrowed, while
// the session is the caller's own copy, so changing its parameters leaves the project's session
// alone.
const ModelSettingsValues *QueryCommands::prepareQuery(SolverSession &session)
{
    if (!solutionPresent())
        return nullptr;
    const ModelSettingsValues *values = nullptr;
    // Must come before the copy: what changes in the project's session afterwards does not reach
    // the query.
    mModel.syncCoupling();
    session = project().solver;
    trapFailures(mWindow.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] {
        ModelSettingsForm &form = mModel.settingsForm();
        session.params = form.parameters();
        // Set last, so a failure while reading the parameters leaves the pointer null and stops
        // the query.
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
    request.integrityCheck = mWindow.state().isChecked(kIntegrity);
    request.couplingGridPresent = session.write.coupling.GridPresent;
    // The integrity window is created when the first values arrive, so an inspection without the
    // check never makes one.
    request.showIntegrity = [this](const IntegrityValues &v) {
        if (!mIntegrity)
            mIntegrity = new SolverIntegrityForm(&mWindow);
        mIntegrity->showValues(v);
    };
    PointQueryServices services{&mWindow.prompter(), &mWindow.processRunner(), &mWindow.busyBox()};
    ModelInspectResults(point.X, point.Y, request, session, services);
}

bool QueryCommands::lineSinkVertex(std::int32_t vid)
{
    if (!project().database)
        return false;
    bool found = false;
    // A failed query is reported and leaves found false, so the vertex is treated as no line-sink.
    trapFailures(mWindow.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] {
        found = project().database->scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices v JOIN LinesinkStrings s "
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
    request.viewWindow = project().ViewWindow;
    // Maximum time and step go on as the form holds them; nothing is checked here.
    request.maxTimeText = values->maxTime;
    request.stepText = values->stepSize;
    PointQueryServices services{&mWindow.prompter(), &mWindow.processRunner(), &mWindow.busyBox()};
    // Any other outcome leaves the map as it was, without a redraw.
    if (ModelTraceOneStreamline(point.X, point.Y, request, session, services) == TraceOutcome::Traced)
        mModel.redraw(false);
}

} // namespace quarn
