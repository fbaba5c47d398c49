#pragma once

// The results overlay: the solved line sinks drawn over everything else on
// the map as bars whose width grows with a chosen result (percent head error,
// strength, base flow, stream flow) and whose colour tells its sign, or only
// the recharging or percolating segments marked.  The settings (what to show,
// the value drawn 12 points wide, whether the overlay is on at all) are the
// "Results Overlay Selections" dialog's (gui/ResultOverlayDialog), which
// keeps them for the whole program run; the map's overlay layer reads them at
// every redraw and draws from LSResults.

#include "view/ColorRef.h"

#include <QString>

#include <optional>
#include <vector>

namespace quarn {

class Database;
class Prompter;
class VGraphGDI;

// The dialog's state.
struct ResultOverlaySettings
{
    bool show = false;        // "Display Graphical Results Information"
    int option = 0;           // 0 "Percent Error" .. 5 "Highlight Percolating"
    QString minText = QStringLiteral("0");
    QString maxText = QStringLiteral("0");
    QString scaleText = QStringLiteral("0"); // "Maximum for Scaling:"
    int result = 0;           // 0 before the first close, 1 OK, 2 Cancel
    bool loaded = false;      // the dialog's first use has run the option handler
    // The two frames ("What to Display", "Scaling") are enabled as the show
    // box was last clicked; until its first click they keep their enabled
    // design state.
    bool framesEnabled = true;

    // "Head Error", "Strength", "Baseflow", "Streamflow", "Recharging",
    // "Percolating" or "off".
    QString LSMode() const;
    // The leading number of the scaling text, 0 without one.
    double LSScaleMax() const;
};

// The option captions, 0 to 5.
QStringList overlayOptionCaptions();

// Bar width in points of a value: 0.05 + |v| x 12 / scale, held between 2 and 24.
double overlayBarWidth(double value, double scaleMax);

// One LSResults row as the overlay reads it.
struct OverlayRow
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Error = 0, Discharge = 0, BaseFlow = 0, OverlandFlow = 0;
    double SpecifiedHead = 0, CalculatedHead = 0, Depth = 0;
};

struct OverlayLine
{
    ColorRef color = 0;
    double widthPoints = 2;
};

// What one row draws in a mode: nothing, a bar, or a bar with a light grey
// line over it.
std::vector<OverlayLine> overlayLines(const OverlayRow &row, const QString &mode, double scaleMax);

// ModelDrawResultsOverlay: every row of LSResults by the settings, when the
// layer is on and the scale is not 0.  A failure shows the standard box
// naming ModelDrawResultsOverlay; the bars drawn before it stay.
void ModelDrawResultsOverlay(VGraphGDI &gdi, Database &db, bool layerOn, const ResultOverlaySettings &settings,
                             Prompter &prompter);

// Selecting an option in the dialog: with head-specified line sinks in the
// solution and an option 0 to 3, the smallest and largest value go into the
// min and max texts and the proposed scale (the larger magnitude) into the
// scaling text.  Returns true when it did so (the caller then enables the
// layer item).
bool selectOverlayOption(ResultOverlaySettings &settings, int option, Database &db);

// OK: warns when the scale is 0 (the dialog closes all the same) and sets
// result 1.  Returns the state for the layer item's check mark.
bool acceptOverlaySettings(ResultOverlaySettings &settings, Prompter &prompter);

} // namespace quarn
