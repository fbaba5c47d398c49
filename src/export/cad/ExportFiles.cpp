/*
 * Failures leave this code as thrown QuarnError values, whose number picks the text from the
 * standard catalogue. InputLines hands out decoded lines one by one, and AtomicOutput encodes
 * lines into a save file. An exception before commit() therefore leaves the chosen file as it was.
 */
#include "export/cad/ExportFiles.h"

#include "base/CodePage1252.h"
#include "base/ErrorCatalogue.h"
#include "base/FileReplace.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QFileInfo>

namespace quarn {

namespace {

QuarnError numbered(int number) { return QuarnError(number, standardErrorDescription(number)); }

} // namespace

QuarnError writeFailureOf(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    // A resource error already reported needs no flush. A device that is not a QFileDevice gives a
    // null pointer here and ends as 57.
    if (file && file->error() != QFileDevice::ResourceError)
        file->flush();
    return numbered(file && file->error() == QFileDevice::ResourceError ? 61 : 57);
}

InputLines::InputLines(const QString &path) : mFile(path)
{
    if (!QFileInfo(path).isFile() || !mFile.open(QIODevice::ReadOnly))
        throw numbered(53);
}

bool InputLines::next(QString &line)
{
    if (mFile.atEnd())
        return false;
    QByteArray bytes = mFile.readLine();
    // Strips a run of line ends, not just one, so "a\r\r\n" gives "a". A blank line gives an empty
    // text and still returns true.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = fromCp1252(bytes);
    ++mCount;
    return true;
}

AtomicOutput::AtomicOutput(const QString &path) : mFile(path)
{
    // Tested before the open, so that a missing folder is told apart (76) from one that refuses
    // the file (75).
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw numbered(76);
    if (folderStateOf(path) == FolderState::NotWritable || !mFile.open(QIODevice::WriteOnly))
        throw QuarnError(75, standardErrorDescription(75) + QStringLiteral(" (the folder ") +
                                 QFileInfo(path).absolutePath() + QStringLiteral(" cannot be written)"));
}

void AtomicOutput::line(const QString &text)
{
    const QByteArray bytes = toCp1252(text) + "\r\n";
    if (mFile.write(bytes) != bytes.size())
        throw writeFailureOf(mFile);
}

void AtomicOutput::commit()
{
    if (!mFile.commit())
        throw writeFailureOf(mFile);
}

const QString &parsedField(const QStringList &fields, int count, int index)
{
    // Index 0 is refused although the list has an element there. With count 3 and four elements, 1
    // to 3 pass and 4 throws.
    if (index < 1 || index > count || index >= fields.size())
        throw numbered(9);
    return fields.at(index);
}

void showExportIoError(Prompter &prompter, const QString &what, const QuarnError &error)
{
    prompter.message(QStringLiteral("Internal error ") + QString::number(error.number()) +
                         QStringLiteral(" occurred during ") + what + QStringLiteral(" export\r") + error.description(),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("I/O Error"));
}

} // namespace quarn
