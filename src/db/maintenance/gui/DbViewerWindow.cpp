#include "db/maintenance/gui/DbViewerWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quarn {

namespace {

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Yes/No fields read as bool from tables and queries alike.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::Double)
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

DbViewerWindow::DbViewerWindow(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mViewer(db), mPrompter(prompter)
{
    setWindowTitle(DbViewer::windowCaption());
    // 8235 x 5325 twips at 15 twips a pixel.
    resize(549, 355);

    auto *menuBar = new QMenuBar(this);
    QMenu *view = menuBar->addMenu(tr("View"));
    QMenu *tables = view->addMenu(tr("Base &Tables"));
    const QStringList names = DbViewer::tableMenu();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = tables->addAction(names.at(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { chooseTable(i + 1); });
        mTableActions << a;
    }
    connect(view->addAction(tr("SQL...")), &QAction::triggered, this, &DbViewerWindow::askSql);
    view->addSeparator();
    connect(view->addAction(tr("E&xit")), &QAction::triggered, this, &QDialog::accept);
    QMenu *options = menuBar->addMenu(tr("&Options"));
    mAllowModifications = options->addAction(tr("&Allow Modifications"));
    mAllowModifications->setCheckable(true);
    connect(mAllowModifications, &QAction::triggered, this, &DbViewerWindow::toggleModifications);

    mCaption = new QLabel(this);
    mGrid = new QTableWidget(this);
    mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(mGrid, &QTableWidget::cellChanged, this, &DbViewerWindow::cellEdited);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(mCaption);
    layout->addWidget(mGrid, 1);
    refreshGrid();
}

void DbViewerWindow::chooseTable(int index)
{
    mViewer.TABLES_Click(index, mPrompter);
    refreshGrid();
}

void DbViewerWindow::askSql()
{
    mViewer.SQL_Click(mPrompter);
    refreshGrid();
}

void DbViewerWindow::toggleModifications()
{
    mViewer.OPTIONS_Click(0);
    mAllowModifications->setChecked(mViewer.allowModifications());
    refreshGrid();
}

void DbViewerWindow::cellEdited(int row, int column)
{
    if (mFilling)
        return;
    QTableWidgetItem *item = mGrid->item(row, column);
    if (!item)
        return;
    mViewer.setCell(row, column, item->text(), mPrompter);
    // Show what the database holds now, whether or not the edit was taken.
    // Only this row changes: the grid is still inside the edit that sent the signal.
    mFilling = true;
    const QVariantList &values = mViewer.grid().rows.at(row);
    for (int c = 0; c < values.size(); ++c) {
        if (QTableWidgetItem *cell = mGrid->item(row, c))
            cell->setText(cellText(values.at(c)));
    }
    mFilling = false;
}

void DbViewerWindow::refreshGrid()
{
    for (int i = 0; i < mTableActions.size(); ++i)
        mTableActions.at(i)->setChecked(mViewer.currentTable() == i + 1);
    const bool visible = mViewer.gridVisible();
    mCaption->setVisible(visible);
    mGrid->setVisible(visible);
    if (!visible)
        return;
    const ViewerGrid &grid = mViewer.grid();
    mFilling = true;
    mCaption->setText(grid.caption);
    mGrid->clear();
    mGrid->setColumnCount(int(grid.columns.size()));
    mGrid->setRowCount(int(grid.rows.size()));
    mGrid->setHorizontalHeaderLabels(grid.columns);
    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows.at(r).size(); ++c)
            mGrid->setItem(r, c, new QTableWidgetItem(cellText(grid.rows.at(r).at(c))));
    }
    // Cells of a table or of a query of one table can be edited, only while
    // allowed; rows are never added or deleted.
    // Every number and every field name whole: a cut coordinate reads as
    // another number.
    mGrid->resizeColumnsToContents();
    const bool editable = mViewer.cellsEditable();
    mGrid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    mFilling = false;
}

} // namespace quarn
