#pragma once

// The solution's contour lines and pathlines on the map: readers of the
// contour file (<name>.CTR) and the pathline file (<name>.PTH) as isoliner and
// quarn1 write them, and the drawing of both through the drawing layer, with
// one level label per contour line and the time and elevation tic marks of
// the paths (written to TICMARKST.TIC and TICMARKSZ.TIC for the exports).
// The map's redraw calls these in its result layers; they draw into whatever
// target the drawing layer holds (map picture or printer page).

#include "view/ColorRef.h"
#include "view/ModelCoordinates.h"
#include "view/WorldWindow.h"

#include <QString>

#include <vector>

namespace quarn {

class Prompter;
class VGraphGDI;

// One field of a fixed-column line: the characters of columns first..last
// (counted from 1) read as a number; a field holding no number reads 0.
double columnNumber(const QString &line, int first, int last);

struct LineStyle
{
    ColorRef color = 0;
    double widthPoints = 0;
    int penStyle = 0;
};

struct ContourDrawRequest
{
    QString file;           // the contour file
    ModelFrame frame;       // model to world
    WorldWindow viewWindow; // for the label rectangle
    LineStyle style;        // the display options
    bool streamFunction = false; // contour type "Stream Function": one-pixel solid red
};

// The level label of a contour: "###0.0".
QString contourLevelText(double level);
// The label's angle in degrees for a segment (world coordinates), never upside down.
double contourLabelAngle(double x1, double y1, double x2, double y2);

// Draws every contour line of the file.  A missing file draws nothing.  A
// failure while reading or drawing shows the standard box naming
// ModelDrawContours; what was drawn before stays.  Lines longer than the
// drawing layer takes in one call are drawn in pieces.
void ModelDrawContours(VGraphGDI &gdi, const ContourDrawRequest &request, Prompter &prompter);

struct PathlineDrawRequest
{
    QString file;           // the pathline file
    QString ticFolder;      // where TICMARKST.TIC and TICMARKSZ.TIC go
    ModelFrame frame;
    WorldWindow viewWindow; // points outside are dropped
    LineStyle style;
    bool timeTics = false;
    double timeTicSpacing = 365;
    bool elevationTics = false;
    double elevationTicSpacing = 0; // not positive: no elevation marks
    // The most marks of both kinds one drawing makes: a damaged file's times
    // or elevations must not fill the memory with marks (ten thousand paths
    // of a hundred marks each stay well below).  Beyond it the drawing fails
    // with Overflow.
    int maxTics = 1000000;
};

struct PathlineDrawResult
{
    int paths = 0;       // drawn
    int timeTics = 0;
    int elevationTics = 0;
};

// Draws every path of the file with its tic marks and rewrites both tic-mark
// files.  A failure shows the standard box naming ModelDrawPathlines.
PathlineDrawResult ModelDrawPathlines(VGraphGDI &gdi, const PathlineDrawRequest &request, Prompter &prompter);

} // namespace quarn
