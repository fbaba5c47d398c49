#include "results/import/ResultViewerState.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "results/import/ResultTableText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quarn {

ResultTableData readResultTable(Database &db, int tableIndex)
{
    const auto &tables = resultTables();
    const QString &table = tables.at(static_cast<size_t>(tableIndex)).table;
    // The table itself, not a query: every row in stored order, no filter, no
    // sort.  Read in one pass: a record set would read each row again from
    // the table as it moves onto it, one query per row.
    const TableDef def = db.tableDef(table);
    QStringList columns;
    for (const FieldDef &f : def.fields)
        columns << QLatin1Char('"') + f.name + QLatin1Char('"');
    SqlQuery rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(u','), table));
    ResultTableData data;
    for (const FieldDef &f : def.fields)
        data.fields << f.name;
    const int n = static_cast<int>(def.fields.size());
    while (rows.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << rows.value(i, def.fields[i].type);
        data.rows << row;
    }
    return data;
}

bool ResultViewerState::choose(int tableIndex)
{
    if (tableIndex == mCurrent) {
        // Unchecking hides the grid only: the data source stays bound and Copy
        // stays enabled.
        mCurrent = -1;
        return false;
    }
    if (mCurrent >= 0)
        mEditEnabled = false;
    return true;
}

void ResultViewerState::show(int tableIndex, ResultTableData data)
{
    mBound = tableIndex;
    mData = std::move(data);
    mCurrent = tableIndex;
    mEditEnabled = true;
}

void ResultViewerState::failed()
{
    mCurrent = -1;
    mBound = -1;
    mEditEnabled = false;
    mData = ResultTableData();
}

QString ResultViewerState::copyText() const
{
    if (mBound < 0)
        return QString();
    return resultTableClipboardText(mBound, mData.rows);
}

bool putOnClipboard(const QString &text)
{
    if (text.isEmpty())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    return true;
}

} // namespace quarn
