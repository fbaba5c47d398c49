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
// recoverPackageSet, called before the next write into the folder (and
// wherever a folder's set is about to be read), finishes or undoes what a
// killed write left.  Names are taken only from the plan, never by pattern.

#include "base/QuarnError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// A file of the set that could not be staged, put in place or removed:
// QuarnError 75 naming it (relative to the output folder).
class PackageSetFailure : public QuarnError
{
public:
    PackageSetFailure(const QString &folder, const QString &name);
    QString name;
};

// The plan file's fixed name in the output folder.
QString packageSetPlanName(); // "quarn-modflow-set.plan"

// Finishes or undoes an interrupted write of a set in `folder` (ending in
// "/"); nothing to do without a plan.  Throws PackageSetFailure when a
// rename or removal fails (the plan then stays for the next try).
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
