#pragma once

// Highlighting single matches of the search window on the map.  A selected
// entry's element or result segment is drawn straight onto the map picture
// by inversion, and drawn again (which restores every pixel exactly) when
// the entry is deselected; nothing of it is stored, and any full redraw of
// the map removes all highlights.
//
// The figure of an entry comes from the row of the last search at the
// entry's place (the list was filled from the same query in the same order):
// an element string or polygon by its vertices, a well or test point by its
// vertex, a line-sink result segment by its ends, an inhomogeneity or
// barrier result segment from its first vertex through its centre to its far
// end, or, after a "% error" search, the half to the centre with marks at
// the vertex and the centre that meet the criterion.

#include "results/display/SearchQuery.h"
#include "view/MapPoint.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace quarn {

class Database;
class PictureBox;
class VGraphGDI;

struct HighlightFigure
{
    std::vector<std::vector<MapPoint>> lines; // polylines, world coordinates
    std::vector<MapPoint> marks;              // points marked with a small square
};

// The figure of entry `index` (from 0).  Empty when the index lies beyond the
// rows, and when the search itself cannot run (a column the tables lack):
// then nothing is drawn and nothing is said.  Throws QuarnError when a row or vertex it
// needs is missing.
HighlightFigure searchHighlightFigure(Database &db, const SearchQuery &query, const QString &category, int index);

// Whether an error value meets the criterion text of a "% error" search
// (">=5", "<2", "=1", " BETWEEN 1 AND 5", both bounds excluded).
bool meetsErrorCriterion(const QString &criterion, double value);

// Inverts the figure's pixels on the picture: lines 2.5 points wide, marks
// squares of markPixels.  Drawing it twice restores the picture.
void invertHighlightFigure(VGraphGDI &gdi, PictureBox &picture, const HighlightFigure &figure, int markPixels = 7);

// Which entries are drawn now, so that a figure is inverted only when its
// entry's state really changes; forgets everything when the map has been
// redrawn since (the picture generation moved).
class SearchHighlighter
{
public:
    // draw inverts the entry's figure.  Returns whether it drew.
    bool setEntry(int index, bool selected, int pictureGeneration, const std::function<void()> &draw);
    void forget() { mDrawn.clear(); }
    bool isDrawn(int index) const { return mDrawn.contains(index); }

private:
    QSet<int> mDrawn;
    int mGeneration = -1;
};

} // namespace quarn
