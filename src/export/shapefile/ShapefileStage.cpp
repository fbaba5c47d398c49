#include "export/shapefile/ShapefileStage.h"

#include "base/FileReplace.h"
#include "base/QuarnError.h"
#include "export/shapefile/WriteDBF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace quarn {

namespace {

const QString kStagePrefix = QStringLiteral(".quarn-export-");
const QString kCommitName = QStringLiteral("commit");
const QString kLockName = QStringLiteral("lock");

// The members of a set as the stage names them.
struct Member
{
    const char *staged;
    const char *extension;
};
constexpr Member kMembers[] = {
    {"layer.shp", "shp"}, {"layer.shx", "shx"}, {"layer.dbf", "dbf"}, {"layer.cpg", "cpg"}};

// Every name a staging folder may hold: the members and the temporary names
// they are written under, the attribute table's own temporary name, the
// record of a commit and its replacement, the lock.
QStringList stageFileNames()
{
    QStringList names;
    for (const Member &member : kMembers)
        names << QString::fromLatin1(member.staged) << replacementOf(QString::fromLatin1(member.staged));
    names << QStringLiteral(".~layer.dbf.dbf") << kCommitName << replacementOf(kCommitName) << kLockName;
    return names;
}

bool isMemberName(const QString &name)
{
    for (const Member &member : kMembers)
        if (name == QLatin1String(member.staged))
            return true;
    return false;
}

std::unique_ptr<QLockFile> lockOf(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + kLockName);
    lock->setStaleLockTime(0); // held as long as its program runs, however long the export takes
    return lock;
}

// Removes the files of a staging folder by name, then the folder when that
// leaves it empty; the lock goes last, with the folder.
void removeStage(const QString &folder, QLockFile *lock)
{
    for (const QString &name : stageFileNames())
        if (name != kLockName)
            QFile::remove(folder + QLatin1Char('/') + name);
    if (lock)
        lock->unlock();
    QDir().rmdir(folder);
}

// Carries out a recorded commit: "rename <member> <target>" puts a member in
// place (done already when the member is gone), "remove <target>" deletes a
// file the set no longer has.  Targets lie in the folder of the stage.
bool carryOut(const QString &stage, const QString &setFolder, const QByteArray &record)
{
    bool ok = true;
    for (const QByteArray &line : record.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QString target = fields.isEmpty() ? QString() : QString::fromUtf8(fields.last());
        if (target.isEmpty() || target.contains(QLatin1Char('/')) || target == QLatin1String(".") ||
            target == QLatin1String(".."))
            continue; // not a name this program records
        const QString targetPath = setFolder + QLatin1Char('/') + target;
        if (fields.size() == 3 && fields.at(0) == "rename") {
            const QString member = QString::fromUtf8(fields.at(1));
            const QString staged = stage + QLatin1Char('/') + member;
            if (isMemberName(member) && QFileInfo::exists(staged) && !replaceFileWith(staged, targetPath))
                ok = false;
        } else if (fields.size() == 2 && fields.at(0) == "remove") {
            QFile::remove(targetPath);
        }
    }
    return ok;
}

} // namespace

QString ShapefileStage::memberPath(const QString &shapePath, const QString &extension)
{
    const qsizetype slash = shapePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = shapePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? shapePath.left(dot) : shapePath;
    return stem + QLatin1Char('.') + extension;
}

ShapefileStage::ShapefileStage(const QString &shapePath) : mShapePath(shapePath)
{
    const QString setFolder = QFileInfo(shapePath).absolutePath();
    recoverInterrupted(setFolder);
    // Beside the chosen file, so that putting the files in place is a rename.
    QTemporaryDir folder(setFolder + QLatin1Char('/') + kStagePrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        throw QuarnError(75, QStringLiteral("Path/File access error (%1: %2)").arg(setFolder, folder.errorString()));
    folder.setAutoRemove(false);
    mFolder = folder.path();
    mLock = lockOf(mFolder);
    if (!mLock->tryLock(0)) {
        QDir().rmdir(mFolder);
        throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(setFolder));
    }
    mStagedShape.SetFileSpec(mFolder + QStringLiteral("/layer.shp"));
    mStagedDbf = mFolder + QStringLiteral("/layer.dbf");
}

ShapefileStage::~ShapefileStage()
{
    // A commit that stopped part-way keeps its record for the next export to finish.
    if (QFileInfo::exists(mFolder + QLatin1Char('/') + kCommitName))
        return;
    removeStage(mFolder, mLock.get());
}

void ShapefileStage::commit()
{
    if (mCommitted)
        return;
    mCommitted = true;
    const bool table = QFileInfo::exists(mStagedDbf);
    if (table)
        writeWholeFile(mFolder + QStringLiteral("/layer.cpg"), QByteArray(WriteDBF::kCodePage) + "\r\n");
    QByteArray record;
    for (const Member &member : kMembers) {
        const QString target = QFileInfo(memberPath(mShapePath, QLatin1String(member.extension))).fileName();
        if (QFileInfo::exists(mFolder + QLatin1Char('/') + QLatin1String(member.staged)))
            record += "rename\t" + QByteArray(member.staged) + '\t' + target.toUtf8() + '\n';
        else // an old table of the chosen name would describe other shapes
            record += "remove\t" + target.toUtf8() + '\n';
    }
    const QString setFolder = QFileInfo(mShapePath).absolutePath();
    if (!writeFileReplacing(mFolder + QLatin1Char('/') + kCommitName, record))
        throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(mShapePath));
    if (!carryOut(mFolder, setFolder, record))
        throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(mShapePath));
    QFile::remove(mFolder + QLatin1Char('/') + kCommitName);
}

void ShapefileStage::recoverInterrupted(const QString &folder)
{
    const QDir dir(folder);
    const QStringList stages = dir.entryList({kStagePrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : stages) {
        const QString stage = dir.absoluteFilePath(name);
        const auto lock = lockOf(stage);
        if (!lock->tryLock(0))
            continue; // an export of a program still running
        QFile record(stage + QLatin1Char('/') + kCommitName);
        if (record.exists()) {
            if (!record.open(QIODevice::ReadOnly))
                continue;
            const QByteArray recorded = record.readAll();
            record.close();
            if (!carryOut(stage, dir.absolutePath(), recorded))
                continue; // tried again next time
        }
        removeStage(stage, lock.get());
    }
}

} // namespace quarn
