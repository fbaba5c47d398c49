#include "results/import/gui/ResultViewer.h"

#include "base/Prompter.h"
#include "platform/gui/WindowPlacement.h"
#include "base/QuarnError.h"
#include "results/import/ResultTableText.h"
#include "results/import/gui/ResultGridModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

ResultViewer::ResultViewer(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mDb(db), mPrompter(prompter)
{
    setWindowTitle(QStringLiteral("QUARN Computational Results Viewer                   (F1 for help)"));
    // 7395 x 5325 twips at 15 twips a pixel; resizable, no minimize button.
    resize(493, 355);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    auto *menuBar = new QMenuBar(this);
    QMenu *view = menuBar->addMenu(QStringLiteral("View"));
    const auto &tables = resultTables();
    for (int i = 0; i < 6; ++i) {
        QAction *action = view->addAction(tables[static_cast<size_t>(i)].viewCaption);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { chooseTable(i); });
        mTableActions[static_cast<size_t>(i)] = action;
    }
    view->addSeparator();
    QAction *exitAction = view->addAction(QStringLiteral("E&xit"));
    connect(exitAction, &QAction::triggered, this, &ResultViewer::exitViewer);

    mEditMenu = menuBar->addMenu(QStringLiteral("&Edit"));
    QAction *copy = mEditMenu->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ResultViewer::copyToClipboard);

    mCaption = new QLabel(this);
    mCaption->setFrameShape(QFrame::StyledPanel);
    mModel = new ResultGridModel(this);
    mGrid = new QTableView(this);
    mGrid->setModel(mModel);
    mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mGrid->verticalHeader()->setDefaultSectionSize(mGrid->fontMetrics().height() + 4);
    // The grid would copy its current cell on Ctrl+C; the window's Copy (the
    // whole table with title and headers) must win.
    mGrid->installEventFilter(this);

    // The grid (with its caption bar) fills the window below the menu.
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mCaption);
    layout->addWidget(mGrid, 1);

    syncWidgets();
}

void ResultViewer::showModal(QPointer<ResultViewer> &holder, Database &db, Prompter &prompter,
                             QWidget *parent)
{
    if (holder && &holder->database() != &db)
        delete holder.data();
    if (!holder) {
        holder = new ResultViewer(db, prompter, parent);
        sizeAndCentreOn(*holder, holder->openingSize(), parent ? parent->window()->frameGeometry() : QRect());
    }
    holder->exec();
}

QSize ResultViewer::openingSize() const
{
    // Every column of the first table (Wells) in view: its headers, or a
    // printed number, whichever is wider, in the grid's own columns.
    const QHeaderView *header = mGrid->horizontalHeader();
    const QFontMetrics headerFont(header->font());
    const QFontMetrics cellFont(mGrid->font());
    const int number = cellFont.horizontalAdvance(QStringLiteral("-0000000.000")) + 12;
    int width = 0;
    for (const ResultCopyColumn &column : resultTables().front().columns)
        width += std::max({header->defaultSectionSize(), headerFont.horizontalAdvance(column.header) + 16,
                           number});
    // The row numbers, the scroll bar and the frame.
    width += cellFont.horizontalAdvance(QStringLiteral("0000")) + 16 + 20 + 2 * mGrid->frameWidth();
    return QSize(std::max(width, this->width()), height());
}

void ResultViewer::chooseTable(int tableIndex)
{
    if (mState.choose(tableIndex)) {
        try {
            mState.show(tableIndex, readResultTable(mDb, tableIndex));
            fillGrid();
        } catch (const QuarnError &error) {
            mState.failed();
            mModel->clearTable();
            mPrompter.message(error.description(), MsgButtons::Ok, MsgIcon::Exclamation,
                              QStringLiteral("QUARN Computational Results Viewer"));
        }
    }
    syncWidgets();
}

void ResultViewer::copyToClipboard()
{
    putOnClipboard(mState.copyText());
}

void ResultViewer::exitViewer()
{
    hide();
}

void ResultViewer::closeEvent(QCloseEvent *event)
{
    // The close box discards the window; the next opening loads it afresh.
    event->accept();
    deleteLater();
}

bool ResultViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mGrid) {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Copy)) {
                if (event->type() == QEvent::KeyPress && mState.editEnabled())
                    copyToClipboard();
                event->accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ResultViewer::fillGrid()
{
    const ResultTableData &table = mState.data();
    mModel->setTable(table.fields, table.rows);
    mCaption->setText(resultTables().at(static_cast<size_t>(mState.boundTableIndex())).gridCaption);
    // Each column as wide as its widest text or its header, as the view's own
    // sizing to contents would make it, without measuring every cell.
    const int textMargin = mGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mGrid) + 1;
    const int gridLine = mGrid->showGrid() ? 1 : 0;
    QHeaderView *header = mGrid->horizontalHeader();
    for (int c = 0; c < mModel->columnCount(); ++c) {
        const int cells = mModel->rowCount() > 0 ? mModel->widestText(c, mGrid->font()) + 2 * textMargin + gridLine : 0;
        header->resizeSection(c, std::max(cells, header->sectionSizeHint(c)));
    }
    // A table wider than the window widens it, as far as the screen allows.
    int columns = mGrid->verticalHeader()->sizeHint().width() + 2 * mGrid->frameWidth() + 20;
    for (int c = 0; c < mModel->columnCount(); ++c)
        columns += mGrid->columnWidth(c);
    if (isVisible() && columns > width() && screen()) {
        const int target = std::min(columns, screen()->availableGeometry().width() - 16);
        if (target > width()) {
            resize(target, height());
            centreOn(*this, frameGeometry());
        }
    }
}

void ResultViewer::syncWidgets()
{
    for (int i = 0; i < 6; ++i)
        mTableActions[static_cast<size_t>(i)]->setChecked(i == mState.currentTableIndex());
    mGrid->setVisible(mState.gridVisible());
    mCaption->setVisible(mState.gridVisible());
    mEditMenu->setEnabled(mState.editEnabled());
    for (QAction *action : mEditMenu->actions())
        action->setEnabled(mState.editEnabled());
}

} // namespace quarn
