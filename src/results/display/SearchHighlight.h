#pragma once

// Highlighting single matches of the search window on the map.  A selected
// entry's match is drawn in the highlight look (DrawMode 2) straight onto the
// map picture; a deselected one is drawn back in its normal look (an element
// is erased first, DrawMode 3, and drawn again in DrawMode 1).  Nothing of it
// is stored: any full redraw of the map removes all highlights.
//
// The match of an entry is the row of the last search at the entry's place
// (the list was filled from the same query in the same order).  It is drawn
// by the elements' own routines where the row is an element (an
// inhomogeneity, barrier or line-sink string, a well found by its label, a
// test point with its result), and as a segment where the row is a result:
// a line-sink segment yellow with end markers, an inhomogeneity or barrier
// segment red after a label search, or, after a "% error" search, only the
// markers of the vertex and the centre that meet the criterion.

#include "results/display/SearchQuery.h"
#include "view/ColorRef.h"

#include <QString>

namespace quarn {

class Database;
struct ElementDrawContext;

// Draws entry `index` (from 0) of the last search in the state of its
// selection and refreshes the map.  Returns false, having drawn nothing and
// said nothing, when the search itself cannot run (a column the tables lack)
// or the entry lies beyond its rows.  Throws QuarnError when a row, vertex or
// well the entry needs is missing; the caller says "Unable to highlight!".
// A test point whose drawing fails says so itself, with the exclamation icon.
bool searchHighlight(const ElementDrawContext &ctx, const SearchQuery &query, const QString &category, int index,
                     bool selected);

// Whether an error value meets the criterion text of a "% error" search
// (">=5", "<2", "=1", " BETWEEN 1 AND 5", both bounds excluded).
bool meetsErrorCriterion(const QString &criterion, double value);

// The restore colour of a line-sink result segment of a category: the fixed
// colour of a kind's category, the kind colour of the owning string (by the
// row's label) for "Linesink Strings (All)" and "Linesinks".
ColorRef linesinkSegmentColor(Database &db, const QString &category, const QString &label);

} // namespace quarn
