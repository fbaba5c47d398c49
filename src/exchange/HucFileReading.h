#pragma once

// The frame both HUC text readers (.lss line-sink strings, .inh
// inhomogeneities) run in: the file's lines in Windows-1252, all of it stored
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

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// makeReader(lines, found) returns the reader over the lines; it has read()
// and lineNumber().  Returns 1 when the file was read to its end, else 0.
template <class MakeReader>
int readHucFileBytes(Database &db, Prompter &prompter, const QString &path, const QByteArray &bytes,
                     const QString &readerName, HucReadEffects &effects, MakeReader makeReader)
{
    const QStringList lines = splitTextLines(bytes, TextCodePage::Windows1252);
    int lineNumber = 0;
    HucReadEffects found;
    try {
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
        showReadFail(prompter, path, refused.line);
        return 0;
    } catch (...) {
        ShowUnhandledError(prompter, readerName, FailureForm::Long,
                           failureAtLine(path, lineNumber, currentFailureDescription()));
        return 0;
    }
    effects.elementsShown = effects.elementsShown || found.elementsShown;
    return 1;
}

} // namespace quarn
