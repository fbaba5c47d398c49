#pragma once

// What every element drawing routine needs: the drawing layer it draws
// through, the open project it reads its rows from, the Prompter for its
// failure box, and the display switches of the View menu and the solution
// state that decide what is shown.  The map redraw (and the printer path)
// builds one ElementDrawContext per pass and hands it to the element layers
// in their fixed order; entry and selection build one to draw a single
// element.  No routine keeps any of it between calls.

#include "view/ColorRef.h"
#include "view/WorldWindow.h"

namespace quarn {

class Database;
class Prompter;
class VGraphGDI;

// How an element is drawn: its own colours, highlighted, erased in the map's
// back colour, or (wells only) the colour of a solved head below -1000.
enum DrawMode : int { DrawNormal = 1, DrawSelected = 2, DrawErase = 3, DrawHeadBelowLimit = 4 };

// The highlight colour of a selection.
inline constexpr ColorRef kHighlightColor = rgbColor(255, 0, 0);

// View-menu switches and the state of the solution and of the map that the
// element layers read.  The defaults are those of a freshly opened project.
struct ElementDisplay
{
    bool validSolution = false;        // gblValidSolution
    bool showLinesinkVertices = false; // View > Show Vertices > "Linesink Vertices"
    bool linesinkEntry = false;        // a line-sink string is being entered (markers on)
    bool showStreamLinkages = false;   // View "Show Stream Linkages"
    bool showHydrographyLabels = false; // View "View Hydrography Labels"
    bool showTestPoints = true;        // View > Test Points > "Show Test Points"
    double linesinkShadow = 0.0;       // shadow width in points (display options)
    bool showInhoVertices = false;     // View > Show Vertices > "Inhomogeneity Vertices"
    bool showDomainVertices = false;   // View > Show Vertices > "Domain and Boundary Vertices"
    bool stringEntry = false;          // a string or polygon is being entered (gblMouseMode 5)
    bool inhoEntry = false;            // an inhomogeneity is being entered
    bool moveVertexPending = false;    // Edit > Move waits for its press
    bool showUnitBoundaries = true;    // View > Hydrologic Unit > "Hydrologic Unit Boundary"
    bool showFarFieldBoundaries = true; // View > Hydrologic Unit > "FarField Boundary"
    bool showCapzones = true;          // View > "Wellhead Protection Areas"

    // Test-point display: 1 numerical values, +2 scaled symbols; the maxima
    // are the relative errors in percent drawn at full symbol size.
    int tpMode = 2;
    double tpMaxError = 10.0;
    double tgMaxError = 50.0;
    double tsMaxError = 10.0;
};

struct ElementDrawContext
{
    VGraphGDI &gdi;
    Database &db;
    Prompter &prompter;
    ElementDisplay display;
    // Factor from base-map to computation lengths (model settings).
    double basemapConvert = 1.0;
    // The map window being drawn, base-map units (text labels read its width).
    WorldWindow viewWindow;
    // The back colour of the map picture: drawing in it erases.
    ColorRef backColor = rgbColor(255, 255, 255);
};

// The colour of a DrawMode for kinds whose normal colour is `normal`:
// normal, highlight, back colour, else black.
inline ColorRef drawModeColor(const ElementDrawContext &ctx, int mode, ColorRef normal)
{
    switch (mode) {
    case DrawNormal:
        return normal;
    case DrawSelected:
        return kHighlightColor;
    case DrawErase:
        return ctx.backColor;
    default:
        return rgbColor(0, 0, 0);
    }
}

} // namespace quarn
