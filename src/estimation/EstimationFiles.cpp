/*
 * Turns lines and commands into the exact bytes the estimators and the shell expect, and reads
 * such files back as lines. The text functions build bytes without touching the disk; writing goes
 * through writeWholeFile.
 */
#include "estimation/EstimationFiles.h"

#include "base/CodePage1252.h"
#include "base/FileReplace.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include "base/SaveFile.h"

namespace quarn {

QByteArray crlfText(const QStringList &lines)
{
    QByteArray bytes;
    // The last line is ended like the others, and an empty list gives an empty file.
    for (const QString &line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray shellScriptText(const QString &command)
{
    return QByteArray("#!/bin/sh\n") + command.toUtf8() + '\n';
}

void writeShellScript(const QString &path, const QByteArray &bytes)
{
    writeWholeFile(path, bytes,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The rename keeps the temporary file's bits; set them on the final name
    // too, in case the file system gave it others.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

QString shellQuoted(const QString &word)
{
    QString quoted = word;
    // Single quotes cannot be escaped inside single quotes, so the quoting is closed, a quote is
    // added and it is opened again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString solverCommandLine(qint64 modelSize, const QString &solutionName)
{
    // The solution name goes in unquoted, so it must hold no blanks or shell characters; the
    // program path may.
    return shellQuoted(programExecutable(QStringLiteral("QUARN1.EXE"))) + QLatin1Char(' ')
           + strNumber(double(modelSize)) + QLatin1Char(' ') + solutionName + QStringLiteral(".dat");
}

QStringList readFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuarnError(53, QStringLiteral("File not found: ") + path);
    return splitTextLines(file.readAll(), TextCodePage::Windows1252);
}

} // namespace quarn
