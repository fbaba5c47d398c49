/*
 * Gives the coupling object its menus, fields and buttons, and keeps no coupling data of its own.
 * Menu and button events go through run(), which does the work under a failure trap and then calls
 * sync() to redraw everything from the object's state. Typed corner coordinates and tab changes
 * are passed on directly, without a redraw. The tracking values take a separate path: showTrack()
 * fills them from a readout, while sync() sets just their units. The coupling object and the
 * prompter are held by reference and must outlive the dialog.
 */
#include "modflow/coupling/gui/ModflowQuarnDialog.h"

#include "base/FailureReport.h"
#include "view/ColorRef.h"

#include <QAction>
#include <QCloseEvent>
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
#include <QVBoxLayout>

namespace quarn {

namespace {

// Box 0 and 1 of the World frame, 2 to 12 of the Grid frame.
const char *const kTrackCaptions[] = { "X Position", "Y Position", "X Position", "Y Position", "Row", "Column",
    "Row Height", "Column Width", "Leakage", "Resolution", "Resistance C", "Lower Head", "Leakage Error" };

} // namespace

ModflowQuarnDialog::ModflowQuarnDialog(ModflowQuarn &quarn, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mQuarn(quarn)
    , mPrompter(prompter)
{
    setObjectName(QStringLiteral("ModflowQuarn"));
    setWindowTitle(QStringLiteral("Leakage from MODFLOW (F1 for Help)"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // The menu bar is attached to the dialog's layout, so the layout has to exist before this
    // call.
    buildMenus();
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("SSTab1"));
    mTabs->addTab(buildGeneralTab(), QStringLiteral("General"));
    mTabs->addTab(buildTrackingTab(), QStringLiteral("Tracking"));
    layout->addWidget(mTabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    mClose = new QPushButton(QStringLiteral("Close"), this);
    mClose->setObjectName(QStringLiteral("Close"));
    mClose->setAutoDefault(false);
    buttons->addWidget(mClose);
    layout->addLayout(buttons);
    // run() ends with a sync(), so the labels are already up to date when the form is hidden and
    // shown again later.
    connect(mClose, &QPushButton::clicked, this, [this] {
        run(QStringLiteral("Close_Click"), [this] { mQuarn.Close(); });
        hide();
    });
    // Connected after both tabs are added, because adding the first tab makes it current and would
    // already report a tab change.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int tab) { mQuarn.selectTab(tab); });
    // The labels are filled before the size is fixed, so that the hint allows for their texts.
    sync();
    setFixedSize(sizeHint());
}

void ModflowQuarnDialog::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    const std::pair<int, const char *> items[]
        = { { 1, "Open Grid" }, { 2, "Save Grid" }, { 3, "Remove Grid" }, { 10, "Exit" } };
    // The command numbers 1, 2, 3 and 10 have a gap, so the actions are stored by position, 0 to
    // 3; fileItem() translates back.
    std::size_t slot = 0;
    for (const auto &[index, caption] : items) {
        if (index == 10)
            file->addSeparator();
        QAction *action = file->addAction(QString::fromLatin1(caption));
        action->setObjectName(QStringLiteral("FileCmds(%1)").arg(index));
        mFile[slot++] = action;
        // The index is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        connect(action, &QAction::triggered, this, [this, index = index] {
            // Stays false if the command fails before it returns, so a failed command leaves the
            // form open. Capturing it by reference is fine because run() does its work before
            // returning.
            bool hideForm = false;
            run(QStringLiteral("FileCmds_Click"), [&] { hideForm = mQuarn.FileCmds(index); });
            if (hideForm)
                hide();
        });
    }
    mFile[1]->setVisible(false); // "Save Grid" does nothing and stays hidden

    // Resolution of Cells: hidden and disabled, and nothing shows it.
    mEdit = bar->addMenu(QStringLiteral("&Edit"));
    mEdit->setObjectName(QStringLiteral("EditMenu"));
    QMenu *cells = mEdit->addMenu(QStringLiteral("Resolution of Cells"));
    const char *ways[] = { "By Cell...", "By Window...", "By Polygon...", "All Cells" };
    for (int i = 1; i <= 4; ++i) {
        QAction *action = cells->addAction(QString::fromLatin1(ways[i - 1]));
        action->setObjectName(QStringLiteral("CellSelect(%1)").arg(i));
        // The commands count from 1 and the array from 0; cellSelectItem() makes the same shift.
        mCellSelect[std::size_t(i - 1)] = action;
        connect(action, &QAction::triggered, this,
            [this, i] { run(QStringLiteral("CellSelect_Click"), [this, i] { mQuarn.CellSelect(i); }); });
    }
    mEdit->menuAction()->setVisible(false);
    mEdit->menuAction()->setEnabled(false);
    // These menus have no entries; just their titles exist, out of sight.
    for (const char *name : { "&View", "&Run" })
        bar->addMenu(QString::fromLatin1(name))->menuAction()->setVisible(false);
}

QWidget *ModflowQuarnDialog::buildGeneralTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);

    auto *fileFrame = new QGroupBox(QStringLiteral("Grid File"), page);
    auto *fileGrid = new QGridLayout(fileFrame);
    // The order must match the texts in sync(): 0 and 1 go into the file frame, 2 to 4 into the
    // information frame.
    const char *names[] = { "lblGridFileName", "lblGridFilePath", "lblGridSize", "lblRows", "lblColumns" };
    for (int i = 0; i < 5; ++i) {
        mLabels[std::size_t(i)] = new QLabel(page);
        mLabels[std::size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        // The file name and folder get the wider minimum, as they tend to be the longest texts.
        mLabels[std::size_t(i)]->setMinimumWidth(i < 2 ? 260 : 140);
    }
    fileGrid->addWidget(new QLabel(QStringLiteral("File Name:"), fileFrame), 0, 0);
    fileGrid->addWidget(mLabels[0], 0, 1);
    fileGrid->addWidget(new QLabel(QStringLiteral("Location:"), fileFrame), 1, 0);
    fileGrid->addWidget(mLabels[1], 1, 1);
    layout->addWidget(fileFrame);

    auto *infoFrame = new QGroupBox(QStringLiteral("Grid Information"), page);
    auto *info = new QGridLayout(infoFrame);
    info->addWidget(new QLabel(QStringLiteral("Grid Size:"), infoFrame), 0, 0);
    // Spans three columns, because the rows below need them for the corner's caption, box and
    // button.
    info->addWidget(mLabels[2], 0, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Rows:"), infoFrame), 1, 0);
    info->addWidget(mLabels[3], 1, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Columns:"), infoFrame), 2, 0);
    info->addWidget(mLabels[4], 2, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Georeferencing:"), infoFrame), 3, 0);
    info->addWidget(new QLabel(QStringLiteral("Lower Left Corner of Grid: (World Coordinates)"), infoFrame), 3, 1, 1, 3);
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(infoFrame);
        box->setObjectName(QStringLiteral("tbLowerLeft(%1)").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(120);
        mLowerLeft[std::size_t(i)] = box;
        // X lands in grid row 4 and Y in row 5, level with Select and Update in the last column.
        info->addWidget(new QLabel(i == 0 ? QStringLiteral("X:") : QStringLiteral("Y:"), infoFrame), 4 + i, 1,
            Qt::AlignRight);
        info->addWidget(box, 4 + i, 2);
        // textEdited reports typing only, so the setText() in sync() does not send the text back
        // to the object.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &text) { mQuarn.setLowerLeftBox(i, text); });
    }
    mSelect = new QPushButton(QStringLiteral("Select"), infoFrame);
    mSelect->setObjectName(QStringLiteral("cmdSelect"));
    mUpdate = new QPushButton(QStringLiteral("Update"), infoFrame);
    mUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    for (QPushButton *button : { mSelect, mUpdate })
        button->setAutoDefault(false);
    info->addWidget(mSelect, 4, 3);
    info->addWidget(mUpdate, 5, 3);
    connect(mSelect, &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdSelect_Click"), [this] { mQuarn.Select(); }); });
    connect(mUpdate, &QPushButton::clicked, this,
        [this] { run(QStringLiteral("cmdUpdate_Click"), [this] { mQuarn.Update(); }); });
    layout->addWidget(infoFrame);
    layout->addStretch();
    return page;
}

QWidget *ModflowQuarnDialog::buildTrackingTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *world = new QGroupBox(QStringLiteral("World"), page);
    auto *grid = new QGroupBox(QStringLiteral("Grid"), page);
    auto *worldGrid = new QGridLayout(world);
    auto *gridGrid = new QGridLayout(grid);
    for (int i = 0; i < 13; ++i) {
        QGridLayout *target = i < 2 ? worldGrid : gridGrid;
        // The Grid frame starts again at row 0: box 2 is its first row and box 8, the leakage, its
        // row 6.
        const int row = i < 2 ? i : i - 2;
        auto *caption = new QLabel(QString::fromLatin1(kTrackCaptions[i]), page);
        auto *box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("tbTrack(%1)").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(150);
        auto *unit = new QLabel(page);
        unit->setObjectName(QStringLiteral("txTrackLabel(%1)").arg(i));
        unit->setMinimumWidth(45);
        target->addWidget(caption, row, 0);
        target->addWidget(box, row, 1);
        target->addWidget(unit, row, 2);
        mTrackCaptions[std::size_t(i)] = caption;
        mTrack[std::size_t(i)] = box;
        mTrackUnits[std::size_t(i)] = unit;
        // Resolution, Resistance C, Lower Head and Leakage Error exist but are hidden.
        if (i >= 9) {
            // Hidden explicitly, so showing the page later does not bring them up; sync() still
            // sets their units.
            caption->setVisible(false);
            box->setVisible(false);
            unit->setVisible(false);
        }
    }
    layout->addWidget(world);
    layout->addWidget(grid);
    layout->addStretch();
    return page;
}

// Takes the command number, not the position: 10 gives the fourth entry. An unknown number gives
// null.
QAction *ModflowQuarnDialog::fileItem(int index) const
{
    switch (index) {
    case 1:
        return mFile[0];
    case 2:
        return mFile[1];
    case 3:
        return mFile[2];
    case 10:
        return mFile[3];
    default:
        return nullptr;
    }
}

// The handler's name is passed to the failure report with the form's name in front, for example
// "ModflowQuarn.Close_Click". The sync() comes after the trap, so once the trap returns the form
// shows the state the work left, even when it stopped halfway.
void ModflowQuarnDialog::run(const QString &handler, const std::function<void()> &work)
{
    trapFailures(mPrompter, QStringLiteral("ModflowQuarn.") + handler, FailureForm::Short, work);
    sync();
}

void ModflowQuarnDialog::sync()
{
    const ModflowQuarn::Labels &labels = mQuarn.labels();
    const QString texts[] = { labels.fileName, labels.filePath, labels.gridSize, labels.rows, labels.columns };
    for (int i = 0; i < 5; ++i)
        mLabels[std::size_t(i)]->setText(texts[i]);
    // A box is rewritten only if its text differs, which keeps the cursor in place while the user
    // is editing.
    for (int i = 0; i < 2; ++i)
        if (mLowerLeft[std::size_t(i)]->text() != mQuarn.lowerLeftBoxes()[std::size_t(i)])
            mLowerLeft[std::size_t(i)]->setText(mQuarn.lowerLeftBoxes()[std::size_t(i)]);
    for (int i = 0; i < 13; ++i)
        mTrackUnits[std::size_t(i)]->setText(mQuarn.trackUnits()[std::size_t(i)]);
    // If the Tracking tab is in front when it is disabled, Qt moves to the other tab and the
    // object hears of it through selectTab(); the comparison below then uses the new tab.
    mTabs->setTabEnabled(1, mQuarn.trackingAvailable());
    if (mTabs->currentIndex() != mQuarn.currentTab())
        mTabs->setCurrentIndex(mQuarn.currentTab());
    // A long folder or file name widens the fixed form rather than being cut.
    const QSize wanted = sizeHint();
    // The form grows but never shrinks here, each direction on its own: a form of 600 by 400 that
    // wants 700 by 380 becomes 700 by 400.
    if (wanted.width() > width() || wanted.height() > height())
        setFixedSize(wanted.expandedTo(size()));
}

// Fills boxes 0 to 8, the visible ones; the hidden boxes 9 to 12 keep their contents. This does
// not go through sync(), so the labels and corner boxes are untouched while the mouse moves.
void ModflowQuarnDialog::showTrack(const CouplingTrackReadout &readout)
{
    for (int i = 0; i <= 8; ++i) {
        QLineEdit *box = mTrack[std::size_t(i)];
        box->setText(readout.boxes[std::size_t(i)]);
        // The readout's colour applies to the Grid frame; the two world coordinates keep the
        // normal text colour.
        if (i >= 2) {
            // Starting from the box's own palette changes the text colour and leaves its other
            // colours as they are.
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, toQColor(paletteColor(readout.gridColour)));
            box->setPalette(palette);
        }
    }
}

void ModflowQuarnDialog::keyPressEvent(QKeyEvent *event)
{
    // No close box: Escape does not close it.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void ModflowQuarnDialog::closeEvent(QCloseEvent *event)
{
    // hide() does not raise a close event, so Close and Exit still work while a request from the
    // window system is refused.
    event->ignore();
}

} // namespace quarn
