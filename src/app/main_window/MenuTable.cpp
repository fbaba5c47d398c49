/*
 * Holds the whole main menu as one flat list of MenuItemDef rows, built once by buildMenus and
 * shared read-only. A row names its parent by key, so the tree of menus, submenus and items comes
 * from these links, and parents are added before their children. The keys tie the table to the
 * rest of the program: ShellState is asked for ticks and enabled states by key, and
 * CommandRegistry can take a handler's index from the number in the key. mainMenuItems gives the
 * list, findMenuItem a single row and topMenuKeys the order of the top menus.
 */
#include "MenuTable.h"

#include <QHash>

namespace quarn {

// Builds the key of a numbered item: "Layermenu" and 2 give "Layermenu(2)".
// CommandRegistry::indexOf reads the number back, so the form must stay an integer in brackets at
// the very end.
QString itemKey(const QString &array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

namespace {

// Small builder so the table below reads like the menus themselves.
class MenuBuilder
{
public:
    // Keeps a reference to the caller's list, which must outlive the builder.
    explicit MenuBuilder(QList<MenuItemDef> &items) : mItems(items) {}

    // Appends one row and returns a reference to it for further changes, such as enabled or
    // visible. Make them before the next add: a later append may move the rows and leave the
    // reference dangling. Neither key nor parent is checked, so a repeated key or a misspelt
    // parent passes unnoticed here.
    MenuItemDef &add(const QString &key, const QString &parent, const QString &caption,
                     const QString &command = QString(), const QString &shortcut = QString())
    {
        MenuItemDef item;
        item.key = key;
        item.parent = parent;
        item.caption = caption;
        item.command = command;
        item.shortcut = shortcut;
        mItems.append(item);
        return mItems.last();
    }
    // A separator is a row with an empty caption and no command; it still needs a key of its own.
    MenuItemDef &separator(const QString &key, const QString &parent) { return add(key, parent, QString()); }
    // Without a command argument the item runs ViewToggle. The checked value is only the starting
    // tick; later ones live in ShellState.
    MenuItemDef &toggle(const QString &key, const QString &parent, const QString &caption,
                        bool checked = false, const QString &command = QStringLiteral("ViewToggle"))
    {
        MenuItemDef &item = add(key, parent, caption, command);
        item.checkable = true;
        item.checked = checked;
        return item;
    }

private:
    QList<MenuItemDef> &mItems;
};

// Takes and returns the row by reference, so that it can wrap an add or toggle call and the result
// can still be changed.
MenuItemDef &disabled(MenuItemDef &item)
{
    item.enabled = false;
    return item;
}

QList<MenuItemDef> buildMenus()
{
    QList<MenuItemDef> items;
    MenuBuilder m(items);
    // Shortens itemKey for the rows below; the array names are plain ASCII, so fromLatin1 is
    // exact.
    const auto k = [](const char *array, int index) { return itemKey(QString::fromLatin1(array), index); };
    // Each of these nine keys serves both as the key of a top menu and as the parent of its items.
    // topMenuKeys repeats the same strings, so a changed key must be changed there too.
    const QString file = QStringLiteral("FILEMENU"), edit = QStringLiteral("EDITMENU"),
                  view = QStringLiteral("VIEWMENU"), elem = QStringLiteral("ELEMMENU"),
                  model = QStringLiteral("MODELMENU"), grid = QStringLiteral("QMMenu"),
                  tools = QStringLiteral("TOOLSMENU"), window = QStringLiteral("WINDOWMENU"),
                  help = QStringLiteral("HELPMENU");

    // Project
    m.add(file, QString(), QStringLiteral("&Project"));
    // Items 3 to 7 of this menu start disabled, which leaves New, Open and Exit for the time
    // before a state is set.
    m.add(k("FILE_CMDS", 1), file, QStringLiteral("&New Database..."), QStringLiteral("FileNewProject"), QStringLiteral("Ctrl+N"));
    m.add(k("FILE_CMDS", 2), file, QStringLiteral("&Open Database"), QStringLiteral("FileOpenProject"), QStringLiteral("Ctrl+O"));
    disabled(m.add(k("FILE_CMDS", 3), file, QStringLiteral("Make Duplicate Database..."), QStringLiteral("FileSaveAs")));
    disabled(m.add(k("FILE_CMDS", 4), file, QStringLiteral("&Close Database"), QStringLiteral("FileCloseProject"), QStringLiteral("Ctrl+F4")));
    disabled(m.add(k("FILE_CMDS", 5), file, QStringLiteral("&Project Settings..."), QStringLiteral("FileProjectSettings")));
    disabled(m.add(k("FILE_CMDS", 6), file, QStringLiteral("&Page Setup.."), QStringLiteral("FilePrintSetup")));
    disabled(m.add(k("FILE_CMDS", 7), file, QStringLiteral("&Print..."), QStringLiteral("Fileprint"), QStringLiteral("Ctrl+P")));
    m.add(k("FILE_CMDS", 8), file, QStringLiteral("E&xit"), QStringLiteral("Exit"));

    // Edit
    m.add(edit, QString(), QStringLiteral("&Edit"));
    m.add(QStringLiteral("mnuEditSelect"), edit, QStringLiteral("Select With Window"), QStringLiteral("EditSelectWithWindow"));
    m.add(k("EDIT_CMDS", 1), edit, QStringLiteral("&Properties"), QStringLiteral("ElemSetProperties"));
    m.add(k("EDIT_CMDS", 2), edit, QStringLiteral("&Move"), QStringLiteral("EditMove"), QStringLiteral("Ctrl+M"));
    m.add(k("EDIT_CMDS", 3), edit, QStringLiteral("&Delete"), QStringLiteral("ElemDeleteElements"), QStringLiteral("Del"));
    m.add(k("EDIT_CMDS", 4), edit, QStringLiteral("&Refine"), QStringLiteral("ElemRefine"), QStringLiteral("Ctrl+R"));
    // No command: this row is only the parent of a submenu. DeleteAll(1) below is such a parent in
    // turn, so the kinds of test points sit one level deeper and no item here runs the DeleteAll
    // command with index 1.
    m.add(k("EDIT_CMDS", 5), edit, QStringLiteral("Delete &All..."));
    m.add(k("DeleteAll", 0), k("EDIT_CMDS", 5), QStringLiteral("Hydrography Labels"), QStringLiteral("DeleteAll"));
    m.add(k("DeleteAll", 1), k("EDIT_CMDS", 5), QStringLiteral("Test Points"));
    // These four share one command and are told apart by index: 0 stands for all test points, 1 to
    // 3 for one kind each.
    m.add(k("DeleteAllTP", 0), k("DeleteAll", 1), QStringLiteral("All Test Points"), QStringLiteral("DeleteAllTP"));
    m.add(k("DeleteAllTP", 1), k("DeleteAll", 1), QStringLiteral("Piezometers"), QStringLiteral("DeleteAllTP"));
    m.add(k("DeleteAllTP", 2), k("DeleteAll", 1), QStringLiteral("Gages"), QStringLiteral("DeleteAllTP"));
    m.add(k("DeleteAllTP", 3), k("DeleteAll", 1), QStringLiteral("Lake Stages"), QStringLiteral("DeleteAllTP"));
    m.add(k("DeleteAll", 2), k("EDIT_CMDS", 5), QStringLiteral("&Particles"), QStringLiteral("DeleteAll"));
    m.add(k("DeleteAll", 3), k("EDIT_CMDS", 5), QStringLiteral("Text Labels"), QStringLiteral("DeleteAll"));
    m.add(k("DeleteAll", 4), k("EDIT_CMDS", 5), QStringLiteral("Discharge Specified Wells"), QStringLiteral("DeleteAll"));
    m.add(k("DeleteAll", 5), k("EDIT_CMDS", 5), QStringLiteral("Head Specified Wells"), QStringLiteral("DeleteAll"));
    m.add(QStringLiteral("DeleteParticleMode"), edit, QStringLiteral("Delete Particle Mode"), QStringLiteral("DeleteParticleMode"));
    m.separator(k("EditSpc", 1), edit);
    m.add(k("ADDTEXT", 1), edit, QStringLiteral("Add &Text..."), QStringLiteral("AddText"));
    m.add(k("DrawCZ", 1), edit, QStringLiteral("Draw Wellhead &Protection Area..."), QStringLiteral("ModelAddCapzone"));
    m.separator(QStringLiteral("COPYSEP"), edit);
    m.add(QStringLiteral("COPYIMAGE"), edit, QStringLiteral("&Copy to Clipboard"), QStringLiteral("CopyImage"));

    // View
    m.add(view, QString(), QStringLiteral("&View"));
    // The Layermenu numbers are a contract: SetUpLayers writes items 1, 2, 3, 6 and 7, and the map
    // layers read 2, 5, 6, 7 and 12. Give a new item a free number; renumbering the old ones would
    // switch the wrong layers.
    disabled(m.toggle(k("Layermenu", 1), view, QStringLiteral("Elements")));
    // Starts ticked but disabled; SetUpLayers leaves it enabled when the Model row's CONTOURShow
    // is above 0.
    disabled(m.toggle(k("Layermenu", 2), view, QStringLiteral("Contours"), true));
    disabled(m.add(k("Layermenu", 3), view, QStringLiteral("Pathlines")));
    m.toggle(k("PATHLINES", 1), k("Layermenu", 3), QStringLiteral("Show &Paths"), true, QStringLiteral("ShowPaths"));
    m.add(k("PATHLINES", 2), k("Layermenu", 3), QStringLiteral("Time-of-Travel Tics"));
    // Item 0 switches the tics, 1 to 4 choose the spacing. No radioGroup is set, so the table
    // itself does not make the four exclusive; SetUpLayers clears all five ticks.
    m.toggle(k("TMARKS", 0), k("PATHLINES", 2), QStringLiteral("Show Tic Marks"), false, QStringLiteral("TimeTics"));
    m.toggle(k("TMARKS", 1), k("PATHLINES", 2), QStringLiteral("Every &1 Year"), false, QStringLiteral("TimeTics"));
    m.toggle(k("TMARKS", 2), k("PATHLINES", 2), QStringLiteral("Every &2 Years"), false, QStringLiteral("TimeTics"));
    m.toggle(k("TMARKS", 3), k("PATHLINES", 2), QStringLiteral("Every &5 Years"), false, QStringLiteral("TimeTics"));
    m.toggle(k("TMARKS", 4), k("PATHLINES", 2), QStringLiteral("&Custom..."), false, QStringLiteral("TimeTics"));
    m.add(k("PATHLINES", 3), k("Layermenu", 3), QStringLiteral("Pathline &Elevation Tics"));
    // Both ZMARKS items run ElevationTics and differ by index: 0 is the tick that the pathline
    // layer reads, 1 the entry of the spacing.
    m.toggle(k("ZMARKS", 0), k("PATHLINES", 3), QStringLiteral("Show Tic Marks"), false, QStringLiteral("ElevationTics"));
    m.add(k("ZMARKS", 1), k("PATHLINES", 3), QStringLiteral("Enter Spacing..."), QStringLiteral("ElevationTics"));
    disabled(m.add(k("Layermenu", 4), view, QStringLiteral("Test Points")));
    // A heading rather than an action: disabled and without a command.
    disabled(m.add(QStringLiteral("Header"), k("Layermenu", 4), QStringLiteral("Show :")));
    m.separator(QStringLiteral("TPSep"), k("Layermenu", 4));
    // setDisplaySwitches reads this tick and applyTestPointScaling the next one, each time an
    // element context is built.
    m.toggle(k("TESTDISPLAY", 1), k("Layermenu", 4), QStringLiteral("&Show Test Points"), true, QStringLiteral("TestDisplay"));
    m.toggle(k("TESTDISPLAY", 2), k("Layermenu", 4), QStringLiteral("Numerical Values"), false, QStringLiteral("TestDisplay"));
    m.add(k("TESTDISPLAY", 3), k("Layermenu", 4), QStringLiteral("Scaled Symbols (Piezometers)"));
    // Captions for items 1 to 3 of each group, hence the i - 1 below. The ranges differ between
    // groups: the middle choice is 10 % for piezometers and lake stages but 50 % for gages.
    const char *tp[] = {"+/- &5 %", "+/- 10 %", "+/- 20 %"};
    const char *tg[] = {"+/- 10 %", "+/- 50 %", "+/- 100 %"};
    const char *ts[] = {"+/- 5 %", "+/- 10 %", "+/- 20 %"};
    // The middle item starts ticked: i = 2 takes tp[1], "+/- 10 %". SetUpLayers ticks the same
    // choice again for this group and for TGSCALING, so another default has to be changed in both
    // places. radioGroup is set on the row that toggle returns.
    for (int i = 1; i <= 3; ++i)
        m.toggle(k("TPSCALING", i), k("TESTDISPLAY", 3), QString::fromLatin1(tp[i - 1]), i == 2,
                 QStringLiteral("TestPointScaling")).radioGroup = QStringLiteral("TPSCALING");
    m.add(k("TESTDISPLAY", 4), k("Layermenu", 4), QStringLiteral("Scaled Symbols (Gages)"));
    for (int i = 1; i <= 3; ++i)
        m.toggle(k("TGSCALING", i), k("TESTDISPLAY", 4), QString::fromLatin1(tg[i - 1]), i == 2,
                 QStringLiteral("TestPointScaling")).radioGroup = QStringLiteral("TGSCALING");
    m.add(k("TESTDISPLAY", 5), k("Layermenu", 4), QStringLiteral("Scaled Symbols (Lake Stages)"));
    for (int i = 1; i <= 3; ++i)
        m.toggle(k("TSSCALING", i), k("TESTDISPLAY", 5), QString::fromLatin1(ts[i - 1]), i == 2,
                 QStringLiteral("TestPointScaling")).radioGroup = QStringLiteral("TSSCALING");
    // This row and the next are hidden; the visible switch for numerical values is TESTDISPLAY(2),
    // the one the test-point scaling reads.
    m.add(k("TESTDISPLAY", 6), k("Layermenu", 4), QStringLiteral("Numerical Values"), QStringLiteral("RedrawRequest")).visible = false;
    m.add(k("TESTDISPLAY", 7), k("Layermenu", 4), QStringLiteral("Labels"), QStringLiteral("RedrawRequest")).visible = false;
    disabled(m.add(k("Layermenu", 5), view, QStringLiteral("Results Overlay..."), QStringLiteral("ResultsOverlay")));
    // The starting tick lasts until SetUpLayers runs, which ties both tick and enabled state to
    // whether Capzones has rows.
    m.toggle(k("Layermenu", 6), view, QStringLiteral("Wellhead Protection Areas"), true);
    // SetUpLayers enables this item only when TextLabels has a row of LabelType 1; it leaves the
    // tick alone.
    m.toggle(k("Layermenu", 7), view, QStringLiteral("View Hydrography Labels"));
    MenuItemDef &hypsography = disabled(m.toggle(k("Layermenu", 8), view, QStringLiteral("View Hypsography Labels"), false,
                                                 QStringLiteral("BaseMapToggle")));
    hypsography.visible = false;
    m.toggle(k("Layermenu", 9), view, QStringLiteral("Toolbar"), true);
    m.add(k("Layermenu", 10), view, QStringLiteral("Refresh"), QStringLiteral("RefreshRequest"));
    // Parent of the three vertex switches, whose ticks setDisplaySwitches reads as ShowVertices(0)
    // to ShowVertices(2).
    m.add(k("Layermenu", 11), view, QStringLiteral("Show Vertices"));
    m.toggle(k("ShowVertices", 0), k("Layermenu", 11), QStringLiteral("Linesink Vertices"));
    m.toggle(k("ShowVertices", 1), k("Layermenu", 11), QStringLiteral("Inhomogeneity Vertices"));
    m.toggle(k("ShowVertices", 2), k("Layermenu", 11), QStringLiteral("Domain and Boundary Vertices"));
    disabled(m.toggle(k("Layermenu", 12), view, QStringLiteral("Show Stream Linkages"), false,
                      QStringLiteral("ShowStreamLinkages")));
    m.toggle(k("Layermenu", 13), view, QStringLiteral("Manual Redraw"), false, QStringLiteral("ManualRedraw"));
    m.add(k("Layermenu", 14), view, QStringLiteral("Base Map..."));
    // EditorGrid serves all three items by index: 1 and 2 carry a tick, 3 is a plain command for
    // the settings.
    m.toggle(k("EDITORGRID", 1), k("Layermenu", 14), QStringLiteral("Show Editor Grid"), false, QStringLiteral("EditorGrid"));
    m.toggle(k("EDITORGRID", 2), k("Layermenu", 14), QStringLiteral("Snap to Grid"), false, QStringLiteral("EditorGrid"));
    m.add(k("EDITORGRID", 3), k("Layermenu", 14), QStringLiteral("Editor Grid Settings..."), QStringLiteral("EditorGrid"));
    m.add(k("ViewGraphicsMenu", 0), k("Layermenu", 14), QStringLiteral("Vector Graphics"), QStringLiteral("BaseMapList"));
    m.add(k("ViewGraphicsMenu", 1), k("Layermenu", 14), QStringLiteral("Raster Graphics"), QStringLiteral("BaseMapList"));
    m.add(QStringLiteral("SelectBBMGroup"), k("Layermenu", 14), QStringLiteral("Select BBM Group"), QStringLiteral("SelectBBMGroup"));
    // The parent and both of its switches start disabled, so enabling the parent alone would still
    // leave the two unusable.
    disabled(m.add(k("Layermenu", 15), view, QStringLiteral("Hydrologic Unit")));
    disabled(m.toggle(k("View_HU", 0), k("Layermenu", 15), QStringLiteral("Hydrologic Unit Boundary")));
    disabled(m.toggle(k("View_HU", 1), k("Layermenu", 15), QStringLiteral("FarField Boundary")));
    m.toggle(QStringLiteral("Haze"), view, QStringLiteral("Haze Background"), false, QStringLiteral("BaseMapToggle"));

    // Element
    m.add(elem, QString(), QStringLiteral("E&lement"));
    m.add(k("ELEM_CMDS", 1), elem, QStringLiteral("&New"));
    m.add(k("ELEM_NEW", 1), k("ELEM_CMDS", 1), QStringLiteral("&Well"), QStringLiteral("AddWell"));
    m.add(k("ELEM_NEW", 2), k("ELEM_CMDS", 1), QStringLiteral("&Linesink"), QStringLiteral("ElemAddLinesinkString"));
    m.add(k("ELEM_NEW", 3), k("ELEM_CMDS", 1), QStringLiteral("&Horizontal Barrier"), QStringLiteral("ElemAddNoFlowString"));
    m.add(k("ELEM_NEW", 4), k("ELEM_CMDS", 1), QStringLiteral("&Inhomogeneity"), QStringLiteral("ElemAddInhomogeneity"));
    // Separators use up a number of their array: the ELEM_CMDS commands go from 1 to 3 around this
    // one.
    m.separator(k("ELEM_CMDS", 2), elem);
    m.add(k("ELEM_CMDS", 3), elem, QStringLiteral("&Uniform Flow..."), QStringLiteral("UniformFlow"));

    // Model
    m.add(model, QString(), QStringLiteral("&Model"));
    m.add(k("MODEL_CMDS", 1), model, QStringLiteral("&Settings..."), QStringLiteral("ModelSettings"));
    m.add(k("MODEL_CMDS", 2), model, QStringLiteral("Sol&ve"), QStringLiteral("ModelSolve"), QStringLiteral("F9"));
    disabled(m.add(k("MODEL_CMDS", 3), model, QStringLiteral("Continue Solve"), QStringLiteral("ModelContinueSolve"), QStringLiteral("Ctrl+F9")));
    m.add(k("MODEL_CMDS", 4), model, QStringLiteral("Add &Particle"), QStringLiteral("ModelAddParticle"));
    m.add(k("MODEL_CMDS", 5), model, QStringLiteral("Add Particle Mode"), QStringLiteral("ModelAddParticleMode"));
    m.add(k("MODEL_CMDS", 6), model, QStringLiteral("Add Particle Grid"), QStringLiteral("ModelAddParticleGrid"));
    m.add(k("MODEL_CMDS", 7), model, QStringLiteral("Add &Test Point"), QStringLiteral("ModelAddTestPoint"));
    m.add(k("MODEL_CMDS", 8), model, QStringLiteral("Add &Flux Inspection Line"), QStringLiteral("ModelAddFluxInspect"));
    m.add(k("MODEL_CMDS", 9), model, QStringLiteral("Add a Hydrologic Unit Boundary"), QStringLiteral("ModelAddDomain"));
    disabled(m.add(k("MODEL_CMDS", 10), model, QStringLiteral("Add a FarField Boundary"), QStringLiteral("ModelAddFarFieldBoundary")));
    disabled(m.add(k("MODEL_CMDS", 11), model, QStringLiteral("Add a Model Boundary"), QStringLiteral("ModelAddModelBoundary")));
    m.separator(k("Sep", 1), model);
    m.add(QStringLiteral("MODELSIZE"), model, QStringLiteral("Model &Size..."), QStringLiteral("ModelGetSize"));
    disabled(m.add(k("RESULTS_TABLE", 0), model, QStringLiteral("View Results Table"), QStringLiteral("ResultsTable")));
    disabled(m.add(k("CALIBRATION_STATS", 0), model, QStringLiteral("View Calibration Statistics"), QStringLiteral("CalibrationStatistics")));
    // Only the parent is disabled; its children keep their own enabled state and are ready once it
    // is switched on.
    disabled(m.add(k("MODELRUNFILES", 0), model, QStringLiteral("View Model Run Files...")));
    // Order matters: entry i - 1 is the caption of RUN_FILES(i), so "Output File" at position 2
    // belongs to item 3, the hidden one.
    const char *runFiles[] = {"Input File", "Error Log File ", "Output File", "Contour File", "Trace File",
                              "Inquiry File", "Runtime Message File", "Command Echo File"};
    for (int i = 1; i <= 8; ++i) {
        MenuItemDef &item = m.add(k("RUN_FILES", i), k("MODELRUNFILES", 0), QString::fromLatin1(runFiles[i - 1]),
                                  QStringLiteral("RunFiles"));
        // The TRVX reader switches "Output File", but it is never shown.
        item.visible = i != 3;
    }
    m.separator(QStringLiteral("Sep2"), model);
    m.add(k("SET_TIME", 0), model, QStringLiteral("Time..."), QStringLiteral("SetTime"));
    disabled(m.add(QStringLiteral("ImpScenario"), model, QStringLiteral("Implement Scenario"), QStringLiteral("ImplementScenario")));

    // Grid
    m.add(grid, QString(), QStringLiteral("Grid"));
    m.add(k("GRIDMENU", 0), grid, QStringLiteral("MODFLOW Extract"));
    m.add(QStringLiteral("GRID_SHOW"), k("GRIDMENU", 0), QStringLiteral("&Show Grid Dialog"), QStringLiteral("ShowGridDialog"));
    m.add(k("GRIDMENU", 1), grid, QStringLiteral("Leakage from MODFLOW"));
    // The QuarnModflow numbers start at 2 in this table; a handler that serves the array must not
    // count from 1.
    m.add(k("QuarnModflow", 2), k("GRIDMENU", 1), QStringLiteral("&Show Grid Dialog"), QStringLiteral("ShowCouplingDialog"));
    // The coupling's initial values, settings and coupled run are created
    // hidden and disabled (Leakages alone visible), and nothing shows them.
    MenuItemDef &initial = disabled(m.add(k("QuarnModflow", 3), k("GRIDMENU", 1), QStringLiteral("Write Initial Values...")));
    initial.visible = false;
    const char *initialValues[] = {"Resistances", "Leakages", "Sub-grid Resolutions"};
    // Visibility is set on each row by itself: item 2 is visible as a row but still lies under a
    // hidden parent.
    for (int i = 1; i <= 3; ++i) {
        MenuItemDef &item = disabled(m.add(k("QMInitValMenu", i), k("QuarnModflow", 3),
                                           QString::fromLatin1(initialValues[i - 1]), QStringLiteral("QMInitValMenu")));
        item.visible = i == 2;
    }
    // std::pair deduces const char * for both captions despite their different lengths, so the two
    // pairs have one type and fit one initializer list.
    for (const auto &[index, caption] : {std::pair{4, "Solution Settings"}, std::pair{5, "Solve"}}) {
        MenuItemDef &item = disabled(m.add(k("QuarnModflow", index), k("GRIDMENU", 1), QString::fromLatin1(caption),
                                           QStringLiteral("QuarnModflow")));
        item.visible = false;
    }

    // Tools: every item starts disabled.
    m.add(tools, QString(), QStringLiteral("&Tools"));
    disabled(m.add(k("TOOLS_CMDS", 0), tools, QStringLiteral("GUI Options"), QStringLiteral("GUIOptions")));
    // The converters, the reprojection and the base-map browser are created
    // hidden and disabled, and nothing shows them.
    MenuItemDef &convert = disabled(m.add(k("TOOLS_CMDS", 1), tools, QStringLiteral("&Convert")));
    convert.visible = false;
    const char *converters[] = {"DLG to BBM...", "SDTS to BBM...", "DM to BBM...", "CAD File to BBM...",
                                "BBM to DXF...", "Shape File to BBM..."};
    // These rows keep the default states, since their hidden parent already takes them out of the
    // menu. The keys count from 0 here, so the caption is converters[i] without an offset.
    for (int i = 0; i <= 5; ++i)
        m.add(k("CONVERT", i), k("TOOLS_CMDS", 1), QString::fromLatin1(converters[i]), QStringLiteral("CONVERT"));
    MenuItemDef &reproject = disabled(m.add(k("REPROJECT", 0), tools, QStringLiteral("Reproject Maps..."),
                                            QStringLiteral("REPROJECT")));
    reproject.visible = false;
    disabled(m.add(k("TOOLS_CMDS", 3), tools, QStringLiteral("&Import")));
    const char *imports[] = {"Text Label File...", "Discharge Specified Wells File...", "Head Specified Wells File...",
                             "Test Point File...", "&QUARN for DOS file...", "Previous &Solution File...",
                             "Hydrologic Unit", "Line-sink Strings", "Inhomogeneities", "Horizontal Barriers",
                             "All Elements"};
    // Keys run from 1, captions from 0: i = 7 takes imports[6], "Hydrologic Unit", the one row of
    // this group that starts disabled in itself. The others are held back only by their disabled
    // parent.
    for (int i = 1; i <= 11; ++i) {
        MenuItemDef &item = m.add(k("Import", i), k("TOOLS_CMDS", 3), QString::fromLatin1(imports[i - 1]), QStringLiteral("Import"));
        item.enabled = i != 7;
        // The import of all element kinds at once is kept hidden.
        item.visible = i != 11;
    }
    disabled(m.add(k("TOOLS_CMDS", 4), tools, QStringLiteral("&Export")));
    m.add(k("EXPORT", 0), k("TOOLS_CMDS", 4), QStringLiteral("D&XF..."), QStringLiteral("Export"));
    // The registered sign takes two bytes in UTF-8, so fromLatin1 would turn it into two
    // characters; captions with such signs need fromUtf8.
    m.add(k("EXPORT", 1), k("TOOLS_CMDS", 4), QString::fromUtf8("SURFER\u00AE &BLN..."), QStringLiteral("Export"));
    disabled(m.add(k("EXPORT", 2), k("TOOLS_CMDS", 4), QString::fromUtf8("&SURFER\u00AE Grid..."), QStringLiteral("Export")));
    // Takes number 3 of EXPORT, so no item here runs the Export command with that index.
    m.separator(k("EXPORT", 3), k("TOOLS_CMDS", 4));
    m.add(k("EXPORT", 4), k("TOOLS_CMDS", 4), QStringLiteral("Shapefile"), QStringLiteral("Export"));
    disabled(m.add(k("EXPORT", 5), k("TOOLS_CMDS", 4), QStringLiteral("Hydrologic Unit"), QStringLiteral("Export")));
    disabled(m.add(k("EXPORT", 6), k("TOOLS_CMDS", 4), QStringLiteral("Inhomogeniety"), QStringLiteral("Export")));
    m.separator(QStringLiteral("SEPEXPORT"), k("TOOLS_CMDS", 4));
    const char *exportDb[] = {"Discharge Specified Wells...", "Head Specified Wells...", "Test Points...", "Labels...",
                              "Line-sink Strings...", "Inhomogeneities...", "Horizontal Barriers...", "All Elements..."};
    // Keys and captions both count from 0. The rows enabled below, 1, 5 and 6, are the head
    // specified wells, the inhomogeneities and the horizontal barriers.
    for (int i = 0; i <= 7; ++i) {
        MenuItemDef &item =
            m.add(k("EXPORTDB", i), k("TOOLS_CMDS", 4), QString::fromLatin1(exportDb[i]), QStringLiteral("ExportElements"));
        // Until the first redraw of an open project enables 0 to 6, only
        // these stand enabled; the export of all kinds at once is never shown.
        item.enabled = i == 1 || i == 5 || i == 6;
        item.visible = i != 7;
    }
    disabled(m.add(k("TOOLS_CMDS", 5), tools, QStringLiteral("QUARN Database &Viewer"), QStringLiteral("DBViewDatabase")));
    MenuItemDef &browser = disabled(m.add(k("TOOLS_CMDS", 6), tools, QStringLiteral("QUARN Base Map Browser"),
                                          QStringLiteral("BaseMapBrowserOptions")));
    browser.visible = false;
    disabled(m.add(k("INSPECTORMENU", 0), tools, QStringLiteral("Instant Inspector Settings..."), QStringLiteral("InspectorSettings")));
    // SetUpLayers enables this item and DBRepair once it has found the Model row.
    disabled(m.add(QStringLiteral("ToolsSearch"), tools, QStringLiteral("Search"), QStringLiteral("ToolsSearch")));
    MenuItemDef &integrity = disabled(m.add(QStringLiteral("SolverIntegrityCheck"), tools, QStringLiteral("Solver Integrity Check"),
                                            QStringLiteral("SolverIntegrityCheck")));
    integrity.checkable = true;
    disabled(m.add(QStringLiteral("LeakageCheck"), tools, QStringLiteral("Leakage Check"), QStringLiteral("LeakageCheck")));
    disabled(m.add(QStringLiteral("PestMenu"), tools, QStringLiteral("PEST"), QStringLiteral("PestMenu")));
    // Hidden as well as disabled: both states must be lifted before the item can be used.
    MenuItemDef &ucode = disabled(m.add(QStringLiteral("UcodeMenu"), tools, QStringLiteral("UCODE"), QStringLiteral("UcodeMenu")));
    ucode.visible = false;
    disabled(m.add(QStringLiteral("DBRepair"), tools, QStringLiteral("Database Repair"), QStringLiteral("DBRepair")));

    // Window: each item runs the zoom command of its own index.
    m.add(window, QString(), QStringLiteral("&Window"));
    // The commands carry no index, so CommandRegistry::run falls back on the item's key:
    // ZOOM_CMDS(3) calls the ZoomActions handler with 3. Changing a number here changes which zoom
    // is run.
    m.add(k("ZOOM_CMDS", 1), window, QStringLiteral("Zoom &In"), QStringLiteral("ZoomActions"));
    m.add(k("ZOOM_CMDS", 2), window, QStringLiteral("Zoom &Out"), QStringLiteral("ZoomActions"));
    m.add(k("ZOOM_CMDS", 3), window, QStringLiteral("Zoom E&xtents"), QStringLiteral("ZoomActions"));
    m.add(k("ZOOM_CMDS", 4), window, QStringLiteral("Zoom to &Window..."), QStringLiteral("ZoomActions"), QStringLiteral("Ctrl+W"));
    m.add(k("ZOOM_CMDS", 5), window, QStringLiteral("&Refresh"), QStringLiteral("ZoomActions"), QStringLiteral("Ctrl+L"));
    m.separator(k("ZOOM_CMDS", 6), window);
    m.add(k("ZOOM_CMDS", 7), window, QStringLiteral("&Save Current Window"), QStringLiteral("ZoomActions"));
    m.add(k("ZOOM_CMDS", 8), window, QStringLiteral("Sa&ved Windows..."), QStringLiteral("ZoomActions"));

    // Help
    m.add(help, QString(), QStringLiteral("&Help"));
    // The three topics share HelpTopic and are told apart by index, 0, 1 and 2 in this order.
    m.add(k("HELP_CMDS", 0), help, QStringLiteral("QUARN Manual"), QStringLiteral("HelpTopic"));
    m.add(k("HELP_CMDS", 1), help, QStringLiteral("Modeling with QUARN"), QStringLiteral("HelpTopic"));
    m.add(k("HELP_CMDS", 2), help, QStringLiteral("QUARN Tutorial"), QStringLiteral("HelpTopic"));
    m.add(k("HELP_CMDS", 3), help, QStringLiteral("PDF Help Files"), QStringLiteral("BrowsePDF"));
    // Number 4 is left out. Gaps do no harm, since items are found by key and not by counting.
    m.separator(k("HELP_CMDS", 5), help);
    m.add(k("About_Quarn", 0), help, QStringLiteral("QUARN Release Notes"), QStringLiteral("ReleaseNotes"));
    m.add(k("About_Quarn", 1), help, QStringLiteral("About QUARN..."), QStringLiteral("About"));
    return items;
}

} // namespace

// The function-local static is built on the first call, once even with several threads, and then
// lives to the end of the program. Callers may therefore keep references and pointers into the
// list. It holds starting values only; states that change belong in ShellState.
const QList<MenuItemDef> &mainMenuItems()
{
    static const QList<MenuItemDef> items = buildMenus();
    return items;
}

// Looks the key up in a hash that is built on first use and maps each key to its position in the
// list. The match is exact and case-sensitive, and an unknown key gives nullptr, so callers must
// test the result. Were a key used twice, the later row would win.
const MenuItemDef *findMenuItem(const QString &key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byKey;
        const QList<MenuItemDef> &items = mainMenuItems();
        for (int i = 0; i < items.size(); ++i)
            byKey.insert(items.at(i).key, i);
        return byKey;
    }();
    const auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &mainMenuItems().at(*it);
}

// Gives the top menus in their order. Each string must equal the key of a row that buildMenus adds
// with an empty parent, so a new top menu has to be entered in both places.
QList<QString> topMenuKeys()
{
    return {QStringLiteral("FILEMENU"), QStringLiteral("EDITMENU"), QStringLiteral("VIEWMENU"),
            QStringLiteral("ELEMMENU"), QStringLiteral("MODELMENU"), QStringLiteral("QMMenu"),
            QStringLiteral("TOOLSMENU"), QStringLiteral("WINDOWMENU"), QStringLiteral("HELPMENU")};
}

} // namespace quarn
