/*
 * Shows three scenario lists in editable grids and passes each cell edit straight to one shared
 * ScenarioLists. Each grid's model gets two callbacks, one that reads the list's rows and one that
 * writes a single cell, so the dialog itself keeps no copy of the data. The replace and update
 * buttons act on the lists directly and then reload all the grids, since such a change does not go
 * through the models.
 */
#include "estimation/gui/ScenariosDialog.h"

#include "base/FailureReport.h"
#include "estimation/ScenarioLists.h"
#include "estimation/gui/EstimationGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quarn {

ScenariosDialog::ScenariosDialog(ScenarioLists &lists, QWidget *parent) : QDialog(parent), mLists(lists)
{
    setWindowTitle(ScenarioLists::caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    const char *captions[] = {"Aquifer Tab:", "Linesink Strings:", "Inhomogeneities:"};
    const char *names[] = {"AqTabGrid", "LSGrid", "InGrid"};
    // The index is cast to ScenarioLists::List, so captions and names must stand in the order of
    // that enumeration.
    for (int i = 0; i < 3; ++i) {
        const auto list = ScenarioLists::List(i);
        layout->addWidget(new QLabel(QLatin1String(captions[i]), this));
        auto load = [this, list] {
            QList<QVariantList> rows;
            try {
                for (const ScenarioLists::Row &r : mLists.rows(list))
                    rows.append(QVariantList{r.scenario, r.current, r.defaultValue});
            } catch (...) {
                // A list that cannot be read shows no rows (its tables were
                // not made: the preparation has reported why).
            }
            return rows;
        };
        // The view knows a row only by its position, so the list is read again to find the rowid
        // at that position. This holds as long as rows() gives the same order as when the grid was
        // loaded. A position past the end, or a list that cannot be read, refuses the edit with
        // false.
        auto store = [this, list](int row, int column, const QVariant &value) {
            QList<ScenarioLists::Row> rows;
            try {
                rows = mLists.rows(list);
            } catch (...) {
                return false;
            }
            if (row >= rows.size())
                return false;
            return mLists.setCell(list, rows.at(row).rowid, ScenarioLists::Column(column), value);
        };
        mModels[i] = new EstimationGridModel({QStringLiteral("Scenario"), QStringLiteral("Current"),
                                              QStringLiteral("Default")},
                                             {true, true, true}, load, store, this);
        mGrids[i] = new QTableView(this);
        mGrids[i]->setObjectName(QLatin1String(names[i]));
        mGrids[i]->setModel(mModels[i]);
        mGrids[i]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        mGrids[i]->setMinimumHeight(110);
        layout->addWidget(mGrids[i], 1);
    }

    auto *buttons = new QHBoxLayout;
    mReplace[0] = new QPushButton(QStringLiteral("Replace all Current Values with Default"), this);
    mReplace[1] = new QPushButton(QStringLiteral("Replace all Default Values with Current"), this);
    mUpdate = new QPushButton(QStringLiteral("Update Database (Save Changes)"), this);
    mDone = new QPushButton(QStringLiteral("Done"), this);
    for (QPushButton *bold : {mUpdate, mDone}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    // Without this, Enter typed in the dialog could press a button, as push buttons in a QDialog
    // are auto-default.
    for (QPushButton *button : {mReplace[0], mReplace[1], mUpdate, mDone}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Done is left out: were it disabled too, nothing in the dialog could close it.
    for (QPushButton *button : {mReplace[0], mReplace[1], mUpdate})
        button->setEnabled(mLists.buttonsEnabled());

    for (int item = 0; item < 2; ++item)
        connect(mReplace[item], &QPushButton::clicked, this, [this, item] {
            mLists.replace(item);
            reloadGrids();
        });
    connect(mUpdate, &QPushButton::clicked, this, [this] {
        mLists.update();
        reloadGrids();
    });
    connect(mDone, &QPushButton::clicked, this, [this] {
        // When the lists refuse to finish, the dialog stays open and shows their present state.
        if (mLists.done())
            done(QDialog::Accepted);
        else
            reloadGrids();
    });
    resize(640, 560);
}

void ScenariosDialog::reloadGrids()
{
    for (EstimationGridModel *model : mModels)
        model->reload();
}

void ScenariosDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mDone->setFocus();
}

} // namespace quarn
