#pragma once

// Bringing a project database of an older schema version (100 to 122) up to
// the current version 123.
//
// The project-open command reads the stored version and, when the user agrees,
// calls DBUpdate.  The version steps (UpgradeSteps.h) add fields and tables and
// convert the rows already stored; they run one after another on one
// connection inside ONE transaction, and the new version is written at the
// end of that transaction.  A failure at any step therefore rolls everything
// back: the file is left exactly as it was, the user sees the failure boxes,
// and DBUpdate returns false so that the caller does not open the project
// (the classic upgrade left half-converted files behind and opened them).

#include <QString>

#include <optional>

namespace quarn {

class Database;

class BusyBox;
class Prompter;

// "Please Note" box text shown after the steps that make old solutions invalid.
QString upgradeInvalidatesSolutionText();

// Upgrades the project database db (a connection of its own, with no
// transaction open) from OldVersion to 123.  OldVersion
// advances as the steps run: 123 after a complete run; after a failure the
// number of the step that failed (the file itself keeps its old version).
// Shows the busy box "Updating Database...", the "Please Note" boxes of steps
// 102 and 103 and, on failure, QuarnErrorAnalysis and "Update Failed".
// Returns true only when the file now holds version 123.
bool DBUpdate(Database &db, int &OldVersion, Prompter &prompter, BusyBox &busy);

// The oldest version the upgrade knows: 100, the file before ProjectVersion.
inline constexpr int kOldestProjectVersion = 100;

// The stored schema version; the oldest one for a file from before the field
// (none, or Null); nothing when no upgrade step starts there (text, a
// fraction, a number out of range).
std::optional<int> storedProjectVersion(Database &db);

// The version check of a project's open, on its one connection: an older
// schema upgraded when the user agrees ("Version Update"; No ends with "Must
// update"), a newer one refused ("Can't open database").  NotProject: no
// upgrade starts at the stored version (the caller says the file is no
// project); Refused: the boxes have said why.
enum class VersionCheck { Current, NotProject, Refused };
VersionCheck DBCheckVersion(Database &db, Prompter &prompter, BusyBox &busy);

QString versionUpdateTitle();
QString versionUpdateText();
QString mustUpdateTitle();
QString mustUpdateText();
QString newerVersionTitle();
QString newerVersionText();

} // namespace quarn
