#pragma once

// Path and file helpers.  "/" is the only folder separator (a "\" is an
// ordinary character of a Linux file name); folders come back with their
// trailing "/".  Every comparison is exact (case-sensitive).

#include <QString>

namespace quarn {

// The text up to and including its last "/"; empty when it has none.
// "/data/model.qrn" gives "/data/", "model.qrn" gives "", "/data/" gives "/data/".
QString GetPathFromFile(const QString &FileName);

// The text after its last "/"; the whole text when it has none.
QString GetNameFromFile(const QString &FileName);

// Everything before the first "." of the file-name part, the folder part
// included; the whole text when the file-name part has no dot.
// "/out/elements.xml" gives "/out/elements", "/my.models/run.xml" gives
// "/my.models/run", "a.b.c" gives "a", ".xml" gives "".
// More than 32,767 characters: QuarnError 6 "Overflow".
QString getBaseFileName(const QString &FileName);

// The text after the first "." of the file-name part that is not its first
// character, case kept: "A.LSS.XML" gives "LSS.XML", ".lss.xml" gives "xml",
// "name." gives "".  A name without such a dot ("readme", ".profile") gives "".
// Dots in folder names are not looked at.
// More than 32,767 characters: QuarnError 6 "Overflow".
QString getExtensionFromFile(const QString &FileName);

// True when a file or folder of that path exists (a folder path ending in "/"
// included).  False for the empty text, for a path with the wildcard
// characters "*" or "?", and for anything that cannot be queried.  Never
// fails, shows nothing and opens nothing.
bool FileExists(const QString &Fname);

} // namespace quarn
