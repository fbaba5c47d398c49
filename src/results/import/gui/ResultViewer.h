#pragma once

// The result tables window: one of the six result tables of the current
// solution in a read-only grid, chosen in the View menu, and copied to the
// clipboard with Edit > Copy.  Modal; Exit only hides it, so the caller keeps
// the object and shows it again as it was left; the close box discards it
// (the caller holds it in a QPointer and builds a new one next time).
//
// Everything but moving values to and from the widgets lives in
// ResultViewerState and ResultTableText.

#include "results/import/ResultViewerState.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTableView;

namespace quarn {

class Database;
class Prompter;
class ResultGridModel;

class ResultViewer : public QDialog
{
    Q_OBJECT

public:
    // db: the open project's connection, read afresh whenever a table is chosen.
    ResultViewer(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // The "View Results Table" command: shows the window kept in holder
    // modally, building it first when there is none (first use, or after the
    // close box) or when it belongs to another project database.
    static void showModal(QPointer<ResultViewer> &holder, Database &db, Prompter &prompter,
                          QWidget *parent);

    Database &database() const { return mDb; }
    // The size the window opens with: wide enough for every column of the
    // first table (before the screen limits it).
    QSize openingSize() const;

    // The View item i (0 to 5) as the menu would choose it.
    void chooseTable(int tableIndex);
    void copyToClipboard();
    void exitViewer();

    const ResultViewerState &state() const { return mState; }
    QAction *tableAction(int tableIndex) const { return mTableActions.at(static_cast<size_t>(tableIndex)); }
    QMenu *editMenu() const { return mEditMenu; }
    QTableView *grid() const { return mGrid; }
    QLabel *gridCaption() const { return mCaption; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncWidgets();
    void fillGrid();

    Database &mDb;
    Prompter &mPrompter;
    ResultViewerState mState;
    std::array<QAction *, 6> mTableActions{};
    QMenu *mEditMenu = nullptr;
    QLabel *mCaption = nullptr;
    QTableView *mGrid = nullptr;
    ResultGridModel *mModel = nullptr;
};

} // namespace quarn
