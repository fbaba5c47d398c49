#pragma once

// What the fuzz targets of the readers that add to a project need: one new
// project made as the program makes it, in the scratch folder, opened once
// for the whole process.  Each input is read inside a transaction that is
// rolled back afterwards, so every input meets the same empty project and
// the file does not grow over millions of inputs.

#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace quarn::fuzz {

// The project, created and opened on first use.
Database &project();

// Calls read(db) inside a transaction that is rolled back afterwards; the
// reader's own refusals (QuarnError) pass silently.
template <typename Read>
void readIntoProject(Read &&read)
{
    Database &db = project();
    Transaction undo(db);
    try {
        read(db);
    } catch (const QuarnError &) {
    }
}

} // namespace quarn::fuzz
