/*
 * Shows the state of GridInfo and passes the user's input on to it, holding no grid data of its
 * own. Menu actions and buttons go through run, which traps a failure and then calls sync to copy
 * the state back into the widgets. Typed text goes straight to GridInfo without a sync, and the
 * tracking boxes are filled separately by showTrack. The menus and all tabs must be built before
 * the first sync, which touches their widgets without testing for null.
 */
#include "modflow/extract/gui/GridInfoDialog.h"

#include "base/FailureReport.h"
#include "view/ColorRef.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quarn {

// The window flags ask for a title without a close button, so File > Exit is the way out. The
// dialog keeps references to info and prompter, and both must outlive it.
GridInfoDialog::GridInfoDialog(GridInfo &info, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mInfo(info)
    , mPrompter(prompter)
{
    setObjectName(QStringLiteral("GridInfo"));
    setWindowTitle(QStringLiteral("MODFLOW Extract   (F1 for Help)"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // The layout has to exist by now, because buildMenus hangs the menu bar on it.
    buildMenus();
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabTabs"));
    mTabs->addTab(buildGridTab(), QStringLiteral("Grid"));
    mTabs->addTab(buildLayersTab(), QStringLiteral("Layers"));
    mTabs->addTab(buildTrackingTab(), QStringLiteral("Tracking "));
    layout->addWidget(mTabs);
    // Fills in texts and unit labels, so that the size taken below allows for them.
    sync();
    // The tabs take their room even while hidden, so the dialog keeps one size.
    mTabs->setVisible(true);
    setFixedSize(sizeHint());
    // Puts the visibility of the tabs back to what GridInfo says, after they were shown for
    // measuring.
    sync();
}

void GridInfoDialog::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FILE_MENU"));
    const char *fileNames[]
        = { "FILE_NEW", "FILE_OPEN", "FILE_SAVE", "FILE_SAVEAS", "FILE_CLOSE", "FILE_EXIT" };
    const char *fileCaptions[]
        = { "&New Grid", "&Open Grid", "&Save Grid", "Save Grid &As...", "&Close Grid", "E&xit Grid Dialog" };
    // The three arrays run in parallel with mFile, and sync uses the same order for its states, so
    // a new item has to be placed in all of them. An empty key sequence gives the item no
    // shortcut.
    const QKeySequence keys[] = { QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O),
        QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_F4),
        QKeySequence() };
    for (int i = 0; i < 6; ++i) {
        if (i == 5)
            file->addSeparator();
        mFile[std::size_t(i)] = file->addAction(QString::fromLatin1(fileCaptions[i]));
        mFile[std::size_t(i)]->setObjectName(QString::fromLatin1(fileNames[i]));
        mFile[std::size_t(i)]->setShortcut(keys[i]);
    }
    connect(mFile[0], &QAction::triggered, this,
        [this] { run(QStringLiteral("FILE_NEW_Click"), [this] { mInfo.NewGrid(); }); });
    connect(mFile[1], &QAction::triggered, this,
        [this] { run(QStringLiteral("FILE_OPEN_Click"), [this] { mInfo.OpenGrid(); }); });
    connect(mFile[2], &QAction::triggered, this,
        [this] { run(QStringLiteral("FILE_SAVE_Click"), [this] { mInfo.SaveGrid(); }); });
    connect(mFile[3], &QAction::triggered, this,
        [this] { run(QStringLiteral("FILE_SAVEAS_Click"), [this] { mInfo.SaveGridAs(); }); });
    connect(mFile[4], &QAction::triggered, this,
        [this] { run(QStringLiteral("FILE_CLOSE_Click"), [this] { mInfo.CloseGrid(); }); });
    // The flag is set after ExitGridDialog has returned, so if that call throws, the dialog stays
    // loaded. The timer gets its own copy of the handler because calling it deletes the dialog and
    // mExit with it.
    connect(mFile[5], &QAction::triggered, this, [this] {
        bool exited = false;
        run(QStringLiteral("FILE_EXIT_Click"), [&] {
            mInfo.ExitGridDialog();
            exited = true;
        });
        // The owner unloads the dialog once this handler has returned.
        if (exited && mExit)
            QTimer::singleShot(0, this, [exit = mExit] { exit(); });
    });

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    const char *editCaptions[] = { "Cell Spacing", "MODFLOW Elements" };
    for (int i = 0; i < 2; ++i) {
        mEdit[std::size_t(i)] = edit->addAction(QString::fromLatin1(editCaptions[i]));
        mEdit[std::size_t(i)]->setObjectName(QStringLiteral("GRID(%1)").arg(i));
        mEdit[std::size_t(i)]->setCheckable(true);
        // Qt has already flipped the check mark when triggered arrives; the sync in run then sets
        // it to what GridInfo decided. Setting the mark there does not emit triggered, so the
        // handler is not called again.
        connect(mEdit[std::size_t(i)], &QAction::triggered, this,
            [this, i] { run(QStringLiteral("GRID_Click"), [this, i] { mInfo.editItem(i); }); });
    }
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    const char *viewCaptions[] = { "Constant Head Cells", "Well Cells", "River Cells", "Drains" };
    for (int i = 0; i < 4; ++i) {
        mView[std::size_t(i)] = view->addAction(QString::fromLatin1(viewCaptions[i]));
        mView[std::size_t(i)]->setObjectName(QStringLiteral("VIEW(%1)").arg(i));
        mView[std::size_t(i)]->setCheckable(true);
        // The view items work like the edit items: the index tells GridInfo which one was chosen,
        // and sync has the last word on the mark.
        connect(mView[std::size_t(i)], &QAction::triggered, this,
            [this, i] { run(QStringLiteral("VIEW_Click"), [this, i] { mInfo.viewItem(i); }); });
    }
    QMenu *processing = bar->addMenu(QStringLiteral("&Processing"));
    const char *processCaptions[]
        = { "&Apply Analytic Elements", "&Extract QUARN Results", "&Make MODFLOW Files" };
    for (int i = 0; i < 3; ++i) {
        mProcess[std::size_t(i)] = processing->addAction(QString::fromLatin1(processCaptions[i]));
        mProcess[std::size_t(i)]->setObjectName(QStringLiteral("Process(%1)").arg(i));
        // The index is the item's place in the menu and selects the step in GridInfo; sync enables
        // the items by the same index.
        connect(mProcess[std::size_t(i)], &QAction::triggered, this,
            [this, i] { run(QStringLiteral("Process_Click"), [this, i] { mInfo.process(i); }); });
    }
}

QWidget *GridInfoDialog::buildGridTab()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < kGridBoxCount; ++i) {
        auto *caption = new QLabel(GridDialogValues::caption(i), page);
        auto *box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("tbData(%1)").arg(i));
        box->setAlignment(Qt::AlignRight);
        // The filter selects the whole text when the box gets the focus and catches clicks on the
        // two lower-left boxes.
        box->installEventFilter(this);
        mGridUnits[std::size_t(i)] = new QLabel(page);
        mGridUnits[std::size_t(i)]->setMinimumWidth(30);
        grid->addWidget(caption, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(mGridUnits[std::size_t(i)], i, 2);
        mBoxes[std::size_t(i)] = box;
        // textEdited is emitted for the user's typing and not for setText, so sync can write the
        // boxes without sending their texts back to GridInfo.
        connect(
            box, &QLineEdit::textEdited, this, [this, i](const QString &text) { mInfo.setBoxText(i, text); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Perimeter"), page), kGridBoxCount, 0);
    mPerimeter = new QComboBox(page);
    mPerimeter->setObjectName(QStringLiteral("selEdgeBC"));
    mPerimeter->addItem(QStringLiteral("Head Specified"), 1);
    mPerimeter->addItem(QStringLiteral("Flux Specified"), 2);
    grid->addWidget(mPerimeter, kGridBoxCount, 1);
    // Connected after the items are added, since adding the first one changes the current text and
    // would already call setPerimeter. Unlike textEdited, this signal also comes when the program
    // changes the text, so a change made by sync passes through here with the value GridInfo
    // already holds.
    connect(mPerimeter, &QComboBox::currentTextChanged, this,
        [this](const QString &text) { mInfo.setPerimeter(text); });
    mCreate = new QPushButton(QStringLiteral("Create Grid"), page);
    mCreate->setObjectName(QStringLiteral("cmdCreateGrid"));
    // As the default button it answers Enter pressed in one of the text boxes.
    mCreate->setDefault(true);
    mChooseLocation = new QPushButton(QStringLiteral("Change Grid Location"), page);
    mChooseLocation->setObjectName(QStringLiteral("cmdChooseLocation"));
    grid->addWidget(mCreate, kGridBoxCount + 1, 0);
    grid->addWidget(mChooseLocation, kGridBoxCount + 1, 1, 1, 2);
    connect(mCreate, &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdCreateGrid_Click"), [this] { mInfo.CreateGrid(); }); });
    connect(mChooseLocation, &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdChooseLocation_Click"), [this] { mInfo.ChooseLocation(); }); });
    return page;
}

QWidget *GridInfoDialog::buildLayersTab()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    // Rows: the layer number, its top, its bottom (tbLayer 0, 2, 1).
    const std::array<std::pair<int, const char *>, 3> rows { { { 0, "Layer " }, { 2, "Top Elevation" },
        { 1, "Bottom Elevation" } } };
    for (int row = 0; row < 3; ++row) {
        // The arrays are filled by box index and not by row, so that sync and setLayerBoxText
        // agree on the numbers: the top elevation stands in row 1 but is box 2.
        const int index = rows[std::size_t(row)].first;
        auto *box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("tbLayer(%1)").arg(index));
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        mLayerBoxes[std::size_t(index)] = box;
        mLayerUnits[std::size_t(index)] = new QLabel(page);
        grid->addWidget(new QLabel(QString::fromLatin1(rows[std::size_t(row)].second), page), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(mLayerUnits[std::size_t(index)], row, 2);
        connect(box, &QLineEdit::textEdited, this,
            [this, index](const QString &text) { mInfo.setLayerBoxText(index, text); });
    }
    // The layer number is not typed in; Next and Prev change it.
    mLayerBoxes[0]->setEnabled(false);
    const char *captions[] = { "Next", "Prev", "Apply" };
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        mLayerButtons[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), page);
        mLayerButtons[std::size_t(i)]->setObjectName(QStringLiteral("cmdLayer(%1)").arg(i));
        buttons->addWidget(mLayerButtons[std::size_t(i)]);
    }
    grid->addLayout(buttons, 3, 0, 1, 3);
    // The row below the buttons takes the spare height, which keeps the boxes together at the top.
    grid->setRowStretch(4, 1);
    connect(mLayerButtons[0], &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdLayer_Click"), [this] { mInfo.nextLayer(); }); });
    connect(mLayerButtons[1], &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdLayer_Click"), [this] { mInfo.previousLayer(); }); });
    connect(mLayerButtons[2], &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdLayer_Click"), [this] { mInfo.applyLayer(); }); });
    return page;
}

// The loop spreads one run of 12 indices over two frames, and the rows start again in the second:
// box 1 is row 1 of World, box 4 is row 2 of Grid. The index must match the order of
// TrackReadout::boxes and of the track unit labels.
QWidget *GridInfoDialog::buildTrackingTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    const char *captions[] = { "X Position", "Y Position", "X Position", "Y Position", "Row", "Column",
        "Row Height", "Column Width", "Conductivity", "Bottom Elev", "Recharge", "Porosity (AEM)" };
    auto *world = new QGroupBox(QStringLiteral("World"), page);
    auto *gridFrame = new QGroupBox(QStringLiteral("Grid"), page);
    auto *worldGrid = new QGridLayout(world);
    auto *gridGrid = new QGridLayout(gridFrame);
    for (int i = 0; i < 12; ++i) {
        QGroupBox *frame = i < 2 ? world : gridFrame;
        QGridLayout *grid = i < 2 ? worldGrid : gridGrid;
        const int row = i < 2 ? i : i - 2;
        auto *box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("tbTrack(%1)").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        mTrack[std::size_t(i)] = box;
        mTrackUnits[std::size_t(i)] = new QLabel(frame);
        mTrackUnits[std::size_t(i)]->setMinimumWidth(30);
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), frame), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(mTrackUnits[std::size_t(i)], row, 2);
    }
    layout->addWidget(world);
    layout->addWidget(gridFrame);
    layout->addStretch(1);
    return page;
}

// The name is put after "GridInfo." for the failure report. The sync follows a failure as well, so
// the widgets show whatever state the work left behind.
void GridInfoDialog::run(const QString &handler, const std::function<void()> &work)
{
    trapFailures(mPrompter, QStringLiteral("GridInfo.") + handler, FailureForm::Short, work);
    sync();
}

// Can be called at any time after construction and as often as needed; the owner calls it after
// map clicks and corner picks, which change GridInfo from outside the dialog.
void GridInfoDialog::sync()
{
    const GridDialogValues &values = mInfo.boxes();
    const GridUnitLabels &labels = mInfo.unitLabels();
    for (int i = 0; i < kGridBoxCount; ++i) {
        QLineEdit *box = mBoxes[std::size_t(i)];
        // An equal text is left alone, because setText would move the cursor to the end and drop
        // the selection and the undo steps.
        if (box->text() != values.boxes[std::size_t(i)])
            box->setText(values.boxes[std::size_t(i)]);
        // Locked fields are disabled except for the lower-left corner, whose boxes lead to
        // clickBox through eventFilter while a grid is present.
        box->setEnabled(!mInfo.fieldsLocked() || i == BoxLowerLeftX || i == BoxLowerLeftY);
        mGridUnits[std::size_t(i)]->setText(labels.grid[std::size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        mLayerBoxes[std::size_t(i)]->setText(mInfo.layerBoxes()[std::size_t(i)]);
        mLayerUnits[std::size_t(i)]->setText(labels.layer[std::size_t(i)]);
    }
    for (int i = 0; i < 12; ++i)
        mTrackUnits[std::size_t(i)]->setText(labels.track[std::size_t(i)]);
    // Compared first, so that an unchanged perimeter does not set off currentTextChanged.
    if (mPerimeter->currentText() != mInfo.perimeter())
        mPerimeter->setCurrentText(mInfo.perimeter());
    mCreate->setEnabled(mInfo.createEnabled());
    mChooseLocation->setEnabled(mInfo.chooseLocationEnabled());

    const GridFileMenu &file = mInfo.fileMenu();
    // Same order as the names in buildMenus. Exit, the sixth item, is not in the list and so stays
    // enabled.
    const bool fileStates[] = { file.newGrid, file.openGrid, file.save, file.saveAs, file.close };
    for (int i = 0; i < 5; ++i)
        mFile[std::size_t(i)]->setEnabled(fileStates[i]);
    for (int i = 0; i < 2; ++i)
        mEdit[std::size_t(i)]->setChecked(mInfo.editChecks()[std::size_t(i)]);
    const GridViewItems &view = mInfo.viewItems();
    // The order has to follow the captions of the View menu, not the order of the fields in
    // GridViewItems.
    const bool viewStates[] = { view.constantHeads, view.wells, view.rivers, view.drains };
    for (int i = 0; i < 4; ++i)
        mView[std::size_t(i)]->setChecked(viewStates[i]);
    for (int i = 0; i < 3; ++i)
        mProcess[std::size_t(i)]->setEnabled(mInfo.processEnabled()[std::size_t(i)]);

    const GridTabs &tabs = mInfo.tabs();
    for (int i = 0; i < 3; ++i)
        mTabs->setTabEnabled(i, tabs.selectable[std::size_t(i)]);
    // The page the user is on stays while it may be selected; otherwise the page named by GridInfo
    // takes over.
    if (!tabs.selectable[std::size_t(mTabs->currentIndex())])
        mTabs->setCurrentIndex(tabs.current);
    // Hidden, the tab control keeps its room: the dialog shows its menu bar.
    QSizePolicy policy = mTabs->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    mTabs->setSizePolicy(policy);
    mTabs->setVisible(tabs.visible);
}

// Sets the texts directly and outside sync, which refreshes just the units of these boxes, so the
// last position stays readable until the next call.
void GridInfoDialog::showTrack(const TrackReadout &readout)
{
    for (int i = 0; i < 12; ++i) {
        QLineEdit *box = mTrack[std::size_t(i)];
        box->setText(readout.boxes[std::size_t(i)]);
        // The world position is valid outside the grid too, so boxes 0 and 1 keep their normal
        // colour.
        if (i >= 2) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, toQColor(paletteColor(readout.gridColour)));
            box->setPalette(palette);
        }
    }
}

bool GridInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // The selection waits for the event loop, because the mouse press that brings the focus would
    // otherwise place the cursor and clear it again. With the box as context, the call is dropped
    // if the box is deleted first.
    if (box && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    if (box && event->type() == QEvent::MouseButtonPress) {
        // While a grid is present, a press on a lower-left box goes to GridInfo and is consumed,
        // so the line edit does not handle it. Without a grid the press passes through and the box
        // can be edited as usual.
        for (int i : { BoxLowerLeftX, BoxLowerLeftY })
            if (box == mBoxes[std::size_t(i)] && mInfo.GridPresent()) {
                run(QStringLiteral("tbData_Click"), [this, i] { mInfo.clickBox(i); });
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void GridInfoDialog::keyPressEvent(QKeyEvent *event)
{
    // No close box: Escape does not close it.
    if (event->key() == Qt::Key_Escape)
        return;
    // The remaining keys go to QDialog, which among other things turns Enter into a press of the
    // default button.
    QDialog::keyPressEvent(event);
}

// Refuses requests to close that come from the window system, such as Alt+F4 on Windows. Exit does
// not depend on this event, since its handler deletes the dialog.
void GridInfoDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// Runs at each showing, so the Create button also gets the focus when the dialog comes back after
// a corner pick, provided it can take it.
void GridInfoDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The button may be disabled or its tab hidden: then the focus stays.
    if (mCreate->isEnabled() && mCreate->isVisible())
        mCreate->setFocus();
}

} // namespace quarn
