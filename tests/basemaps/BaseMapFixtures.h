#pragma once

// Base-map files made for the tests: BBM files from a small writer that
// follows the file layout, shapefiles and GeoTIFFs through the GDAL API,
// drawing files as DXF text, and a new project database.

#include "../support/ScriptedPrompter.h"
#include "db/Database.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quarn::test {

// Answers every box with its first button and counts the boxes (fuzzing).
class QuietPrompter : public Prompter
{
public:
    int messages = 0;
    MsgAnswer message(const MessageRequest &) override { ++messages; return MsgAnswer::Ok; }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

// Writes BBM files record by record.
class BbmWriter
{
public:
    struct Pair
    {
        std::int32_t major = 0, minor = 0;
    };
    struct Point
    {
        std::int32_t x = 0, y = 0;
    };

    std::int32_t dataType = -100005;
    std::int32_t multiplier = 100;
    std::int32_t projection = 0;
    std::int32_t version[3] = {1, 0, 0};
    QByteArray magic = "*BBM";
    QByteArray title = "Test map", source = "tests", description = "";
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Header counts; -1 counts the records written.
    std::int32_t points = -1, lines = -1, areas = -1;

    void addPoint(Point p, const QList<Pair> &pairs = {}, int values = 0);
    void addLine(const QList<Point> &vertices, const QList<Pair> &pairs = {}, int values = 0);
    void addArea(const QList<std::int32_t> &lineRefs, const QList<Pair> &pairs, int values = 0);
    // Stream maps: raw words after the header.
    void addWords(const QList<std::int32_t> &words);
    void addTag(std::int32_t tag) { addWords({tag, 0}); }

    QByteArray bytes() const;
    QString write(const QString &path) const;

private:
    QByteArray mBody;
    int mPoints = 0, mLines = 0, mAreas = 0;
};

struct ShapeFeature
{
    std::vector<double> xy; // x0, y0, x1, y1, ...
    QList<QVariant> values;  // one per field
};
struct ShapeField
{
    QString name;
    int ogrType = 0; // OFTInteger 0, OFTReal 2, OFTString 4
};
// Writes a shapefile of points (kind 0), polylines (1) or polygons (2).
void writeShapefile(const QString &path, int kind, const QList<ShapeField> &fields,
                    const QList<ShapeFeature> &features);
// Writes an RGB GeoTIFF filled with one colour; a null geo transform writes
// none (the image is not placed).
void writeGeoTiff(const QString &path, int width, int height, const double *geo, QRgb fill);
// Writes a single-band GeoTIFF of one grey, `size` pixels square, over the
// square of world units from (x1, y1) to (x2, y2); `overviewFile`, when
// given, goes into the image's own metadata as GDAL's overview redirection.
void writeGreyGeoTiff(const QString &path, int size, double x1, double y1, double x2, double y2, int grey,
                      const QString &overviewFile = QString());
// An ".aux.xml" of GDAL that names `overviewFile` as the image's overviews.
QByteArray overviewAuxXml(const QString &overviewFile);
// A zip archive holding one file, stored without compression.
QByteArray storedZip(const QByteArray &name, const QByteArray &content);
// A DXF with a red line (colour 1), a blue point (5), a text on layer L3
// (green by its layer) and a yellow solid (2).
QString writeSampleDxf(const QString &path);

// A temporary folder with a new project database, opened.
class BaseMapProject : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Database db;
    ScriptedPrompter prompter;

    void SetUp() override;
    QString file(const QString &name) const { return dir.filePath(name); }
    void addRow(const QString &path, bool show = true);
    QStringList rows();
};

} // namespace quarn::test
