#pragma once

// A record set: the rows of a table or of a query, with a current row, the
// way the program's operations walk and edit the project tables.
//
// The rows are read when the set is opened (and by requery()).  On a set that
// can be edited (one table, or a query whose columns all come from one table)
// every move reads the current row afresh from the table, so changes made
// meanwhile through other sets or SQL show; a row deleted meanwhile reports
// 3167 when its values are read.
//
// Editing follows the classic pattern: addNew() or edit(), setValue(), update()
// (or cancelUpdate()).  addNew() fills the new row with the fields' defaults and
// already holds the auto-number that update() will store.  After update() of a
// new row the current row is the one that was current before addNew(); the new
// row is appended to the end of the set.  delete_() removes the current row;
// the set then has no current row until the next move.
//
// Values are QVariant: a null QVariant is Null.  Booleans read as bool, Integer
// and Long as int, Byte as int, Double as double, Date/Time as QDateTime, Text as
// QString; setValue() converts to the field's type (bool to 1/0, numbers to
// whole numbers by rounding half to even for the whole-number types, QDateTime
// to its ISO text) and the database refuses what does not fit.

#include "db/TableDef.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quarn {

class Database;
struct RecordsetData;

class Recordset
{
public:
    // An opaque position that setBookmark() returns to while the row exists.
    struct Bookmark
    {
        qint64 key = -1;
        bool isValid() const { return key >= 0; }
        bool operator==(const Bookmark &) const = default;
    };

    Recordset();
    ~Recordset();
    Recordset(Recordset &&other) noexcept;
    Recordset &operator=(Recordset &&other) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool isOpen() const;
    void close();
    bool isUpdatable() const;
    // The table a set that can be edited writes to; empty for a snapshot.
    QString tableName() const;

    // Rows of the set (all of them: no need to move last first).
    int recordCount() const;
    bool isEof() const;   // after the last row (or no rows)
    bool isBof() const;   // before the first row (or no rows)
    bool hasCurrent() const;
    void moveFirst();
    void moveLast();
    void moveNext();     // from the last row to EOF; 3021 at EOF
    void movePrevious(); // from the first row to BOF; 3021 at BOF
    // Position 0-based among the rows of the set; -1 without a current row.
    int absolutePosition() const;

    // Positions on the first row (from the start) or the next row (after the
    // current one) for which `criterion`, an SQL condition over the set's
    // columns such as "PID = ?", holds.  Returns false and sets noMatch() when
    // there is none; the position then stays where it was.
    bool findFirst(const QString &criterion, const QVariantList &params = {});
    bool findNext(const QString &criterion, const QVariantList &params = {});
    bool findLast(const QString &criterion, const QVariantList &params = {});
    bool noMatch() const;

    Bookmark bookmark() const;          // of the current row (3021 without one)
    // The row most recently stored by update() (added or edited); invalid
    // before the first update().  setBookmark(lastModified()) moves to it.
    Bookmark lastModified() const;
    void setBookmark(const Bookmark &b); // 3167 when the row is gone

    int fieldCount() const;
    QString fieldName(int index) const;
    // The field's type where the column comes from a table field or declares one.
    std::optional<FieldType> fieldType(int index) const;
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    // Values of the current row, or of the edit buffer during addNew()/edit().
    QVariant value(int index) const;
    QVariant value(const QString &name) const; // 3265 for an unknown field
    void setValue(int index, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    bool isEditing() const; // between addNew()/edit() and update()/cancelUpdate()
    void delete_();

    // Reads the rows again from the database and moves to the first.
    void requery();

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<RecordsetData> data);
    std::unique_ptr<RecordsetData> d;
};

} // namespace quarn
