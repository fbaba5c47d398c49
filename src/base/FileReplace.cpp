/*
 * Replaces files by rename, so a target name goes from old content to new in one step, and judges
 * beforehand whether its folder allows that. replaceFileWith works on a file already written,
 * while writeFileReplacing and writeWholeFile produce the content through SaveFile and differ in
 * how they report failure: false from the one, an exception from the other. canReplaceFile rests
 * on folderStateOf and changes nothing on disk.
 */
#include "base/FileReplace.h"

#include "base/QuarnError.h"
#include "base/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace quarn {

bool replaceFileWith(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    // What a power cut would otherwise lose: the copy's bytes must be on the
    // disk before its name stands for the project.
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return std::rename(from.constData(), QFile::encodeName(target).constData()) == 0;
}

QString replacementOf(const QString &target)
{
    return target + QStringLiteral(".new");
}

bool writeFileReplacing(const QString &target, const QByteArray &bytes)
{
    SaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

FolderState folderStateOf(const QString &file)
{
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (!folder.isDir())
        return FolderState::Missing;
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Mode 0555 fails the bit test even where isWritable() says yes; a 0755 folder of another user
    // passes it, but isWritable() then refuses an ordinary user.
    if (!(folder.permissions() & write) || !folder.isWritable())
        return FolderState::NotWritable;
    return FolderState::Writable;
}

bool canReplaceFile(const QString &target)
{
    return !QFileInfo(target).isDir() && folderStateOf(target) == FolderState::Writable;
}

void writeWholeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    SaveFile file(path);
    const auto fail = [&] {
        throw QuarnError(75, QStringLiteral("Path/File access error (") + path + QStringLiteral(": ")
                                 + file.errorString() + QLatin1Char(')'));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // Set before commit(), so the content already has them when it takes the name.
    if (permissions)
        file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail();
}

} // namespace quarn
