#pragma once

// Creation of a new project database: every table of the schema, the one
// `Model` row (all defaults), the one `Project` row (creation time, base name,
// base path, version 123) and the project description.
//
// The file is built under a temporary name in the target folder and renamed
// to its final name only when it is complete, so the callers (the new-project
// command and the open command for a missing file) either find a complete
// project of version 123 or get the failure; no half-built file is left.

#include "db/ProjectSchema.h"

#include <QString>

namespace quarn {

class Prompter;

// What the new-database wizard hands over; the defaults are its initial state.
struct NewDatabaseSettings
{
    QString description = QStringLiteral("New QUARN Project\r\n");
    bool basemapMeters = true;
    bool computeMeters = true;
    // Default of Project.QuarnBasePath; empty: the current folder at creation.
    QString currentFolder;
};

// Creates the project database `file`, which must not exist yet (3204).
// Throws QuarnError on any failure; the file does not exist afterwards then.
void createProjectDatabase(const QString &file, const NewDatabaseSettings &settings = {});

// The operation as the program's commands call it: creates the file and, on a
// failure, shows the standard failure box ("Unhandled error in DBNewDatabase" ...)
// through `prompter`.  Returns false after a failure.
bool DBNewDatabase(const QString &file, const NewDatabaseSettings &settings, Prompter &prompter);

} // namespace quarn
