/*
 * Builds the report of an exchange run in memory and saves it as one UTF-8 text. logInit has to
 * run first, since it puts in the title and headings that logAdd appends its lines to. fileText
 * then joins the sections for LogWriteLog, which hands the file to the viewer only if a line was
 * added.
 */
#include "exchange/ExchangeLog.h"

#include "base/ErrorCatalogue.h"
#include "base/QuarnError.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"

#include <QLocale>

namespace quarn {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

void ExchangeLog::logInit(const QString &title)
{
    mText = {title + kLineEnd, QStringLiteral("Errors:") + kLineEnd, QStringLiteral("Warnings:") + kLineEnd,
             QStringLiteral("Details:") + kLineEnd};
    mCount = {};
}

void ExchangeLog::logAdd(int section, const QString &text)
{
    if (section < 1 || section > 4)
        throw QuarnError(9, standardErrorDescription(9));
    // Sections count from 1 and the arrays from 0, so Warnings (3) goes to index 2.
    mText[section - 1] += text + kLineEnd;
    ++mCount[section - 1];
}

QString ExchangeLog::text(int section) const
{
    return section >= 1 && section <= 4 ? mText[section - 1] : QString();
}

int ExchangeLog::count(int section) const
{
    return section >= 1 && section <= 4 ? mCount[section - 1] : 0;
}

bool ExchangeLog::anyLine() const
{
    // The counts decide, not the texts, because after logInit each section already holds its title
    // or heading.
    for (int c : mCount)
        if (c > 0)
            return true;
    return false;
}

QString ExchangeLog::fileText(const QDateTime &when) const
{
    QString out = QLocale::system().toString(when, QLocale::ShortFormat) + kLineEnd + kLineEnd;
    for (const QString &section : mText)
        if (!section.isEmpty())
            out += section + kLineEnd;
    return out;
}

QString LogWriteLog(const ExchangeLog &log, ExchangeHost &host, const QString &logName)
{
    try {
        const QString path = host.runFolder() + logName;
        writeWholeFile(path, log.fileText(QDateTime::currentDateTime()).toUtf8());
        if (log.anyLine())
            host.showTextFile(path);
        return path;
    } catch (...) {
        showImportFailure(host.prompter(), QStringLiteral("LogWriteLog"), currentFailureDescription());
        return QString();
    }
}

} // namespace quarn
