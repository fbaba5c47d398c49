/*
 * Lets the user choose which fields of a loaded shapefile are drawn as labels and how the map is
 * coloured. showFor() resets the window, chooseMap() loads the settings of the chosen map into
 * mValues and the controls, and applyChanges() carries them to the layer and then to the database.
 * Two flags steer this: mFilling is set while code fills the controls, and settingsChanged marks
 * edits by the user that are not yet applied. The window is modeless, so the layer is looked up
 * afresh for each load and each apply.
 */
#include "basemaps/gui/ShapefileSettingsDialog.h"

#include "basemaps/BaseMapKind.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/VectorLayer.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace quarn {

namespace {

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // font() gives a read-only reference, so a copy is changed and set back.
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

const QString kChoose = QStringLiteral("Please Choose Map");

} // namespace

ShapefileSettingsDialog::ShapefileSettingsDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mMaps(maps), mPrompter(prompter)
{
    setWindowTitle(title());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("Choose Shapefile to Edit:"), this));
    mMapList = new QComboBox(this);
    layout->addWidget(mMapList);
    layout->addWidget(boldLabel(QStringLiteral("Selected Shapefile:"), this));
    mFileName = new QLabel(this);
    layout->addWidget(mFileName);

    auto *sides = new QHBoxLayout;
    auto *textSide = new QVBoxLayout;
    textSide->addWidget(boldLabel(QStringLiteral("Displaying Text Labels:"), this));
    auto *explain = new QLabel(QStringLiteral("The shapefile has the following attribues assosciated with it's entities. "
                                              "Highlight the attributes you would like to display as text labels."),
                               this);
    explain->setWordWrap(true);
    textSide->addWidget(explain);
    textSide->addWidget(boldLabel(QStringLiteral("Shapefile Contents:"), this));
    textSide->addWidget(new QLabel(QStringLiteral("Select the fields to be displayed as labels:"), this));
    mTextList = new QTreeWidget(this);
    mTextList->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Type")});
    // Each click toggles one field, so several can serve as labels. The colour list keeps Qt's
    // default of single selection, as one field at most gives the colour.
    mTextList->setSelectionMode(QAbstractItemView::MultiSelection);
    mTextList->setRootIsDecorated(false);
    textSide->addWidget(mTextList);
    sides->addLayout(textSide);

    auto *colorSide = new QVBoxLayout;
    colorSide->addWidget(boldLabel(QStringLiteral("Displaying the map in color:"), this));
    auto *explainColor = new QLabel(
        QStringLiteral("If the shapefile contains an attribute field indicating colors for the entities, it may be "
                       "specified by selecting a field from the list below. If the shapefile lacks such a field you "
                       "may assign a single color to the whole map by clicking the choose color box."),
        this);
    explainColor->setWordWrap(true);
    colorSide->addWidget(explainColor);
    mUseField = new QRadioButton(QStringLiteral("Use a color field"), this);
    mFixed = new QRadioButton(QStringLiteral("Pick a fixed color"), this);
    colorSide->addWidget(mUseField);
    colorSide->addWidget(mFixed);
    colorSide->addWidget(boldLabel(QStringLiteral("Shapefile Contents:"), this));
    colorSide->addWidget(new QLabel(QStringLiteral("Select a color field:"), this));
    mColorList = new QTreeWidget(this);
    mColorList->setHeaderLabels({QStringLiteral("Field")});
    mColorList->setRootIsDecorated(false);
    colorSide->addWidget(mColorList);
    colorSide->addWidget(boldLabel(QStringLiteral("Choose one color for map:"), this));
    auto *colorRow = new QHBoxLayout;
    mPickColor = new QPushButton(QStringLiteral("Choose Color"), this);
    mSwatch = new QLabel(this);
    mSwatch->setFixedSize(40, 20);
    // Without this the label would not paint the Window colour that setSwatch() puts into its
    // palette.
    mSwatch->setAutoFillBackground(true);
    colorRow->addWidget(mPickColor);
    colorRow->addWidget(mSwatch);
    colorRow->addStretch();
    colorSide->addLayout(colorRow);
    auto *explainChoose = new QLabel(
        QStringLiteral("(If selected, all entities in this shape file will be drawn in the specified color)"), this);
    explainChoose->setWordWrap(true);
    colorSide->addWidget(explainChoose);
    sides->addLayout(colorSide);
    layout->addLayout(sides);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *apply = new QPushButton(QStringLiteral("Apply Map Changes"), this);
    buttons->addStretch();
    for (QPushButton *b : {ok, cancel, apply}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // activated fires for a choice by the user, not for setCurrentIndex(), so init() can reset the
    // box without loading a map.
    connect(mMapList, &QComboBox::activated, this, &ShapefileSettingsDialog::chooseMap);
    connect(mTextList, &QTreeWidget::itemSelectionChanged, this, &ShapefileSettingsDialog::changed);
    connect(mColorList, &QTreeWidget::itemSelectionChanged, this, &ShapefileSettingsDialog::changed);
    // The two radio buttons share a parent and exclude each other. Picking the fixed colour turns
    // this one off, so its toggled signal covers both directions.
    connect(mUseField, &QRadioButton::toggled, this, [this] {
        enableColorSide();
        changed();
    });
    connect(mPickColor, &QPushButton::clicked, this, [this] {
        // toValues() leaves fixedColor alone, so the chooser opens with the colour in force. The
        // swatch is display only, which is why the picked colour is stored in mValues as well.
        toValues();
        if (const auto c = mPrompter.chooseColor(std::uint32_t(mValues.fixedColor))) {
            setSwatch(ColorRef(*c));
            mValues.fixedColor = ColorRef(*c);
        }
        changed();
    });
    // Shared end of OK and Cancel. If applying fails, the window stays open with the edits still
    // in the controls; Cancel skips applying but does not take back what Apply has already done.
    const auto close = [this](bool applyFirst) {
        try {
            if (applyFirst)
                applyChanges();
        } catch (...) {
            ShowUnhandledError(mPrompter, QStringLiteral("ViewShape_OkCancelApply"), FailureForm::Long,
                               failureFrom(std::current_exception()));
            return;
        }
        hide();
        if (mBackToList)
            mBackToList();
    };
    // close is a local of the constructor, so each connection keeps its own copy of it.
    connect(ok, &QPushButton::clicked, this, [close] { close(true); });
    connect(cancel, &QPushButton::clicked, this, [close] { close(false); });
    connect(apply, &QPushButton::clicked, this, [this] {
        trapFailures(mPrompter, QStringLiteral("ViewShape_OkCancelApply"), FailureForm::Long, [this] { applyChanges(); });
    });
}

QString ShapefileSettingsDialog::title()
{
    return QStringLiteral("Shapefile Properties") + QString(98, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

// Only the address of db is kept, and later choices and applies use it, so db must outlive the use
// of this window. Calling this while the window is open drops edits not yet applied, because
// init() clears mValues, and brings the window to the front.
void ShapefileSettingsDialog::showFor(Database &db)
{
    mDb = &db;
    init();
    show();
    raise();
}

void ShapefileSettingsDialog::init()
{
    // Checking buttons and clearing lists from code can emit the same signals as a user's click;
    // changed() ignores them while this is set.
    mFilling = true;
    mFixed->setChecked(true);
    mTextList->clear();
    mColorList->clear();
    setSwatch(0);
    // This must follow the setChecked() above: switching from the field button to the fixed one
    // runs enableColorSide(), which can enable the colour button again.
    for (QWidget *w : {static_cast<QWidget *>(mUseField), static_cast<QWidget *>(mFixed),
                       static_cast<QWidget *>(mTextList), static_cast<QWidget *>(mColorList),
                       static_cast<QWidget *>(mPickColor)})
        w->setEnabled(false);
    mFileName->clear();
    mMapList->clear();
    mFiles.clear();
    // The box and mFiles grow together, so row i of the box stands for mFiles[i]. The box shows
    // only the file name, while mFiles keeps the full path and so tells apart equal names in
    // different folders. The extension is compared in lower case: ROADS.SHP gives shp and is
    // listed, roads.bbm is skipped.
    for (const BaseMapEntry &e : mMaps.lists().VectorList) {
        if (e.path.right(3).toLower() != QLatin1String("shp"))
            continue;
        mMapList->addItem(mapFileName(e.path));
        mFiles << e.path;
    }
    mMapList->setPlaceholderText(kChoose);
    // Adding the first item to an empty combo box makes it current; -1 undoes that and lets the
    // placeholder show.
    mMapList->setCurrentIndex(-1);
    mValues = ShapefileSettingsValues{};
    mFilling = false;
}

void ShapefileSettingsDialog::chooseMap(int index)
{
    if (index < 0 || index >= mFiles.size() || !mDb)
        return;
    try {
        // The question comes before currentFile changes, because applyChanges() writes to the map
        // named there. Answering No loses the edits, as loadMap() replaces mValues.
        if (!mValues.currentFile.isEmpty() && mValues.settingsChanged) {
            if (mPrompter.message(QStringLiteral("Save and apply changes to current map?"), MsgButtons::YesNo,
                                  MsgIcon::None, QStringLiteral("Save Changes?"))
                == MsgAnswer::Yes)
                applyChanges();
        }
        mValues.currentFile = mFiles[index];
        mFileName->setText(mValues.currentFile);
        loadMap();
    } catch (...) {
        ShowUnhandledError(mPrompter, QStringLiteral("ViewShape_MapList"), FailureForm::Long,
                           failureFrom(std::current_exception()));
    }
}

// Needs currentFile and mDb to be set. The layer is checked before any control is touched, so a
// map that is no longer loaded throws and leaves the lists as they were.
void ShapefileSettingsDialog::loadMap()
{
    VectorLayer *layer = shapefileLayer(mMaps.control(), mValues.currentFile);
    if (!layer)
        throw QuarnError(QStringLiteral("The map ") + mValues.currentFile + QStringLiteral(" is not loaded."));
    mFilling = true;
    mValues = loadShapefileSettings(*mDb, *layer, mValues.currentFile);
    mTextList->clear();
    mColorList->clear();
    // The items are added in the order of textList and colorList, and toValues() relies on this
    // when it matches them by position. Each item is created inside its tree first, since a
    // selection needs a view to belong to.
    for (const auto &t : mValues.textList) {
        auto *item = new QTreeWidgetItem(mTextList, {t.name, t.type});
        item->setSelected(t.selected);
    }
    for (const auto &c : mValues.colorList) {
        auto *item = new QTreeWidgetItem(mColorList, {c.name});
        item->setSelected(c.selected);
    }
    // The radio buttons must be enabled before enableColorSide() runs, because it reads their
    // state. The colour list is left out here, as that method decides on it.
    for (QWidget *w : {static_cast<QWidget *>(mUseField), static_cast<QWidget *>(mFixed),
                       static_cast<QWidget *>(mTextList), static_cast<QWidget *>(mPickColor)})
        w->setEnabled(true);
    (mValues.useColorField ? mUseField : mFixed)->setChecked(true);
    enableColorSide();
    setSwatch(mValues.fixedColor);
    mValues.settingsChanged = false;
    mFilling = false;
}

// Copies the selections and the colour mode back by position, stopping at the shorter of tree and
// list. The fixed colour is not read from a control, because mValues already holds it.
void ShapefileSettingsDialog::toValues()
{
    for (int i = 0; i < mTextList->topLevelItemCount() && i < mValues.textList.size(); ++i)
        mValues.textList[i].selected = mTextList->topLevelItem(i)->isSelected();
    for (int i = 0; i < mColorList->topLevelItemCount() && i < mValues.colorList.size(); ++i)
        mValues.colorList[i].selected = mColorList->topLevelItem(i)->isSelected();
    mValues.useColorField = mUseField->isChecked();
}

// Does nothing without a database, a chosen map or a pending edit, so OK on an untouched window
// simply closes it. If the layer is missing or applyShapefileSettings throws, settingsChanged
// stays set and the next Apply tries again.
void ShapefileSettingsDialog::applyChanges()
{
    if (!mValues.settingsChanged || !mDb || mValues.currentFile.isEmpty())
        return;
    toValues();
    VectorLayer *layer = shapefileLayer(mMaps.control(), mValues.currentFile, false);
    if (!layer)
        throw QuarnError(QStringLiteral("The map ") + mValues.currentFile + QStringLiteral(" is not loaded."));
    applyShapefileSettings(*layer, mValues);
    mMaps.BBMMapChange = true;
    // The redraw callback is optional. It runs after the layer has its new settings, so the
    // picture is drawn with them.
    if (mRedraw)
        mRedraw();
    mValues.settingsChanged = false;
    storeShapefileSettings(*mDb, mValues);
}

// With the field mode on, the colour list is live and the colour button grey; with the fixed
// colour it is the other way round. Before a map is chosen the radio buttons are disabled, and
// that keeps both grey.
void ShapefileSettingsDialog::enableColorSide()
{
    const bool field = mUseField->isChecked();
    mColorList->setEnabled(field && mUseField->isEnabled());
    mPickColor->setEnabled(!field && mFixed->isEnabled());
    mSwatch->setEnabled(!field);
}

// Counts only edits made by the user; otherwise loading a map would itself raise the question
// about saving.
void ShapefileSettingsDialog::changed()
{
    if (!mFilling)
        mValues.settingsChanged = true;
}

// Changes the display alone; callers keep mValues.fixedColor in step themselves.
void ShapefileSettingsDialog::setSwatch(ColorRef color)
{
    QPalette p = mSwatch->palette();
    p.setColor(QPalette::Window, toQColor(color));
    mSwatch->setPalette(p);
}

} // namespace quarn
