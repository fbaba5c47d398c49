/*
 * Drives the results viewer against a seeded database, with a scripted prompter standing in for
 * message boxes. Triggering a table action reads that table into the grid, checks the action and
 * enables the Edit menu; copying then writes the bound table's text to the clipboard. The binding
 * outlives hiding the grid or the window, so a copy reflects what was last read, not the present
 * database. Several tests rely on the clipboard marker set during set-up to prove that nothing was
 * written.
 */
#include "ImportFixture.h"
#include "ScriptedPrompter.h"

#include "db/Transaction.h"
#include "results/import/gui/ResultViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace quarn;
using namespace quarn::test;

class ResultViewerWindow : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        seedWell(QStringLiteral("W1"), QStringLiteral("WL_000011"), 10.0);
        // There is no WHERE clause because the seeded well is the only row. Specified head is not
        // set here and keeps the 10.0 given to seedWell.
        mDb.execute(QStringLiteral("UPDATE WLResults SET X = 12.5, Y = -2.25, Radius = 0.00001, "
                                   "Discharge = -1500, Head = 9.5"));
        addString(5, QStringLiteral("Creek"));
        seedLineSink(QStringLiteral("Creek"), QStringLiteral("LS_000005_0002"));
        // A known marker: a test that finds it afterwards knows that the copy wrote nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    ScriptedPrompter mPrompter;
};

TEST_F(ResultViewerWindow, OpensEmptyWithCopyDisabled)
{
    ResultViewer viewer(mDb, mPrompter);
    EXPECT_EQ(viewer.windowTitle(),
              QStringLiteral("QUARN Computational Results Viewer                   (F1 for help)"));
    EXPECT_EQ(viewer.state().currentTableIndex(), -1);
    EXPECT_FALSE(viewer.editMenu()->isEnabled());
    // The viewer itself is never shown here, so isVisible() would be false whatever the grid's
    // state; isHidden() reads the grid's own flag.
    EXPECT_TRUE(viewer.grid()->isHidden());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(viewer.tableAction(i)->isChecked());
    QStringList captions;
    for (int i = 0; i < 6; ++i)
        captions << viewer.tableAction(i)->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Wells"), QStringLiteral("Linesinks"),
                                     QStringLiteral("No-Flow Boundaries"), QStringLiteral("Test Points"),
                                     QStringLiteral("Flux Inspection Lines"), QStringLiteral("Inhomogeneities")}));
    // Called directly, past the disabled menu, so the copy itself must cope with no table being
    // bound.
    viewer.copyToClipboard();
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
}

TEST_F(ResultViewerWindow, ChoosingShowsTheTableAndCopyWritesItsText)
{
    ResultViewer viewer(mDb, mPrompter);
    viewer.tableAction(0)->trigger();
    EXPECT_TRUE(viewer.tableAction(0)->isChecked());
    EXPECT_FALSE(viewer.grid()->isHidden());
    EXPECT_TRUE(viewer.editMenu()->isEnabled());
    EXPECT_EQ(viewer.gridCaption()->text(), QStringLiteral("Computational Results: Wells"));
    const QAbstractItemModel *model = viewer.grid()->model();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 8);
    // The grid keeps field order and field names, so column 5 is SpecifiedHead with Discharge
    // after it. The copied text below puts Discharge first and uses spaced headings.
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("SpecifiedHead"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("WL_000011"));
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);

    viewer.copyToClipboard();
    EXPECT_EQ(clipboard(), QStringLiteral("Wells\r"
                                          "Label\tQUARN Label\tX\tY\tRadius\tDischarge\tSpecified Head\tCalculated Head\r"
                                          "W1\tWL_000011\t 12.5\t-2.25\t 1E-05\t-1500\t 10\t 9.5\r"));

    // Another item takes the check mark; the same item again hides the grid
    // but Copy still copies the table bound last.
    viewer.tableAction(1)->trigger();
    EXPECT_FALSE(viewer.tableAction(0)->isChecked());
    EXPECT_TRUE(viewer.tableAction(1)->isChecked());
    EXPECT_EQ(viewer.gridCaption()->text(), QStringLiteral("Computational Results: Linesinks"));
    viewer.tableAction(1)->trigger();
    EXPECT_FALSE(viewer.tableAction(1)->isChecked());
    // Index -1 means that no table is chosen, the same state as a newly opened viewer, although
    // the grid's model stays bound.
    EXPECT_EQ(viewer.state().currentTableIndex(), -1);
    EXPECT_TRUE(viewer.grid()->isHidden());
    EXPECT_TRUE(viewer.editMenu()->isEnabled());
    viewer.copyToClipboard();
    EXPECT_TRUE(clipboard().startsWith(QStringLiteral("Linesinks\rLabel\tQUARN Label\t")));
    EXPECT_TRUE(clipboard().endsWith(QStringLiteral("\t__NONE__\tUnassigned\r")));
}

// The grid shows each stored number in full, in the form of the copy (up to
// 15 significant digits), not in the view's default six digits.
TEST_F(ResultViewerWindow, GridShowsEveryNumberInFull)
{
    // Radius and specified head are left as set up, which is why columns 4 and 5 below expect
    // 1E-05 and 10.
    mDb.execute(QStringLiteral("UPDATE WLResults SET X = 512345.25, Y = 4201234.56789, "
                               "Discharge = -4137.65382952189, Head = 1613.75933908999"));
    ResultViewer viewer(mDb, mPrompter);
    viewer.tableAction(0)->trigger();
    const QAbstractItemModel *model = viewer.grid()->model();
    ASSERT_EQ(model->rowCount(), 1);
    const struct
    {
        int column;
        const char *text;
    } cells[] = {{2, "512345.25"}, {3, "4201234.56789"}, {4, "1E-05"}, {6, "-4137.65382952189"},
                 {7, "1613.75933908999"}, {5, "10"}};
    for (const auto &c : cells) {
        // The grid text has no leading space for positive numbers, unlike the copy checked at the
        // end of this test.
        EXPECT_EQ(model->index(0, c.column).data().toString(), QString::fromLatin1(c.text)) << c.column;
        EXPECT_EQ(model->index(0, c.column).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter))
            << c.column;
    }
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("W1"));
    // Each column is wide enough for its text.
    const QFontMetrics metrics(viewer.grid()->font());
    EXPECT_GE(viewer.grid()->columnWidth(3), metrics.horizontalAdvance(QStringLiteral("4201234.56789")));
    viewer.copyToClipboard();
    EXPECT_TRUE(clipboard().contains(QStringLiteral("\t 512345.25\t 4201234.56789\t")));
    EXPECT_TRUE(clipboard().contains(QStringLiteral("\t-4137.65382952189\t")));
}

// A large table: every row in the grid, in order, and each column as wide as
// the view's own measure of every cell and of its header would make it.  The
// widest texts sit in rows far down (the view itself measures only the first
// thousand unless told otherwise), one in a column whose other texts are
// longer but narrower ("1111111111" against "WWWWWW").
TEST_F(ResultViewerWindow, LargeTableFillsEveryRowAndSizesColumnsToTheirWidestText)
{
    {
        // One transaction spans the 1500 inserts, and it is committed before the viewer reads the
        // table.
        Transaction tx(mDb);
        for (int i = 0; i < 1500; ++i) {
            const QString label = i == 1417 ? QStringLiteral("WWWWWW") : QStringLiteral("1111111111");
            // The linesink from SetUp comes first, so the row inserted for i appears at grid row i
            // + 1: the wide label of 1417 is at 1418 and the long X1 of 1299 at 1300. The total is
            // therefore 1501.
            mDb.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                       "Discharge, CalculatedHead, Width, Resistance, Depth, BaseFlow, "
                                       "OverlandFlow, Error) VALUES (?, ?, ?, 0, 0, 0, 1, ?, 2, 3, 4, 5, 6, 7, 8)"),
                        {label, QStringLiteral("LS_%1_0002").arg(i, 6, 10, QLatin1Char('0')),
                         i == 1299 ? 4201234.56789 : double(i), i % 7 == 0 ? -0.000123456789012 : 1.0});
        }
        tx.commit();
    }
    ResultViewer viewer(mDb, mPrompter);
    viewer.tableAction(1)->trigger();
    QTableView *grid = viewer.grid();
    const QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 1501);
    EXPECT_EQ(model->index(1418, 0).data().toString(), QStringLiteral("WWWWWW"));
    EXPECT_EQ(model->index(1300, 2).data().toString(), QStringLiteral("4201234.56789"));
    EXPECT_EQ(model->index(1300, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Row headings count from one, so section 1499 reads 1500.
    EXPECT_EQ(model->headerData(1499, Qt::Vertical).toInt(), 1500);
    // The view's own sizing over every cell, on a second view of the model.
    QTableView measured;
    measured.setFont(grid->font());
    measured.setModel(grid->model());
    // A precision of -1 makes the header measure all rows, not just a limited number of them.
    measured.horizontalHeader()->setResizeContentsPrecision(-1);
    measured.resizeColumnsToContents();
    for (int c = 0; c < model->columnCount(); ++c) {
        const int wanted = measured.columnWidth(c);
        // A column may be up to two pixels wider than the view's own measure but never narrower,
        // since a narrower one would cut off text.
        EXPECT_GE(grid->columnWidth(c), wanted) << model->headerData(c, Qt::Horizontal).toString().toStdString();
        EXPECT_LE(grid->columnWidth(c), wanted + 2) << model->headerData(c, Qt::Horizontal).toString().toStdString();
    }
}

TEST_F(ResultViewerWindow, CtrlCInTheGridCopiesTheWholeTable)
{
    ResultViewer viewer(mDb, mPrompter);
    viewer.tableAction(0)->trigger();
    // With a current cell set, a plain Qt item view answers Ctrl+C by copying that cell alone,
    // here "W1". The check below therefore shows that the viewer takes the key first.
    viewer.grid()->setCurrentIndex(viewer.grid()->model()->index(0, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    // sendEvent delivers the key before it returns, so the clipboard can be read at once.
    QApplication::sendEvent(viewer.grid(), &press);
    EXPECT_TRUE(clipboard().startsWith(QStringLiteral("Wells\rLabel\t")));
}

TEST_F(ResultViewerWindow, EmptyTableLeavesTheClipboardAlone)
{
    ResultViewer viewer(mDb, mPrompter);
    // Nothing was seeded for this table. It still counts as bound, so the Edit menu is enabled,
    // but its text is empty and the copy leaves the marker in place.
    viewer.tableAction(4)->trigger();
    EXPECT_EQ(viewer.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(viewer.editMenu()->isEnabled());
    viewer.copyToClipboard();
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
}

TEST_F(ResultViewerWindow, ExitKeepsTheStateAndDoesNotReload)
{
    ResultViewer viewer(mDb, mPrompter);
    viewer.show();
    viewer.tableAction(0)->trigger();
    viewer.exitViewer();
    EXPECT_TRUE(viewer.isHidden());
    // Emptying the table while the window is hidden makes a reload visible: the grid would then
    // have no rows instead of the one it still holds.
    mDb.execute(QStringLiteral("DELETE FROM WLResults"));
    viewer.show();
    EXPECT_TRUE(viewer.tableAction(0)->isChecked());
    EXPECT_EQ(viewer.grid()->model()->rowCount(), 1);
    viewer.copyToClipboard();
    EXPECT_TRUE(clipboard().startsWith(QStringLiteral("Wells\r")));
}

TEST_F(ResultViewerWindow, GridFillsTheWindowAtAnyHeight)
{
    ResultViewer viewer(mDb, mPrompter);
    viewer.show();
    viewer.tableAction(0)->trigger();
    for (const int height : {300, 700}) {
        viewer.resize(500, height);
        // Lets the pending resize and layout events run before the geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(viewer.grid()->geometry().bottom(), viewer.rect().bottom()) << height;
        EXPECT_EQ(viewer.grid()->width(), viewer.width());
    }
}

TEST_F(ResultViewerWindow, CloseBoxDiscardsTheWindow)
{
    // The QPointer turns null when the window is destroyed. The test never deletes the window
    // itself, so closing it has to.
    QPointer<ResultViewer> holder = new ResultViewer(mDb, mPrompter);
    holder->show();
    holder->tableAction(0)->trigger();
    holder->close();
    // No event loop is running, so a deletion put off with deleteLater would stay queued; this
    // delivers it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(holder.isNull());
}

TEST_F(ResultViewerWindow, TableThatCannotBeReadIsReported)
{
    // Dropping the table makes its read fail when its action is triggered.
    mDb.execute(QStringLiteral("DROP TABLE NFResults"));
    ResultViewer viewer(mDb, mPrompter);
    QString description;
    try {
        // Reads the same table directly to obtain the error text, so the test need not spell out
        // the database's wording. An empty description afterwards would mean that nothing usable
        // was thrown.
        readResultTable(mDb, 2);
    } catch (const QuarnError &error) {
        description = error.description();
    }
    ASSERT_FALSE(description.isEmpty());
    // The expected message has to be registered before the trigger, because the viewer reports the
    // failure while the action runs.
    mPrompter.expectMessage(QStringLiteral("QUARN Computational Results Viewer"), description, MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    viewer.tableAction(2)->trigger();
    // A failed read leaves no trace of the choice: the item is unchecked, the menu stays disabled
    // and there is nothing to copy.
    EXPECT_FALSE(viewer.tableAction(2)->isChecked());
    EXPECT_FALSE(viewer.editMenu()->isEnabled());
    viewer.copyToClipboard();
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
}

TEST_F(ResultViewerWindow, OpensWideEnoughForEveryColumnOfTheFirstTable)
{
    ResultViewer viewer(mDb, mPrompter);
    // The size is asked for before any table is chosen, so it cannot depend on a table already in
    // the grid.
    viewer.resize(viewer.openingSize());
    viewer.show();
    viewer.tableAction(0)->trigger();
    QApplication::processEvents();
    QTableView *grid = viewer.grid();
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        columns += grid->columnWidth(c);
    EXPECT_EQ(grid->model()->columnCount(), 8);
    // The viewport is the area left for cells beside the row headings and any scroll bar, so
    // columns that fit in it need no sideways scrolling.
    EXPECT_LE(columns, grid->viewport()->width());
}

// The viewer as View Results Table opens it: modal, shown, and as wide as
// its first table asks (as far as the screen allows).  A window sized to
// nothing is never shown, and its modal loop would wait for ever: the poll
// ends that wait so the failure shows.
TEST_F(ResultViewerWindow, OpensShownAndWideThroughTheCommandPath)
{
    QPointer<ResultViewer> holder;
    QWidget *shown = nullptr;
    QSize size;
    int polls = 0;
    // A std::function, because the lambda has to name itself to set the next timer. It captures
    // locals by reference, which is sound while showModal blocks in this function and the locals
    // are alive.
    std::function<void()> poll = [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal;
            // The size is taken while the dialog is still open, before reject() ends its modal
            // loop.
            size = modal->size();
            // No further timer is set on this path, so polling ends here.
            holder->reject();
        } else if (++polls > 400) {
            if (holder)
                holder->reject();
        } else {
            QTimer::singleShot(5, poll);
        }
    };
    // Queued before the blocking call below, so the first poll runs inside the dialog's own event
    // loop.
    QTimer::singleShot(0, poll);
    ResultViewer::showModal(holder, mDb, mPrompter, nullptr);
    // reject() closes the dialog without destroying it, so the holder must still point to it here.
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(shown, holder.data());
    // Sixteen pixels are held back from the screen's free width. On a screen with 1024 free, a
    // dialog asking for 1200 need only reach 1008.
    const int room = holder->screen()->availableGeometry().width() - 16;
    EXPECT_GE(size.width(), std::min(holder->openingSize().width(), room));
    EXPECT_GT(size.height(), 0);
    // The dialog outlives its modal loop, so the test destroys it.
    delete holder.data();
}
