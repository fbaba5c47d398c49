#pragma once

// Text labels: free texts on the map, each a TextLabels row with its own
// position and font; not model elements (no vertex, no solution change).  A
// permanent label (LabelType 0) shows while the window is wider than its
// ScalerX / 10; a hydrography label (1) follows View "View Hydrography
// Labels".  The place-text mode stays on: every press adds another label.

#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "view/MapPoint.h"

#include <QString>

#include <functional>
#include <optional>

namespace quarn {

// The text-label dialog's values; font and type keep their last use.
struct TextLabelProperties
{
    QString Text;
    QString FntName = QStringLiteral("Arial");
    double FntSize = 10.0; // points
    bool FntBold = false;
    bool FntItalic = false;
    int LabelType = 0;     // 0 permanent, 1 hydrography

    bool operator==(const TextLabelProperties &) const = default;
};

using TextLabelDialog = std::function<std::optional<TextLabelProperties>(const TextLabelProperties &preset)>;

// Font size in whole points, a half to the even one.
int labelFontSize(double points);
ColorRef labelColor(int LabelType);

// Writes a TextLabels row at `point`; failures reach the caller.
void insertTextLabel(Database &db, const MapPoint &point, const TextLabelProperties &p);

// Asks for a label (the dialog opens with an empty text over the last font
// and type), stores it at LastMousePoint and draws it.  `last` takes the
// accepted values.  Returns true when a label was stored.
bool ModelAddText(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, TextLabelProperties &last,
                  const TextLabelDialog &dialog, const ElementEditHooks &hooks);

// Every shown label, in table order; refreshes the map when there are labels.
// A failure shows the box naming ModelDrawAllText and ends the layer.
void ModelDrawAllText(const ElementDrawContext &ctx);

} // namespace quarn
