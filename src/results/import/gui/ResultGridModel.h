#pragma once

// The read-only model behind the result viewer's grid: the texts of one
// result table, made once when the table is chosen, and the width each
// column needs for its widest text.
//
// A table of 10,000 line-sink segments has 120,000 cells: items added one by
// one to a model attached to its view, and a view that measures every cell to
// size its columns, kept the viewer frozen for seconds.  Here the whole table
// goes in with one reset, and the widths come from the texts themselves.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

#include <vector>

class QFont;

namespace quarn {

class ResultGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the table: `headers` name the columns, each row holds the
    // stored values (numbers shown in full and right-aligned).
    void setTable(const QStringList &headers, const QList<QVariantList> &rows);
    void clearTable();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The width of the widest text of column `column` in `font`, in pixels;
    // 0 for an empty column.
    int widestText(int column, const QFont &font) const;

private:
    QStringList mHeaders;
    std::vector<QString> mTexts; // row by row
    std::vector<bool> mNumbers;
    int mRows = 0;
    int mColumns = 0;
};

} // namespace quarn
