/*
 * Shows three lists of observation weights on tabs and writes edits through the ObservationWeights
 * object. Each grid model gets a load and a store callback bound to its list, and both read the
 * rows from that object. OK and Cancel ask it first, and the dialog closes when it agrees.
 */
#include "estimation/gui/ObservationWeightsDialog.h"

#include "estimation/ObservationWeights.h"
#include "estimation/gui/EstimationGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quarn {

ObservationWeightsDialog::ObservationWeightsDialog(ObservationWeights &weights, QWidget *parent)
    : QDialog(parent), mWeights(weights)
{
    setWindowTitle(mWeights.caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("SSTab"));
    const char *names[] = {"PiezometerGrid", "GageGrid", "LakeStageGrid"};
    // The index serves as the List value, the slot in mGrids and the position in names, so these
    // must keep the same order.
    for (int i = 0; i < 3; ++i) {
        const auto list = ObservationWeights::List(i);
        auto load = [this, list] {
            QList<QVariantList> rows;
            try {
                for (const ObservationWeights::Row &r : mWeights.rows(list))
                    rows.append(QVariantList{r.label, r.weight});
            } catch (...) {
                // No table, no rows: the preparation has reported why.
            }
            return rows;
        };
        // The grid knows a row by position alone, so the rows are read again to find its rowid: an
        // edit in row 2 goes to the rowid of the third row read. This relies on the order being
        // the same as when the grid was loaded. The column is ignored because just the weight can
        // be edited.
        auto store = [this, list](int row, int, const QVariant &value) {
            QList<ObservationWeights::Row> rows;
            try {
                rows = mWeights.rows(list);
            } catch (...) {
                // Returning false makes the model keep the old value in the cell.
                return false;
            }
            return row < rows.size() && mWeights.setWeight(list, rows.at(row).rowid, value.toDouble());
        };
        // The label names the test points the weight goes to: only the weight is edited.
        auto *model = new EstimationGridModel({QStringLiteral("Label"), QStringLiteral("Weight")}, {false, true},
                                              load, store, this);
        mGrids[i] = new QTableView(this);
        mGrids[i]->setObjectName(QLatin1String(names[i]));
        mGrids[i]->setModel(model);
        mGrids[i]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // A list without rows gets a disabled grid, though its tab remains.
        mGrids[i]->setEnabled(model->rowCount() > 0);
        mTabs->addTab(mGrids[i], ObservationWeights::tabCaption(list));
    }
    layout->addWidget(mTabs, 1);

    auto *buttons = new QHBoxLayout;
    mOk = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, [this] {
        // When ok() returns false the dialog stays open with its edits.
        if (mWeights.ok())
            done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (mWeights.cancel())
            done(QDialog::Rejected);
    });
    // Wide enough for the caption in the window's title bar.
    resize(560, 400);
}

// Escape arrives here and follows the same path as the Cancel button: the dialog stays open unless
// cancel() agrees.
void ObservationWeightsDialog::reject()
{
    if (mWeights.cancel())
        done(QDialog::Rejected);
}

void ObservationWeightsDialog::showEvent(QShowEvent *event)
{
    // Each show starts on the first tab with the focus on OK, whatever was selected before.
    QDialog::showEvent(event);
    mTabs->setCurrentIndex(0);
    mOk->setFocus();
}

} // namespace quarn
