#pragma once

// Sets of files a killed write left half in place - a shapefile's members
// (ShapefileStage), a MODFLOW data set (PackageSet) - finished or undone
// before anyone reads them: at the program's start for every folder it
// remembers writing sets into (platform/SetFolders.h), and at a project's
// open for the project's own folders.  Each writer finishes its folder again
// before it writes there.
//
// A record or plan that names anything but the files of its own set is
// refused and left as it is; the user is told in a box naming it.  A folder
// is forgotten once nothing of its kind is left there to finish.

#include <QStringList>

namespace quarn {

class Prompter;

// The box of a refused MODFLOW set plan: its text, exclamation icon, "Error".
void showPackageSetRefusal(Prompter &prompter, const QString &text);

// The folders' sets (duplicates and empty names ignored).  A MODFLOW set
// that cannot be finished is told in a box naming its folder, the file and
// what to do (packageSetFailureText; its plan stays for the next try); a
// shapefile set that cannot be is tried again later.
void recoverSetsIn(const QStringList &folders, Prompter &prompter);

// The start-up pass over the remembered folders.  A folder that is not
// there now (a drive not mounted) stays remembered.  A MODFLOW set that
// cannot be finished is told as at an open, and stays remembered for the
// next start: another program may read that folder before then.
void recoverRememberedSets(Prompter &prompter);

} // namespace quarn
