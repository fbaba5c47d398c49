#pragma once

// The run files of a solution folder, found by exact name without regard to
// letter case: the program, the solver and the contouring program spell the
// same file in several cases ("BASE.XTR", "base.xtr"), and on Linux those are
// different names.  A file is only ever found or deleted by its full name,
// never by a pattern, so nothing but the named run file can be touched.

#include <QString>
#include <QStringList>

namespace quarn {

// folder joined with name; folder may end in "/" or not.
QString joinRunPath(const QString &folder, const QString &name);

// The path of the file of that name in folder: the exact name when it exists,
// else the one entry whose name equals it without regard to case, else the
// exact (missing) path.
QString findRunFile(const QString &folder, const QString &name);

bool runFileExists(const QString &folder, const QString &name);

// Deletes every file in folder whose name equals name without regard to case
// (usually one).  A missing file is normal; a file that cannot be removed is
// skipped.  Returns whether no such file is left.
bool removeRunFile(const QString &folder, const QString &name);

// A run-file base name is at most 8 letters, digits, "_" or "-": it becomes
// part of file names the program deletes, so it can never name a folder or a
// pattern.
bool isValidRunBaseName(const QString &name);

// The lines of a run file as a line reader sees them (splitTextLines, byte
// for byte as Latin-1); *ok false and no lines when it cannot be read.
QStringList readTextLines(const QString &path, bool *ok = nullptr);

} // namespace quarn
