/*
 * Builds the input files and the project database that the base-map tests work on. BbmWriter
 * collects records in a body buffer as they are added, and bytes() puts a header in front, taking
 * the counts from the records unless the caller set them. Shapefiles and GeoTIFFs go through
 * GDAL's C API, whose handles have to be closed for the files to be complete. The zip archive, the
 * overview sidecar and the DXF are put together by hand. BaseMapProject gives each test its own
 * copy of a new database.
 */
#include "BaseMapFixtures.h"

#include "basemaps/GdalSupport.h"
#include "db/NewDatabase.h"

#include <QFile>
#include <QtEndian>

#include <gdal.h>
#include <ogr_api.h>

namespace quarn::test {

namespace {

// Fixes the byte order to low byte first, so the files are the same on any host.
void putWord(QByteArray &out, std::int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Cuts as well as pads, so a text takes exactly its width in the header: "T" at width 80 becomes
// one letter and 79 blanks.
QByteArray padded(const QByteArray &text, int width)
{
    QByteArray t = text.left(width);
    t.append(QByteArray(width - t.size(), ' '));
    return t;
}

} // namespace

// The head is always ten words, with the position written three times; pairs and then zero values
// follow. Record numbers start at 1. A point with one pair and no values takes 40 + 8 = 48 bytes.
void BbmWriter::addPoint(Point p, const QList<Pair> &pairs, int values)
{
    for (std::int32_t w : {0x7F00, mPoints + 1, values, std::int32_t(pairs.size()), p.x, p.y, p.x, p.y, p.x, p.y})
        putWord(mBody, w);
    for (const Pair &pr : pairs)
        putWord(mBody, pr.major), putWord(mBody, pr.minor);
    for (int i = 0; i < values; ++i)
        putWord(mBody, 0);
    ++mPoints;
}

void BbmWriter::addLine(const QList<Point> &vertices, const QList<Pair> &pairs, int values)
{
    // Starting at the opposite extremes lets the first vertex set all four bounds. With no
    // vertices the box stays inverted, with its minimum above its maximum.
    std::int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const Point &p : vertices)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (std::int32_t w : {0x7F01, mLines + 1, values, std::int32_t(pairs.size()), std::int32_t(vertices.size()), minX,
                           minY, maxX, maxY})
        putWord(mBody, w);
    for (const Pair &pr : pairs)
        putWord(mBody, pr.major), putWord(mBody, pr.minor);
    for (const Point &p : vertices) {
        putWord(mBody, p.x), putWord(mBody, p.y);
        // Values belong to each vertex here, so a vertex takes 8 + 4 * values bytes. In points and
        // areas they come once per record.
        for (int i = 0; i < values; ++i)
            putWord(mBody, 0);
    }
    ++mLines;
}

// An area's head is five words and has no bounds. References are written as given, and a closing 0
// is included in the count.
void BbmWriter::addArea(const QList<std::int32_t> &lineRefs, const QList<Pair> &pairs, int values)
{
    for (std::int32_t w : {0x7F02, mAreas + 1, values, std::int32_t(pairs.size()), std::int32_t(lineRefs.size())})
        putWord(mBody, w);
    for (const Pair &pr : pairs)
        putWord(mBody, pr.major), putWord(mBody, pr.minor);
    for (std::int32_t r : lineRefs)
        putWord(mBody, r);
    for (int i = 0; i < values; ++i)
        putWord(mBody, 0);
    ++mAreas;
}

// Leaves the record tallies alone, so words added this way do not change the counts in the header.
void BbmWriter::addWords(const QList<std::int32_t> &words)
{
    for (std::int32_t w : words)
        putWord(mBody, w);
}

QByteArray BbmWriter::bytes() const
{
    QByteArray out = magic.left(4);
    for (std::int32_t v : version)
        putWord(out, v);
    // Fixed widths keep each later field at the same offset, whatever the texts hold.
    out += padded(title, 80) + padded(source, 80) + padded(description, 80);
    putWord(out, dataType);
    putWord(out, projection);
    putWord(out, multiplier);
    // A count below zero takes the tally of records added; zero or more is written as it stands,
    // so a test can make the header disagree with the body.
    putWord(out, points < 0 ? mPoints : points);
    putWord(out, lines < 0 ? mLines : lines);
    putWord(out, areas < 0 ? mAreas : areas);
    for (std::int32_t v : {x1, y1, x2, y2})
        putWord(out, v);
    return out + mBody;
}

// The file is closed as f goes out of scope, so a caller can read it as soon as this returns.
QString BbmWriter::write(const QString &path) const
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes());
    return path;
}

// Returns void because GoogleTest's ASSERT macros leave the function with a plain return. Each
// feature's values have to be in the order of the fields, as they are set by index.
void writeShapefile(const QString &path, int kind, const QList<ShapeField> &fields, const QList<ShapeFeature> &features)
{
    ensureGdalRegistered();
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    ASSERT_NE(driver, nullptr);
    GDALDatasetH ds = GDALCreate(driver, path.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(ds, nullptr);
    const OGRwkbGeometryType type = kind == 0 ? wkbPoint : kind == 1 ? wkbLineString : wkbPolygon;
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "map", nullptr, type, nullptr);
    for (const ShapeField &f : fields) {
        OGRFieldDefnH defn = OGR_Fld_Create(f.name.toUtf8().constData(), OGRFieldType(f.ogrType));
        OGR_L_CreateField(layer, defn, TRUE);
        // The layer keeps its own copy of the definition, so this one is freed here.
        OGR_Fld_Destroy(defn);
    }
    for (const ShapeFeature &sf : features) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        for (int i = 0; i < sf.values.size(); ++i) {
            const QVariant &v = sf.values[i];
            if (v.typeId() == QMetaType::Int)
                OGR_F_SetFieldInteger(feature, i, v.toInt());
            else if (v.typeId() == QMetaType::Double)
                OGR_F_SetFieldDouble(feature, i, v.toDouble());
            else
                OGR_F_SetFieldString(feature, i, v.toString().toUtf8().constData());
        }
        OGRGeometryH g = OGR_G_CreateGeometry(kind == 0 ? wkbPoint : wkbLineString);
        // Written as i + 1 < size so that an empty list ends at once, without unsigned
        // wrap-around, and an odd last number is ignored.
        for (std::size_t i = 0; i + 1 < sf.xy.size(); i += 2)
            OGR_G_AddPoint_2D(g, sf.xy[i], sf.xy[i + 1]);
        if (kind == 2) {
            OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
            for (std::size_t i = 0; i + 1 < sf.xy.size(); i += 2)
                OGR_G_AddPoint_2D(ring, sf.xy[i], sf.xy[i + 1]);
            // Repeats the first vertex to close the ring, so a polygon needs at least one
            // coordinate pair.
            OGR_G_AddPoint_2D(ring, sf.xy[0], sf.xy[1]);
            OGR_G_DestroyGeometry(g);
            g = OGR_G_CreateGeometry(wkbPolygon);
            // The "Directly" calls hand over ownership: the polygon takes the ring and the feature
            // takes the polygon. Only the line made first is destroyed by hand, and destroying the
            // feature frees the rest.
            OGR_G_AddGeometryDirectly(g, ring);
        }
        OGR_F_SetGeometryDirectly(feature, g);
        EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
}

void writeGeoTiff(const QString &path, int width, int height, const double *geo, QRgb fill)
{
    ensureGdalRegistered();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH ds = GDALCreate(driver, path.toUtf8().constData(), width, height, 3, GDT_Byte, nullptr);
    ASSERT_NE(ds, nullptr);
    if (geo) {
        double g[6];
        std::copy(geo, geo + 6, g);
        GDALSetGeoTransform(ds, g);
    }
    const int values[3] = {qRed(fill), qGreen(fill), qBlue(fill)};
    // Holds a whole band, not a single row, and is refilled for each colour. GDAL numbers bands
    // from 1, hence b + 1.
    std::vector<unsigned char> row(std::size_t(width) * std::size_t(height));
    for (int b = 0; b < 3; ++b) {
        std::fill(row.begin(), row.end(), static_cast<unsigned char>(values[b]));
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, width, height, row.data(), width, height,
                               GDT_Byte, 0, 0),
                  CE_None);
    }
    GDALClose(ds);
}

void writeGreyGeoTiff(const QString &path, int size, double x1, double y1, double x2, double y2, int grey,
                      const QString &overviewFile)
{
    ensureGdalRegistered();
    const char *const options[] = {"COMPRESS=DEFLATE", nullptr};
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), size, size, 1, GDT_Byte,
                                 const_cast<char **>(options));
    ASSERT_NE(ds, nullptr);
    // The origin is the top left corner (x1, y2), and the pixel height is negative because rows
    // run downwards. A square from 0 to 200 with size 100 gives steps of 2 and -2.
    double geo[6] = {x1, (x2 - x1) / size, 0, y2, 0, -(y2 - y1) / size};
    GDALSetGeoTransform(ds, geo);
    if (!overviewFile.isEmpty())
        GDALSetMetadataItem(ds, "OVERVIEW_FILE", overviewFile.toUtf8().constData(), "OVERVIEWS");
    ASSERT_EQ(GDALFillRaster(GDALGetRasterBand(ds, 1), grey, 0), CE_None);
    GDALClose(ds);
}

QByteArray overviewAuxXml(const QString &overviewFile)
{
    // Escaping keeps the XML well formed when the name holds characters such as '&' or '<'.
    return QStringLiteral("<PAMDataset>\n  <Metadata domain=\"OVERVIEWS\">\n    <MDI key=\"OVERVIEW_FILE\">%1</MDI>\n"
                          "  </Metadata>\n</PAMDataset>\n")
        .arg(overviewFile.toHtmlEscaped())
        .toUtf8();
}

QByteArray storedZip(const QByteArray &name, const QByteArray &content)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : content) {
        // The cast stops a negative char from being sign-extended into the upper bits of the CRC.
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    QByteArray out;
    const auto u16 = [&out](unsigned v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const std::uint32_t size = std::uint32_t(content.size());
    const unsigned nameSize = unsigned(name.size());
    // Local header, the file, the central directory's one entry, its end.
    u32(0x04034b50), u16(20), u16(0), u16(0), u16(0), u16(0), u32(crc), u32(size), u32(size), u16(nameSize), u16(0);
    out += name + content;
    // Taken before the directory entry is added, because the end record needs the entry's offset
    // and length. A 5-byte name with 10 bytes of content gives offset 30 + 5 + 10 = 45 and length
    // 46 + 5 = 51.
    const std::uint32_t central = std::uint32_t(out.size());
    u32(0x02014b50), u16(20), u16(20), u16(0), u16(0), u16(0), u16(0), u32(crc), u32(size), u32(size),
        u16(nameSize), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    out += name;
    const std::uint32_t centralSize = std::uint32_t(out.size()) - central;
    u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(centralSize), u32(central), u16(0);
    return out;
}

QString writeSampleDxf(const QString &path)
{
    // Group codes and values alternate, one per line, so the list has to keep an even length. The
    // solid's corners run in a zigzag, (20,20), (40,20), (20,40), (40,40), as DXF orders them for
    // a filled square.
    const QStringList pairs = {
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2",
        "0", "LAYER", "2", "0", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "LAYER", "2", "L3", "70", "0", "62", "3", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "LINE", "5", "1A", "8", "0", "62", "1", "10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0",
        "0", "POINT", "5", "1B", "8", "0", "62", "5", "10", "10.0", "20", "80.0", "30", "0.0",
        "0", "TEXT", "5", "1C", "8", "L3", "10", "50.0", "20", "50.0", "30", "0.0", "40", "2.5", "1", "Hello",
        "0", "SOLID", "5", "1D", "8", "0", "62", "2", "10", "20.0", "20", "20.0", "30", "0.0", "11", "40.0", "21", "20.0",
        "31", "0.0", "12", "20.0", "22", "40.0", "32", "0.0", "13", "40.0", "23", "40.0", "33", "0.0",
        "0", "ENDSEC", "0", "EOF"};
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(pairs.join(QLatin1Char('\n')).toLatin1() + "\n");
    return path;
}

void BaseMapProject::SetUp()
{
    // Static, so the new database is created once per run and then only copied for each test.
    static QTemporaryDir templates;
    const QString templatePath = templates.filePath(QStringLiteral("new.qrn"));
    if (!QFile::exists(templatePath)) {
        ScriptedPrompter p;
        ASSERT_TRUE(DBNewDatabase(templatePath, NewDatabaseSettings{}, p));
    }
    const QString path = dir.filePath(QStringLiteral("project.qrn"));
    ASSERT_TRUE(QFile::copy(templatePath, path));
    // QFile::copy carries the template's permissions over, so write access is set explicitly
    // before opening.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db = Database::open(path);
}

// Stores the path without looking for the file, so a test may list maps that do not exist on disk.
void BaseMapProject::addRow(const QString &path, bool show)
{
    db.execute(QStringLiteral("insert into Basemaps (MapName, Show) values (?, ?)"), {path, show});
}

// Gives one string per row in rowid order, fields joined by '|'. The inner loop's 5 has to match
// the number of columns selected.
QStringList BaseMapProject::rows()
{
    QStringList out;
    Recordset rs = db.openRecordset(
        QStringLiteral("select MapName, Color, Show, ColorField, UseColorField from Basemaps order by rowid"));
    for (; !rs.isEof(); rs.moveNext()) {
        QStringList f;
        for (int i = 0; i < 5; ++i)
            f << rs.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace quarn::test
