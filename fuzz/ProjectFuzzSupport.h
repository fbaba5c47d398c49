#pragma once

// What the fuzz targets of the readers that add to a project need: one new
// project made as the program makes it, in the scratch folder, opened once
// for the whole process.  Each input is read inside a transaction that is
// rolled back afterwards, so every input meets the same empty project and
// the file does not grow over millions of inputs.

#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include "FuzzInput.h"

#include <initializer_list>

namespace quarn::fuzz {

// The project, created and opened on first use.
Database &project();

// Reports the rows of each table ("LinesinkStrings 2, Vertices 9") as the
// outcome (FuzzInput.h) of what a reader added.
void rowsOutcome(Database &db, std::initializer_list<const char *> tables);

// Calls read(db) inside a transaction that is rolled back afterwards; the
// reader's own refusals (QuarnError) pass, told as the outcome "refused: <why>".
template <typename Read>
void readIntoProject(Read &&read)
{
    Database &db = project();
    Transaction undo(db);
    try {
        read(db);
    } catch (const QuarnError &error) {
        // A refusal of the set-up itself shows here, not only the reader's.
        if (reportingOutcomes())
            outcome("refused: " + error.description().toStdString());
    }
}

} // namespace quarn::fuzz
