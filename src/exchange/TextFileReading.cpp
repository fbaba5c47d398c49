#include "exchange/TextFileReading.h"

#include "base/ErrorCatalogue.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

namespace quarn {

QString LineCursor::read()
{
    if (atEnd())
        throw QuarnError(62, standardErrorDescription(62));
    return mLines.at(mNext++);
}

void showMissingFile(Prompter &prompter, const QString &path, const QString &title)
{
    prompter.message(QStringLiteral("File ") + path + QStringLiteral(" does not exist!") + QStringLiteral("\r") +
                         QStringLiteral("QUARN will ignore this file and continue."),
                     MsgButtons::Ok, MsgIcon::Exclamation, title);
}

void showReadFail(Prompter &prompter, const QString &path, int line)
{
    prompter.message(QStringLiteral("The file: ") + path + QStringLiteral(" is not of the proper format") +
                         QStringLiteral("\r\n") + QStringLiteral("cannot be read in. File read aborted.") +
                         QStringLiteral("\r") + QStringLiteral("Reading stopped at line ") + QString::number(line) +
                         QLatin1Char('.'),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Read Fail"));
}

QString failureAtLine(const QString &path, int line, const QString &description)
{
    if (line <= 0)
        return path + QStringLiteral(": ") + description;
    return QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" of ") + path + QStringLiteral(": ") +
           description;
}

} // namespace quarn
