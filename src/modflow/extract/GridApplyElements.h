#pragma once

// GridApplyElements: the regional model's wells, line-sink strings and
// impermeable barriers carried over to the cells of the extract grid, read
// from the open project and handed element by element, segment by segment,
// to the cell assignment (CellAssigner).
//
// In this order: wells (discharge, head, then partially penetrating discharge
// and head; ponds and transient wells are left out, and Theis wells are
// named once in an information box), discharge-specified strings (kind WELL,
// the sink density interpolated along the string by length), head-specified
// strings (DRAIN for drains, else LINESINK, the head interpolated), then
// barriers (only impermeable ones; any other is named in a warning and left
// out; a closed barrier also closes its ring).  Labels are the solver's:
// "WL_" and the well's VID in six digits, "LS_", the string's PID in six
// digits, "_" and the Seq of the segment's end vertex in four.
//
// The caller has emptied the cell lists.  Nothing is written to the project.

#include <QString>

namespace quarn {

class CellPainter;
class Database;
class ExtractGrid;
class Prompter;

// Returns false after a failure, which it has shown in the standard box
// "Unhandled error in GridApplyElements"; the cells added before it stay.
bool GridApplyElements(
    Database &db, ExtractGrid &grid, double factor, Prompter &prompter, CellPainter *painter);

QString wellCellLabel(qint64 vid);
QString segmentCellLabel(qint64 pid, qint64 seq);

} // namespace quarn
