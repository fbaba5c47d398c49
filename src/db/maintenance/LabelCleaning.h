#pragma once

// Cleaning of the short names users give to elements (labels) and to scenario
// parameters (scenario names), as the property dialogs would have accepted
// them: no blanks, a length limit with unique cropped names, and for scenario
// names no comma, dash or underscore.  The integrity pass at project open
// (DbIntegrity.h) runs both routines.
//
// Tables and fields come only from the fixed lists of this file; values reach
// SQL as bound parameters.

#include <QList>
#include <QString>

namespace quarn {

class Database;

class Prompter;

// One text field of one set of rows to clean.
struct CleanTarget
{
    QString table;
    QString flagField;   // empty: every row; otherwise the rows whose flag is True
    QString field;
    int length = 20;     // the most characters a value may keep
    QString messageSpace; // shown once when a blank was removed
    QString messageCrop;  // shown once when a value was cropped
};

// The seven fields the integrity pass cleans, in its order: test-point labels
// (20), well labels (32, the length the well dialog accepts), then the
// scenario names (12) of flagged inhomogeneities, line-sink strings and the
// model row.
QList<CleanTarget> integrityCleanTargets();

// Removes every blank from the field's values (a value of blanks only becomes
// "blank"), then crops values longer than `length` to the first characters,
// "~" and the lowest number that makes the name unique among the same rows
// (without regard to case).  Boxes titled "DB Integrity Check".  Each pass is
// written in one transaction before its box.  On a failure shows the standard
// failure box naming CropAndRemoveSpaces and returns false; the pass that
// failed is undone, a pass already reported stays.
bool CropAndRemoveSpaces(Database &db, const CleanTarget &target, Prompter &prompter);

// Removes commas, dashes and underscores from the scenario names of flagged
// rows (the first model row, every inhomogeneity and line-sink string).  A name
// made only of those characters would become the empty text, which no field
// holds: such a row is taken out of the scenarios instead (flag False, name
// "__NONE__") and the user is told once.  All in one transaction; the failure
// box names RemoveBadScenChar.
bool RemoveBadScenChar(Database &db, Prompter &prompter);

// The first Length-1-d characters, "~" and i (d the digits of i).
QString croppedCandidate(const QString &value, int length, int i);

} // namespace quarn
