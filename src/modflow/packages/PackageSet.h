#pragma once

// A MODFLOW data set written as one: MODFLOW reads the package files of a set
// together, so a set half old and half new (a new BAS beside an old BCF) is a
// model nobody made.  The new files are first written whole under their
// staging names (each target's replacementOf name, "<file>.new"), and only
// then put in place, one rename each.  A plan file in the output folder
// says how far a write got:
//
//   "staging" and the target names: files are being staged; a write stopped
//     here is undone (the staged files removed): the old set stands;
//   "commit" and the target names: every file is staged and flushed; a
//     write stopped here is finished (the staged files renamed over their
//     targets): the new set stands.  A name after a "/" (no relative name
//     begins so) is a dropped file: its old file is removed then.
//
// recoverPackageSet, called before the next write into the folder, at the
// project's open and at the program's start (for the folders remembered in
// platform/SetFolders.h), finishes or undoes what a killed write left.
// Names are taken only from the plan, never by pattern, and a plan is carried
// out only when every name in it is a file of one set in the plan's own
// folder: a stem and the extensions the extract writes (".bas", ".bcf",
// ".wel", ".riv", ".drn", ".rch", ".pcg", ".oc" and the river check file's
// ".ckr"), each once.  Any other plan (a folder in a name, "..", another
// stem, another extension, an unknown state) is refused and left as it is,
// with nothing renamed or removed: a plan is a file anyone may put in a
// folder, and it must not delete or replace what is not its set's.

#include "base/QuarnError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// A file of the set that could not be staged, put in place or removed:
// QuarnError 75 naming it (relative to the output folder).  `reason` is the
// system's word for the failure when it gave one ("Is a directory").
class PackageSetFailure : public QuarnError
{
public:
    PackageSetFailure(const QString &folder, const QString &name, const QString &reason = QString());
    QString folder;
    QString name;
    QString reason;
};

// The text shown when a set stopped part-way cannot be finished at a
// project's open: the folder, the file, why, and what the user can do.
QString packageSetFailureText(const PackageSetFailure &failure);

// A plan that is not carried out because it names something else than the
// files of its set (or is no plan of this program's).  The description is
// the whole text the user is shown (packageSetRefusalText).
class PackageSetRefusal : public QuarnError
{
public:
    PackageSetRefusal(const QString &planPath, const QString &entry, bool unknownState);
    QString planPath;
    QString entry;
};

// The plan file's fixed name in the output folder.
QString packageSetPlanName(); // "quarn-modflow-set.plan"

// A plan's text read and checked, with no file touched.  `refused` holds the
// entry refused (the first line for a plan of no known state) and nothing
// else is then to be carried out.
struct PackageSetPlan
{
    bool commit = false; // "commit": finish the set; "staging": undo it
    QString stem; // the set's stem, shared by every name
    QStringList names; // the staged files, plain names in the plan's folder
    QStringList dropped; // files the set no longer has, removed at a commit
    bool refused = false;
    bool unknownState = false;
    QString entry; // the entry refused
};
PackageSetPlan parsePackageSetPlan(const QByteArray &text);

// True when `name` (relative to a plan's folder) can stand in a plan of the
// set of `stem`: the stem followed by one of the extract's extensions.
bool isPackageSetName(const QString &name, const QString &stem);

// The text shown for a refused plan (at planPath), naming it and the entry.
QString packageSetRefusalText(const QString &planPath, const QString &entry, bool unknownState);

// Finishes or undoes an interrupted write of a set in `folder` (ending in
// "/" or not); nothing to do without a plan.  Throws PackageSetRefusal for a
// plan it refuses (left as it is, nothing changed) and PackageSetFailure
// when a rename or removal fails (the plan then stays for the next try).
void recoverPackageSet(const QString &folder);

class PackageSet
{
public:
    // folder: the output folder, ending in "/"; names are relative to it.
    explicit PackageSet(const QString &folder);
    // Removes whatever was staged and not committed.
    ~PackageSet();
    PackageSet(const PackageSet &) = delete;
    PackageSet &operator=(const PackageSet &) = delete;

    // Writes the text whole under the staging name of `name`; throws
    // PackageSetFailure when it cannot (nothing of this file is then staged).
    void stage(const QString &name, const QByteArray &text);
    // A file of the set whose new text could not be made: its old file is
    // removed when the set goes in place, so that no old file stands beside
    // the new ones as if it were of them.  A name also staged stays.
    void drop(const QString &name);
    // Puts every staged file in place.  Throws PackageSetFailure when the
    // plan cannot be written (nothing changes; the failure names the plan)
    // or a rename fails (the plan stays, so the next write finishes the set).
    void commit();

    const QStringList &staged() const { return mNames; }

private:
    void writePlan(const QString &state, const QStringList &names);
    void undo();

    QString mFolder;
    QStringList mNames;
    QStringList mDropped;
    bool mPlanned = false;
    bool mDone = false;
};

} // namespace quarn
