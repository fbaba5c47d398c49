#pragma once

// Writing the estimators' files: text in the single-byte code page with CR LF
// line ends (the control, instruction, universal, prepare, extract and
// function files, as the estimators read them), and the model command as a
// POSIX shell script with LF line ends, made executable, since the estimators
// run their model command directly, without a shell, by its path.
//
// Every file is written under a temporary name beside its final one and
// renamed onto it when complete: a failure leaves the earlier file as it was,
// never half a file.

#include "base/FileReplace.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// The lines, each followed by CR LF.
QByteArray crlfText(const QStringList &lines);

// The model command script: "#!/bin/sh" and the command, each line ended by a
// line feed alone (a carriage return would reach the solver as part of its
// last argument).
QByteArray shellScriptText(const QString &command);
// Writes it like writeWholeFile and makes it executable by its owner (and
// readable and executable by everyone who may read the folder).
void writeShellScript(const QString &path, const QByteArray &bytes);

// A word of a shell command as the shell reads it back unchanged: in single
// quotes, any single quote of the text written as '\''.
QString shellQuoted(const QString &word);

// The script that runs the solver of the program folder on the command file
// <solutionName>.dat that the estimator has just written from the template:
// the solver's path, two blanks and the model size (the size as number text
// after one blank), one blank and the command file's name.  The base name
// is a plain run-file name (letters, digits, "_" and "-").
QString solverCommandLine(qint64 modelSize, const QString &solutionName);

// The lines of a text file in the single-byte code page (splitTextLines);
// throws QuarnError 53 "File not
// found" when it cannot be read.
QStringList readFileLines(const QString &path);

} // namespace quarn
