#pragma once

// The water balance the solver computed for one lake, as the lake window
// shows it: the lake's block of Lakes.out in the solution folder (found by the
// solver label of the lake's first segment), with precipitation and
// evapotranspiration computed from the lake's area and the string's rates, and
// both sides added up.  The window (gui/LakeInfoWindow) only shows the texts.

#include <QString>

namespace quarn {

class Database;
class Prompter;

struct LakeInfo
{
    QString label;            // the lake string's Label
    QString firstQuarnLabel;  // the header label of its block
    QString lastQuarnLabel;
    QString stage, area;
    QString groundwaterIn, groundwaterOut;
    QString streamIn, streamOut;
    QString overlandIn, overlandOut;
    QString error, errorPercent;
    QString precipitation, evapotranspiration;
    QString totalIn, totalOut;
    // Unit captions: "m"/"ft", "m^2"/"ft^2", "m^3/day"/"ft^3/day".
    QString stageUnits, areaUnits, flowUnits;
};

// Fills `info` for the lake string of vertex `vid`.  Without Lakes.out in the
// solution folder it shows "File LAKES.OUT not found" ("No File") and returns
// false with only the unit captions set.  Database failures reach the caller
// as QuarnError.
bool LakeInfoInit(Database &db, qint32 vid, const QString &solutionFolder, LakeInfo &info, Prompter &prompter);

} // namespace quarn
