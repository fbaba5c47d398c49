#pragma once

// How the readers of the MODFLOW side's files (the extract grid file, the
// coupling grid file) refuse a file: with the classic run-time error number
// the read stopped at and its description, never with half a grid.  A
// reader's result type has `errorNumber` and `description`; its parser
// throws FileRefusal where the file breaks a rule of its own.

#include "base/ErrorCatalogue.h"
#include "base/QuarnError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <new>

namespace quarn {

// The file is refused with a classic error number (62 Input past end of
// file, 13 Type mismatch, 6 Overflow, ...).
struct FileRefusal
{
    int number;
};

template <class Read>
Read refusedRead(int number)
{
    Read read;
    read.errorNumber = number;
    read.description = standardErrorDescription(number);
    return read;
}

// What parse() read, or the refusal: a FileRefusal's number, a QuarnError's
// (13 Type mismatch when it has none), 7 Out of memory when memory ran out.
template <class Read, class Parse>
Read readOrRefuse(Parse &&parse)
{
    try {
        return parse();
    } catch (const FileRefusal &refusal) {
        return refusedRead<Read>(refusal.number);
    } catch (const QuarnError &error) {
        return refusedRead<Read>(error.number() ? error.number() : 13);
    } catch (const std::bad_alloc &) {
        return refusedRead<Read>(7);
    }
}

// parse(bytes) of the whole file at path, or the refusal: 53 File not found
// when it is missing, 75 Path/File access error when it cannot be opened.
template <class Read, class Parse>
Read readFileOrRefuse(const QString &path, Parse &&parse)
{
    QFile file(path);
    if (!file.exists())
        return refusedRead<Read>(53);
    if (!file.open(QIODevice::ReadOnly))
        return refusedRead<Read>(75);
    return parse(file.readAll());
}

} // namespace quarn
