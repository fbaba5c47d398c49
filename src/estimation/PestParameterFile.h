#pragma once

// Reading PEST's parameter-value file <base>.par: a header line ("single
// point" or "double point"), then one line per parameter with four fields
// separated by blanks: the parameter's name, its value, its scale and its
// offset.  The reader takes bytes or a path and needs nothing else, so it can
// be driven on any input; it never throws on the file's content.
//
// A file is taken only when it is whole: every line after the header holds
// exactly four fields, value, scale and offset are numbers (a value that
// PEST writes with a three-digit exponent, where Fortran leaves out the "E",
// as in 1.234567-100, included), and no name comes twice.  Blank lines are
// passed over.  The first fault found is reported with its line number.

#include <QByteArray>
#include <QList>
#include <QString>

namespace quarn {

struct PestParameterValue
{
    QString name;
    QString valueText; // the second field as written
    double value = 0;
    int lineNumber = 0; // 1-based line of the file
};

struct PestParameterFile
{
    bool found = false;   // the file could be read (always true for bytes)
    bool empty = false;   // no line at all
    QString problem;      // the first fault; empty when the file is whole
    int problemLine = 0;  // its line number
    QList<PestParameterValue> values; // in file order

    bool ok() const { return found && !empty && problem.isEmpty(); }
};

PestParameterFile readPestParameterFile(const QByteArray &bytes);
PestParameterFile readPestParameterFileAt(const QString &path);

// A number as PEST writes it: the whole text (no blanks inside), with an
// optional exponent "E", "e", "D" or "d", or the Fortran form of a
// three-digit exponent without its letter ("1.5-100"); the value must be
// finite.  False when the text is none of these.
bool readPestNumber(const QString &text, double &value);

} // namespace quarn
