/*
 * Turns the ten texts of the dialog's grid boxes into a finished grid, and a grid back into texts.
 * The boxes are filled from the defaults or from an existing grid, then check looks for the first
 * unusable one, and createGrid follows when it finds none. createGrid parses the same texts again
 * without testing for failure, so it depends on check having passed on unchanged boxes. Both round
 * the counts with roundHalfEven, so the count that was checked is the count the grid gets. The
 * unit labels depend on two flags and share nothing with the boxes.
 */
#include "modflow/extract/GridDialogValues.h"

#include "base/NumberFormat.h"

#include <cmath>

namespace quarn {

namespace {

// A value that parses but is not finite counts as no number, so the comparisons and products in
// check start from finite values.
std::optional<double> boxNumber(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// A count as Create Grid rounds it; nullopt beyond the 32-bit range.
std::optional<qint64> boxCount(const QString &text)
{
    // The range is tested before rounding, so the cast to a 64-bit integer cannot overflow. The
    // narrower limits on rows, columns and layers are left to check.
    const std::optional<double> value = boxNumber(text);
    if (!value || std::fabs(*value) > 2147483647.0)
        return std::nullopt;
    return qint64(roundHalfEven(*value));
}

} // namespace

GridDialogValues GridDialogValues::defaults()
{
    GridDialogValues v;
    v.boxes = { QStringLiteral("30"), QStringLiteral("100.0"), QStringLiteral("30"), QStringLiteral("100.0"),
        QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("1"),
        QStringLiteral("0.0"), QStringLiteral("1.0") };
    return v;
}

// The number indexes the table directly, so it must lie from 0 to 9.
QString GridDialogValues::caption(int box)
{
    static const char *captions[kGridBoxCount] = { "Rows", "Row Spacing", "Columns", "Column Spacing",
        "Lower Left X", "Lower Left Y", "Rotation ", "Layers", "Layer Thickness", "Anisotropy  kh : kv" };
    return QString::fromLatin1(captions[box]);
}

// Goes through the boxes in dialog order and stops at the first that fails, so the user corrects
// one at a time. The tests on totals and size come last because they need several parsed values
// together.
std::optional<GridBoxCheck> GridDialogValues::check() const
{
    auto wrong = [](int box, const QString &text) {
        return std::optional<GridBoxCheck>(GridBoxCheck { box, text });
    };
    const std::optional<qint64> rows = boxCount(boxes[BoxRows]);
    // The limits apply to the rounded count: 0.5 rounds to 0 and is refused, 0.6 becomes 1, and
    // 99999.5 rounds to 100000 and is refused.
    if (!rows || *rows < 1 || *rows > kMaxGridRowsOrColumns)
        return wrong(BoxRows, QStringLiteral("Rows must be a whole number from 1 to 99999."));
    const std::optional<double> rowSpacing = boxNumber(boxes[BoxRowSpacing]);
    if (!rowSpacing || !(*rowSpacing > 0))
        return wrong(BoxRowSpacing, QStringLiteral("Row Spacing must be a number greater than 0."));
    const std::optional<qint64> columns = boxCount(boxes[BoxColumns]);
    if (!columns || *columns < 1 || *columns > kMaxGridRowsOrColumns)
        return wrong(BoxColumns, QStringLiteral("Columns must be a whole number from 1 to 99999."));
    const std::optional<double> columnSpacing = boxNumber(boxes[BoxColumnSpacing]);
    if (!columnSpacing || !(*columnSpacing > 0))
        return wrong(BoxColumnSpacing, QStringLiteral("Column Spacing must be a number greater than 0."));
    if (!boxNumber(boxes[BoxLowerLeftX]))
        return wrong(BoxLowerLeftX, QStringLiteral("Lower Left X must be a number."));
    if (!boxNumber(boxes[BoxLowerLeftY]))
        return wrong(BoxLowerLeftY, QStringLiteral("Lower Left Y must be a number."));
    if (!boxNumber(boxes[BoxRotation]))
        return wrong(BoxRotation, QStringLiteral("Rotation must be a number."));
    const std::optional<qint64> layers = boxCount(boxes[BoxLayers]);
    if (!layers || *layers < 1 || *layers > kMaxGridLayers)
        return wrong(BoxLayers, QStringLiteral("Layers must be a whole number from 1 to 99999."));
    const std::optional<double> thickness = boxNumber(boxes[BoxLayerThickness]);
    if (!thickness)
        return wrong(BoxLayerThickness, QStringLiteral("Layer Thickness must be a number."));
    // Thickness matters for stacked layers; a single layer takes the aquifer's thickness in
    // createGrid, so the default of 0.0 passes with one layer.
    if (*layers >= 2 && !(*thickness > 0))
        return wrong(BoxLayerThickness, QStringLiteral("Layer Thickness must be a number greater than 0."));
    const std::optional<double> anisotropy = boxNumber(boxes[BoxAnisotropy]);
    if (!anisotropy || !(*anisotropy > 0))
        return wrong(BoxAnisotropy, QStringLiteral("Anisotropy  kh : kv must be a number greater than 0."));
    // Sums of finite sizes can still leave the range of numbers.
    if (!std::isfinite(double(*rows) * *rowSpacing))
        return wrong(BoxRowSpacing, QStringLiteral("The grid's total height is too large."));
    // With 30 columns a spacing of 1e307 is finite, but the total of 3e308 lies beyond the largest
    // double, about 1.8e308.
    if (!std::isfinite(double(*columns) * *columnSpacing))
        return wrong(BoxColumnSpacing, QStringLiteral("The grid's total width is too large."));
    // The three counts cause this problem together, yet it is reported against Rows, as one box
    // has to be named.
    const QString size = gridSizeProblem(*rows, *columns, *layers);
    if (!size.isEmpty())
        return wrong(BoxRows, size);
    return std::nullopt;
}

ExtractGrid GridDialogValues::createGrid(double aquiferBase, double aquiferThickness) const
{
    const auto number = [this](int box) { return *parseNumber(boxes[box]); };
    ExtractGrid g;
    // The tables must have their size before the loops below fill them; rows, columns and layers
    // are numbered from 1.
    g.resize(qint32(roundHalfEven(number(BoxRows))), qint32(roundHalfEven(number(BoxColumns))),
        qint32(roundHalfEven(number(BoxLayers))));
    g.RowSpacing = number(BoxRowSpacing);
    g.ColumnSpacing = number(BoxColumnSpacing);
    g.LowerLeftX = number(BoxLowerLeftX);
    g.LowerLeftY = number(BoxLowerLeftY);
    g.setRotation(number(BoxRotation));
    g.LayerThickness = number(BoxLayerThickness);
    g.Anisotropy = number(BoxAnisotropy);
    for (qint32 i = 1; i <= g.NRows; ++i)
        g.Rows[i].Size = g.RowSpacing;
    for (qint32 j = 1; j <= g.NCols; ++j)
        g.Columns[j].Size = g.ColumnSpacing;
    if (g.NLayers <= 1) {
        g.Layers[1].Bottom = aquiferBase;
        g.Layers[1].Top = aquiferBase + aquiferThickness;
    } else {
        double bottom = aquiferBase;
        // Layer 1 is the top one, so the stack is built from the highest number upward. With base
        // 100, thickness 10 and three layers, layer 3 spans 100 to 110, layer 2 spans 110 to 120
        // and layer 1 spans 120 to 130.
        for (qint32 k = g.NLayers; k >= 1; --k) {
            g.Layers[k].Bottom = bottom;
            g.Layers[k].Top = bottom + g.LayerThickness;
            bottom = g.Layers[k].Top;
        }
    }
    // Starts, ends and totals are derived from the row and column sizes, so this has to follow the
    // loops that set them.
    g.SetUpCells();
    return g;
}

// The spacing boxes show the grid's two general spacings, not the sizes of single rows and
// columns. A grid with uneven rows therefore comes back with equal ones if it is created again
// from these texts.
GridDialogValues GridDialogValues::fromGrid(const ExtractGrid &g)
{
    GridDialogValues v;
    v.boxes[BoxRows] = QString::number(g.NRows);
    v.boxes[BoxRowSpacing] = cstrNumber(g.RowSpacing);
    v.boxes[BoxColumns] = QString::number(g.NCols);
    v.boxes[BoxColumnSpacing] = cstrNumber(g.ColumnSpacing);
    v.boxes[BoxLowerLeftX] = cstrNumber(g.LowerLeftX);
    v.boxes[BoxLowerLeftY] = cstrNumber(g.LowerLeftY);
    v.boxes[BoxRotation] = cstrNumber(g.Rotation);
    v.boxes[BoxLayers] = QString::number(g.NLayers);
    v.boxes[BoxLayerThickness] = cstrNumber(g.LayerThickness);
    v.boxes[BoxAnisotropy] = cstrNumber(g.Anisotropy);
    return v;
}

// Spacings and thicknesses follow the computing unit, the lower left corner the basemap's.
// Computing in metres over a basemap in feet labels the spacing m and the corner ft. Counts and
// ratios get an empty label.
GridUnitLabels gridUnitLabels(bool computeMeters, bool basemapMeters)
{
    const QString compute = computeMeters ? QStringLiteral("m") : QStringLiteral("ft");
    const QString map = basemapMeters ? QStringLiteral("m") : QStringLiteral("ft");
    const QString velocity = computeMeters ? QStringLiteral("m/d") : QStringLiteral("ft/d");
    GridUnitLabels labels;
    labels.grid = { QString(), compute, QString(), compute, map, map, QStringLiteral("deg"), QString(),
        compute, QString() };
    labels.layer = { QString(), compute, compute };
    labels.track = { map, map, compute, compute, QString(), QString(), compute, compute, velocity, compute,
        velocity, QStringLiteral("%") };
    return labels;
}

} // namespace quarn
