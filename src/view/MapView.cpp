/*
 * Draws the map in two stages: base maps and haze go into the hidden mMap2, which is copied to the
 * visible mMap, and grids, elements and results are drawn over the copy. Redraw settles the sizes,
 * decides whether mMap2 still fits the window, then runs the layers through the shared mGdi, which
 * must be pointed at a target before a layer draws. RedrawToPrinter points it at a page instead
 * and leaves out the haze. Layers are slots filled from outside, and a failing element layer does
 * not cost the rest of the picture.
 */
#include "view/MapView.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "view/DisplayOptions.h"

#include <QPagedPaintDevice>

#include <cmath>

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    // Index 3 of FILE_CMDS gives the key "FILE_CMDS(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// One row per element layer: the name its failure box shows, and whether View > Elements can hide
// it.
struct LayerName
{
    ElementLayer layer;
    const char *routine;
    bool elementsTick;
};

// The element layer order: later layers lie over earlier ones.  The first
// group follows View > Elements; the rest is drawn whatever it says.
constexpr LayerName kElementOrder[kElementLayerCount] = {
    {ElementLayer::UniformFlow, "ElemDrawUniformFlow", false},
    {ElementLayer::Wells, "ElemDrawAllWells", true},
    {ElementLayer::Linesinks, "ElemDrawAllLinesinks", true},
    {ElementLayer::Lakes, "ElemDrawAllLakes", true},
    {ElementLayer::NoFlow, "ElemDrawAllNoFlow", true},
    {ElementLayer::Inhomogeneities, "ElemDrawAllInhos", true},
    {ElementLayer::TestPoints, "ModelDrawAllTestPoints", false},
    {ElementLayer::Particles, "ModelDrawAllParticles", false},
    {ElementLayer::FluxInspect, "ModelDrawAllFluxInspect", false},
    {ElementLayer::Capzones, "ModelDrawAllCapzones", false},
    {ElementLayer::Domains, "ModelDrawAllDomains", false},
    {ElementLayer::Text, "ModelDrawAllText", false},
};

// Restores what a redraw switched, on every way out of it, a failure
// included: the map takes the mouse again, the menus of the screen path are
// set, and no busy box stays up.
class RedrawGuard
{
public:
    // An empty `menus` is allowed and means there is no menu state to restore.
    RedrawGuard(MapHost &host, BusyBox &busy, std::function<void()> menus)
        : mHost(host), mBusy(busy), mMenus(std::move(menus))
    {
    }
    ~RedrawGuard()
    {
        // An exception leaving a destructor would end the program, so a failing menu restore is
        // swallowed here.
        try {
            if (mMenus && !mMenusSet)
                mMenus();
        } catch (...) {
            // The menus stay as they are; the mouse and the busy box still come back.
        }
        // A redraw that failed before mouseOff() has not touched the flag, so it is not cleared on
        // its behalf.
        if (mMouseOff)
            mHost.enableMouse();
        mBusy.PleaseWaitHide();
    }
    // A copy would run the restore a second time.
    RedrawGuard(const RedrawGuard &) = delete;
    RedrawGuard &operator=(const RedrawGuard &) = delete;

    void mouseOff()
    {
        mHost.disableMouse();
        mMouseOff = true;
    }
    // Called once the menus are set, so that the destructor does not set them again.
    void menusSet() { mMenusSet = true; }

private:
    MapHost &mHost;
    BusyBox &mBusy;
    std::function<void()> mMenus;
    bool mMouseOff = false;
    bool mMenusSet = false;
};

} // namespace

QString layerKey(int item)
{
    return k("Layermenu", item);
}

// The underlay is a pointer to a member of this object, which holds because a MapView cannot be
// copied. The slots get their names and tick rule here but no routine yet, so they draw nothing
// until setElementLayer fills them.
MapView::MapView(Prompter &prompter, BusyBox &busy, DisplayOptions &options)
    : mPrompter(prompter), mBusy(busy), mOptions(options), mGdi(prompter)
{
    // An erase on the map gives back the base maps under the element.
    mMap.setUnderlay(&mMap2);
    for (const LayerName &name : kElementOrder) {
        // Slots are filed by enum value, and ElemDrawAll walks them in that order, so the enum
        // decides what lies on top.
        ElementSlot &slot = mElements.at(int(name.layer));
        slot.routine = QString::fromLatin1(name.routine);
        slot.elementsTick = name.elementsTick;
    }
}

MapView::~MapView() = default;

QString MapView::elementRoutineName(ElementLayer layer)
{
    // Looks up by position, unlike the constructor: the table rows have to stay in the order of
    // the enum values.
    return QString::fromLatin1(kElementOrder[int(layer)].routine);
}

// An empty `routine` keeps the name from the table, and an empty `draw` switches the layer off.
// Whether View > Elements hides the layer cannot be changed here.
void MapView::setElementLayer(ElementLayer layer, const QString &routine, LayerRoutine draw)
{
    ElementSlot &slot = mElements.at(int(layer));
    if (!routine.isEmpty())
        slot.routine = routine;
    slot.draw = std::move(draw);
}

void MapView::setResultLayer(ResultLayer layer, LayerRoutine draw)
{
    mResults.at(int(layer)) = std::move(draw);
}

double MapView::ComputeDefaultStep(const WorldWindow &w)
{
    // A window of 300 by 400 has a diagonal of 500 and so a step of 2.
    return std::sqrt((w.X2 - w.X1) * (w.X2 - w.X1) + (w.Y2 - w.Y1) * (w.Y2 - w.Y1)) * 0.004;
}

// --- menus ------------------------------------------------------------------

void MapView::bothPathMenuStates(MapHost &host)
{
    const bool valid = host.validSolution();
    // Contours and paths are read from the run files, which another solver's
    // solution does not have.
    const bool runFiles = host.runFilesCurrent();
    host.setToolbarVisible(host.isChecked(layerKey(LayerToolbar)));
    host.setEnabled(layerKey(LayerContours), runFiles);
    host.setEnabled(layerKey(LayerPathlines), runFiles);
    host.setEnabled(layerKey(LayerResultsOverlay), valid);
    host.setEnabled(k("TESTDISPLAY", 2), valid);
    Database &db = host.database();
    // The position in this list gives the menu index: Piezometer is TESTDISPLAY(3), Gage 4 and
    // Lake Stage 5.
    const char *types[] = {"Piezometer", "Gage", "Lake Stage"};
    for (int i = 0; i < 3; ++i) {
        const int count =
            db.scalar(QStringLiteral("select count(*) from TestPoints where Type = ?"), {QString::fromLatin1(types[i])})
                .toInt();
        // A type without any test point stays disabled even when the solution is valid.
        host.setEnabled(k("TESTDISPLAY", 3 + i), count >= 1 && valid);
    }
}

// Static and dependent on the host alone, so the guard can also run it after a redraw has failed.
void MapView::screenMenuStates(MapHost &host)
{
    const bool valid = host.validSolution();
    for (int i = 1; i <= 7; ++i)
        host.setEnabled(k("FILE_CMDS", i), true);
    for (int i = 3; i <= 5; ++i)
        host.setEnabled(k("TOOLS_CMDS", i), true);
    for (const char *item : {"PestMenu", "UcodeMenu", "ImpScenario"})
        host.setEnabled(QString::fromLatin1(item), true);
    host.setEnabled(k("INSPECTORMENU", 0), valid);
    host.setEnabled(k("EXPORT", 0), true);
    host.setEnabled(k("EXPORT", 1), valid);
    host.setEnabled(k("EXPORT", 2), host.validGrid());
    for (int i = 0; i <= 6; ++i)
        host.setEnabled(k("EXPORTDB", i), true);
    for (int i = 1; i <= 3; ++i)
        host.setEnabled(k("Import", i), true);
    for (const char *menu : {"EDITMENU", "VIEWMENU", "ELEMMENU", "MODELMENU", "WINDOWMENU", "QMMenu"})
        host.setEnabled(QString::fromLatin1(menu), true);
    host.setEnabled(k("TOOLS_CMDS", 0), true);
    // Last, as the only state here that reads the project.
    const bool anyTestPoint = host.projectIsOpen()
        && host.database().scalar(QStringLiteral("select count(*) from TestPoints")).toInt() > 0;
    host.setEnabled(layerKey(LayerTestPoints), anyTestPoint);
}

// --- redraw -----------------------------------------------------------------

void MapView::Redraw(MapHost &host, bool RedrawMsg)
{
    if (!host.projectIsOpen())
        return;
    // Built outside the trapped block, so it restores after a failure has been dealt with as well
    // as after a normal end.
    RedrawGuard guard(host, mBusy, [&host] { screenMenuStates(host); });
    trapFailures(mPrompter, QStringLiteral("Redraw"), FailureForm::Long, [&] {
        bothPathMenuStates(host);
        host.elemTurnOffSelection();
        // RedrawMsg decides only about this first text; the later steps show their own.
        if (RedrawMsg)
            mBusy.PleaseWaitShow(QStringLiteral("Redrawing..."));
        guard.mouseOff();
        // Marked as set only after the call returns: if it throws halfway, the guard tries the
        // menus once more.
        screenMenuStates(host);
        guard.menusSet();
        redrawScreen(host, RedrawMsg);
    });
}

void MapView::redrawScreen(MapHost &host, bool)
{
    // Sizes come first, because both pictures must have their final size before anything is
    // painted on them.
    Redraw_Window(host);
    ++mScreenRedraws;
    mMap.clear();
    WorldWindow &view = host.viewWindow();
    // A changed window is turned into the map-change flag, so one test below covers both.
    if (!(view == mBaseMapWindow))
        host.bbmMapChange() = true;
    if (host.bbmMapChange() || host.mustRedraw())
        rebuildBasePicture(host);
    // Lowered only after the rebuild returned; if the rebuild throws, a raised flag stays up and
    // the next redraw tries again.
    host.bbmMapChange() = false;
    // Taken after the rebuild, since the drawing layer may have widened the window. The unwidened
    // one would differ at the next redraw and force a needless rebuild.
    mBaseMapWindow = view;

    // The base layer becomes the background of the element layers.
    mMap.endPainting();
    // Both painters are closed before the image is replaced, as a QPainter must not be active on
    // it then.
    mMap2.endPainting();
    mMap.image() = mMap2.image();

    mBusy.PleaseWaitShow(QStringLiteral("Drawing Elements..."));
    const EditorGridView grid = host.editorGrid();
    // A spacing of 0 draws no grid.
    mGdi.vgGDIInitObject(mMap, view, grid.show && grid.spacing > 0, grid.spacing);
    MapDrawContext context{mGdi, host.database(), host, host.validSolution(), false};
    // The model grids go under the elements. They have no trap of their own: a failure here ends
    // the whole redraw.
    if (mExtractGrid)
        mExtractGrid(context);
    if (mCouplingGrid)
        mCouplingGrid(context);
    ElemDrawAll(context);
    if (context.validSolution)
        drawResultLayers(context);
    mMap.refresh();
}

void MapView::rebuildBasePicture(MapHost &host)
{
    ++mBaseRebuilds;
    host.clearMustRedraw();
    mMap2.clear();
    const EditorGridView grid = host.editorGrid();
    // No editor grid goes into the base picture.
    mGdi.vgGDIInitObject(mMap2, host.viewWindow(), false, grid.spacing);
    Redraw_Basemap(host);
    // Applied after the base maps and before any element, so it pales only the background.
    if (host.isChecked(QStringLiteral("Haze"))) {
        mBusy.PleaseWaitShow(QStringLiteral("Applying Haze..."));
        applyHaze();
    }
}

// Shared by the screen and the printer path; the caller must have pointed mGdi at its target. A
// failing painter is reported here and does not stop the layers that follow.
void MapView::Redraw_Basemap(MapHost &host)
{
    host.setDefaultStepSize(ComputeDefaultStep(host.viewWindow()));
    if (!host.projectIsOpen())
        return;
    const QString prompt = host.feedback();
    mBusy.PleaseWaitShow(QStringLiteral("Drawing Basemaps..."));
    const bool drawn = trapFailures(mPrompter, QStringLiteral("Redraw_Basemap"), FailureForm::Long, [&] {
        if (mBaseMaps)
            mBaseMaps->draw(mGdi, mMap2, host.viewWindow());
    });
    // The painter may have changed the status text. The old prompt returns only after success, and
    // having no painter counts as success.
    if (drawn)
        host.setFeedback(prompt);
}

void MapView::applyHaze()
{
    // Small circles every `spacing` pixels from (1, 1) pale the base maps.
    const double spacing = mOptions.hazeSpacing();
    // A spacing of 0 would never end the loops below; written this way the test also stops a NaN.
    if (!(spacing > 0))
        return;
    QPainter &painter = mMap2.painter();
    // Saved and restored so that the haze pen and brush do not carry over into later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(toQColor(mOptions.acceptedHazeColor()), 0));
    painter.setBrush(Qt::NoBrush);
    const int width = mMap.width();
    const int height = mMap.height();
    // Positions add up as fractions and are rounded only for drawing: a spacing of 2.5 gives 1,
    // 3.5, 6 and so pixels 1, 4, 6.
    for (double x = 1; x <= width; x += spacing)
        for (double y = 1; y <= height; y += spacing)
            painter.drawEllipse(QPoint(int(std::lround(x)), int(std::lround(y))), 1, 1);
    painter.restore();
}

void MapView::ElemDrawAll(MapDrawContext &context)
{
    const bool elements = context.host.isChecked(layerKey(LayerElements));
    for (const ElementSlot &slot : mElements) {
        if (!slot.draw || (slot.elementsTick && !elements))
            continue;
        // Each routine reports its own failure and the next layer is drawn.
        trapFailures(mPrompter, slot.routine, FailureForm::Long, [&] { slot.draw(context); });
    }
    // Drawn after the element layers so that no neighbour covers the selected element; kind 0
    // means nothing is selected.
    if (mHighlight && context.host.selectedElementKind() != 0)
        trapFailures(mPrompter, QStringLiteral("ElemDrawAll"), FailureForm::Long, [&] { mHighlight(context); });
    if (!context.printing)
        mMap.refresh();
}

// Unlike the element layers these are not trapped one by one: a throw skips the remaining ones and
// is reported by the caller's trap.
void MapView::drawResultLayers(MapDrawContext &context)
{
    for (const LayerRoutine &layer : mResults)
        if (layer)
            layer(context);
}

bool MapView::RedrawToPrinter(MapHost &host, QPagedPaintDevice &printer, const PrintMargins &margins)
{
    if (!host.projectIsOpen())
        return false;
    bool printed = false;
    // Printing neither switches the mouse off nor passes a menu step, so this guard only takes
    // down the busy box.
    RedrawGuard guard(host, mBusy, {});
    trapFailures(mPrompter, QStringLiteral("Redraw"), FailureForm::Long, [&] {
        bothPathMenuStates(host);
        const EditorGridView grid = host.editorGrid();
        // A nonzero answer means the page could not be set up; the job is closed and the function
        // returns false.
        if (mGdi.vgGDIInitPrinter(printer, host.viewWindow(), margins, grid.show && grid.spacing > 0, grid.spacing) != 0) {
            mGdi.vgGDIEndPrint();
            return;
        }
        Redraw_Basemap(host);
        MapDrawContext context{mGdi, host.database(), host, host.validSolution(), true};
        if (mExtractGrid)
            mExtractGrid(context);
        ElemDrawAll(context);
        if (context.validSolution)
            drawResultLayers(context);
        mGdi.vgGDIEndPrint();
        // Reached only when the job was closed normally. An element layer that failed has been
        // reported by then and does not change the answer.
        printed = true;
    });
    return printed;
}

void MapView::Redraw_Window(MapHost &host)
{
    const QSize client = host.clientSize();
    if (client.width() > 0 && client.height() > 0) {
        // A hidden toolbar takes no height. With a client area of 800 by 600, a toolbar of 40 and
        // a status bar of 20, the map gets 800 by 540 starting at y 40.
        const int top = host.isChecked(layerKey(LayerToolbar)) ? host.toolbarHeight() : 0;
        const int height = client.height() - top - host.statusBarHeight();
        // A client area lower than toolbar and status bar leaves the map as it was.
        if (height > 0) {
            const QRect rect(0, top, client.width(), height);
            host.placeMap(rect);
            if (mMap.size() != rect.size())
                mMap.resize(rect.size());
            else
                mMap.clear();
        }
    }
    // Outside the tests above, so the base picture matches the map even when the layout was
    // skipped.
    if (mMap2.size() != mMap.size())
        mMap2.resize(mMap.size());
}

} // namespace quarn
