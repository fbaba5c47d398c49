#pragma once

// The frame both HUC text readers (.lss line-sink strings, .inh
// inhomogeneities) run in: the file's lines (readExchangeLines), all of it stored
// in one transaction, so that a file refused or failing part way leaves
// nothing of itself in the project.  A malformed vertex line gives the "Read
// Fail" box; any other failure the standard box under the reader's name,
// naming the line it happened at.  The caller's effects take the reader's
// only when the whole file was read.

#include "base/FailureReport.h"
#include "base/TextHelpers.h"
#include "db/Transaction.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/HucLinesinkFile.h"
#include "exchange/TextFileReading.h"

#include "base/QuarnError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace quarn {

// readLines() gives the file's lines; makeReader(lines, found) returns the
// reader over them; it has read() and lineNumber().  Returns 1 when the file
// was read to its end, else 0.
template <class ReadLines, class MakeReader>
int readHucFileLines(Database &db, Prompter &prompter, const QString &path, ReadLines readLines,
                     const QString &readerName, HucReadEffects &effects, MakeReader makeReader)
{
    int lineNumber = 0;
    HucReadEffects found;
    try {
        const QStringList lines = readLines();
        Transaction tx(db);
        auto reader = makeReader(lines, found);
        try {
            reader.read();
        } catch (...) {
            lineNumber = reader.lineNumber();
            throw;
        }
        tx.commit();
    } catch (const LineRefused &refused) {
        showReadFail(prompter, path, refused.line, refused.reason);
        return 0;
    } catch (...) {
        ShowUnhandledError(prompter, readerName, FailureForm::Long,
                           failureAtLine(path, lineNumber, currentFailureDescription()));
        return 0;
    }
    effects.elementsShown = effects.elementsShown || found.elementsShown;
    return 1;
}

template <class MakeReader>
int readHucFileBytes(Database &db, Prompter &prompter, const QString &path, const QByteArray &bytes,
                     const QString &readerName, HucReadEffects &effects, MakeReader makeReader)
{
    return readHucFileLines(
        db, prompter, path, [&] { return exchangeLines(bytes); }, readerName, effects, makeReader);
}

// The same streaming the file itself.
template <class MakeReader>
int readHucFilePath(Database &db, Prompter &prompter, const QString &path, const QString &readerName,
                    HucReadEffects &effects, MakeReader makeReader)
{
    return readHucFileLines(
        db, prompter, path,
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw QuarnError(53, QStringLiteral("File not found: ") + path);
            return readExchangeLines(file);
        },
        readerName, effects, makeReader);
}

} // namespace quarn
