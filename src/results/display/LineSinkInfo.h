#pragma once

// The line-sink information of one segment of a line-sink string: the
// segment that ends at a picked vertex (VID), from the previous vertex in Seq
// order.  With a valid solution the values come from the segment's LSResults
// row and the walk along the string (length, total and cumulative
// discharge); without one from the string's own row, with the specified head
// interpolated at the segment's midpoint.  The window (gui/LineSinkInfoWindow)
// shows the fourteen rows of LineSinkInfo; it is opened by a right click on a
// string's vertex.

#include <QString>

#include <array>

namespace quarn {

class Database;
class Prompter;

struct LineSinkInfo
{
    static constexpr int Rows = 14;
    std::array<QString, Rows> captions;
    std::array<QString, Rows> values;
    std::array<QString, Rows> units;
    bool lakeButton = false; // "Lake Information..." offered (a solved lake string)
    bool crash = false;      // the last solved fill found a segment without results

    // As the window is before its first fill: values "0" (row 0 empty), units "units".
    LineSinkInfo();
};

// The message of a segment without results ("No data available!" CR LF
// "First solve problem").
QString lineSinkNoDataText();

// A right press on the first vertex of a string: no segment ends there.
// "No Linesink selected." CR "Please choose a different vertex.", title "No
// Linesink Selected", exclamation icon.
bool isFirstLinesinkVertex(Database &db, qint32 vid);
void showNoLinesinkSelected(Prompter &prompter);

// Fills `info` for a valid solution.  A segment from the string's second
// vertex up to the picked one without a result row (or without a discharge)
// shows the "No data available!" box, sets info.crash and returns false; the
// values keep what they held.  Any other failure shows the standard box
// naming LSInfoInit and returns false with crash unset (the window shows
// what was filled).
bool LSInfoInit(Database &db, qint32 vid, LineSinkInfo &info, Prompter &prompter);

// Fills `info` without a solution.  Failures reach the caller as QuarnError.
void LSInfoNoSolution(Database &db, qint32 vid, LineSinkInfo &info);

} // namespace quarn
