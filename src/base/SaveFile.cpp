#include "base/SaveFile.h"

#include "base/FileReplace.h"

#include <cerrno>
#include <cstring>

namespace quarn {

SaveFile::SaveFile(const QString &target) : QFile(replacementOf(target)), mTarget(target) {}

SaveFile::~SaveFile()
{
    if (!mCommitted) {
        close();
        QFile::remove(fileName());
    }
}

bool SaveFile::open(OpenMode mode)
{
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        setErrorString(QStringLiteral("Only writing a whole new content is supported"));
        return false;
    }
    mCancelled = false;
    mCommitted = false;
    QFile::remove(fileName());
    if (!QFile::open(mode | Truncate))
        return false;
    // A file that is replaced keeps its permissions (an executable script
    // stays executable).
    if (QFile::exists(mTarget))
        setPermissions(QFile::permissions(mTarget));
    return true;
}

void SaveFile::cancelWriting()
{
    mCancelled = true;
}

bool SaveFile::commit()
{
    if (!isOpen())
        return false;
    // A failed write sets the device's error; flush() reports what the
    // buffer still held.
    const bool written = flush() && error() == NoError && !mCancelled;
    QFile::close();
    if (written && replaceFileWith(fileName(), mTarget)) {
        mCommitted = true;
        return true;
    }
    const int renameError = errno;
    // The static remove leaves this file's error, which says why a write
    // failed; a failed rename says its own reason.
    QFile::remove(fileName());
    if (written)
        setErrorString(QString::fromLocal8Bit(std::strerror(renameError)));
    return false;
}

} // namespace quarn
