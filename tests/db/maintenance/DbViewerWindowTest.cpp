/*
 * Tests the real window on top of DbViewer by triggering its actions and changing a grid item,
 * then looking at the widgets and at the file. The first test follows a table from shown to edited
 * to hidden again; the second measures column widths against the text they hold. Both create a
 * fresh project with one well before opening the connection that the window works on.
 */
#include "db/maintenance/gui/DbViewerWindow.h"

#include "db/Database.h"
#include "db/NewDatabase.h"

#include "ScriptedPrompter.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

TEST(DbViewerWindow, ShowsATableAndWritesEditsOnlyWhenAllowed)
{
    // Declared first and so destroyed last: the folder is removed after the window and the
    // connection are gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(s("p.qrn"));
    NewDatabaseSettings settings;
    settings.currentFolder = s("/");
    createProjectDatabase(file, settings);
    {
        Database db = Database::open(file);
        db.execute(s("INSERT INTO Wells (VID, Head, Label) VALUES (1, 12.5, 'MW1')"));
    }
    test::ScriptedPrompter prompter;
    Database connection = Database::open(file);
    DbViewerWindow window(connection, prompter);
    EXPECT_EQ(window.windowTitle(), s("QUARN Database Viewer") + QString(48, u' ') + s("(F1 for Help)"));
    ASSERT_EQ(window.tableActions().size(), 12);
    // The list counts from 0, so Wells is at 10 here, while DbViewer::TABLES_Click takes 11 for
    // the same table.
    EXPECT_EQ(window.tableActions().at(10)->text(), s("Wells"));
    // The window is never shown in this test. isVisibleTo() tells whether the grid would be
    // visible if it were, where isVisible() would be false throughout.
    EXPECT_FALSE(window.gridWidget()->isVisibleTo(&window));

    window.tableActions().at(10)->trigger();
    QTableWidget *grid = window.gridWidget();
    ASSERT_TRUE(grid->isVisibleTo(&window));
    EXPECT_TRUE(window.tableActions().at(10)->isChecked());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    window.modificationsAction()->trigger();
    EXPECT_TRUE(window.modificationsAction()->isChecked());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const int head = window.viewer().grid().columns.indexOf(s("Head"));
    // Changing the item from code makes the table widget report a changed item, so the write is
    // tested without opening a cell editor.
    grid->item(0, head)->setText(s("7.5"));
    {
        Database db = Database::open(file, Database::OpenMode::ReadOnly);
        EXPECT_EQ(db.scalar(s("SELECT Head FROM Wells")).toDouble(), 7.5);
    }

    // Triggering the action of the shown table again hides the grid and clears the check mark.
    window.tableActions().at(10)->trigger();
    EXPECT_FALSE(grid->isVisibleTo(&window));
    EXPECT_FALSE(window.tableActions().at(10)->isChecked());
}

// Long numbers and field names show whole: no cell or header is cut.
TEST(DbViewerWindow, ShowsLongNumbersAndHeadersWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(s("p.qrn"));
    NewDatabaseSettings settings;
    settings.currentFolder = s("/");
    createProjectDatabase(file, settings);
    {
        Database db = Database::open(file);
        db.execute(s("INSERT INTO Wells (VID, Head, Radius, Label) VALUES (1, 498811.0433112, -24937.25, 'MW1')"));
    }
    test::ScriptedPrompter prompter;
    Database connection = Database::open(file);
    DbViewerWindow window(connection, prompter);
    window.show();
    window.tableActions().at(10)->trigger();
    QTableWidget *grid = window.gridWidget();
    ASSERT_EQ(grid->rowCount(), 1);
    const QFontMetrics cells(grid->font());
    // The header can use another font than the cells, so its widths are measured separately.
    const QFontMetrics headers(grid->horizontalHeader()->font());
    bool sawLongNumber = false;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A cell may have no item at all; it then counts as empty text.
        const QString text = grid->item(0, c) ? grid->item(0, c)->text() : QString();
        // Makes sure the loop really met the long value. It has 13 significant digits, so a
        // default format with six would round it and the width checks would pass on a shorter
        // text.
        sawLongNumber = sawLongNumber || text == s("498811.0433112");
        EXPECT_GT(grid->columnWidth(c), cells.horizontalAdvance(text)) << text.toStdString();
        const QString name = grid->horizontalHeaderItem(c)->text();
        EXPECT_GT(grid->columnWidth(c), headers.horizontalAdvance(name)) << name.toStdString();
    }
    EXPECT_TRUE(sawLongNumber);
}

} // namespace
