#pragma once

// The base name of a project's solver run files (<name>.dat, <name>.sol ...).
//
// Names are restricted to letters, digits, "_" and "-", at most 8 characters,
// and must not be empty: the name becomes part of file names that the run
// steps create and delete by exact name, so a blank, a "/" or a wildcard in it
// could reach other files.

#include "solver/run/RunFiles.h"

#include <QDateTime>
#include <QString>

namespace quarn {

inline constexpr int kMaxRunBaseNameLength = 8;

// The name a new or duplicated project is given, from a local date and time:
// month, day, year (last two digits, no leading zero), hour, minute (no
// leading zero) and half-second, each one-digit piece written 0-9 then a-z.
// 28 November 2019 23:59:59 gives "bs19n59t".
QString generateRunBaseName(const QDateTime &when);

// isValidRunBaseName (solver/run/RunFiles.h): the one check of a base name,
// shared with the solver runs.

// The box of a refused name.
QString badBaseNameTitle();
QString badBaseNameText();

} // namespace quarn
