#include "results/import/ResultViewerState.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "results/import/ResultTableText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quarn {

ResultTableData readResultTable(Database &db, int tableIndex)
{
    const auto &tables = resultTables();
    const QString &table = tables.at(static_cast<size_t>(tableIndex)).table;
    // The table itself, not a query: every row in stored order, no filter, no sort.
    Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    ResultTableData data;
    for (int i = 0; i < rows.fieldCount(); ++i)
        data.fields << rows.fieldName(i);
    for (; !rows.isEof(); rows.moveNext()) {
        QVariantList row;
        row.reserve(rows.fieldCount());
        for (int i = 0; i < rows.fieldCount(); ++i)
            row << rows.value(i);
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
