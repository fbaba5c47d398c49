#pragma once

// The small grids of the Scenarios and observation-weights dialogs: a table
// model over the rows of one list, numbers shown in the general form with the
// user's decimal mark and read back from either mark.

#include <QAbstractTableModel>

#include <functional>
#include <optional>

namespace quarn {

// The number typed into a grid cell; nullopt when it is none.
std::optional<double> gridNumber(const QString &text);

// A grid over rows of texts and numbers.  `load` reads the rows afresh
// (outer list: rows; inner: one QVariant per column, QString or double);
// `store` writes one cell and says whether it was taken.
class EstimationGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Load = std::function<QList<QVariantList>()>;
    using Store = std::function<bool(int row, int column, const QVariant &value)>;

    EstimationGridModel(QStringList headers, QList<bool> editable, Load load, Store store, QObject *parent = nullptr);

    // Reads the rows again.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QStringList mHeaders;
    QList<bool> mEditable;
    Load mLoad;
    Store mStore;
    QList<QVariantList> mRows;
};

} // namespace quarn
