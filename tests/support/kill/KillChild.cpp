// The kill-test child: runs one operation of the program on a project, with
// the kill points of KillPoints.h armed just before it.  A run that ends
// prints "events: N" (the points the operation passed) and exits 0; a
// killed run prints "killed at N: <point>" and dies by SIGKILL.
//
//   kill_child saveas <project> <target>        File > Save As over <target>
//   kill_child new <target>                     File > New over <target>
//   kill_child settings <folder> <entry> <dir>  a remembered folder recorded
//   kill_child move <project> <vid> <x> <y>     the selected vertex moved
//   kill_child refine <project> <vid>           the selected string refined
//   kill_child delete <project> <vid> <answer>  the selection deleted; the
//                                               vertex-or-string box answered
//                                               0 (string) or 1 (vertex)
//   kill_child import <project> <folder> <name> <x0> <y0>
//                                               the extract <folder>/<name>.xtr
//                                               imported, model origin (x0, y0)
//   kill_child shapefile <project> <kind> <target>
//                                               Tools > Export > Shapefile of
//                                               kind (ShapeExportKind) to <target>
//   kill_child modflow <folder> <head>          the MODFLOW-96 set of a small
//                                               extract grid written to
//                                               <folder>/model.*, every cell's
//                                               head (and the values that
//                                               follow it) from <head>
//   kill_child start                            the program's start: the sets
//                                               of the folders it remembers
//                                               finished or undone (not armed)
//
// QUARN_KILL_PROGRAM_FOLDER, when set, is the program folder (as the tests'
// own override), so settings go where the test looks.

#include "KillPoints.h"

#include "platform/DefaultFolders.h"
#include "app/project/ProjectLifecycle.h"
#include "app/project/ProjectShell.h"
#include "app/project/ProjectState.h"
#include "app/project/SetRecovery.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "editing/EditingContext.h"
#include "editing/ElemDeleteElements.h"
#include "editing/ElemMoveVertex.h"
#include "editing/ElemRefine.h"
#include "editing/ElementSelection.h"
#include "elements/VertexRecords.h"
#include "export/shapefile/ToolsExportShape.h"
#include "modflow/extract/ExtractGrid.h"
#include "modflow/packages/MakeModflowFiles.h"
#include "modflow/packages/ModflowOptions.h"
#include "platform/ProgramFolder.h"
#include "results/import/ResultImport.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

using namespace quarn;

namespace {

// Takes every box with its first answer, and names the one file a save
// dialog is shown for.
class AnsweringPrompter : public Prompter
{
public:
    QString saveTarget;
    MsgAnswer message(const MessageRequest &request) override
    {
        switch (request.buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        default: return MsgAnswer::Ok;
        }
    }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return saveTarget; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

class QuietBusy : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

class AnsweringView : public EditingView
{
public:
    int answer = 0;
    int askVertexOrString(const QString &) override { return answer; }
};

int finished(bool ok)
{
    std::printf("events: %d\n", test::killpoints::count());
    return ok ? 0 : 1;
}

int lifecycle(const QStringList &args)
{
    AnsweringPrompter prompter;
    QuietBusy busyView;
    BusyBox busy(busyView, prompter);
    ProjectShell shell;
    ProjectState state;
    ProjectLifecycle life(state, prompter, busy, shell);
    if (args[0] == QLatin1String("saveas") && args.size() == 3) {
        if (!life.FileOpenProject(args[1]))
            return 2;
        prompter.saveTarget = args[2];
        test::killpoints::arm();
        return finished(life.FileSaveAs());
    }
    if (args[0] == QLatin1String("new") && args.size() == 2) {
        test::killpoints::arm();
        return finished(life.createProjectAt(args[1]));
    }
    return 2;
}

int edit(const QStringList &args)
{
    Database db = Database::open(args[1]);
    SelectionState selection;
    AnsweringView view;
    AnsweringPrompter prompter;
    EditingContext ctx{db, selection, view, prompter, pickToleranceFor(WorldWindow{0, 200, 200, 0}), {}};
    const std::int32_t vid = args[2].toInt();
    const QVariantList at = db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {vid});
    if (at.size() != 2)
        return 2;
    ctx.LastMousePoint = MapPoint{at[0].toDouble(), at[1].toDouble()};
    ElemSelectElement(ctx, vid);
    if (selection.kind == SelNone)
        return 2;
    if (args[0] == QLatin1String("move") && args.size() == 5) {
        ctx.LastMousePoint = MapPoint{args[3].toDouble(), args[4].toDouble()};
        test::killpoints::arm();
        return finished(ElemMoveVertex(ctx, false));
    }
    if (args[0] == QLatin1String("refine") && args.size() == 3) {
        test::killpoints::arm();
        ElemRefine(ctx);
        return finished(true);
    }
    if (args[0] == QLatin1String("delete") && args.size() == 4) {
        view.answer = args[3].toInt();
        test::killpoints::arm();
        ElemDeleteElements(ctx);
        return finished(true);
    }
    return 2;
}

int import(const QStringList &args)
{
    if (args.size() != 6)
        return 2;
    Database db = Database::open(args[1]);
    AnsweringPrompter prompter;
    ResultImportRequest request;
    request.database = &db;
    request.solutionFolder = args[2];
    request.solutionName = args[3];
    request.toWorld = ModelFrame{1.0, MapPoint{args[4].toDouble(), args[5].toDouble()}};
    test::killpoints::arm();
    const ResultImportResult result = ModelLoadQuarnResults(request, prompter, nullptr);
    return finished(result.outcome == ResultImportOutcome::Loaded);
}

int exportShapefile(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    Database db = Database::open(args[1]);
    AnsweringPrompter prompter;
    prompter.saveTarget = args[3];
    QuietBusy busyView;
    BusyBox busy(busyView, prompter);
    ShapeExportContext ctx(prompter, db);
    ctx.projectPath = args[1];
    ExportShapefileValues chosen;
    chosen.Exp_Opt = qint16(args[2].toInt());
    test::killpoints::arm();
    return finished(ToolsExportShape(chosen, ctx, busy));
}

int modflow(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    const double head = args[2].toDouble();
    ExtractGrid g;
    g.resize(2, 3, 2);
    for (qint32 i = 1; i <= 2; ++i)
        g.Rows[i].Size = 10;
    for (qint32 j = 1; j <= 3; ++j)
        g.Columns[j].Size = 20;
    g.Layers[1] = GridLayer{head + 5, 10};
    g.Layers[2] = GridLayer{10, 0};
    g.Anisotropy = 10;
    g.SetUpCells();
    for (qint32 i = 1; i <= 2; ++i)
        for (qint32 j = 1; j <= 3; ++j) {
            GridCell &c = g.cell(i, j);
            c.Head = head + 0.125 * i;
            c.Conductivity = head / 4 + j;
            c.Recharge = -head / 10000;
        }
    g.WellCells.push_back(CellValue{1, 2, 1, -head, QStringLiteral("WL_000001")});
    g.RiverCells.push_back(CellReach{1, 1, 1, head, 10, head - 1, QStringLiteral("LS_000002_0100"), false});
    g.DrainCells.push_back(CellReach{2, 3, 1, head - 2, 5, 0, QStringLiteral("LS_000003_0100"), false});
    ModflowOptions options;
    options.load(args[1], QStringLiteral("model"));
    AnsweringPrompter prompter;
    test::killpoints::arm();
    MakeModflowFiles(g, options, PackageContext{QStringLiteral("v"), head + 5}, prompter);
    return finished(true);
}

} // namespace

int main(int argc, char **argv)
{
    test::killpoints::install();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    if (!qEnvironmentVariableIsEmpty("QUARN_KILL_PROGRAM_FOLDER"))
        setProgramFolderOverride(qEnvironmentVariable("QUARN_KILL_PROGRAM_FOLDER"));
    try {
        const QString &what = args[0];
        if (what == QLatin1String("saveas") || what == QLatin1String("new"))
            return lifecycle(args);
        if (what == QLatin1String("settings") && args.size() == 4) {
            test::killpoints::arm();
            recordDefaultDirectory(args[1], args[2], args[3]);
            return finished(true);
        }
        if (what == QLatin1String("move") || what == QLatin1String("refine") || what == QLatin1String("delete"))
            return edit(args);
        if (what == QLatin1String("import"))
            return import(args);
        if (what == QLatin1String("shapefile"))
            return exportShapefile(args);
        if (what == QLatin1String("modflow"))
            return modflow(args);
        if (what == QLatin1String("start") && args.size() == 1) {
            AnsweringPrompter prompter;
            recoverRememberedSets(prompter);
            return finished(true);
        }
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 3;
    }
    return 2;
}
