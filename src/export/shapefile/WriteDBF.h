#pragma once

// The dBase III attribute table (.dbf) beside every exported shapefile:
// record r holds the attributes of shape r.
//
// Three writers: WriteDbfFromColumns takes one text per record (the result
// layers: one character field, "LEVEL", "LABEL", "T_Interval"),
// WriteDbfFromRecords takes one list of values per field, and
// WriteDbfFromLayer the same with number columns held as numbers (the capture
// zones and the element tables, one field per column).  Each finds every field's
// width first, build the whole table in memory and only then write it, to a
// temporary name beside the target that replaces the target once complete:
// a failure never leaves a half-written table, and an older table of that
// name stays as it was.  Each reports its own failure in the box "Export
// Failed" ("Export Failed - " and the description) and returns false.
//
// The bytes are shapelib's dBase writer's (version 3, the date of writing,
// 32-byte field descriptors, records of blank-padded fields, 0x1A at the
// end).  What the table holds:
//   - field names of at most 10 characters, unique in the table, letter case
//     kept (dbfFieldNames);
//   - texts in the code page Windows-1252 (the header's language driver 3);
//     a text holding a character the code page lacks refuses the table;
//   - "C" fields as wide as their longest text (at least 1), left-aligned;
//   - "N" fields left-aligned in the general number form ("." always) with
//     its exponent form written out in fixed notation, wide enough for every
//     value as written and as passed, with as many decimals as the longest
//     fraction; a column too wide for fixed notation keeps the exponent form
//     and at least one decimal, so that readers take it as reals;
//   - "L" fields "T" or "F"; "D" fields "yyyymmdd";
//   - a null, or a number that is infinite or not a number, as the format's
//     empty value (blanks in "C", "*" in "N", "?" in "L", "0" in "D");
//   - any number of records.

#include "db/TableDef.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <string>
#include <vector>

namespace quarn {

class Prompter;

struct DbfField
{
    QString name;   // as written: at most 10 characters
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// The texts of a table's cells, in the code page, held in one block: a table
// of 100,000 records has millions of cells, and one allocation each made the
// export spend most of its time in the allocator.
class DbfCells
{
public:
    void resize(std::size_t count);
    std::size_t size() const { return mStart.size(); }
    // Sets a cell once (a later set leaves the earlier bytes unused).
    void set(std::size_t cell, const char *bytes, qsizetype size);
    void set(std::size_t cell, const QByteArray &bytes) { set(cell, bytes.constData(), bytes.size()); }
    // The cell's bytes, followed by a zero byte; "" for a cell never set.
    const char *data(std::size_t cell) const;
    QByteArray operator[](std::size_t cell) const { return QByteArray(data(cell), mSize[cell]); }

private:
    std::string mText;
    std::vector<qint64> mStart; // -1: never set
    std::vector<qint32> mSize;
};

// One field's values as a layer of the project's elements hands them over:
// a number column as its numbers (NaN for none), each standing for the text
// strNumber writes of it (" 12.5", "-2.25"), so that a table of 100,000
// records needs no text per cell; any other column as its values.  The table
// is the one those texts, passed as values, would give.
struct DbfColumn
{
    bool strNumbers = false;
    std::vector<double> numbers;
    QVariantList values;
};

// A table ready to be written: every cell's text laid out, or null.
struct DbfTable
{
    std::vector<DbfField> fields;
    qint32 recordCount = 0;
    // recordCount x fields.size(), record by record.
    DbfCells cells;
    std::vector<bool> nulls;
};

namespace WriteDBF {

// The code page of every text in the tables (Windows-1252): as the code-page
// file beside the set says it, and as the header's language-driver byte
// (3) does for readers that look only there.
constexpr const char *kCodePage = "1252";
constexpr const char *kLanguageDriver = "LDID/3";

// The dBase type letter of a project column type code: "L" for Boolean (1),
// "N" for Integer (3), Long (4), Single (6) and Double (7), "C" for every
// other code, Text (10) included.
QString DbfTypeOf(int columnType);

bool WriteDbfFromColumns(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                         const QStringList &fieldTypes, const QStringList &values, qint32 recordCount);

// columns[i] holds field i's values: texts, numbers, Booleans, dates, or null.
bool WriteDbfFromRecords(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                         const QStringList &fieldTypes, const std::vector<QVariantList> &columns,
                         qint32 recordCount);

bool WriteDbfFromLayer(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                       const QStringList &fieldTypes, const std::vector<DbfColumn> &columns, qint32 recordCount);

} // namespace WriteDBF

// The column type code of a project field, in the numbering the type codes
// above use: Boolean 1, Byte 2, Integer 3, Long 4, Double 7, Date/Time 8,
// Text 10, Memo 12.
int columnTypeCode(FieldType type);

// The names as the table writes them: at most 10 characters each, and no two
// alike regardless of letter case.  A name is cut after its 10th character;
// the two scenario switches of the inhomogeneities, which would both cut to
// "chkScenari", become "chkScenHyd" and "chkScenRch"; any other clash takes
// a number in its last characters ("Depth_1").
QStringList dbfFieldNames(const QStringList &names);

// The steps of the writers, each failing with QuarnError: lay out a table,
// then write it (date: the date of writing).
DbfTable dbfTableFromColumns(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                             const QStringList &values, qint32 recordCount);
DbfTable dbfTableFromRecords(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                             const std::vector<QVariantList> &columns, qint32 recordCount);
DbfTable dbfTableFromLayer(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                           const std::vector<DbfColumn> &columns, qint32 recordCount);
void writeDbfTable(const QString &path, const DbfTable &table, const QDate &date);

} // namespace quarn
