#include "modflow/packages/PackageSet.h"

#include "base/ErrorCatalogue.h"
#include "base/FileReplace.h"
#include "base/QuarnError.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace quarn {

namespace {

const QString kStaging = QStringLiteral("staging");
const QString kCommit = QStringLiteral("commit");

[[noreturn]] void fail(const QString &folder, const QString &name)
{
    throw PackageSetFailure(folder, name);
}

// The renames in a folder are on the disk once the folder itself is synced.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeExact(const QString &folder, const QString &name)
{
    const QString path = folder + name;
    if (QFile::exists(path) && !QFile::remove(path))
        fail(folder, name);
}

} // namespace

PackageSetFailure::PackageSetFailure(const QString &folder, const QString &file)
    : QuarnError(75, standardErrorDescription(75) + QStringLiteral(" (") + folder + file + QLatin1Char(')'))
    , name(file)
{
}

QString packageSetPlanName()
{
    return QStringLiteral("quarn-modflow-set.plan");
}

void recoverPackageSet(const QString &folder)
{
    const QString plan = folder + packageSetPlanName();
    // A plan being replaced when the write stopped: the plan it would have
    // replaced (or none) still tells the state.
    removeExact(folder, replacementOf(packageSetPlanName()));
    QFile file(plan);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        fail(folder, packageSetPlanName());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    file.close();
    const QString state = lines.isEmpty() ? QString() : lines.takeFirst();
    for (const QString &name : lines) {
        if (name.startsWith(QLatin1Char('/'))) {
            if (state == kCommit)
                removeExact(folder, name.mid(1));
            continue;
        }
        const QString target = folder + name;
        const QString staged = replacementOf(target);
        if (!QFile::exists(staged))
            continue; // already in place, or never staged
        if (state == kCommit) {
            if (!replaceFileWith(staged, target))
                fail(folder, name);
        } else {
            removeExact(folder, replacementOf(name));
        }
    }
    syncFolder(folder);
    removeExact(folder, packageSetPlanName());
}

PackageSet::PackageSet(const QString &folder)
    : mFolder(folder)
{
}

PackageSet::~PackageSet()
{
    if (mDone || !mPlanned)
        return;
    try {
        undo();
    } catch (...) {
        // The plan stays: the next write undoes the set.
    }
}

void PackageSet::writePlan(const QString &state, const QStringList &names)
{
    const QString text = state + QLatin1Char('\n') + names.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString plan = mFolder + packageSetPlanName();
    if (!writeFileReplacing(plan, text.toUtf8()))
        fail(mFolder, packageSetPlanName());
    syncFolder(mFolder);
}

void PackageSet::stage(const QString &name, const QByteArray &text)
{
    // The plan names a file before its staging name exists, so that a write
    // stopped at any point leaves nothing the next one does not know of.
    QStringList names = mNames;
    if (!names.contains(name))
        names << name;
    writePlan(kStaging, names);
    mPlanned = true;
    mNames = names;
    const QString staged = replacementOf(mFolder + name);
    QFile file(staged);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    written = file.flush() && written;
    if (written)
        written = ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        QFile::remove(staged);
        mNames.removeAll(name);
        fail(mFolder, name);
    }
}

void PackageSet::drop(const QString &name)
{
    if (!mDropped.contains(name))
        mDropped << name;
}

void PackageSet::commit()
{
    if (!mPlanned)
        return;
    if (mNames.isEmpty()) {
        undo();
        mDone = true;
        return;
    }
    QStringList plan = mNames;
    for (const QString &name : std::as_const(mDropped))
        if (!mNames.contains(name))
            plan << QLatin1Char('/') + name;
    writePlan(kCommit, plan);
    mDone = true;
    recoverPackageSet(mFolder);
}

void PackageSet::undo()
{
    for (const QString &name : mNames)
        removeExact(mFolder, replacementOf(name));
    syncFolder(mFolder);
    removeExact(mFolder, packageSetPlanName());
}

} // namespace quarn
