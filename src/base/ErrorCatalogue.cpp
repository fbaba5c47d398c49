/*
 * Maps failure numbers to fixed English descriptions. A run-time series, up to 94, and a database
 * series, from 3021, share one table, so a number can have only one meaning across both.
 * standardErrorDescription answers for every int, falling back to a general text when the table
 * lacks the number. The failure report builds on this: failureFrom takes its texts for 7 and 0
 * from here, and QuarnErrorAnalysis starts its message with the text found.
 */
#include "base/ErrorCatalogue.h"

#include <QHash>

namespace quarn {

namespace {

const QHash<int, QString> &catalogue()
{
    // Built on the first call and kept until the program ends. As a local static it is ready
    // whenever it is first asked for, whatever the order in which other files set up their
    // globals, and the language makes sure it is initialised only once. It is const, so later
    // calls only read it, and the reference returned stays good without a copy of the table. Enter
    // each number once.
    static const QHash<int, QString> texts{
        // run-time numbering
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {10, QStringLiteral("This array is fixed or temporarily locked")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {14, QStringLiteral("Out of string space")},
        {16, QStringLiteral("Expression too complex")},
        {17, QStringLiteral("Can't perform requested operation")},
        {18, QStringLiteral("User interrupt occurred")},
        {20, QStringLiteral("Resume without error")},
        {28, QStringLiteral("Out of stack space")},
        {35, QStringLiteral("Sub or Function not defined")},
        {48, QStringLiteral("Error in loading DLL")},
        {51, QStringLiteral("Internal error")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {54, QStringLiteral("Bad file mode")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {59, QStringLiteral("Bad record length")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {63, QStringLiteral("Bad record number")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {74, QStringLiteral("Can't rename with different drive")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {92, QStringLiteral("For loop not initialized")},
        {93, QStringLiteral("Invalid pattern string")},
        {94, QStringLiteral("Invalid use of Null")},
        // database-engine numbering
        {3021, QStringLiteral("There is no current record.")},
        {3022, QStringLiteral("The change was not made because it would create a duplicate value in a unique index or primary key.")},
        {3024, QStringLiteral("The database file could not be found.")},
        {3043, QStringLiteral("A disk or network error occurred.")},
        {3044, QStringLiteral("The path is not a valid path.")},
        {3045, QStringLiteral("The file could not be used; it is already in use.")},
        {3050, QStringLiteral("The file could not be locked.")},
        {3051, QStringLiteral("The database engine cannot open the file; it is already opened exclusively by another user, or you need permission to view its data.")},
        {3061, QStringLiteral("Too few parameters.")},
        {3078, QStringLiteral("The database engine cannot find the input table or query.")},
        {3197, QStringLiteral("The data has been changed by another user since it was read.")},
        {3260, QStringLiteral("The record could not be updated; it is locked by another user.")},
        {3265, QStringLiteral("Item not found in this collection.")},
        {3343, QStringLiteral("Unrecognized database format.")},
    };
    return texts;
}

} // namespace

QString standardErrorDescription(int number)
{
    // value() leaves the table as it is when a number is missing. 0 has no entry and gets the
    // general text, as do gaps such as 4 or 3023; the caller cannot tell from the result alone
    // that the number was unknown.
    return catalogue().value(number, QStringLiteral("Application-defined or object-defined error"));
}

} // namespace quarn
