/*
 * Keeps a copy of one list's rows for a table view and passes edits back through two callbacks.
 * Loading replaces the whole copy, while an edit is parsed, offered to the store callback and
 * copied into the cached row once accepted. A cell's current type decides its treatment: doubles
 * are formatted, right-aligned and checked on input, other values pass through unchanged.
 */
#include "estimation/gui/EstimationGrid.h"

#include "base/NumberFormat.h"

#include <QLocale>

namespace quarn {

// The user's locale is tried first, so with a decimal comma "2,5" gives 2.5; text it rejects gets
// a second try with parseNumber.
std::optional<double> gridNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    return parseNumber(text);
}

EstimationGridModel::EstimationGridModel(QStringList headers, QList<bool> editable, Load load, Store store,
                                         QObject *parent)
    : QAbstractTableModel(parent), mHeaders(std::move(headers)), mEditable(std::move(editable)),
      mLoad(std::move(load)), mStore(std::move(store))
{
    // The load callback runs during construction, so whatever it captures must be ready by then.
    reload();
}

void EstimationGridModel::reload()
{
    beginResetModel();
    mRows = mLoad ? mLoad() : QList<QVariantList>();
    endResetModel();
}

int EstimationGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(mRows.size());
}

int EstimationGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mHeaders.size());
}

QVariant EstimationGridModel::data(const QModelIndex &index, int role) const
{
    // Checked against the row's own length, so a row shorter than the headers shows blank cells.
    if (!index.isValid() || index.row() >= mRows.size() || index.column() >= mRows.at(index.row()).size())
        return QVariant();
    const QVariant value = mRows.at(index.row()).at(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (value.typeId() == QMetaType::Double)
            return displayNumber(value.toDouble());
        return value;
    }
    if (role == Qt::TextAlignmentRole && value.typeId() == QMetaType::Double)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant EstimationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < mHeaders.size() ? QVariant(mHeaders.at(section)) : QVariant();
    // Rows are numbered from 1: section 0 shows 1.
    return section + 1;
}

Qt::ItemFlags EstimationGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Columns beyond the end of the editable list stay read-only.
    if (index.isValid() && index.column() < mEditable.size() && mEditable.at(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool EstimationGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= mRows.size())
        return false;
    QVariant stored = value;
    if (mRows.at(index.row()).at(index.column()).typeId() == QMetaType::Double) {
        const std::optional<double> number = gridNumber(value.toString());
        if (!number)
            return false; // not a number: the cell keeps its value
        stored = *number;
    }
    // The store goes first: if it refuses, or there is none, the cached row stays as it was and
    // the view keeps the old value.
    if (!mStore || !mStore(index.row(), index.column(), stored))
        return false;
    mRows[index.row()][index.column()] = stored;
    emit dataChanged(index, index);
    return true;
}

} // namespace quarn
