#pragma once

// A vector layer of the map control: the features of a shapefile, or one
// kind of entity of a drawing file (areas, lines, points or texts, told by
// the prefix of the layer's File), with their attribute records.
//
// Drawing files carry colours as colour index numbers; the layer offers them
// as a numeric attribute field "color", read from the file's entities (a
// BYLAYER entity takes its layer's colour), since the reader gives no field
// of that name.

#include "basemaps/MapLayer.h"

namespace quarn {

// The layer's own symbol: its colour and kind (0 point, 1 line, 2 fill).
struct LayerSymbol
{
    ColorRef color = 0;
    int symbolType = 1;
};

struct ValueMapRenderer
{
    QString field;
    int symbolType = 1;
    std::optional<ColorRef> defaultColor;
    QStringList values;
    std::vector<ColorRef> colors;
};

struct LabelRenderer
{
    QString field;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 8;
    bool bold = false;
};

// The renderers of a layer: label renderers and at most one value map; an
// empty set draws the layer's symbol.
struct RendererSet
{
    bool drawOwnSymbol = false;
    std::vector<LabelRenderer> labels;
    std::optional<ValueMapRenderer> valueMap;
};

class VectorLayer : public MapLayer
{
public:
    explicit VectorLayer(const QString &file);
    Kind kind() const override { return Kind::Vector; }
    bool hasExtent() const override { return !mFeatures.empty(); }

    struct Field
    {
        QString name;
        int type = FieldInvalid;
    };
    const std::vector<Field> &fields() const { return mFields; }
    // Position of a field, letter case ignored; -1 when absent.
    int fieldIndex(const QString &name) const;
    int recordCount() const { return int(mFeatures.size()); }
    QString value(int record, int field) const { return mValues[std::size_t(record) * mFields.size() + std::size_t(field)]; }
    // The field's value texts, each once, in record order.
    QStringList distinctValues(int field) const;

    LayerSymbol &symbol() { return mSymbol; }
    const LayerSymbol &symbol() const { return mSymbol; }
    const std::optional<RendererSet> &renderer() const { return mRenderer; }
    void setRenderer(std::optional<RendererSet> renderer);

    void draw(QPainter &painter, const MapTransform &transform) const override;

private:
    struct Feature
    {
        int kind = 1; // 0 point, 1 line, 2 area
        std::uint32_t firstPart = 0, partCount = 0;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    void load(const QString &path, int entityKind);
    ColorRef featureColor(std::size_t feature) const;
    void drawLabels(QPainter &painter, const MapTransform &transform) const;

    std::vector<Field> mFields;
    std::vector<QString> mValues;
    std::vector<Feature> mFeatures;
    std::vector<std::uint32_t> mPartStarts; // index into mCoords / 2; one past the end at the back
    std::vector<double> mCoords;
    bool mTextsOnly = false; // the text layer of a drawing file
    LayerSymbol mSymbol;
    std::optional<RendererSet> mRenderer;
    std::vector<ColorRef> mColors; // per feature, from the renderer
};

} // namespace quarn
