// Model > Solve (F9) through the main window on the solve benchmarks' river
// model (RiverProject.h: 2,000 head-specified line-sink segments in 20 rivers
// with bed resistance, 200 wells), from the key to the redrawn map with its
// contours.  The project is made as a user makes one (Project > New Database,
// the wizard and the project settings confirmed), the model rows added, the
// contour levels set over the heads (30 to 45 by 0.5) and the grid at 200
// points a row, as Model > Settings stores them, and two iterations, as the
// answer to the first solve's recommendation stores them; every other
// setting stays at the program's default.  The window is 1600 x 1000; the
// map shows the whole model.
//
// The first F9 solves a model without a solution; the later ones answer the
// solve prompt "Yes" (the clock starts at the answer).  Each run is split at
// what the user sees: the busy box's texts, the map redraw and the paint.
//   write     F9 to "Running Solver..." (the command file and the model size)
//   quarn1    to "Contouring..." (the solver's process, start to end)
//   isoliner  to "Loading Results..." (the contouring program's process)
//   import    to the redraw's start (the extract file into the result tables)
//   redraw    the map picture drawn anew, contours included
//   map       F9 to the redrawn map (the figure to keep under 0.5 s)
//   after     the redraw to the command's end (the log viewers)
//   shown     F9 to the map widget painted on screen
// Then quarn1 and isoliner alone in the run folder, as processes, to show
// how much of their phases is the process itself.
//
// f9_redraw [runs]   (default 7; prints each run, then median, min and max)
// QUARN_F9_KEEP=1 leaves the project folder in place and prints its path;
// QUARN_F9_SHOT=<file.png> saves the main window as the last run left it.

#include "RiverProject.h"
#include "SilentPrompter.h"

#include "DialogDriver.h"

#include "app/gui/MainWindow.h"
#include "app/gui/SubsystemCommands.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "app/project/gui/ProjectController.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/TextViewer.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/gui/ModelCommands.h"
#include "solver/run/gui/SolvePromptDialog.h"
#include "view/gui/MapCommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace quarn;

namespace {

// Answers the project's file dialog with the project's path and every
// message with its first choice; keeps every message, since none should
// come during a solve that works.
class BenchPrompter : public bench::SilentPrompter
{
public:
    QString projectPath;
    QStringList messages;

    MsgAnswer message(const MessageRequest &request) override
    {
        messages << request.title + QStringLiteral(": ") + request.text;
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    QString saveFile(const FileDialogRequest &) override { return projectPath; }
};

// Times what the user sees: the busy box's texts as they are painted, its
// hiding, the map widget's paints.
class Watch : public QObject
{
public:
    QElapsedTimer clock;
    std::vector<std::pair<QString, double>> marks;
    double lastMapPaint = -1;
    QLabel *busyText = nullptr;
    QWidget *busyBox = nullptr;
    QWidget *mapWidget = nullptr;

    void start()
    {
        marks.clear();
        lastMapPaint = -1;
        mShownText.clear();
        clock.start();
    }
    double now() const { return clock.nsecsElapsed() * 1e-9; }
    void mark(const QString &what) { marks.emplace_back(what, now()); }
    double at(const QString &what) const
    {
        for (const auto &[name, time] : marks)
            if (name == what)
                return time;
        return -1;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == busyText && event->type() == QEvent::Paint && busyBox->isVisible()
            && busyText->text() != mShownText) {
            mShownText = busyText->text();
            mark(mShownText);
        } else if (watched == busyBox && event->type() == QEvent::Hide) {
            mShownText.clear();
            mark(QStringLiteral("hidden"));
        } else if (watched == mapWidget && event->type() == QEvent::Paint) {
            lastMapPaint = now();
        }
        return false;
    }

private:
    QString mShownText;
};

struct Phases
{
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;
    void add(const std::string &name, double seconds)
    {
        if (!values.count(name))
            order.push_back(name);
        values[name].push_back(seconds);
    }
    void print() const
    {
        std::printf("\n%-10s %9s %9s %9s   (s, %zu runs)\n", "phase", "median", "min", "max",
                    values.empty() ? size_t(0) : values.begin()->second.size());
        for (const std::string &name : order) {
            std::vector<double> v = values.at(name);
            std::sort(v.begin(), v.end());
            const double median = v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
            std::printf("%-10s %9.3f %9.3f %9.3f\n", name.c_str(), median, v.front(), v.back());
        }
    }
};

void closeLogViewers()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<TextViewer *>(window); viewer && viewer->isVisible())
            viewer->close();
    }
}

// Runs program in folder with arguments `runs` times and returns the wall
// times of the process, start to end.
std::vector<double> runProgram(const QString &program, const QStringList &arguments, const QString &folder, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        process.waitForFinished(-1);
        times.push_back(clock.nsecsElapsed() * 1e-9);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            std::printf("%s ended with status %d\n", qPrintable(program), process.exitCode());
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    dir.setAutoRemove(qgetenv("QUARN_F9_KEEP") != "1");
    // A configuration folder of its own: the user's settings stay untouched.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // The program folder holds the real solver and contouring program.
    const QString bin = QStringLiteral(QUARN_BIN_DIR);
    const QString prog = dir.filePath(QStringLiteral("prog"));
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    for (const char *name : {"quarn1", "isoliner"}) {
        if (!QFile::link(bin + QLatin1Char('/') + QLatin1String(name), prog + QLatin1Char('/') + QLatin1String(name))) {
            std::fprintf(stderr, "%s must be built in %s\n", name, qPrintable(bin));
            return 1;
        }
    }
    setProgramFolderOverride(prog);

    BenchPrompter prompter;
    prompter.projectPath = dir.filePath(QStringLiteral("rivers.qrn"));
    SettingsStore store(dir.filePath(QStringLiteral("QUARN2K.ini")));
    store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"), QStringLiteral("1"));
    auto window = std::make_unique<MainWindow>(&store, &prompter);
    auto project = std::make_unique<ProjectController>(*window);
    auto model = std::make_unique<ModelCommands>(*project);
    auto subsystems = std::make_unique<SubsystemCommands>(*window, *project, *model);
    MapCommands *map = subsystems->find<MapCommands>();
    ProjectState &state = project->projectState();
    state.solver.solverTimeoutMs = 600000;

    // Project > New Database, the wizard and the project settings confirmed,
    // in a window of a common screen's size.
    window->startUp({{}, false});
    window->resize(1600, 1000);
    test::onNextDialog([](QWidget *wizard) {
        test::onNextDialog([](QWidget *settings) { test::clickButton(settings, QStringLiteral("Ok")); });
        test::clickButton(wizard, QStringLiteral("Create Database"));
    });
    window->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 1));
    if (!state.ProjectIsOpen) {
        std::fprintf(stderr, "the new project did not open\n");
        return 1;
    }
    Database &db = *state.database;
    bench::addRiverModel(db);
    // The two iterations are what the first solve recommends for line sinks
    // with resistance, stored as the user's answer to its prompt stores them.
    db.execute(QStringLiteral("UPDATE Model SET CONTOURMinimum = 30, CONTOURInterval = 0.5, CONTOURMaximum = 45, "
                              "CONTOURLevel = 200, SOLVERIterations = 2"));
    // The rows were written behind the settings form's back: it reads them
    // afresh, as an open would.
    if (model->settingsLoaded())
        model->settingsForm().load(db);
    // The map's layers follow what the project holds, as after an open.
    map->setUpLayers();
    state.ViewWindow = WorldWindow{-200, 20200, 20000, -600};
    map->zoomActions(0);
    QApplication::processEvents();

    Watch watch;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("PleaseWait")) {
            watch.busyBox = top;
            watch.busyText = top->findChild<QLabel *>(QStringLiteral("Information"));
        }
    }
    watch.mapWidget = window->mapWidget();
    if (!watch.busyBox || !watch.busyText || !watch.mapWidget) {
        std::fprintf(stderr, "the busy box or the map is missing\n");
        return 1;
    }
    watch.busyBox->installEventFilter(&watch);
    watch.busyText->installEventFilter(&watch);
    watch.mapWidget->installEventFilter(&watch);
    // The redraw the run asks for, timed at its start and end.
    window->commands().setHandler(QStringLiteral("ZoomActions(0)"), [&](int) {
        watch.mark(QStringLiteral("redraw"));
        map->zoomActions(0);
        watch.mark(QStringLiteral("redrawn"));
    });

    const QString solve = itemKey(QStringLiteral("MODEL_CMDS"), 2);
    Phases phases;
    for (int run = 0; run < runs; ++run) {
        const bool prompted = state.solver.flags.validSolution;
        if (prompted) {
            test::onNextDialog([&](QWidget *dialog) {
                auto *prompt = qobject_cast<SolvePromptDialog *>(dialog);
                if (!prompt) {
                    std::fprintf(stderr, "not the solve prompt\n");
                    return;
                }
                watch.start();
                prompt->button(0)->click(); // Yes: solve afresh
            });
        } else {
            watch.start();
        }
        window->chooseMenuItem(solve);
        const double ended = watch.now();
        // The window returns to its event loop: the map is painted.
        QApplication::processEvents();
        QApplication::processEvents();
        closeLogViewers();
        if (!state.solver.flags.validSolution || !state.solver.flags.validContour) {
            std::fprintf(stderr, "run %d did not leave a solution with contours\n", run + 1);
            for (const QString &m : prompter.messages)
                std::fprintf(stderr, "  %s\n", qPrintable(m));
            return 1;
        }
        const double running = watch.at(QStringLiteral("Running Solver...")),
                     contouring = watch.at(QStringLiteral("Contouring...")),
                     loading = watch.at(QStringLiteral("Loading Results...")),
                     redraw = watch.at(QStringLiteral("redraw")), redrawn = watch.at(QStringLiteral("redrawn"));
        if (running < 0 || contouring < 0 || loading < 0 || redraw < 0 || redrawn < 0) {
            std::fprintf(stderr, "run %d: a phase was not seen\n", run + 1);
            for (const auto &[name, time] : watch.marks)
                std::fprintf(stderr, "  %8.3f %s\n", time, qPrintable(name));
            return 1;
        }
        std::printf("run %d%s: write %.3f quarn1 %.3f isoliner %.3f import %.3f redraw %.3f | map %.3f "
                    "after %.3f shown %.3f\n",
                    run + 1, prompted ? " (prompted)" : "", running, contouring - running, loading - contouring,
                    redraw - loading, redrawn - redraw, redrawn, ended - redrawn, watch.lastMapPaint);
        phases.add("write", running);
        phases.add("quarn1", contouring - running);
        phases.add("isoliner", loading - contouring);
        phases.add("import", redraw - loading);
        phases.add("redraw", redrawn - redraw);
        phases.add("map", redrawn);
        phases.add("after", ended - redrawn);
        phases.add("shown", watch.lastMapPaint);
    }
    if (const QString shot = qEnvironmentVariable("QUARN_F9_SHOT"); !shot.isEmpty())
        window->grab().save(shot);
    if (!prompter.messages.isEmpty()) {
        std::printf("messages during the runs:\n");
        for (const QString &m : prompter.messages)
            std::printf("  %s\n", qPrintable(m));
    }
    phases.print();

    // The two programs alone, as processes, in the run folder as the last
    // run left it (they overwrite only their own output).
    const QString folder = state.solutionPath();
    const QString base = state.solutionName();
    Phases alone;
    for (double t : runProgram(prog + QStringLiteral("/quarn1"),
                               {QString::number(state.solver.EstimatedEquationCount), base}, folder, runs))
        alone.add("quarn1", t);
    for (double t : runProgram(prog + QStringLiteral("/isoliner"),
                               {base, QStringLiteral("30"), QStringLiteral("0.5"), QStringLiteral("45")}, folder, runs))
        alone.add("isoliner", t);
    std::printf("\nthe programs alone in %s", qPrintable(folder));
    alone.print();
    if (!dir.autoRemove())
        std::printf("project kept in %s\n", qPrintable(dir.path()));

    window->close();
    subsystems.reset();
    model.reset();
    project.reset();
    window.reset();
    setProgramFolderOverride(QString());
    return 0;
}
