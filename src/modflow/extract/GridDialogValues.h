#pragma once

// The ten boxes of the MODFLOW Extract dialog's "Grid" tab as texts, their
// defaults, the one check Create Grid makes of them and the grid it builds.
//
// Box order (tbData index): 0 Rows, 1 Row Spacing, 2 Columns, 3 Column
// Spacing, 4 Lower Left X, 5 Lower Left Y, 6 Rotation, 7 Layers, 8 Layer
// Thickness, 9 Anisotropy kh : kv.

#include "modflow/extract/ExtractGrid.h"

#include <QString>

#include <array>
#include <optional>

namespace quarn {

enum GridBox : int {
    BoxRows = 0,
    BoxRowSpacing = 1,
    BoxColumns = 2,
    BoxColumnSpacing = 3,
    BoxLowerLeftX = 4,
    BoxLowerLeftY = 5,
    BoxRotation = 6,
    BoxLayers = 7,
    BoxLayerThickness = 8,
    BoxAnisotropy = 9,
};
inline constexpr int kGridBoxCount = 10;

struct GridBoxCheck
{
    int box = -1; // the box to correct
    QString text; // what is wrong, for the "Invalid Entry" box
};

struct GridDialogValues
{
    std::array<QString, kGridBoxCount> boxes;

    // "30", "100.0", "30", "100.0", "0.0", "0.0", "0.0", "1", "0.0", "1.0".
    static GridDialogValues defaults();
    static QString caption(int box);

    // The first box Create Grid cannot build a grid from, or nullopt.  Every
    // box must hold a number; rows, columns and layers are rounded (halves to
    // even) and must lie from 1 to 99999 and fit the memory; the spacings and
    // the anisotropy must be greater than 0, and so must the layer thickness
    // when there are two or more layers; the total width and height must be
    // finite.
    std::optional<GridBoxCheck> check() const;

    // The grid the boxes describe, over the model's aquifer base and thickness
    // (the texts of the model settings, read as their leading numbers); call
    // only after check() found nothing.  One layer spans base to base +
    // thickness; two or more are stacked upward from the base, each
    // LayerThickness thick.  Set up: starts, ends, totals, empty cells.
    ExtractGrid createGrid(double aquiferBase, double aquiferThickness) const;

    // The boxes showing a grid as a file read leaves them: counts as whole
    // numbers, reals as their plain text (100.0 shows as 100).
    static GridDialogValues fromGrid(const ExtractGrid &grid);
};

// The unit labels of the dialog.
struct GridUnitLabels
{
    std::array<QString, kGridBoxCount> grid; // txGridLabel
    std::array<QString, 3> layer; // txLayerLabel: none, bottom, top
    std::array<QString, 12> track; // txTrackLabel
};
GridUnitLabels gridUnitLabels(bool computeMeters, bool basemapMeters);

} // namespace quarn
