/*
 * Shows the vector and raster base maps in two list widgets, one visible at a time, and lets the
 * user select which ones count. The working state is in the lists of the shared BaseMapSet, not in
 * the widgets: a click is written to the lists at once, while bulk changes and cancelling alter
 * the lists first and refill the widgets from them. OK and Apply store the lists in the database
 * and ask for a redraw if the store call says one is needed. showFor must supply the database
 * first, since without one they store nothing.
 */
#include "basemaps/gui/BaseMapListDialog.h"

#include "base/FailureReport.h"
#include "basemaps/BaseMapSet.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace quarn {

BaseMapListDialog::BaseMapListDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mMaps(maps), mPrompter(prompter)
{
    setWindowTitle(title());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;
    mVectorOption = new QRadioButton(QStringLiteral("Vector"), this);
    mRasterOption = new QRadioButton(QStringLiteral("Raster"), this);
    options->addWidget(mVectorOption);
    options->addWidget(mRasterOption);
    auto *selectAll = new QPushButton(QStringLiteral("Select All"), this);
    auto *unselectAll = new QPushButton(QStringLiteral("Unselect All"), this);
    auto *editMap = new QPushButton(QStringLiteral("Shapefile Settings"), this);
    QFont bold = editMap->font();
    bold.setBold(true);
    editMap->setFont(bold);
    options->addWidget(selectAll);
    options->addWidget(unselectAll);
    options->addWidget(editMap);
    layout->addLayout(options);
    mVector = new QListWidget(this);
    mRaster = new QListWidget(this);
    for (QListWidget *list : {mVector, mRaster}) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setMinimumSize(560, 220);
        layout->addWidget(list);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The caption picks the slot, so changing a text here means changing the comparison below too;
    // an unmatched caption would act as Apply.
    for (const char *text : {"OK", "Cancel", "Apply"}) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        buttons->addWidget(b);
        if (QLatin1String(text) == QLatin1String("OK"))
            connect(b, &QPushButton::clicked, this, &BaseMapListDialog::ok);
        else if (QLatin1String(text) == QLatin1String("Cancel"))
            connect(b, &QPushButton::clicked, this, &BaseMapListDialog::cancel);
        else
            connect(b, &QPushButton::clicked, this, &BaseMapListDialog::apply);
    }
    layout->addLayout(buttons);

    // clicked is emitted for user clicks but not for setChecked, so showType can check the button
    // without calling itself again.
    connect(mVectorOption, &QRadioButton::clicked, this, [this] { showType(0); });
    connect(mRasterOption, &QRadioButton::clicked, this, [this] { showType(1); });
    connect(selectAll, &QPushButton::clicked, this, [this] { this->selectAll(true); });
    connect(unselectAll, &QPushButton::clicked, this, [this] { this->selectAll(false); });
    connect(editMap, &QPushButton::clicked, this, [this] {
        // Neither ok nor cancel runs here, so selections not yet stored stay pending in the lists
        // while the settings are open.
        hide();
        if (mShapefileSettings)
            mShapefileSettings();
    });
    connect(mVector, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { clicked(true, mVector->row(item)); });
    connect(mRaster, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { clicked(false, mRaster->row(item)); });
    showType(0);
}

QString BaseMapListDialog::title()
{
    return QStringLiteral("Graphics Menu") + QString(86, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

void BaseMapListDialog::showFor(Database &db, int graphicsType)
{
    // The pointer is kept for ok and apply, so the database must live as long as the window is in
    // use; BaseMapListCommands hides the window when the project closes.
    mDb = &db;
    // The lists keep what was filled before a failure.
    trapFailures(mPrompter, QStringLiteral("ViewGraphics_Init"), FailureForm::Long, [&] { mMaps.lists().init(db); });
    fill();
    showType(graphicsType);
    show();
    raise();
}

void BaseMapListDialog::fill()
{
    const BaseMapLists &lists = mMaps.lists();
    const auto load = [](QListWidget *widget, const QList<BaseMapEntry> &entries) {
        // Clearing and refilling must not send signals as if the user had changed something.
        const QSignalBlocker block(widget);
        widget->clear();
        for (const BaseMapEntry &e : entries) {
            // The item is added to the widget on construction, which has to come before
            // setSelected, because selection belongs to the view. Adding in list order also makes
            // a widget row equal to the entry's index, which clicked relies on.
            auto *item = new QListWidgetItem(e.path, widget);
            item->setSelected(e.selected);
        }
    };
    load(mVector, lists.VectorList);
    load(mRaster, lists.RasterList);
}

void BaseMapListDialog::showType(int type)
{
    (type == 0 ? mVectorOption : mRasterOption)->setChecked(true);
    mVector->setVisible(type == 0);
    mRaster->setVisible(type != 0);
}

void BaseMapListDialog::selectAll(bool select)
{
    // Only the list whose button is checked changes, but fill rebuilds both widgets from the
    // lists.
    mMaps.lists().selectAll(mVectorOption->isChecked(), select);
    fill();
}

void BaseMapListDialog::clicked(bool vector, int row)
{
    // The list box has already toggled the entry; the lists follow it.
    QListWidget *widget = vector ? mVector : mRaster;
    QList<BaseMapEntry> &entries = vector ? mMaps.lists().VectorList : mMaps.lists().RasterList;
    // A row outside the entries, such as -1 for an item no longer in the widget, is ignored.
    if (row < 0 || row >= entries.size())
        return;
    entries[row].selected = widget->item(row)->isSelected();
    mMaps.lists().SelectionChanged = true;
}

// A failure to store the choice (the project refusing a row) is reported and
// leaves the dialog open, so the user can try again or cancel.
QString BaseMapListDialog::okCancelOperation() { return QStringLiteral("ViewGraphics_OKCancel"); }

void BaseMapListDialog::ok()
{
    bool redraw = false;
    // trapFailures returns false when the store throws, and the return then skips both redraw and
    // hide. With no database the store is skipped, redraw stays false and the window just closes.
    if (mDb && !trapFailures(mPrompter, okCancelOperation(), FailureForm::Long,
                             [&] { redraw = mMaps.lists().ok(*mDb); }))
        return;
    if (redraw) {
        // The flag goes up before the callback so that the redraw it starts finds it set.
        mMaps.BBMMapChange = true;
        if (mRedraw)
            mRedraw();
    }
    hide();
}

void BaseMapListDialog::apply()
{
    bool redraw = false;
    // Works as ok does, but the window stays open after success too, so further changes can
    // follow.
    if (mDb && !trapFailures(mPrompter, okCancelOperation(), FailureForm::Long,
                             [&] { redraw = mMaps.lists().apply(*mDb); }))
        return;
    if (redraw) {
        mMaps.BBMMapChange = true;
        if (mRedraw)
            mRedraw();
    }
}

void BaseMapListDialog::cancel()
{
    // The lists are reset before fill copies them to the widgets; in the other order the hidden
    // window would keep the abandoned selection.
    mMaps.lists().cancel();
    fill();
    hide();
}

} // namespace quarn
