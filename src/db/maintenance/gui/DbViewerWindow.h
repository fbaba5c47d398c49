#pragma once

// The database viewer's window: a grid filling the client area, the View menu
// (the twelve base tables, "SQL...", "E&xit") and the Options menu ("&Allow
// Modifications").  Every choice goes to DbViewer, which does the work; the
// window only shows its grid and passes edited cells back.

#include "db/maintenance/DbViewer.h"

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QTableWidget;

namespace quarn {

class Prompter;

class DbViewerWindow : public QDialog
{
    Q_OBJECT

public:
    DbViewerWindow(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    DbViewer &viewer() { return mViewer; }
    QTableWidget *gridWidget() const { return mGrid; }
    QAction *modificationsAction() const { return mAllowModifications; }
    QList<QAction *> tableActions() const { return mTableActions; }

private:
    void chooseTable(int index);
    void askSql();
    void toggleModifications();
    void cellEdited(int row, int column);
    void refreshGrid();

    DbViewer mViewer;
    Prompter &mPrompter;
    QLabel *mCaption = nullptr;
    QTableWidget *mGrid = nullptr;
    QAction *mAllowModifications = nullptr;
    QList<QAction *> mTableActions;
    bool mFilling = false;
};

} // namespace quarn
