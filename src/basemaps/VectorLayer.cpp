#include "basemaps/VectorLayer.h"

#include "basemaps/BaseMapKind.h"
#include "basemaps/ColorIndexTable.h"
#include "basemaps/DxfColorIndex.h"
#include "basemaps/GdalSupport.h"
#include "view/LineRaster.h"

#include "GdalSetup.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QSet>

#include <gdal.h>
#include <ogr_api.h>

#include <cmath>

namespace quarn {

namespace {

// Which entities a layer shows: every feature of a shapefile, or one kind
// of entity of a drawing file.
enum EntityKind { AllEntities = -1, Areas = 2, Lines = 1, Points = 0, Texts = 3 };

int fieldCode(OGRFieldDefnH defn)
{
    switch (OGR_Fld_GetType(defn)) {
    case OFTInteger:
    case OFTInteger64:
        return OGR_Fld_GetSubType(defn) == OFSTBoolean ? FieldBoolean : FieldLong;
    case OFTReal: return FieldDouble;
    case OFTDate:
    case OFTTime:
    case OFTDateTime: return FieldDate;
    case OFTString: return FieldString;
    default: return FieldInvalid;
    }
}

struct GeometrySink
{
    std::vector<double> &coords;
    std::vector<std::uint32_t> &parts;
    int kind = -1;
    bool finite = true; // every coordinate a finite number

    void add(OGRGeometryH g)
    {
        if (!g)
            return;
        if (OGR_GT_IsNonLinear(OGR_G_GetGeometryType(g))) {
            OGRGeometryH linear = OGR_G_GetLinearGeometry(g, 0, nullptr);
            add(linear);
            OGR_G_DestroyGeometry(linear);
            return;
        }
        const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(g));
        switch (type) {
        case wkbPoint:
            kind = kind < 0 ? 0 : kind;
            part(g);
            break;
        case wkbLineString:
        case wkbLinearRing:
            kind = std::max(kind, 1);
            part(g);
            break;
        case wkbPolygon:
            kind = 2;
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
                part(OGR_G_GetGeometryRef(g, i));
            break;
        default:
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
                add(OGR_G_GetGeometryRef(g, i));
            break;
        }
    }
    void part(OGRGeometryH g)
    {
        const int n = OGR_G_GetPointCount(g);
        if (n <= 0)
            return;
        parts.push_back(std::uint32_t(coords.size() / 2));
        for (int i = 0; i < n; ++i) {
            const double x = OGR_G_GetX(g, i), y = OGR_G_GetY(g, i);
            finite = finite && std::isfinite(x) && std::isfinite(y);
            coords.push_back(x);
            coords.push_back(y);
        }
    }
};

// False when the shapefile's index (.shx) claims more records than it
// holds: GDAL 3.6 sets aside room for every record the header claims before
// it reads them (a 100-byte index can ask for a gigabyte), and then refuses
// the file all the same.  A missing or unreadable index is left to GDAL.
bool indexFitsItsFile(const QString &shapefile)
{
    const QString base = shapefile.left(shapefile.size() - 4);
    QFile index(base + QStringLiteral(".shx"));
    if (!index.exists())
        index.setFileName(base + QStringLiteral(".SHX"));
    if (!index.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = index.read(28);
    if (header.size() < 28)
        return true;
    // The file's length in 16-bit words, big-endian, at byte 24.
    const auto byte = [&header](int at) { return quint64(quint8(header[at])); };
    const quint64 words = byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
    return 2 * words <= quint64(index.size());
}

int entityKindOf(const QString &file, QString &path)
{
    const std::pair<const char *, int> prefixes[] = {
        {kCadAreaPrefix, Areas}, {kCadLinePrefix, Lines}, {kCadPointPrefix, Points}, {kCadTextPrefix, Texts}};
    for (const auto &[prefix, kind] : prefixes) {
        if (file.startsWith(QLatin1String(prefix))) {
            path = file.mid(int(qstrlen(prefix)));
            return kind;
        }
    }
    path = file;
    return AllEntities;
}

} // namespace

VectorLayer::VectorLayer(const QString &file) : MapLayer(file)
{
    QString path;
    const int kind = entityKindOf(file, path);
    load(path, kind);
}

void VectorLayer::load(const QString &path, int entityKind)
{
    ensureGdalRegistered();
    const bool drawing = entityKind != AllEntities;
    // A drawing file is read by the DXF reader and a shapefile by the
    // shapefile reader only: a file of another format under such a name
    // (KML, OpenStreetMap ...) is not handed to every reader GDAL has.
    const char *dxfOnly[] = {"DXF", nullptr};
    const char *shapefileOnly[] = {"ESRI Shapefile", nullptr};
    // Any other vector base map (a DGN drawing): the readers of the base-map
    // kinds, not those the converters keep besides (DWG, SDTS).
    const char *baseMapReaders[] = {"DGN", "DXF", "ESRI Shapefile", nullptr};
    DxfColorIndex colors;
    if (drawing) {
        colors = DxfColorIndex::read(path);
        if (!colors.wellFormed)
            return;
    }
    if (!drawing && baseMapKind(path) == BaseMapKind::Shapefile && !indexFitsItsFile(path))
        return;
    const char *const *allowed = drawing                                             ? dxfOnly
        : baseMapKind(path) == BaseMapKind::Shapefile ? shapefileOnly
                                                      : baseMapReaders;
    GDALDatasetH ds = gdalsetup::openLocalDataset(path.toStdString(), GDAL_OF_VECTOR | GDAL_OF_READONLY, allowed);
    if (!ds)
        return;
    mTextsOnly = entityKind == Texts;
    if (GDALDatasetGetLayerCount(ds) < 1) {
        GDALClose(ds);
        return;
    }
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    const int ogrFields = OGR_FD_GetFieldCount(defn);
    for (int i = 0; i < ogrFields; ++i) {
        OGRFieldDefnH f = OGR_FD_GetFieldDefn(defn, i);
        mFields.push_back({QString::fromUtf8(OGR_Fld_GetNameRef(f)), fieldCode(f)});
    }
    int handleField = -1, layerField = -1, textField = -1;
    if (drawing) {
        handleField = OGR_FD_GetFieldIndex(defn, "EntityHandle");
        layerField = OGR_FD_GetFieldIndex(defn, "Layer");
        textField = OGR_FD_GetFieldIndex(defn, "Text");
        mFields.push_back({QStringLiteral("color"), FieldLong});
    }
    int layerKind = -1;
    bool finite = true;
    OGR_L_ResetReading(layer);
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        Feature feature;
        feature.firstPart = std::uint32_t(mPartStarts.size());
        const std::size_t coordsBefore = mCoords.size();
        GeometrySink sink{mCoords, mPartStarts};
        sink.add(OGR_F_GetGeometryRef(f));
        // A geometry without a single vertex (an empty point or line) has
        // no place to draw or label: the feature is left out.
        bool keep = sink.kind >= 0 && mPartStarts.size() > feature.firstPart;
        if (keep && drawing) {
            const bool hasText = textField >= 0 && OGR_F_IsFieldSetAndNotNull(f, textField)
                && *OGR_F_GetFieldAsString(f, textField) != '\0';
            const int k = sink.kind == 0 ? (hasText ? int(Texts) : int(Points)) : sink.kind;
            keep = k == entityKind;
        }
        if (!keep) {
            mCoords.resize(coordsBefore);
            mPartStarts.resize(feature.firstPart);
            OGR_F_Destroy(f);
            continue;
        }
        finite = finite && sink.finite;
        feature.kind = sink.kind;
        feature.partCount = std::uint32_t(mPartStarts.size()) - feature.firstPart;
        layerKind = std::max(layerKind, sink.kind);
        feature.minX = feature.maxX = mCoords[coordsBefore];
        feature.minY = feature.maxY = mCoords[coordsBefore + 1];
        for (std::size_t i = coordsBefore; i < mCoords.size(); i += 2) {
            feature.minX = std::min(feature.minX, mCoords[i]), feature.maxX = std::max(feature.maxX, mCoords[i]);
            feature.minY = std::min(feature.minY, mCoords[i + 1]), feature.maxY = std::max(feature.maxY, mCoords[i + 1]);
        }
        for (int i = 0; i < ogrFields; ++i)
            mValues.push_back(OGR_F_IsFieldSetAndNotNull(f, i) ? QString::fromUtf8(OGR_F_GetFieldAsString(f, i))
                                                               : QString());
        if (drawing) {
            const QString handle = handleField >= 0 ? QString::fromUtf8(OGR_F_GetFieldAsString(f, handleField)) : QString();
            const QString lay = layerField >= 0 ? QString::fromUtf8(OGR_F_GetFieldAsString(f, layerField)) : QString();
            mValues.push_back(QString::number(colors.colorOf(handle, lay)));
        }
        mFeatures.push_back(feature);
        OGR_F_Destroy(f);
    }
    mPartStarts.push_back(std::uint32_t(mCoords.size() / 2));
    GDALClose(ds);
    // A coordinate that is no finite number (a drawing's "1e309" reads as
    // infinity) gives the layer no extent: the layer is refused, as a file
    // that cannot be read is, and the project's extents stay sound.
    if (!finite)
        return;
    // Otherwise a layer is valid when its file opens: a drawing file without
    // any entity of the layer's kind gives an empty layer, as an empty
    // shapefile does.
    if (drawing)
        mSymbol.symbolType = entityKind == Areas ? 2 : entityKind == Points ? 0 : 1;
    else
        mSymbol.symbolType = layerKind < 0 ? 1 : layerKind;
    if (!mFeatures.empty()) {
        mExtent = {mFeatures[0].minX, mFeatures[0].maxX, mFeatures[0].maxY, mFeatures[0].minY};
        for (const Feature &f : mFeatures) {
            mExtent.Left = std::min(mExtent.Left, f.minX);
            mExtent.Right = std::max(mExtent.Right, f.maxX);
            mExtent.Bottom = std::min(mExtent.Bottom, f.minY);
            mExtent.Top = std::max(mExtent.Top, f.maxY);
        }
        // Coordinates from -1e308 to 1e308 are finite, but their span is not.
        if (!std::isfinite(mExtent.Right - mExtent.Left) || !std::isfinite(mExtent.Top - mExtent.Bottom))
            return;
    }
    mValid = true;
}

int VectorLayer::fieldIndex(const QString &name) const
{
    for (std::size_t i = 0; i < mFields.size(); ++i)
        if (mFields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList VectorLayer::distinctValues(int field) const
{
    QStringList out;
    QSet<QString> seen;
    for (int r = 0; r < recordCount(); ++r) {
        const QString v = value(r, field);
        if (!seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    }
    return out;
}

void VectorLayer::setRenderer(std::optional<RendererSet> renderer)
{
    mRenderer = std::move(renderer);
    mColors.clear();
    if (!mRenderer || !mRenderer->valueMap)
        return;
    const ValueMapRenderer &vm = *mRenderer->valueMap;
    const int field = fieldIndex(vm.field);
    QHash<QString, ColorRef> byValue;
    for (int i = 0; i < vm.values.size() && std::size_t(i) < vm.colors.size(); ++i)
        byValue.insert(vm.values[i], vm.colors[std::size_t(i)]);
    mColors.resize(mFeatures.size());
    for (std::size_t f = 0; f < mFeatures.size(); ++f) {
        // A value without an entry takes the default symbol, else the layer's own.
        ColorRef c = vm.defaultColor.value_or(mSymbol.color);
        if (field >= 0) {
            const auto it = byValue.constFind(value(int(f), field));
            if (it != byValue.cend())
                c = *it;
        }
        mColors[f] = c;
    }
}

ColorRef VectorLayer::featureColor(std::size_t feature) const
{
    return mColors.empty() ? mSymbol.color : mColors[feature];
}

void VectorLayer::draw(QPainter &painter, const MapTransform &t) const
{
    if (!mValid || !t.usable())
        return;
    const double sx = t.scaleX(), sy = t.scaleY();
    const double ox = t.device.left() - t.window.X1 * sx, oy = t.device.top() + t.window.Y2 * sy;
    // Areas are filled in feature order; lines and point marks are gathered
    // by colour and drawn one colour at a time, as a value map draws value
    // by value, which keeps a large layer to a few calls.
    std::vector<std::pair<ColorRef, std::vector<QLine>>> buckets;
    QHash<ColorRef, std::size_t> bucketOf;
    const auto bucket = [&](ColorRef c) -> std::vector<QLine> & {
        const auto it = bucketOf.constFind(c);
        if (it != bucketOf.cend())
            return buckets[*it].second;
        bucketOf.insert(c, buckets.size());
        buckets.emplace_back(c, std::vector<QLine>{});
        return buckets.back().second;
    };
    // On a 32-bit picture lines are walked pixel by pixel straight into it,
    // as the drawing layer walks them: far faster than a painter call per
    // segment for layers of a million vertices.
    QImage *image = painter.device() && painter.device()->devType() == QInternal::Image
        ? static_cast<QImage *>(painter.device())
        : nullptr;
    if (image && (image->depth() != 32 || !painter.transform().isIdentity()))
        image = nullptr;
    QRect clip = image ? image->rect() : QRect();
    if (image && painter.hasClipping())
        clip &= painter.clipBoundingRect().toAlignedRect();
    uchar *bits = image ? image->bits() : nullptr;
    const qsizetype stride = image ? image->bytesPerLine() : 0;
    QPolygon poly;
    QPen pen;
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t fi = 0; fi < mFeatures.size(); ++fi) {
        const Feature &f = mFeatures[fi];
        if (f.maxX < t.window.X1 || f.minX > t.window.X2 || f.maxY < t.window.Y1 || f.minY > t.window.Y2)
            continue;
        const ColorRef c = featureColor(fi);
        for (std::uint32_t p = f.firstPart; p < f.firstPart + f.partCount; ++p) {
            const std::uint32_t a = mPartStarts[p], b = mPartStarts[p + 1];
            poly.resize(0);
            QPoint last(INT_MIN, INT_MIN);
            for (std::uint32_t i = a; i < b; ++i) {
                const double dx = ox + mCoords[2 * i] * sx, dy = oy - mCoords[2 * i + 1] * sy;
                if (!(std::abs(dx) < 1e7 && std::abs(dy) < 1e7))
                    continue; // beyond any picture: left out rather than wrapped
                const QPoint q(int(std::lround(dx)), int(std::lround(dy)));
                if (q != last)
                    poly.append(q);
                last = q;
            }
            if (poly.isEmpty())
                continue;
            if (f.kind == 2) {
                pen.setColor(toQColor(c));
                painter.setPen(pen);
                painter.setBrush(QBrush(toQColor(c)));
                painter.drawPolygon(poly, Qt::OddEvenFill);
            } else if (f.kind == 0) {
                if (mTextsOnly)
                    continue; // a text entity shows as its label alone
                const QPoint c0 = poly[0];
                std::vector<QLine> &lines = bucket(c);
                lines.emplace_back(c0 - QPoint(2, 2), c0 + QPoint(2, 2));
                lines.emplace_back(c0 + QPoint(-2, 2), c0 + QPoint(2, -2));
            } else if (bits) {
                const QRgb rgb = toQColor(c).rgb();
                const auto plot = [bits, stride, rgb](int x, int y) {
                    reinterpret_cast<QRgb *>(bits + y * stride)[x] = rgb;
                };
                if (poly.size() == 1) {
                    if (clip.contains(poly[0]))
                        plot(poly[0].x(), poly[0].y());
                } else {
                    rasterPolyline(std::span<const QPoint>(poly.constData(), std::size_t(poly.size())), DashPattern{},
                                   clip, plot);
                }
            } else {
                std::vector<QLine> &lines = bucket(c);
                if (poly.size() == 1)
                    lines.emplace_back(poly[0], poly[0]);
                for (qsizetype i = 1; i < poly.size(); ++i)
                    lines.emplace_back(poly[i - 1], poly[i]);
            }
        }
    }
    painter.setBrush(Qt::NoBrush);
    for (const auto &[color, lines] : buckets) {
        pen.setColor(toQColor(color));
        painter.setPen(pen);
        painter.drawLines(lines.data(), int(lines.size()));
    }
    drawLabels(painter, t);
    painter.restore();
}

void VectorLayer::drawLabels(QPainter &painter, const MapTransform &t) const
{
    if (!mRenderer)
        return;
    for (const LabelRenderer &label : mRenderer->labels) {
        const int field = fieldIndex(label.field);
        if (field < 0)
            continue;
        QFont font(label.fontName);
        font.setPointSize(label.fontSize);
        font.setBold(label.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (std::size_t fi = 0; fi < mFeatures.size(); ++fi) {
            const Feature &f = mFeatures[fi];
            if (f.maxX < t.window.X1 || f.minX > t.window.X2 || f.maxY < t.window.Y1 || f.minY > t.window.Y2)
                continue;
            const QString text = value(int(fi), field);
            if (text.isEmpty())
                continue;
            double x = (f.minX + f.maxX) / 2, y = (f.minY + f.maxY) / 2;
            if (f.kind != 2) {
                // Points and lines are labelled at their middle vertex.
                const std::uint32_t a = mPartStarts[f.firstPart], b = mPartStarts[f.firstPart + 1];
                const std::uint32_t mid = a + (b - a) / 2;
                x = mCoords[2 * mid];
                y = mCoords[2 * mid + 1];
            }
            painter.drawText(QPointF(t.toX(x), t.toY(y)), text);
        }
    }
}

} // namespace quarn
