#pragma once

// Standard descriptions of failure numbers.  The numbers are the classic
// run-time and database-engine numbering that the program's messages and
// checks were written against (6 Overflow, 53 File not found, 76 Path not
// found, 3051 a database that cannot be opened for writing ...).  A failure
// carries its own description as well; this catalogue gives the text that
// belongs to the number alone, which QuarnErrorAnalysis shows.

#include <QString>

namespace quarn {

// The standard description of the number; "Application-defined or
// object-defined error" for a number the catalogue does not know (0 included).
QString standardErrorDescription(int number);

} // namespace quarn
