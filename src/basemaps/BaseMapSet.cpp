/*
 * Loads the maps listed in Basemaps and draws them: BBM maps are held in mBbmaps, while images,
 * shapefiles and drawing layers go into mControl. Loading empties both, reads the rows in table
 * order and widens the model extents with each map that has an extent. Drawing asks mLists which
 * maps are selected and puts the mControl layers down first, with the BBM maps over them.
 * ModelCheckMapExtents instead takes the choice from Basemaps.Show, so unsaved selections do not
 * affect it. Drawing layers carry a prefix in their file name, which is stripped by
 * mapKeyOfLayerFile wherever a layer is matched to its row or entry.
 */
#include "basemaps/BaseMapSet.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "basemaps/BaseMapKind.h"
#include "basemaps/ColorIndexTable.h"
#include "basemaps/ShapefileSettings.h"
#include "basemaps/VectorLayer.h"
#include "db/Database.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QFileInfo>
#include <QPainter>

namespace quarn {

namespace {

// The ColorField text that counts as no field chosen; loadShpMap replaces it when the shapefile
// has a colour field.
const QString kNone = QStringLiteral("__NONE__");

WorldWindow windowOf(const MapExtent &e)
{
    WorldWindow w;
    w.X1 = e.Left;
    w.X2 = e.Right;
    w.Y1 = e.Bottom;
    w.Y2 = e.Top;
    return w;
}

// An empty optional means nothing has been united yet, so the first extent is taken whole.
// Starting from a zero window instead would pull the origin into every result: a map from 500 to
// 900 would give 0 to 900.
void unite(std::optional<WorldWindow> &u, const MapExtent &e)
{
    if (!u) {
        u = windowOf(e);
        return;
    }
    u->X1 = std::min(u->X1, e.Left);
    u->X2 = std::max(u->X2, e.Right);
    u->Y1 = std::min(u->Y1, e.Bottom);
    u->Y2 = std::max(u->Y2, e.Top);
}

MapExtent extentOf(const BBMap &m)
{
    // The values are positional: left, right, top, bottom. Top comes before bottom here, unlike
    // the Y1, Y2 order of WorldWindow.
    return {m.Left(), m.Right(), m.Top(), m.Bottom()};
}

// The value renderer of a colour field: each distinct value once, coloured
// through the colour index table.
ValueMapRenderer colorRenderer(const VectorLayer &layer, const QString &field, int symbolType)
{
    ValueMapRenderer vm;
    vm.field = field;
    vm.symbolType = symbolType;
    const int index = layer.fieldIndex(field);
    vm.values = layer.distinctValues(index);
    // Colours are appended in the order of the values, so colors[i] belongs to values[i]; both
    // lists must keep the same length and order.
    for (const QString &text : vm.values)
        vm.colors.push_back(CADColorConvert(colorIndexFromText(text)));
    return vm;
}

MapTransform transformOf(const DrawState &s)
{
    MapTransform t;
    // The window is rebuilt from its lower left corner and the size in hundredths of a world unit:
    // X1 = 1000 with widthL = 250000 gives X2 = 1000 + 2500 = 3500.
    t.window.X1 = s.world.X1;
    t.window.Y1 = s.world.Y1;
    t.window.X2 = s.world.X1 + s.widthL / 100.0;
    t.window.Y2 = s.world.Y1 + s.heightL / 100.0;
    // QRectF wants the top edge, while the offset is counted up from devBottom. With devBottom
    // 600, devOffsetY 50 and devHeight 500 the top is 600 - 50 - 500 = 50.
    t.device = QRectF(s.devOffsetX, double(s.devBottom) - s.devOffsetY - s.devHeight, s.devWidth, s.devHeight);
    return t;
}

} // namespace

void BaseMapSet::widen(WorldWindow &extents, const MapExtent &e, bool first) const
{
    // On the first map the old contents of extents are discarded; later maps can only enlarge the
    // window.
    if (first) {
        extents = windowOf(e);
        return;
    }
    std::optional<WorldWindow> u = extents;
    unite(u, e);
    extents = *u;
}

void BaseMapSet::widen(WorldWindow &extents, const MapLayer &layer) const
{
    if (!layer.hasExtent())
        return;
    // The first map of the load sets the extents outright; an empty layer
    // before it gave none.
    int withExtent = 0;
    // The layer must already be in mControl when this runs, because it is counted too. A count of
    // 1 therefore means that it is the only layer with an extent, and with no BBM map loaded it is
    // the first map of all.
    for (int i = 0; i < mControl.count(); ++i)
        withExtent += mControl.layer(i).hasExtent() ? 1 : 0;
    widen(extents, layer.extent(), withExtent == 1 && mBbmaps.empty());
}

int BaseMapSet::loadBaseMaps(Database &db, Prompter &prompter, WorldWindow &modelExtents, BusyBox *busy)
{
    // The destructor hides the box on every way out of the function, including an exception from
    // the database or a loader. A null box makes both ends do nothing.
    struct Busy
    {
        BusyBox *box;
        explicit Busy(BusyBox *b) : box(b)
        {
            if (box)
                box->PleaseWaitShow(QStringLiteral("Pre-scanning maps..."));
        }
        ~Busy()
        {
            if (box)
                box->PleaseWaitHide();
        }
    } busyWhileLoading(busy);
    // Everything loaded before is dropped before the table is read, so a failed query leaves the
    // set empty rather than holding the old maps.
    mRaster = false;
    BBMMapChange = true;
    mBbmaps.clear();
    mControl.clear();
    // The rows are read first: the loaders may write to the table.
    QStringList paths;
    Recordset rs = db.openRecordset(QStringLiteral("select MapName from Basemaps order by rowid"));
    for (; !rs.isEof(); rs.moveNext())
        paths << rs.value(0).toString();
    rs.close();
    // A relative row names a file of the project's folder.
    const QString projectFolder = db.path().isEmpty() ? QString() : QFileInfo(db.path()).absolutePath();
    for (const QString &path : paths) {
        switch (baseMapKind(path)) {
        case BaseMapKind::Bbm: {
            auto map = std::make_unique<BBMap>();
            map->connect(path, prompter);
            // A map that did not connect has no extent and is never drawn.
            if (!map->isConnected())
                break;
            // The map is not in mBbmaps yet, so an empty list means no BBM map came before it. The
            // loop then looks for a layer with an extent; if there is one, the extents are widened
            // instead of replaced.
            bool first = mBbmaps.empty();
            for (int i = 0; first && i < mControl.count(); ++i)
                first = !mControl.layer(i).hasExtent();
            widen(modelExtents, extentOf(*map), first);
            mBbmaps.push_back(std::move(map));
            break;
        }
        case BaseMapKind::Image: {
            auto layer = makeImageLayer(path, projectFolder);
            if (layer->valid()) {
                // Adding must come before widen, which counts the layers of the control. A layer
                // that is valid but not accepted gets a message without the reason line.
                if (mControl.add(layer)) {
                    widen(modelExtents, *layer);
                    mControl.moveToBottom(0);
                } else {
                    prompter.message(QStringLiteral("Error adding raster image ") + layer->name(), MsgButtons::Ok,
                                     MsgIcon::None, QStringLiteral("Can't Add"));
                }
            } else {
                prompter.message(QStringLiteral("Error adding raster image ") + layer->name()
                                     + QStringLiteral("\rThe image is not a valid raster data set."),
                                 MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Can't Add"));
            }
            // Set for a raster that failed as well: an image row is enough.
            mRaster = true;
            break;
        }
        case BaseMapKind::Shapefile:
            trapFailures(prompter, QStringLiteral("LoadSHPMap"), FailureForm::Long,
                         [&] { loadShpMap(db, prompter, path, modelExtents); });
            break;
        case BaseMapKind::Drawing:
            trapFailures(prompter, QStringLiteral("LoadCADMap"), FailureForm::Long,
                         [&] { loadCadMap(prompter, path, modelExtents); });
            break;
        }
    }
    // The number of rows read, including those whose map could not be loaded.
    return int(paths.size());
}

void BaseMapSet::loadShpMap(Database &db, Prompter &prompter, const QString &path, WorldWindow &modelExtents)
{
    auto layer = std::make_shared<VectorLayer>(path);
    if (!layer->valid()) {
        // The row stays: a shapefile on a drive not mounted today is there
        // again tomorrow.  The user removes it in the project settings.
        prompter.message(QStringLiteral("Error adding vector image ") + layer->name()
                             + QStringLiteral("\rThe image is not a valid vector data set."),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error Adding Image"));
        return;
    }
    // A refused layer does not widen the extents, but the steps below still run for it.
    if (mControl.add(layer))
        widen(modelExtents, *layer);
    QString colorField;
    for (const VectorLayer::Field &f : layer->fields()) {
        // The name is compared in lower case, so "COLOR" and "Color" match too, while the field's
        // own spelling is what gets stored and used by the renderer. If several fields match, the
        // last one is used for drawing.
        if (f.name.toLower() != QLatin1String("color"))
            continue;
        colorField = f.name;
        const QVariantList row = db.firstRow(
            QStringLiteral("select rowid, ColorField, UseColorField from Basemaps where MapName = ? order by rowid limit 1"),
            {path});
        // The field is stored only when the row still holds the no-field marker and UseColorField
        // is on, so a choice made by the user is not overwritten. Updating by rowid limits the
        // change to the row that was examined.
        if (!row.isEmpty() && row[1].toString() == kNone && row[2].toBool())
            db.execute(QStringLiteral("update Basemaps set ColorField = ? where rowid = ?"), {f.name, row[0]});
    }
    if (!colorField.isEmpty()) {
        RendererSet set;
        // Each distinct value gets its colour through the index table, with the symbol type the
        // layer already has. Without a colour field the whole layer uses one symbol of colour 0.
        set.valueMap = colorRenderer(*layer, colorField, layer->symbol().symbolType);
        layer->setRenderer(set);
    } else {
        layer->symbol().color = 0;
    }
    mRaster = true;
    // Comes last, when the layer has been offered to the control and has its default colours.
    shapefileSettingsFile(db, mControl, path);
}

void BaseMapSet::loadCadMap(Prompter &prompter, const QString &path, WorldWindow &modelExtents)
{
    const char *prefixes[4] = {kCadAreaPrefix, kCadLinePrefix, kCadPointPrefix, kCadTextPrefix};
    static constexpr int symbolTypes[4] = {2, 1, 0, 1};
    std::shared_ptr<VectorLayer> layers[4];
    // All four layers are opened before any of them is added to the control.
    for (int k = 0; k < 4; ++k)
        layers[k] = std::make_shared<VectorLayer>(QLatin1String(prefixes[k]) + path);
    for (int k = 0; k < 4; ++k) {
        VectorLayer &layer = *layers[k];
        if (!layer.valid()) {
            prompter.message(QStringLiteral("Error adding vector image ") + layer.name()
                                 + QStringLiteral("\rThe image is not a valid vector data set."),
                             MsgButtons::Ok, MsgIcon::None, QStringLiteral("Can't Add"));
            mRaster = true;
            // An invalid layer is reported and passed over, so a drawing with only lines still
            // shows them. Each invalid layer brings its own message.
            continue;
        }
        // Unlike an invalid layer, a refused one ends the drawing: layers added before it stay in
        // the control, and the later ones are not tried.
        if (!mControl.add(layers[k]))
            throw QuarnError(QStringLiteral("The layer was not added to the map"));
        widen(modelExtents, layer);
        RendererSet set;
        if (layer.fieldIndex(QStringLiteral("color")) >= 0) {
            ValueMapRenderer vm = colorRenderer(layer, QStringLiteral("color"), symbolTypes[k]);
            // Red is the colour for a value that the renderer does not list.
            vm.defaultColor = rgbColor(255, 0, 0);
            set.valueMap = vm;
        } else {
            layer.symbol().color = 0;
        }
        // Index 3 is the text layer, the only one that gets labels; their wording comes from its
        // "text" field.
        if (k == 3)
            set.labels.push_back(LabelRenderer{QStringLiteral("text"), QStringLiteral("Times"), 12, false});
        layer.setRenderer(set);
        mRaster = true;
    }
}

std::optional<WorldWindow> BaseMapSet::ModelCheckMapExtents(Database &db) const
{
    std::optional<WorldWindow> u;
    // The count avoids one query per map when no BBM row is shown.
    if (!mBbmaps.empty()
        && db.scalar(QStringLiteral("select count(*) from Basemaps where Show <> 0 and MapName like '%.bbm'")).toInt() > 0) {
        for (const auto &map : mBbmaps) {
            const QVariant show = db.scalar(
                QStringLiteral("select Show from Basemaps where MapName = ? order by rowid limit 1"), {map->Fname()});
            // Null comes back when a loaded map has no row in the table, so the set and Basemaps
            // have to agree when this is called.
            if (show.isNull())
                throw QuarnError(3021, QStringLiteral("No current record."));
            if (show.toBool())
                unite(u, extentOf(*map));
        }
    }
    for (int i = 0; i < mControl.count(); ++i) {
        const MapLayer &layer = mControl.layer(i);
        if (!layer.hasExtent())
            continue;
        // The four layers of a drawing share one row, hence the lookup by the path without prefix.
        // Several shown rows unite the same extent again, which does not change the result; zero
        // rows leave the layer out.
        const int rows = db.scalar(QStringLiteral("select count(*) from Basemaps where Show <> 0 and MapName = ?"),
                                   {mapKeyOfLayerFile(layer.file())})
                             .toInt();
        for (int r = 0; r < rows; ++r)
            unite(u, layer.extent());
    }
    // Empty when no shown map has an extent, which lets the caller tell this apart from a real
    // window.
    return u;
}

void BaseMapSet::drawLayers(QPainter &painter, const MapTransform &transform) const
{
    // The selection is looked up for each layer at drawing time, so a change in the lists takes
    // effect at the next draw without reloading.
    mControl.draw(painter, transform,
                  [this](const MapLayer &layer) { return mLists.isShown(mapKeyOfLayerFile(layer.file())); });
}

void BaseMapSet::draw(VGraphGDI &gdi, Prompter &prompter, const BbmDrawOptions &options)
{
    // The layers go where the drawing layer draws now: the picture, or the
    // printer page while printing (the last picture is not the page).
    const DrawState &s = gdi.state();
    // A zero width or height would give a transform without area, so the layers are left out then;
    // the BBM maps below do not depend on this test.
    if (mControl.count() > 0 && s.devWidth > 0 && s.devHeight > 0 && s.widthL > 0 && s.heightL > 0)
        if (QPainter *painter = gdi.targetPainter())
            drawLayers(*painter, transformOf(s));
    // BBM maps are drawn in load order, so where two overlap the later row is drawn over the
    // earlier one. A map without a selected entry of exactly its path is skipped.
    for (const auto &map : mBbmaps) {
        bool shown = false;
        for (const BaseMapEntry &e : mLists.VectorList)
            shown = shown || (e.selected && e.path == map->Fname());
        if (shown)
            map->Draw(gdi, prompter, options);
    }
}

void BaseMapSet::draw(VGraphGDI &gdi, PictureBox &basePicture, const WorldWindow &window)
{
    // This form has no Prompter parameter and relies on mPrompter, which must be set before the
    // first call.
    if (!mPrompter)
        throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
    // Without a target the drawing layer cannot place the layers: they fill
    // the base picture with the window.
    if (!gdi.targetPainter() && mControl.count() > 0 && basePicture.width() > 0 && basePicture.height() > 0) {
        drawLayers(basePicture.painter(), MapTransform{window, QRectF(0, 0, basePicture.width(), basePicture.height())});
        basePicture.endPainting();
    }
    // When the layers were placed in the base picture above, the called draw finds no target
    // painter and adds only the BBM maps, so no layer is drawn twice.
    draw(gdi, *mPrompter, drawOptions);
}

void BaseMapSet::draw(PictureBox &box, WorldWindow &window, Prompter &prompter, const BbmDrawOptions &options)
{
    VGraphGDI gdi(prompter);
    // A drawing context that cannot be set up, or a window it rejects, ends the call with nothing
    // drawn and no message from here.
    if (gdi.vgGDIInitObject(box, window, false, 0) != 0 || gdi.badWindow())
        return;
    draw(gdi, prompter, options);
    box.endPainting();
}

void BaseMapSet::unloadMap(const QString &path)
{
    if (baseMapKind(path) == BaseMapKind::Bbm) {
        // Only the first BBM map with this path is removed. The break is needed because erase
        // invalidates the iterator.
        for (auto it = mBbmaps.begin(); it != mBbmaps.end(); ++it) {
            if ((*it)->Fname() == path) {
                mBbmaps.erase(it);
                break;
            }
        }
        return;
    }
    // Layers are matched by their map's path, not only by file name, so a
    // map of the same name in another folder keeps its layers.
    for (int i = 0; i < mControl.count();) {
        // After a removal the next layer moves into position i, so i advances only when nothing
        // was removed. Going through the whole control takes out all the layers of a drawing,
        // since each has the same path behind its prefix.
        if (mapKeyOfLayerFile(mControl.layer(i).file()) == path)
            mControl.remove(i);
        else
            ++i;
    }
}

void BaseMapSet::closeProject()
{
    mLists.clear();
    mControl.clear();
}

} // namespace quarn
