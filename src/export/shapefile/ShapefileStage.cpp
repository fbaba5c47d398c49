#include "export/shapefile/ShapefileStage.h"

#include "base/FileReplace.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/SaveFile.h"
#include "export/shapefile/WriteDBF.h"
#include "platform/SetFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <iterator>

#include <sys/stat.h>

namespace quarn {

namespace {

const QString kStagePrefix = QStringLiteral(".quarn-export-");
const QString kCommitName = QStringLiteral("commit");
const QString kLockName = QStringLiteral("lock");

// A record this program writes holds four short lines; anything longer is none of its records.
constexpr qint64 kLongestRecord = 16 * 1024;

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

// A failure of the stage's own writes: a full disk is said to be full, as
// the layers' writes say it; anything else names the file or folder.
QuarnError stageFailure(int error, const QString &named)
{
    if (error == ENOSPC)
        return QuarnError(61, QStringLiteral("Disk full"));
    return QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(named));
}

// Writes a small file of the stage whole; throws stageFailure on failure.
void writeStageFile(const QString &path, const QByteArray &bytes, const QString &named)
{
    SaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    // Qt tells a full disk on a write apart from other write failures.
    const int error = errno == ENOSPC || file.error() == QFileDevice::ResourceError ? ENOSPC : errno;
    throw stageFailure(error, named);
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

// Carries out a checked record: each member put in place (done already when
// the member is gone), each file the set no longer has removed.  Targets lie
// in the folder of the stage.  The failure of a rename is left in `error`.
bool carryOut(const QString &stage, const QString &setFolder, const StageRecord &record, int *error = nullptr)
{
    bool ok = true;
    for (const StageRecord::Step &step : record.steps) {
        const QString targetPath = setFolder + QLatin1Char('/') + step.target;
        if (step.rename) {
            const QString staged = stage + QLatin1Char('/') + step.member;
            if (QFileInfo::exists(staged) && !replaceFileWith(staged, targetPath)) {
                if (ok && error)
                    *error = errno;
                ok = false;
            }
        } else {
            QFile::remove(targetPath);
        }
    }
    return ok;
}

QStringList stagingFoldersIn(const QDir &dir)
{
    return dir.entryList({kStagePrefix + QLatin1Char('*')},
                         QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

} // namespace

StageRecord readStageRecord(const QByteArray &record)
{
    StageRecord read;
    const auto refuse = [&read](const QString &entry) {
        read = StageRecord{};
        read.refused = true;
        read.entry = entry;
        return read;
    };
    if (record.size() > kLongestRecord)
        return refuse(QString());
    QList<QByteArray> lines = record.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool named[std::size(kMembers)] = {};
    bool stemKnown = false;
    for (const QByteArray &line : std::as_const(lines)) {
        const QString text = QString::fromUtf8(line);
        QString shown = text;
        shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // A name that is not the very bytes it came from would reach another file.
        if (text.toUtf8() != line || text.contains(QChar(0)))
            return refuse(shown);
        const QStringList fields = text.split(QLatin1Char('\t'));
        StageRecord::Step step;
        if (fields.size() == 3 && fields.at(0) == QLatin1String("rename")) {
            step.rename = true;
            step.member = fields.at(1);
            step.target = fields.at(2);
        } else if (fields.size() == 2 && fields.at(0) == QLatin1String("remove")) {
            step.target = fields.at(1);
        } else {
            return refuse(shown);
        }
        if (step.target.isEmpty())
            return refuse(shown);
        const qsizetype dot = step.target.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : step.target.mid(dot + 1);
        std::size_t member = std::size(kMembers);
        for (std::size_t i = 0; i < std::size(kMembers); ++i)
            if (extension == QLatin1String(kMembers[i].extension))
                member = i;
        const QString stem = step.target.left(dot);
        if (member == std::size(kMembers) || step.target.contains(QLatin1Char('/')) || named[member] ||
            (stemKnown && stem != read.stem))
            return refuse(step.target);
        if (step.rename && step.member != QLatin1String(kMembers[member].staged))
            return refuse(step.member);
        named[member] = true;
        read.stem = stem;
        stemKnown = true;
        read.steps << step;
    }
    for (const bool isNamed : named)
        if (!isNamed)
            return refuse(QString());
    return read;
}

QString stageRecordRefusalText(const QString &recordPath, const QString &entry)
{
    const QString cause =
        entry.isEmpty()
            ? QStringLiteral("The staging record %1 does not name the four files of one shapefile.").arg(recordPath)
            : QStringLiteral("The staging record %1 names \"%2\", which is not a file of the shapefile it was "
                             "written for.")
                  .arg(recordPath, entry);
    return cause + QStringLiteral("\rIt was not carried out, and no file was changed. Remove its folder if no "
                                  "shapefile is being exported there.");
}

void showStageRecordRefusal(Prompter &prompter, const QString &recordPath, const QString &entry)
{
    prompter.message(stageRecordRefusalText(recordPath, entry), MsgButtons::Ok, MsgIcon::Exclamation,
                     QStringLiteral("Export Shapefile"));
}

QString ShapefileStage::memberPath(const QString &shapePath, const QString &extension)
{
    const qsizetype slash = shapePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = shapePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? shapePath.left(dot) : shapePath;
    return stem + QLatin1Char('.') + extension;
}

ShapefileStage::ShapefileStage(const QString &shapePath, Prompter *prompter) : mShapePath(shapePath)
{
    const QString setFolder = QFileInfo(shapePath).absolutePath();
    recoverInterrupted(setFolder, prompter);
    // Remembered before anything is written there, so that a kill at any
    // point is finished at the program's next start.
    rememberSetFolder(SetKind::Shapefile, setFolder);
    // Beside the chosen file, so that putting the files in place is a rename.
    QTemporaryDir folder(setFolder + QLatin1Char('/') + kStagePrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid()) {
        if (errno == ENOSPC)
            throw stageFailure(ENOSPC, setFolder);
        throw QuarnError(75, QStringLiteral("Path/File access error (%1: %2)").arg(setFolder, folder.errorString()));
    }
    folder.setAutoRemove(false);
    mFolder = folder.path();
    mLock = lockOf(mFolder);
    if (!mLock->tryLock(0)) {
        const int error = errno;
        QDir().rmdir(mFolder);
        throw stageFailure(error, setFolder);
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
    // Nothing left to finish there, unless another export is under way.
    const QString setFolder = QFileInfo(mShapePath).absolutePath();
    if (stagingFoldersIn(QDir(setFolder)).isEmpty())
        forgetSetFolder(SetKind::Shapefile, setFolder);
}

void ShapefileStage::commit()
{
    if (mCommitted)
        return;
    mCommitted = true;
    const bool table = QFileInfo::exists(mStagedDbf);
    if (table)
        writeStageFile(mFolder + QStringLiteral("/layer.cpg"), QByteArray(WriteDBF::kCodePage) + "\r\n", mShapePath);
    const QString setFolder = QFileInfo(mShapePath).absolutePath();
    QByteArray record;
    for (const Member &member : kMembers) {
        const QString target = QFileInfo(memberPath(mShapePath, QLatin1String(member.extension))).fileName();
        const QString staged = mFolder + QLatin1Char('/') + QLatin1String(member.staged);
        if (QFileInfo::exists(staged)) {
            record += "rename\t" + QByteArray(member.staged) + '\t' + target.toUtf8() + '\n';
            // A file replaced keeps its permissions (one the user shares with
            // a group stays shared); a new one keeps what the umask gave it.
            struct stat old;
            if (::stat(QFile::encodeName(setFolder + QLatin1Char('/') + target).constData(), &old) == 0 &&
                ::chmod(QFile::encodeName(staged).constData(), old.st_mode & 07777) != 0)
                throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(mShapePath));
        } else { // an old table of the chosen name would describe other shapes
            record += "remove\t" + target.toUtf8() + '\n';
        }
    }
    // The record is carried out as the recovery would carry it out: a name
    // it would refuse (a tab in it) is not put in place at all.
    const StageRecord checked = readStageRecord(record);
    if (checked.refused)
        throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(mShapePath));
    writeStageFile(mFolder + QLatin1Char('/') + kCommitName, record, mShapePath);
    int renameError = 0;
    if (!carryOut(mFolder, setFolder, checked, &renameError))
        throw stageFailure(renameError, mShapePath);
    QFile::remove(mFolder + QLatin1Char('/') + kCommitName);
}

StageRecovery ShapefileStage::recoverInterrupted(const QString &folder, Prompter *prompter)
{
    StageRecovery recovery;
    const QDir dir(folder);
    for (const QString &name : stagingFoldersIn(dir)) {
        const QString stage = dir.absoluteFilePath(name);
        const auto lock = lockOf(stage);
        if (!lock->tryLock(0)) {
            recovery.unfinished = true; // an export of a program still running
            continue;
        }
        const QString recordPath = stage + QLatin1Char('/') + kCommitName;
        QFile record(recordPath);
        if (record.exists()) {
            if (!record.open(QIODevice::ReadOnly)) {
                recovery.unfinished = true;
                continue;
            }
            StageRecord recorded = readStageRecord(record.read(kLongestRecord + 1));
            record.close();
            // Only files the export wrote are put in place: a link would make
            // the member whatever it points at.
            for (const StageRecord::Step &step : std::as_const(recorded.steps)) {
                const QFileInfo staged(stage + QLatin1Char('/') + step.member);
                if (step.rename && (staged.isSymLink() || (staged.exists() && !staged.isFile()))) {
                    const QString member = step.member;
                    recorded = StageRecord{};
                    recorded.refused = true;
                    recorded.entry = member;
                    break;
                }
            }
            if (recorded.refused) {
                recovery.refused << recordPath;
                if (prompter)
                    showStageRecordRefusal(*prompter, recordPath, recorded.entry);
                continue; // left as it is
            }
            if (!carryOut(stage, dir.absolutePath(), recorded)) {
                recovery.unfinished = true; // tried again next time
                continue;
            }
        }
        removeStage(stage, lock.get());
    }
    return recovery;
}

} // namespace quarn
