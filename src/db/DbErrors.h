#pragma once

// Error numbers of the database layer.  They keep the numbering of the classic
// desktop database engine, because the messages and the error analysis of the
// program are written against those numbers (3051 read-only file, 3022
// duplicate key ...).  Every failure of the layer is a QuarnError carrying one
// of them and a description fit to show the user.

#include "base/QuarnError.h"

#include <QString>

struct sqlite3;

namespace quarn {

namespace dberr {
inline constexpr int Overflow = 6;                // Integer / Long / Byte out of range
inline constexpr int UpdateWithoutEdit = 3020;    // Update without AddNew or Edit
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int Duplicate = 3022;            // primary key or unique index
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027;             // write to a read-only connection
inline constexpr int CannotOpen = 3051;           // file cannot be opened (for writing)
inline constexpr int TableExists = 3010;
inline constexpr int TableNotFound = 3078;
inline constexpr int InvalidSql = 3129;
inline constexpr int FieldTooSmall = 3163;        // text longer than the field's size
inline constexpr int RecordDeleted = 3167;
inline constexpr int FieldExists = 3191;
inline constexpr int InvalidPath = 3044;          // folder does not exist
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3218;
inline constexpr int ItemNotFound = 3265;         // no such field or index
inline constexpr int TextAfterStatement = 3142; // characters after the end of a statement
inline constexpr int InvalidOperation = 3219; // e.g. a statement that yields no record set
inline constexpr int FieldRequired = 3314;        // Null in a Required field
inline constexpr int ZeroLength = 3315;           // empty text
inline constexpr int NotQuarnDatabase = 3343;     // not a QUARN project database
inline constexpr int ObjectClosed = 3420;         // no open project connection
inline constexpr int ConversionError = 3421;      // value of the wrong kind for the field
inline constexpr int OperationFailed = 3000;      // anything else the engine reports
} // namespace dberr

// Message texts of the refusals, as the triggers raise them and the layer
// reports them.  Names are "Table.Field".
QString requiredMessage(const QString &table, const QString &field);
QString zeroLengthMessage(const QString &table, const QString &field);
QString tooLongMessage();
QString overflowMessage();
QString conversionMessage();
QString duplicateMessage();
QString notQuarnDatabaseMessage(const QString &path);

// Turns the current error of `db` into a QuarnError.  Trigger refusals carry
// their number in front of the text ("3314:..."); SQLite's own constraint and
// file errors are mapped to the matching numbers.
QuarnError sqliteError(sqlite3 *db, int resultCode);

} // namespace quarn
