#pragma once

// BaseMapSet: the base maps of the open project as loaded, and what the map
// view asks of them.
//
// Owns the loaded BBM maps (one BBMap per "bbm" row of Basemaps, in row
// order), the map control with the image, shapefile and drawing-file layers,
// and the two lists that say which maps are shown.  The main window keeps
// one BaseMapSet; the project lifecycle calls loadBaseMaps() when a project
// opens (and after the project settings changed the list), the map view's
// redraw calls draw() for the base-map layer and extents() for zooming to the
// data, and the base-map dialogs work on lists() and the project's Database.
//
// Everything takes the open project's Database& and a Prompter&; nothing
// here opens the project file.

#include "view/BaseMapPainter.h"
#include "basemaps/BBMap.h"
#include "basemaps/BaseMapLists.h"
#include "basemaps/MapControl.h"
#include "view/WorldWindow.h"

#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace quarn {

class BusyBox;
class Database;
class PictureBox;
class Prompter;
class VGraphGDI;

class BaseMapSet : public BaseMapPainter
{
public:
    BaseMapSet() : BBMMapChange(mOwnChangeFlag) {}
    // Shares the program state's flag, so the map and the base maps keep one.
    explicit BaseMapSet(bool &changeFlag) : BBMMapChange(changeFlag) {}
    BaseMapSet(const BaseMapSet &) = delete;
    BaseMapSet &operator=(const BaseMapSet &) = delete;

    // LoadBaseMaps: empties and refills the loaded maps from Basemaps in
    // stored order; widens modelExtents by each map loaded (the first map of
    // the load sets it).  Returns the number of rows read.  Failures of one
    // map are reported and the load goes on; any other failure throws.
    // With a busy box, "Pre-scanning maps..." shows while it loads.
    int loadBaseMaps(Database &db, Prompter &prompter, WorldWindow &modelExtents, BusyBox *busy = nullptr);
    // LoadSHPMap and LoadCADMap, as the load calls them.
    void loadShpMap(Database &db, Prompter &prompter, const QString &path, WorldWindow &modelExtents);
    void loadCadMap(Prompter &prompter, const QString &path, WorldWindow &modelExtents);

    std::vector<std::unique_ptr<BBMap>> &bbmaps() { return mBbmaps; }
    const std::vector<std::unique_ptr<BBMap>> &bbmaps() const { return mBbmaps; }
    MapControl &control() { return mControl; }
    const MapControl &control() const { return mControl; }
    BaseMapLists &lists() { return mLists; }
    const BaseMapLists &lists() const { return mLists; }
    // Raster: the control holds layers the redraw must render.
    bool raster() const { return mRaster; }
    // BBMMapChange: the next redraw rebuilds the base-map picture.
    bool &BBMMapChange;

    // ModelCheckMapExtents: the union of the extents of the maps that are
    // loaded and whose Basemaps row has Show set; nullopt when none counts.
    // Throws QuarnError when a loaded BBM map has no row.
    std::optional<WorldWindow> ModelCheckMapExtents(Database &db) const;
    // What the map view zooms to: ModelCheckMapExtents.
    std::optional<WorldWindow> extents(Database &db) const override { return ModelCheckMapExtents(db); }

    // Redraw_Basemap: draws every shown map into the drawing layer's current
    // picture: the control's layers bottom up (images beneath), then the BBM
    // maps in row order.  The drawing layer must have been initialised on a
    // PictureBox for the window.
    void draw(VGraphGDI &gdi, Prompter &prompter, const BbmDrawOptions &options = {});
    // The same on a picture of its own: sets up a drawing layer on `box` for
    // `window` (fitted to the picture's proportions in place) and draws.
    void draw(PictureBox &box, WorldWindow &window, Prompter &prompter, const BbmDrawOptions &options = {});
    // The map view's entry when it rebuilds its base picture: the shown maps
    // for `window`, BBM maps through `gdi` on its current target, the layers
    // into the drawing layer's picture (the base picture when the drawing
    // layer draws on the printer).  Boxes go to the prompter given by
    // setPrompter().  Failures throw; the map view reports them.
    void draw(VGraphGDI &gdi, PictureBox &basePicture, const WorldWindow &window) override;
    void setPrompter(Prompter &prompter) { mPrompter = &prompter; }
    // Hypsography labels and units of the BBM line-graph maps.
    BbmDrawOptions drawOptions;

    // The control's shown layers only, with a QPainter.
    void drawLayers(QPainter &painter, const MapTransform &transform) const;

    // Takes one map out of the loaded maps (RemoveMap step 2).
    void unloadMap(const QString &path);
    // Closing the project: the lists and the control are emptied.
    void closeProject();

private:
    bool mOwnChangeFlag = false;
    void widen(WorldWindow &extents, const MapExtent &e, bool first) const;
    void widen(WorldWindow &extents, const MapLayer &layer) const;

    std::vector<std::unique_ptr<BBMap>> mBbmaps;
    MapControl mControl;
    BaseMapLists mLists;
    bool mRaster = false;
    Prompter *mPrompter = nullptr;
};

} // namespace quarn
