/*
 * Splits paths purely as text, by the last "/" and then a dot in the name after it; only the
 * existence test asks the file system.
 */
#include "base/PathHelpers.h"

#include "base/QuarnError.h"

#include <QFileInfo>

namespace quarn {

namespace {

void checkLength(const QString &text)
{
    if (text.size() > 32767)
        throw QuarnError(6, QStringLiteral("Overflow"));
}

} // namespace

QString GetPathFromFile(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(u'/');
    return slash < 0 ? QString() : FileName.left(slash + 1);
}

QString GetNameFromFile(const QString &FileName)
{
    return FileName.mid(FileName.lastIndexOf(u'/') + 1);
}

QString getBaseFileName(const QString &FileName)
{
    checkLength(FileName);
    // Without a "/", lastIndexOf gives -1, so the name starts at 0.
    const qsizetype nameStart = FileName.lastIndexOf(u'/') + 1;
    const qsizetype dot = FileName.indexOf(u'.', nameStart);
    return dot < 0 ? FileName : FileName.left(dot);
}

QString getExtensionFromFile(const QString &FileName)
{
    checkLength(FileName);
    const qsizetype nameStart = FileName.lastIndexOf(u'/') + 1;
    // Starting one past the name's first character skips a leading dot: in "/a/.lss.xml" nameStart
    // is 3, the dot found is at 7.
    const qsizetype dot = FileName.indexOf(u'.', nameStart + 1);
    return dot < 0 ? QString() : FileName.mid(dot + 1);
}

bool FileExists(const QString &Fname)
{
    if (Fname.isEmpty() || Fname.contains(u'*') || Fname.contains(u'?') || Fname.contains(QChar(0)))
        return false;
    return QFileInfo::exists(Fname);
}

} // namespace quarn
