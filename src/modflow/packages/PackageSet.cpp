#include "modflow/packages/PackageSet.h"

#include "base/ErrorCatalogue.h"
#include "base/FileReplace.h"
#include "base/QuarnError.h"
#include "platform/SetFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

namespace {

const QString kStaging = QStringLiteral("staging");
const QString kCommit = QStringLiteral("commit");

// What the extract writes: the package files and the river check file.
const char *const kExtensions[] = { ".bas", ".bcf", ".wel", ".riv", ".drn", ".rch", ".pcg", ".oc", ".ckr" };

// A plan this program writes names a handful of files; anything longer is none of its plans.
constexpr qint64 kLongestPlan = 64 * 1024;

QString extensionOf(const QString &name)
{
    for (const char *extension : kExtensions)
        if (name.endsWith(QLatin1String(extension)))
            return QString::fromLatin1(extension);
    return QString();
}

// A file's own name: no folder, not the folder itself or its parent, and
// one line of a plan.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && !name.contains(QLatin1Char('\n')) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Called at once after the failed call, whose errno says why.
[[noreturn]] void fail(const QString &folder, const QString &name)
{
    const int error = errno;
    throw PackageSetFailure(folder, name, error ? QString::fromLocal8Bit(std::strerror(error)) : QString());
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

PackageSetFailure::PackageSetFailure(const QString &setFolder, const QString &file, const QString &why)
    : QuarnError(75, standardErrorDescription(75) + QStringLiteral(" (") + setFolder + file + QLatin1Char(')'))
    , folder(setFolder)
    , name(file)
    , reason(why)
{
}

QString packageSetFailureText(const PackageSetFailure &failure)
{
    const QString why = failure.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.reason);
    return QStringLiteral("The MODFLOW data set in %1 was being written when the program stopped, and it cannot "
                          "be finished: %2 cannot be put in place or removed%3.\rThe folder may hold MODFLOW "
                          "files partly old and partly new. Make the folder writable and free the name %2, then "
                          "open the project again or write the MODFLOW files again.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(failure.folder)), failure.name, why);
}

PackageSetRefusal::PackageSetRefusal(const QString &plan, const QString &refused, bool unknownState)
    : QuarnError(75, packageSetRefusalText(plan, refused, unknownState))
    , planPath(plan)
    , entry(refused)
{
}

QString packageSetPlanName()
{
    return QStringLiteral("quarn-modflow-set.plan");
}

QString packageSetRefusalText(const QString &planPath, const QString &entry, bool unknownState)
{
    const QString cause = unknownState
        ? QStringLiteral("The MODFLOW set plan %1 is not a plan this program writes.").arg(planPath)
        : QStringLiteral("The MODFLOW set plan %1 names \"%2\", which is not a file of the MODFLOW data set it "
                         "was written for in its folder.")
              .arg(planPath, entry);
    return cause
        + QStringLiteral("\rIt was not carried out, and no file was changed. Remove it if no MODFLOW files are "
                         "being written into that folder.");
}

bool isPackageSetName(const QString &name, const QString &stem)
{
    const QString extension = extensionOf(name);
    return isPlainName(name) && !extension.isEmpty() && name.chopped(extension.size()) == stem;
}

PackageSetPlan parsePackageSetPlan(const QByteArray &text)
{
    PackageSetPlan plan;
    const auto refuse = [&plan](const QString &entry, bool unknownState) {
        plan = PackageSetPlan {};
        plan.refused = true;
        plan.unknownState = unknownState;
        plan.entry = entry;
        return plan;
    };
    if (text.size() > kLongestPlan)
        return refuse(QString(), true);
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return refuse(QString(), true);
    const QByteArray state = lines.takeFirst();
    if (state == kCommit.toLatin1())
        plan.commit = true;
    else if (state != kStaging.toLatin1())
        return refuse(QString::fromUtf8(state), true);
    bool stemKnown = false;
    QStringList seen;
    for (const QByteArray &line : std::as_const(lines)) {
        const QString entry = QString::fromUtf8(line);
        const bool dropped = entry.startsWith(QLatin1Char('/'));
        const QString name = dropped ? entry.mid(1) : entry;
        // A name that is not the very bytes it came from would reach another file.
        if (entry.toUtf8() != line || !isPlainName(name) || extensionOf(name).isEmpty() || seen.contains(name))
            return refuse(entry, false);
        const QString stem = name.chopped(extensionOf(name).size());
        if (stemKnown && stem != plan.stem)
            return refuse(entry, false);
        plan.stem = stem;
        stemKnown = true;
        seen << name;
        (dropped ? plan.dropped : plan.names) << name;
    }
    return plan;
}

void recoverPackageSet(const QString &outputFolder)
{
    const QString folder = withSlash(outputFolder);
    const QString planPath = folder + packageSetPlanName();
    // A plan being replaced when the write stopped: the plan it would have
    // replaced (or none) still tells the state.
    removeExact(folder, replacementOf(packageSetPlanName()));
    QFile file(planPath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        fail(folder, packageSetPlanName());
    const PackageSetPlan plan = parsePackageSetPlan(file.read(kLongestPlan + 1));
    file.close();
    if (plan.refused)
        throw PackageSetRefusal(planPath, plan.entry, plan.unknownState);
    // Only files this program staged are put in place: a link would make the
    // package file whatever it points at.
    for (const QString &name : plan.names) {
        const QFileInfo staged(folder + replacementOf(name));
        if (staged.isSymLink() || (staged.exists() && !staged.isFile()))
            throw PackageSetRefusal(planPath, replacementOf(name), false);
    }
    if (plan.commit)
        for (const QString &name : plan.dropped)
            removeExact(folder, name);
    for (const QString &name : plan.names) {
        const QString target = folder + name;
        const QString staged = replacementOf(target);
        if (!QFile::exists(staged))
            continue; // already in place, or never staged
        if (plan.commit) {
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
    if (!mPlanned)
        rememberSetFolder(SetKind::Modflow, mFolder);
    writePlan(kStaging, names);
    mPlanned = true;
    mNames = names;
    const QString staged = replacementOf(mFolder + name);
    QFile file(staged);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A file replaced keeps its permissions (one the user shares with a
    // group stays shared); a new one has what the user's umask gives.
    struct stat target;
    if (written && ::stat(QFile::encodeName(mFolder + name).constData(), &target) == 0)
        written = ::fchmod(file.handle(), target.st_mode & 07777) == 0;
    written = written && file.write(text) == text.size();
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
    forgetSetFolder(SetKind::Modflow, mFolder);
}

void PackageSet::undo()
{
    for (const QString &name : mNames)
        removeExact(mFolder, replacementOf(name));
    syncFolder(mFolder);
    removeExact(mFolder, packageSetPlanName());
    forgetSetFolder(SetKind::Modflow, mFolder);
}

} // namespace quarn
