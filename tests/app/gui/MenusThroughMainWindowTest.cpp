// The Project, Edit, Element and Model menus as a user meets them: what each
// item runs through the command registry, which items are enabled without a
// project, with one open and with a valid solution, and the commands with
// logic of their own chosen from the menus.

#include "app/gui/MainWindow.h"
#include "app/gui/SubsystemCommands.h"
#include "basemaps/gui/BbmGroupPickCommands.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "solver/run/gui/ModelCommands.h"
#include "results/display/gui/QueryCommands.h"
#include "platform/gui/HelpViewer.h"
#include "platform/gui/TextViewer.h"
#include "platform/HelpTopics.h"
#include "solver/run/SolverSession.h"
#include "app/project/gui/ProjectController.h"
#include "base/NotAvailable.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "solver/run/InvalidateSolution.h"
#include "view/MapController.h"
#include "view/VGraphGDI.h"
#include "basemaps/gui/BbmGroupDialog.h"
#include "dialogs/gui/ParticlePropertiesDialog.h"

#include "../../basemaps/BaseMapFixtures.h"

#include "WholeWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

// The whole text, with its \r line breaks and the blank at its end, is handed to the scripted
// prompter as the message to expect, so a change of wording in the program has to be made here
// too.
QString uniformFlowWarningText()
{
    return QStringLiteral("Uniform flow is not an analytic element, but an approximation\r"
                          "of local ambient flow used for conceptual modeling purposes.\r"
                          "While it technically can be combined with analytic elements it\r"
                          "should not generally  be part of a groundwater flow model.\r\r"
                          "Please refer to the the QUARN manual for details about the proper\r"
                          "use of uniform flow.\r\r"
                          "Press NO to remove any current uniform flow settings.\r\r"
                          "Do you wish to use uniform flow? ");
}
QString s(const char *key)
{
    return QString::fromLatin1(key);
}

// Fixture with a small but solvable model: one well, one linesink string, two test points and a
// uniform flow reference point. SetUp leaves the project closed, so a test can look at the window
// without a project or add rows to the file first, and then calls open() and, where it needs
// results, solve().
class MenusThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone. Without this
        // check the code below would go on with a folder or window that may not have been made.
        if (HasFatalFailure())
            return;
        mPath = mDir.filePath(QStringLiteral("menus.qrn"));
        createProjectDatabase(mPath);
        {
            // The block ends the connection before a test opens the project. Vertices go in ahead
            // of the elements that name them: the well and the test points refer to a vertex by
            // VID, while the string's three vertices share PID 5 and are ordered by Seq. The tests
            // count on these rows, for example on exactly one Piezometer (VID 21) and one Gage
            // (VID 22).
            Database db = Database::open(mPath);
            for (const char *statement : {
                     "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                     "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18, "
                     "WINDOWX1 = 900, WINDOWX2 = 1600, WINDOWY1 = 1900, "
                     "WINDOWY2 = 2900",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                     "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                     "(3, 5, 3, 1100, 2700)",
                     "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                     "VALUES (5, 'River', 1, 16, 17)",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -2, 0, 1300, 2300), (22, -2, 0, 1350, 2350)",
                     "INSERT INTO TestPoints (VID, Label, Type, ObsHead, PESTWeight, UCODEWeight) "
                     "VALUES (21, 'P1', 'Piezometer', 16, 1, 1), (22, 'G1', 'Gage', 0, 1, 1)",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                     "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                     "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
                db.execute(QString::fromLatin1(statement));
            db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {mDir.path() + QLatin1Char('/')});
        }
        mWindow->resize(900, 700);
    }

    // Opens the project as the command line would. The assertion leaves just this helper when it
    // fails, so the calling test goes on to its own checks.
    void open()
    {
        mWindow->startUp({{mPath}, false});
        ASSERT_TRUE(state().ProjectIsOpen);
        QApplication::processEvents();
    }
    // Needs an open project and leaves a valid solution. Closing the log viewer here also means
    // that a later closeLogViewers() reports just what was opened after this call.
    void solve()
    {
        mWindow->chooseMenuItem(k("MODEL_CMDS", 2));
        ASSERT_TRUE(state().validSolution());
        // A new project shows the message log after the run; the user closes it.
        EXPECT_EQ(closeLogViewers(), QStringList{QStringLiteral("message.log")});
    }
    bool enabled(const QString &key) { return mWindow->state().isEnabled(key); }
    // Runs on the program's own connection, so it needs an open project; it sees the rows as the
    // commands have just left them.
    int count(const char *sql) { return state().database->scalar(QString::fromLatin1(sql)).toInt(); }
};

// What each item runs, and whether that command is built (a handler is
// registered) or still answers "Not available yet".
TEST_F(MenusThroughMainWindow, EveryItemRunsItsCommand)
{
    // One menu item: the key it is found by in the menu table, the command the table must name for
    // it, and whether a handler must be registered for that pair.
    struct Row
    {
        QString key;
        const char *command;
        bool built;
    };
    // Many items share one command, such as the Import, Export and ZoomActions rows, and differ by
    // key alone. A new menu item needs a row here to be covered.
    const Row rows[] = {
        {k("FILE_CMDS", 1), "FileNewProject", true},       {k("FILE_CMDS", 2), "FileOpenProject", true},
        {k("FILE_CMDS", 3), "FileSaveAs", true},           {k("FILE_CMDS", 4), "FileCloseProject", true},
        {k("FILE_CMDS", 5), "FileProjectSettings", true},  {k("FILE_CMDS", 6), "FilePrintSetup", true},
        {k("FILE_CMDS", 7), "Fileprint", true},            {k("FILE_CMDS", 8), "Exit", true},
        {s("mnuEditSelect"), "EditSelectWithWindow", true}, {k("EDIT_CMDS", 1), "ElemSetProperties", true},
        {k("EDIT_CMDS", 2), "EditMove", true},             {k("EDIT_CMDS", 3), "ElemDeleteElements", true},
        {k("EDIT_CMDS", 4), "ElemRefine", true},          {k("DeleteAll", 0), "DeleteAll", true},
        {k("DeleteAllTP", 0), "DeleteAllTP", true},        {k("DeleteAllTP", 3), "DeleteAllTP", true},
        {k("DeleteAll", 2), "DeleteAll", true},            {k("DeleteAll", 5), "DeleteAll", true},
        {s("DeleteParticleMode"), "DeleteParticleMode", true}, {k("ADDTEXT", 1), "AddText", true},
        {k("DrawCZ", 1), "ModelAddCapzone", true},        {s("COPYIMAGE"), "CopyImage", true},
        {k("ELEM_NEW", 1), "AddWell", true},               {k("ELEM_NEW", 2), "ElemAddLinesinkString", true},
        {k("ELEM_NEW", 3), "ElemAddNoFlowString", true},  {k("ELEM_NEW", 4), "ElemAddInhomogeneity", true},
        {k("ELEM_CMDS", 3), "UniformFlow", true},          {k("MODEL_CMDS", 1), "ModelSettings", true},
        {k("MODEL_CMDS", 2), "ModelSolve", true},          {k("MODEL_CMDS", 3), "ModelContinueSolve", true},
        {k("MODEL_CMDS", 4), "ModelAddParticle", true},    {k("MODEL_CMDS", 5), "ModelAddParticleMode", true},
        {k("MODEL_CMDS", 6), "ModelAddParticleGrid", true}, {k("MODEL_CMDS", 7), "ModelAddTestPoint", true},
        {k("MODEL_CMDS", 8), "ModelAddFluxInspect", true}, {k("MODEL_CMDS", 9), "ModelAddDomain", true},
        {k("MODEL_CMDS", 10), "ModelAddFarFieldBoundary", true},
        {k("MODEL_CMDS", 11), "ModelAddModelBoundary", true},
        {s("MODELSIZE"), "ModelGetSize", true},            {k("RESULTS_TABLE", 0), "ResultsTable", true},
        {k("CALIBRATION_STATS", 0), "CalibrationStatistics", true}, {k("RUN_FILES", 1), "RunFiles", true},
        {k("RUN_FILES", 8), "RunFiles", true},             {k("SET_TIME", 0), "SetTime", true},
        {s("ImpScenario"), "ImplementScenario", true},     {s("SelectBBMGroup"), "SelectBBMGroup", true},
        {s("PestMenu"), "PestMenu", true},                 {s("UcodeMenu"), "UcodeMenu", true},
        {k("EXPORT", 0), "Export", true},                  {k("EXPORT", 1), "Export", true},
        {k("EXPORT", 2), "Export", true},                  {k("EXPORT", 4), "Export", true},
        {k("CONVERT", 0), "CONVERT", true},                {k("CONVERT", 5), "CONVERT", true},
        {k("REPROJECT", 0), "REPROJECT", true},            {k("TOOLS_CMDS", 6), "BaseMapBrowserOptions", true},
        {s("GRID_SHOW"), "ShowGridDialog", true},
        {k("QuarnModflow", 2), "ShowCouplingDialog", true}, {k("QuarnModflow", 4), "QuarnModflow", true},
        {k("QuarnModflow", 5), "QuarnModflow", true},      {k("QMInitValMenu", 1), "QMInitValMenu", true},
        {k("QMInitValMenu", 2), "QMInitValMenu", true},    {k("QMInitValMenu", 3), "QMInitValMenu", true},
        {s("LeakageCheck"), "LeakageCheck", true},
        // Grid, Tools, Window and Help.
        {k("TOOLS_CMDS", 0), "GUIOptions", true},
        {k("Import", 1), "Import", true},                 {k("Import", 2), "Import", true},
        {k("Import", 3), "Import", true},                 {k("Import", 4), "Import", true},
        {k("Import", 5), "Import", true},                 {k("Import", 6), "Import", true},
        {k("Import", 7), "Import", true},                 {k("Import", 8), "Import", true},
        {k("Import", 9), "Import", true},                 {k("Import", 10), "Import", true},
        {k("Import", 11), "Import", true},
        {k("EXPORT", 5), "Export", true},                  {k("EXPORT", 6), "Export", true},
        {k("EXPORTDB", 0), "ExportElements", true},        {k("EXPORTDB", 1), "ExportElements", true},
        {k("EXPORTDB", 2), "ExportElements", true},        {k("EXPORTDB", 3), "ExportElements", true},
        {k("EXPORTDB", 4), "ExportElements", true},        {k("EXPORTDB", 5), "ExportElements", true},
        {k("EXPORTDB", 6), "ExportElements", true},        {k("EXPORTDB", 7), "ExportElements", true},
        {k("TOOLS_CMDS", 5), "DBViewDatabase", true},      {k("INSPECTORMENU", 0), "InspectorSettings", true},
        {s("ToolsSearch"), "ToolsSearch", true},           {s("SolverIntegrityCheck"), "SolverIntegrityCheck", true},
        {s("DBRepair"), "DBRepair", true},
        {k("ZOOM_CMDS", 1), "ZoomActions", true},          {k("ZOOM_CMDS", 2), "ZoomActions", true},
        {k("ZOOM_CMDS", 3), "ZoomActions", true},          {k("ZOOM_CMDS", 4), "ZoomActions", true},
        {k("ZOOM_CMDS", 5), "ZoomActions", true},          {k("ZOOM_CMDS", 7), "ZoomActions", true},
        {k("ZOOM_CMDS", 8), "ZoomActions", true},
        {k("HELP_CMDS", 0), "HelpTopic", true},            {k("HELP_CMDS", 1), "HelpTopic", true},
        {k("HELP_CMDS", 2), "HelpTopic", true},            {k("HELP_CMDS", 3), "BrowsePDF", true},
        {k("About_Quarn", 0), "ReleaseNotes", true},       {k("About_Quarn", 1), "About", true},
    };
    for (const Row &row : rows) {
        const MenuItemDef *def = findMenuItem(row.key);
        // The definition is dereferenced next, so a missing key has to stop the test. The two
        // checks after it let the loop go on, and a single run reports all the rows that differ.
        ASSERT_NE(def, nullptr) << row.key.toStdString();
        EXPECT_EQ(def->command, QString::fromLatin1(row.command)) << row.key.toStdString();
        // Asked with the key as well as the command, since a shared command may be handled for
        // some of its items and not for others.
        EXPECT_EQ(mWindow->commands().hasHandler(def->command, row.key), row.built) << row.key.toStdString();
    }

}

// Walks one window through three states in turn and compares the same rows in each, so it also
// shows that flags set by one state are changed back by the next where they should be.
TEST_F(MenusThroughMainWindow, EnabledWithoutProjectOpenAndSolved)
{
    // The expected enabled flag in the three states: no project, project open, solution valid.
    struct Row
    {
        QString key;
        bool none, open, solved;
    };
    // The flag is the item's own, not that of the menu above it: MODEL_CMDS 2 is enabled without a
    // project although MODELMENU is not. The states need not build up either: EXPORT 1 is on
    // without a project, off with one that is unsolved, and on again once it is solved.
    const Row rows[] = {
        {s("FILEMENU"), true, true, true},         {k("FILE_CMDS", 1), true, true, true},
        {k("FILE_CMDS", 3), false, true, true},    {k("FILE_CMDS", 4), false, true, true},
        {k("FILE_CMDS", 5), false, true, true},    {k("FILE_CMDS", 7), false, true, true},
        {s("EDITMENU"), false, true, true},        {s("ELEMMENU"), false, true, true},
        {s("MODELMENU"), false, true, true},       {k("MODEL_CMDS", 2), true, true, true},
        {k("MODEL_CMDS", 3), false, false, true},  {k("RESULTS_TABLE", 0), false, false, true},
        {k("CALIBRATION_STATS", 0), false, false, true}, {k("MODELRUNFILES", 0), false, false, true},
        {k("MODEL_CMDS", 10), false, false, false}, {k("MODEL_CMDS", 11), false, false, false},
        {s("ImpScenario"), false, true, true},
        // Grid, Tools, Window and Help.
        {s("QMMenu"), false, true, true},          {s("GRID_SHOW"), true, true, true},
        {s("TOOLSMENU"), true, true, true},        {k("TOOLS_CMDS", 0), false, true, true},
        {k("TOOLS_CMDS", 3), false, true, true},   {k("Import", 6), true, true, true},
        {k("Import", 7), false, true, true},       {k("TOOLS_CMDS", 4), false, true, true},
        {k("EXPORT", 1), true, false, true},       {k("EXPORT", 2), false, false, true},
        {k("EXPORT", 6), false, false, false},     {k("TOOLS_CMDS", 5), false, true, true},
        {k("INSPECTORMENU", 0), false, false, true}, {s("ToolsSearch"), false, true, true},
        {s("SolverIntegrityCheck"), false, false, true}, {s("PestMenu"), false, true, true},
        {s("DBRepair"), false, true, true},        {s("WINDOWMENU"), false, true, true},
        {k("ZOOM_CMDS", 4), true, true, true},     {s("HELPMENU"), true, true, true},
        {k("HELP_CMDS", 0), true, true, true},     {k("About_Quarn", 1), true, true, true},
        // Created hidden and disabled, and left so by every state.
        {k("TOOLS_CMDS", 1), false, false, false}, {k("REPROJECT", 0), false, false, false},
        {k("TOOLS_CMDS", 6), false, false, false},
        {k("QuarnModflow", 3), false, false, false}, {k("QuarnModflow", 4), false, false, false},
        {k("QuarnModflow", 5), false, false, false}, {k("QMInitValMenu", 2), false, false, false},
        {s("LeakageCheck"), false, false, false},    {k("QuarnModflow", 2), true, true, true},
    };
    // The program started without a project.
    mWindow->startUp({{}, false});
    // The key goes into the failure text because the rows share this one line. The state stands
    // there too, to tell the three loops apart.
    for (const Row &row : rows)
        EXPECT_EQ(enabled(row.key), row.none) << "no project " << row.key.toStdString();
    open();
    for (const Row &row : rows)
        EXPECT_EQ(enabled(row.key), row.open) << "open " << row.key.toStdString();
    solve();
    for (const Row &row : rows)
        EXPECT_EQ(enabled(row.key), row.solved) << "solved " << row.key.toStdString();
    // Visible and enabled are separate flags. The loops above have shown most of these items
    // disabled; here they must be hidden as well, checked in the solved state, where the most
    // commands are on.
    for (const QString &key : {k("TOOLS_CMDS", 1), k("REPROJECT", 0), k("TOOLS_CMDS", 6), k("QuarnModflow", 3),
                               k("QMInitValMenu", 1), k("QMInitValMenu", 3), k("QuarnModflow", 4),
                               k("QuarnModflow", 5), s("LeakageCheck")})
        EXPECT_FALSE(mWindow->state().isVisible(key)) << key.toStdString();
    // Of the initial values only "Leakages" is visible (in its hidden submenu).
    EXPECT_TRUE(mWindow->state().isVisible(k("QMInitValMenu", 2)));
}

// Model > Add Particle shows the count "0", Add Particle Mode "Not
// Applicable", each in a disabled box.
TEST_F(MenusThroughMainWindow, ParticleDialogsShowTheirCount)
{
    open();
    // Each pair is the number of a MODEL_CMDS item and the text expected in its count box. Inside
    // the loop the name count means that text and not the fixture's query function.
    for (const auto &[item, count] : {std::pair{4, "0"}, std::pair{5, "Not Applicable"}}) {
        QString shown;
        // Starts as true, the opposite of what is expected, so that the check below fails if the
        // dialog never came up.
        bool enabled = true;
        onNextDialog([&](QWidget *dialog) {
            auto *d = qobject_cast<ParticlePropertiesDialog *>(dialog);
            ASSERT_NE(d, nullptr);
            shown = d->countBox()->text();
            enabled = d->countBox()->isEnabled();
            clickButton(d, QStringLiteral("Cancel"));
        });
        mWindow->chooseMenuItem(k("MODEL_CMDS", item));
        EXPECT_EQ(shown, QString::fromLatin1(count));
        EXPECT_FALSE(enabled);
        // Cancel must leave no map mode behind, or the next item would start from the wrong state.
        EXPECT_EQ(mWindow->state().mouseAction(), 0);
    }
}

// Model > Add Particle Grid: the count box opens with its "0", which OK
// refuses as it stands; every count the grid cannot lay out (none, negative,
// one that rounds to none, more than a grid holds, no decimal number) is
// refused in the dialog with its own box, and the dialog keeps the count it
// had, adds nothing and stays open; 4 then fills the dragged rectangle with
// four particles.
TEST_F(MenusThroughMainWindow, ParticleGridRefusesACountItCannotLayOut)
{
    open();
    // Counts taken beforehand, so that the checks at the end compare growth and do not depend on
    // what the project holds.
    const int before = count("select count(*) from Particles");
    const int vertices = count("select count(*) from Vertices");
    mWindow->chooseMenuItem(k("MODEL_CMDS", 6));
    // The item opens no dialog yet: it puts the map into a dragging mode, and the count is asked
    // for once a rectangle has been drawn. Without that mode the mouse calls below would mean
    // something else, hence the assertion.
    ASSERT_EQ(mWindow->state().mouseAction(), 32);
    const QString invalid = QStringLiteral("Invalid data value.  Please re-enter");
    const QString tooMany = QStringLiteral("A particle grid holds at most 10000 particles.  Please re-enter");
    // One refused entry and the message it must bring. 0.4 rounds to 0 and so counts as none,
    // while 10001 is one above the limit and has a text of its own.
    struct Case
    {
        const char *count; // nullptr: OK on the count the dialog opened with
        QString text;
    } const cases[] = {
        {nullptr, invalid}, {"-3", invalid}, {"0.4", invalid}, {"10001", tooMany},
        {"abc", invalid},   {"&H4", invalid}, {"", invalid},
    };
    QStringList shown;
    // A value that no row count can have, so a callback that never ran cannot pass for an
    // unchanged table.
    int particlesWhileOpen = -1;
    // Plays the whole talk with the dialog: seven refused entries, then one that is accepted. It
    // is registered before the drag below because the dialog comes up during those mouse calls.
    onNextDialog([&](QWidget *dialog) {
        auto *d = qobject_cast<ParticlePropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->countBox()->isEnabled());
        shown << d->countBox()->text();
        for (const Case &c : cases) {
            // A null count leaves the box alone, so OK meets the text the dialog opened with.
            if (c.count) {
                d->countBox()->setText(QString::fromLatin1(c.count));
                // QLineEdit::setText() does not send textEdited, which Qt keeps for typing by the
                // user. It is sent by hand so that the dialog treats the text as typed.
                emit d->countBox()->textEdited(d->countBox()->text());
            }
            // The answer has to be scripted before the click, since the message is asked for while
            // the click is being handled.
            mPrompter.expectMessage(QStringLiteral("Invalid Entry"), c.text, MsgButtons::Ok, MsgIcon::None,
                                    MsgAnswer::Ok);
            clickButton(d, QStringLiteral("OK"));
            EXPECT_TRUE(d->isVisible()) << (c.count ? c.count : "as opened");
            // Recorded after the refusal, when the box must be back at its old count. One entry
            // from the opening and seven from the cases make the eight zeros compared below.
            shown << d->countBox()->text();
        }
        // Read while the dialog is still open, to show that the refusals themselves added nothing.
        particlesWhileOpen = count("select count(*) from Particles");
        shoot(d, "particle-grid-refused.png");
        d->countBox()->setText(QStringLiteral("4"));
        emit d->countBox()->textEdited(QStringLiteral("4"));
        clickButton(d, QStringLiteral("OK"));
    });
    // Opposite corners of the rectangle to fill; they lie inside the stored window of 900 to 1600
    // by 1900 to 2900.
    const QPointF a = pixel(1000, 2200), b = pixel(1100, 2300);
    // Press, move and release have to come in this order, as a real drag does. The first argument
    // is the button, 1 for the left one.
    mMap->controller().Map_MouseDown(1, 0, float(a.x()), float(a.y()));
    mMap->controller().Map_MouseMove(1, 0, float(b.x()), float(b.y()));
    mMap->controller().Map_MouseUp(1, 0, float(b.x()), float(b.y()));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(shown, (QStringList{"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(particlesWhileOpen, before);
    EXPECT_EQ(count("select count(*) from Particles"), before + 4);
    // A particle has its place in a vertex of its own, so both tables grow by the same four rows.
    EXPECT_EQ(count("select count(*) from Vertices"), vertices + 4);
    EXPECT_EQ(mWindow->state().mouseAction(), 0);
    EXPECT_FALSE(mWindow->state().menusOff());
}

TEST_F(MenusThroughMainWindow, DeleteAllTestPointsInvalidatesTheSolution)
{
    open();
    solve();
    // The command asks, deletes, reports and then asks about the changed model. The messages are
    // scripted in that order before the item is chosen.
    mPrompter.expectMessage(QStringLiteral("Delete All"), QStringLiteral("Delete all Piezometers from the database?"),
                            MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    mPrompter.expectMessage(QStringLiteral("Removed"), QStringLiteral("1 Piezometers were removed."));
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    mWindow->chooseMenuItem(k("DeleteAllTP", 1));
    EXPECT_TRUE(mPrompter.allPlayed());
    // Of the two test points just the Gage is left; the Piezometer's vertex 21 must go with it, or
    // it would stay behind without an element.
    EXPECT_EQ(count("select count(*) from TestPoints"), 1);
    EXPECT_EQ(count("select count(*) from Vertices where VID = 21"), 0);
    EXPECT_FALSE(state().validSolution());
    EXPECT_FALSE(enabled(k("RESULTS_TABLE", 0)));

    // Time after a new solve: the regrid at the new time.
    solve();
    // The time command needs a valid solution, which the deletion took away, hence the second
    // solve. The answer is typed with its unit, and "30 days" must be stored as the number 30.
    mPrompter.expectInput(QStringLiteral("Enter the time for the grid.\rNote: this will be ignored if no Theis wells are used"),
                          QStringLiteral("30 days"));
    mWindow->chooseMenuItem(k("SET_TIME", 0));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(state().solver.write.solutionTime, 30.0);
    // A new time computes the grid again from the solution there is; it does not drop the solution
    // as the deletion above did.
    EXPECT_TRUE(state().validSolution());
}

TEST_F(MenusThroughMainWindow, TimeUniformFlowCopyAndBbmGroups)
{
    open();
    // Time without a solution: only the warning.
    mPrompter.expectMessage(QStringLiteral("Can't set time"),
                            QStringLiteral("You must have a valid solution before changing the time setting"));
    // solve() is left out of this test on purpose of this check: without a solution the command
    // must stop at its warning and ask for no time.
    mWindow->chooseMenuItem(k("SET_TIME", 0));
    EXPECT_TRUE(mPrompter.allPlayed());

    // Uniform Flow, Yes: the placing mode with menus left on.
    mPrompter.expectMessage(QStringLiteral("Warning - Uniform Flow"), uniformFlowWarningText(), MsgButtons::YesNoCancel,
                            MsgIcon::Exclamation, MsgAnswer::Yes);
    // Yes keeps the uniform flow and starts the placing of its reference point. Unlike the picking
    // of BBM groups, this mode leaves the menus on.
    mWindow->chooseMenuItem(k("ELEM_CMDS", 3));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mWindow->state().mouseMode(), 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 4);
    EXPECT_EQ(mWindow->state().statusText(ShellState::ActivityPanel), QStringLiteral("Uniform Flow"));
    EXPECT_FALSE(mWindow->state().menusOff());

    // Opening Delete All > Test Points asks nothing and changes no row.
    ASSERT_NE(mWindow->menu(k("DeleteAll", 1)), nullptr);
    // Sends the signal that Qt sends when a menu is about to open, without showing a popup that
    // would wait for the user. Both test points must still be there afterwards.
    emit mWindow->menu(k("DeleteAll", 1))->aboutToShow();
    EXPECT_EQ(count("select count(*) from TestPoints"), 2);

    // Copy to Clipboard: the map picture.
    QApplication::clipboard()->clear();
    mWindow->chooseMenuItem(s("COPYIMAGE"));
    const QImage copied = QApplication::clipboard()->image();
    // Sizes are compared, not pixels. An empty clipboard gives a null image of size 0 by 0, which
    // fails here.
    EXPECT_EQ(copied.size(), mMap->map().map().image().size());

    // Select BBM Group without BBM maps: the box and select mode.
    mWindow->state().endMapMode();
    mPrompter.expectMessage(QStringLiteral("No Maps"), QStringLiteral("No BBM Maps are loaded in current project!"),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    mWindow->chooseMenuItem(s("SelectBBMGroup"));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mWindow->state().mouseAction(), 0);
    EXPECT_FALSE(mWindow->state().menusOff());
}

} // namespace

namespace {

// A project whose base maps are a shapefile, a DXF, a GeoTIFF and three BBM
// files (two overlapping, one apart), all over the model's window.
void writeBaseMaps(const QString &folder, const QString &project)
{
    using namespace quarn::test;
    // The BBM coordinates are a hundred times the model's: 95000 to 155000 stands for 950 to 1550.
    // The corners x1, y1, x2 and y2 are set by hand to the extent of the points, so a changed line
    // needs its box changed with it.
    BbmWriter a;
    a.addLine({{95000, 195000}, {155000, 285000}});
    a.addLine({{95000, 285000}, {155000, 195000}});
    a.x1 = 95000, a.y1 = 195000, a.x2 = 155000, a.y2 = 285000;
    // This box, 1000 to 1500 by 2000 to 2800 in model units, lies wholly inside the first one. A
    // click in it therefore meets both maps.
    BbmWriter b;
    b.addLine({{120000, 200000}, {150000, 260000}, {100000, 280000}});
    b.x1 = 100000, b.y1 = 200000, b.x2 = 150000, b.y2 = 280000;
    // Starts at x 1580, to the right of the first box, which ends at 1550. A click here meets this
    // map alone.
    BbmWriter apart;
    apart.addLine({{158000, 282000}, {159000, 289000}});
    apart.x1 = 158000, apart.y1 = 282000, apart.x2 = 159000, apart.y2 = 289000;
    const QString shp = folder + QStringLiteral("/rivers.shp");
    writeShapefile(shp, 1, {{QStringLiteral("NAME"), 4}},
                   {{{1000, 2000, 1250, 2500, 1550, 2850}, {QStringLiteral("a")}},
                    {{950, 2800, 1500, 2000}, {QStringLiteral("b")}}});
    // Read as a GDAL geotransform: the upper left corner at 1000, 2600 and pixels of 5 units, with
    // y falling from row to row. The 100 by 100 pixels cover 1000 to 1500 by 2100 to 2600.
    const double geo[6] = {1000, 5, 0, 2600, 0, -5};
    writeGeoTiff(folder + QStringLiteral("/image.tif"), 100, 100, geo, qRgb(200, 230, 200));
    Database db = Database::open(project);
    // The files are written while this list is built, as the writers hand back the path they
    // wrote. The rows have to be in the database before the project is opened, so the tests call
    // this function ahead of open().
    for (const QString &path : {folder + QStringLiteral("/image.tif"), shp, writeSampleDxf(folder + QStringLiteral("/sample.dxf")),
                                a.write(folder + QStringLiteral("/roads.bbm")), b.write(folder + QStringLiteral("/roads2.bbm")),
                                apart.write(folder + QStringLiteral("/apart.bbm"))})
        db.execute(QStringLiteral("insert into Basemaps (MapName, Show) values (?, 1)"), {path});
}

} // namespace

TEST_F(MenusThroughMainWindow, SelectBbmGroupPicksTheGroupUnderTheClick)
{
    // The demo copy is made while mPath has no base maps yet, and gets its own set written into
    // the demo folder. Its rows thus name files that outlast the temporary folder.
    if (qEnvironmentVariableIsSet("QUARN_MENUS_DEMO_DIR")) {
        // For looking at it under a real display: the same project kept.
        const QString demo = qEnvironmentVariable("QUARN_MENUS_DEMO_DIR");
        QDir().mkpath(demo);
        // QFile::copy() does not overwrite, so a project kept from an earlier run has to go first.
        QFile::remove(demo + QStringLiteral("/menus.qrn"));
        QFile::copy(mPath, demo + QStringLiteral("/menus.qrn"));
        writeBaseMaps(demo, demo + QStringLiteral("/menus.qrn"));
    }
    writeBaseMaps(mDir.path(), mPath);
    open();
    // Six base maps were written, but the shapefile, the DXF and the image do not count as BBM
    // maps. The picking below needs the three, so a different number ends the test.
    ASSERT_EQ(mProject->baseMaps().bbmaps().size(), 3u);
    mWindow->chooseMenuItem(s("SelectBBMGroup"));
    EXPECT_EQ(mWindow->state().mouseMode(), 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 36);
    EXPECT_EQ(mWindow->state().statusText(ShellState::ActivityPanel), QStringLiteral("Select BBM Group"));
    EXPECT_TRUE(mWindow->state().menusOff());
    EXPECT_FALSE(mWindow->state().isEnabled(s("TOOLSMENU")));

    // A left press inside both overlapping maps: the group of the two.
    const QPoint pixel = mMap->map().gdi().vgGDIWorldToDevice(1250, 2400);
    mMap->controller().Map_MouseDown(1, 0, float(pixel.x()), float(pixel.y()));
    mMap->controller().Map_MouseUp(1, 0, float(pixel.x()), float(pixel.y()));
    // Fetched after the click, because the pick is what brings the dialog up with its list filled.
    BbmGroupDialog *dialog = mSubsystems->find<BbmGroupPickCommands>()->groupDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->mapList()->count(), 2);
    EXPECT_EQ(dialog->countText(), QStringLiteral("2"));
    EXPECT_EQ(mWindow->state().mouseAction(), 36); // the picking goes on

    // A right press ends the picking.
    mMap->controller().Map_MouseDown(2, 0, float(pixel.x()), float(pixel.y()));
    EXPECT_EQ(mWindow->state().mouseAction(), 0);
    EXPECT_FALSE(mWindow->state().menusOff());
    // Ending the mode is not expected to close the dialog, so the test puts it away before the
    // window is taken down.
    dialog->hide();
}

// Removing every BBM map through the group dialog: after the last one the
// picking ends with the "No Maps" box, so no later click meets an empty
// collection.
TEST_F(MenusThroughMainWindow, RemovingEveryBbmMapEndsThePicking)
{
    writeBaseMaps(mDir.path(), mPath);
    open();
    ASSERT_EQ(mProject->baseMaps().bbmaps().size(), 3u);
    mWindow->chooseMenuItem(s("SelectBBMGroup"));
    const QString question = QStringLiteral("Are you sure you want to remove\rthe selected maps from the database?");
    // One round: click at a place in model units, check that the dialog lists the expected number
    // of maps, and remove them. last says that no BBM map will be left, which brings one more
    // message. A failed assertion leaves the lambda alone, not the test.
    const auto pickAndRemove = [&](double x, double y, int maps, bool last) {
        const QPoint pixel = mMap->map().gdi().vgGDIWorldToDevice(x, y);
        mMap->controller().Map_MouseDown(1, 0, float(pixel.x()), float(pixel.y()));
        mMap->controller().Map_MouseUp(1, 0, float(pixel.x()), float(pixel.y()));
        BbmGroupDialog *dialog = mSubsystems->find<BbmGroupPickCommands>()->groupDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->mapList()->count(), maps);
        mPrompter.expectMessage(QStringLiteral("Remove Maps?"), question, MsgButtons::YesNo, MsgIcon::None,
                                MsgAnswer::Yes);
        // Scripted after the question because it is shown after it: the maps are removed first,
        // and then none are found.
        if (last)
            mPrompter.expectMessage(QStringLiteral("No Maps"),
                                    QStringLiteral("No BBM Maps are loaded in current project!"), MsgButtons::Ok,
                                    MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(dialog, QStringLiteral("Remove Map(s)"));
        // The dialog has to close itself, since the maps it lists are gone.
        EXPECT_FALSE(dialog->isVisible());
    };
    // Removes the two overlapping maps in one go, which leaves one of the three.
    pickAndRemove(1250, 2400, 2, false);
    EXPECT_EQ(mProject->baseMaps().bbmaps().size(), 1u);
    EXPECT_EQ(mWindow->state().mouseAction(), 36); // one map is left: the picking goes on

    // In BBM units this is 158500, 285500, inside the box of the map that lies apart.
    pickAndRemove(1585, 2855, 1, true);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(mProject->baseMaps().bbmaps().empty());
    // The maps must leave the database as well as the memory, or they would be back when the
    // project is next opened. The pattern passes over the image, shapefile and DXF rows, which
    // stay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Basemaps WHERE MapName LIKE '%.bbm'"), 0);
    EXPECT_EQ(mWindow->state().mouseMode(), 0);
    EXPECT_EQ(mWindow->state().mouseAction(), 0);
    EXPECT_FALSE(mWindow->state().menusOff());
    EXPECT_TRUE(mWindow->state().isEnabled(s("TOOLSMENU")));
}
namespace {

TEST_F(MenusThroughMainWindow, ImportOfAPreviousSolutionFile)
{
    open();
    // Cancel: nothing changes, nothing is said.
    mPrompter.expectOpenFiles(QStringLiteral("Import Solution File"), {});
    mWindow->chooseMenuItem(k("Import", 6));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());

    solve();
    // Taken after solve(), when the session describes a finished run. The folder is joined to the
    // file name without a separator, so runFolder has to end with one.
    const SolverSession &session = state().solver;
    const QString saved = session.runFolder + session.runBaseName + QStringLiteral(".SOL");
    ASSERT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    mPrompter.expectOpenFiles(QStringLiteral("Import Solution File"), {saved});
    mWindow->chooseMenuItem(k("Import", 6));
    EXPECT_TRUE(mPrompter.allPlayed());
    // The solver regridded from the saved solution; no log is opened.
    EXPECT_TRUE(state().validSolution());
    // solve() has already closed its own log, so a viewer found here would come from the import.
    EXPECT_TRUE(closeLogViewers().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(session.runFolder + QStringLiteral("regrid.dat")));
    // The results are open to the user again, as after a run of the solver.
    EXPECT_TRUE(enabled(k("RESULTS_TABLE", 0)));
}

// A regrid that fails drops the imported solution, but never the saved
// solution file the user chose.
TEST_F(MenusThroughMainWindow, AFailedImportKeepsTheChosenSolutionFile)
{
    open();
    solve();
    const SolverSession &session = state().solver;
    // A copy under another name, so that the file the user picks is not the run's own solution
    // file, which a failed import is free to drop.
    const QString chosen = session.runFolder + QStringLiteral("saved.sol");
    ASSERT_TRUE(QFile::copy(session.runFolder + session.runBaseName + QStringLiteral(".SOL"), chosen));
    // Keeps the contents for the comparison at the end. A file that cannot be opened gives an
    // empty array, which the assertion after it catches.
    const QByteArray bytes = [&] {
        QFile file(chosen);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(bytes.isEmpty());
    // A solver that fails at once.
    const QString solver = mDir.filePath(QStringLiteral("prog/quarn1"));
    // Removed and not overwritten: were it a link, writing would go through to the program behind
    // it.
    ASSERT_TRUE(QFile::remove(solver));
    {
        // The block closes the script before it is run. Closing writes out the buffer, and Linux
        // refuses to start a file that is still open for writing.
        QFile script(solver);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
    }
    // A newly written file has no right to be executed; without this the failure would be one of
    // starting the solver, not its exit status.
    QFile::setPermissions(solver, QFile::permissions(solver) | QFileDevice::ExeOwner);

    mPrompter.expectOpenFiles(QStringLiteral("Import Solution File"), {chosen});
    // The 3 in the text is the exit status from the script above, so the two have to be changed
    // together.
    mPrompter.expectMessage(QStringLiteral("Solver Failed"),
                            QStringLiteral("quarn1 ended with exit status 3\r") + solver, MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("Import", 6));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte by byte, since a file that is still there could have been emptied or written
    // anew.
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(MenusThroughMainWindow, SolverIntegritySwitch)
{
    open();
    solve();
    const QString key = s("SolverIntegrityCheck");
    // One message for two choices of the item: switching on explains where the data will appear,
    // switching off says nothing.
    mPrompter.expectMessage(QStringLiteral("Solver Integrity Check"),
                            QStringLiteral("Solver Integrity data will be supplied by using\r"
                                           "the Instant Inspector (Shift left-mouse click)."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(key);
    EXPECT_TRUE(mWindow->state().isChecked(key));
    mWindow->chooseMenuItem(key);
    EXPECT_FALSE(mWindow->state().isChecked(key));
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(MenusThroughMainWindow, HelpTopicsAndF1OpenTheShippedPages)
{
    // Started without a project, because help has to work before one is open.
    mWindow->startUp({{}, false});
    const struct
    {
        QString key;
        const char *page;
        const char *title;
    } rows[] = {{k("HELP_CMDS", 0), "qrc:/help/manual.html", "QUARN Manual"},
                {k("HELP_CMDS", 1), "qrc:/help/modeling.html", "Modeling with QUARN"},
                {k("HELP_CMDS", 2), "qrc:/help/tutorial.html", "QUARN Tutorial"}};
    for (const auto &row : rows) {
        mWindow->chooseMenuItem(row.key);
        // Asked for again after each choice, as the viewer need not exist before the first one.
        HelpViewer *viewer = mWindow->helpViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->currentPage(), QString::fromLatin1(row.page));
        // The title comes from the loaded page itself, so it shows that the page was found and
        // read and not just that its address was set.
        EXPECT_EQ(viewer->browser()->documentTitle(), QString::fromLatin1(row.title));
        EXPECT_FALSE(viewer->browser()->toPlainText().trimmed().isEmpty());
    }
    // The name of the window's class, without its namespace, becomes the anchor on the page about
    // windows. A name with no entry there falls back to the manual.
    EXPECT_EQ(helpPageForWindow(QStringLiteral("quarn::ModelSettingsDialog")),
              QStringLiteral("qrc:/help/windows.html#ModelSettingsDialog"));
    EXPECT_EQ(helpPageForWindow(QStringLiteral("quarn::NoSuchWindow")), QStringLiteral("qrc:/help/manual.html"));

    // F1 in a dialog of the window opens the help.
    QDialog dialog(mWindow.get());
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    // The loop left the viewer at the tutorial, so the manual here shows that F1 was handled. A
    // plain QDialog has no help entry of its own.
    EXPECT_EQ(mWindow->helpViewer()->currentPage(), QStringLiteral("qrc:/help/manual.html"));
    EXPECT_TRUE(mPrompter.allPlayed());
}

// Help > Release Notes: the notes of the application-data folder, else the
// notes the program ships.
TEST_F(MenusThroughMainWindow, ReleaseNotesFromTheDataFolderOrAsShipped)
{
    mWindow->startUp({{}, false});
    // Gives back the text of the viewer on screen and closes it. Skipping hidden viewers matters
    // for the second call, which must not read the first viewer again even if its deletion is
    // still pending.
    const auto shownNotes = [] {
        QString text;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<TextViewer *>(w); viewer && viewer->isVisible()) {
                EXPECT_EQ(viewer->windowTitle(), QStringLiteral("README.TXT"));
                text = viewer->text();
                viewer->close();
                viewer->deleteLater();
            }
        QApplication::processEvents();
        return text;
    };
    const QString own = mWindow->applicationDataPath() + QStringLiteral("README.TXT");
    // Without a file in the data folder the command has to fall back to the notes that come with
    // the program.
    QFile::remove(own);
    mWindow->chooseMenuItem(k("About_Quarn", 0));
    EXPECT_TRUE(shownNotes().startsWith(QStringLiteral("QUARN release notes\n")));

    // The data folder may not exist yet, and opening a file for writing does not create its
    // folder.
    QDir().mkpath(mWindow->applicationDataPath());
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Site notes\r\n");
    // Closed before the item is chosen, so that the text is on disk when the program reads it. It
    // was written with \r\n and is shown with \n.
    file.close();
    mWindow->chooseMenuItem(k("About_Quarn", 0));
    EXPECT_EQ(shownNotes(), QStringLiteral("Site notes\n"));
    // Taken away again, so that a later look at the release notes does not find this text.
    QFile::remove(own);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(MenusThroughMainWindow, TrvxReaderFromItsHandler)
{
    open();
    // The check below relies on the results file being missing. A file left by something else
    // would be read instead, and it is not the test's to delete.
    if (QFileInfo::exists(QDir::tempPath() + QStringLiteral("/TRVX.RSL")))
        GTEST_SKIP() << "the temporary folder holds a TRVX.RSL of its own";
    mPrompter.expectMessage(QStringLiteral("Error Loading Results"),
                            QStringLiteral("I/O Error Number  53 encountered while reading TRVX results\r"
                                           "Model computational results viewer will not be available"),
                            MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Ok);
    // Runs the command by its name through the registry, without a menu item, to reach the handler
    // directly.
    mWindow->commands().run(QStringLiteral("ModelLoadTRVXResults"));
    EXPECT_TRUE(mPrompter.allPlayed());
    // As the message says, the viewer for these results must not be offered after the failed read.
    EXPECT_FALSE(enabled(k("RUN_FILES", 3)));
}

} // namespace
