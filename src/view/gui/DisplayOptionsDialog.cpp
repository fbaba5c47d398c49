/*
 * Builds a modal dialog over a DisplayOptions object and keeps the two in step: an edit is written
 * to the options at once, and load() reads the options back into the controls. run() lends the
 * dialog a database and a map-change flag for the length of one showing. OK commits through
 * DisplayOptions::ok, while Cancel and Escape go through reject() to DisplayOptions::cancel, and
 * run() returns the answer that either of them left in mRedraw.
 */
#include "view/gui/DisplayOptionsDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "view/DisplayOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace quarn {

DisplayOptionsDialog::DisplayOptionsDialog(DisplayOptions &options, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mOptions(options), mPrompter(prompter)
{
    setObjectName(QStringLiteral("GUIOptions"));
    setWindowTitle(QStringLiteral("GUI Options                                   (F1 for Help)"));
    // Only the title bar is asked for, with no close button, so the ways out are OK, Cancel and
    // Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QGridLayout(this);
    const char *headings[] = {"Contour", "Pathline"};
    for (int c = 0; c < 2; ++c) {
        // Each heading owns three grid columns for label, field and scroll bar: c = 0 starts at
        // column 0, c = 1 at column 3.
        const int col = c * 3;
        layout->addWidget(new QLabel(QString::fromLatin1(headings[c])), 0, col, 1, 3);
        layout->addWidget(new QLabel(QStringLiteral("Line Type")), 1, col);
        mType[c] = new QComboBox(this);
        mType[c]->setEditable(true);
        layout->addWidget(mType[c], 1, col + 1, 1, 2);
        layout->addWidget(new QLabel(QStringLiteral("Line Width")), 2, col);
        mWidth[c] = new QLineEdit(this);
        layout->addWidget(mWidth[c], 2, col + 1);
        mScroll[c] = new QScrollBar(Qt::Vertical, this);
        mScroll[c]->setRange(-2, 32767);
        // Inverted, the bar has its high end at the top.
        mScroll[c]->setInvertedAppearance(true);
        mScroll[c]->setFixedHeight(mWidth[c]->sizeHint().height());
        layout->addWidget(mScroll[c], 2, col + 2);
        layout->addWidget(new QLabel(QStringLiteral("Line Color")), 3, col);
        mColor[c] = new QToolButton(this);
        mColor[c]->setText(QStringLiteral("Color..."));
        layout->addWidget(mColor[c], 3, col + 1, 1, 2);
        // textEdited fires for typing only, not for setText(). load() follows because the options
        // may hold another text than the one typed.
        connect(mWidth[c], &QLineEdit::textEdited, this, [this, c](const QString &text) {
            if (mLoading)
                return;
            mOptions.setLineWidthText(c, text);
            load();
        });
        // valueChanged also fires when load() moves the bar; without the mLoading test that would
        // call scrollWidth() and load() again from inside load().
        connect(mScroll[c], &QScrollBar::valueChanged, this, [this, c](int value) {
            if (mLoading)
                return;
            mOptions.scrollWidth(c, value);
            load();
        });
        // Filling the empty list makes its first entry current and signals it; the mLoading test
        // keeps that from overwriting the stored line type.
        connect(mType[c], &QComboBox::currentTextChanged, this, [this, c](const QString &text) {
            if (!mLoading)
                mOptions.setLineType(c, text);
        });
    }
    mColor[2] = new QToolButton(this);
    mColor[2]->setText(QStringLiteral("Color..."));
    layout->addWidget(new QLabel(QStringLiteral("Base Map Haze Color")), 4, 0, 1, 2);
    layout->addWidget(mColor[2], 4, 2);
    // Buttons 0 and 1 belong to the two columns, button 2 to the haze. If no color is chosen, the
    // current one is written back unchanged.
    for (int i = 0; i < 3; ++i)
        connect(mColor[i], &QToolButton::clicked, this, [this, i] {
            const ColorRef current = i == 2 ? mOptions.hazeColor() : mOptions.column(i).color;
            const std::optional<std::uint32_t> chosen = mPrompter.chooseColor(std::uint32_t(current));
            const ColorRef color = chosen ? ColorRef(*chosen) : current;
            if (i == 2)
                mOptions.setHazeColor(color);
            else
                mOptions.setLineColor(i, color);
            load();
        });
    layout->addWidget(new QLabel(QStringLiteral("Linesink Shadow Width:            (0 to disable)")), 5, 0, 1, 4);
    mShadow = new QLineEdit(this);
    layout->addWidget(mShadow, 5, 4);
    // No load() follows here, so the text stays as typed and the cursor stays where it is.
    connect(mShadow, &QLineEdit::textEdited, this, [this](const QString &t) { mOptions.setLinesinkShadowText(t); });
    layout->addWidget(new QLabel(QStringLiteral("Base Map Haze Level   (1 - 5 : 5 is most hazy")), 6, 0, 1, 4);
    mHazeLevel = new QLineEdit(this);
    mHazeLevel->setObjectName(QStringLiteral("DataHazeLevel"));
    layout->addWidget(mHazeLevel, 6, 4);
    connect(mHazeLevel, &QLineEdit::textEdited, this, [this](const QString &t) { mOptions.setHazeLevelText(t); });
    mSuppress = new QCheckBox(QStringLiteral("Suppress Coordinate Translation"), this);
    layout->addWidget(mSuppress, 7, 0, 1, 4);
    connect(mSuppress, &QCheckBox::toggled, this, [this](bool on) { mOptions.setSuppressTranslation(on); });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *defaults = new QPushButton(QStringLiteral("Load Defaults"), this);
    layout->addWidget(ok, 8, 0);
    layout->addWidget(cancel, 8, 2);
    layout->addWidget(defaults, 8, 4);
    connect(ok, &QPushButton::clicked, this, &DisplayOptionsDialog::clickOk);
    connect(cancel, &QPushButton::clicked, this, &DisplayOptionsDialog::clickCancel);
    connect(defaults, &QPushButton::clicked, this, [this] {
        mOptions.loadDefaults();
        load();
    });
}

void DisplayOptionsDialog::swatch(QToolButton *button, int color)
{
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(toQColor(color).name()));
}

// mLoading stays set from start to end so that the setters' signals are not taken for edits. A
// return added in between would leave it set, and later width, scroll and line type edits would be
// ignored.
void DisplayOptionsDialog::load()
{
    mLoading = true;
    for (int c = 0; c < 2; ++c) {
        const DisplayOptions::LineColumn &col = mOptions.column(c);
        // Filled on the first load only; load() runs after many edits and would otherwise add the
        // entries again.
        if (mType[c]->count() == 0)
            mType[c]->addItems(DisplayOptions::lineTypes(c));
        mType[c]->setCurrentText(col.type);
        mType[c]->setEnabled(col.typeEnabled);
        // setText() moves the cursor to the end, so it is skipped when the text already matches;
        // load() runs on each keystroke in this field.
        if (mWidth[c]->text() != col.width)
            mWidth[c]->setText(col.width);
        // Text that is no number counts as 0, and the bar clamps to its range: "40000" puts it at
        // 32767 while the field keeps its text.
        mScroll[c]->setValue(mWidth[c]->text().toInt());
        swatch(mColor[c], col.color);
    }
    swatch(mColor[2], mOptions.hazeColor());
    mShadow->setText(mOptions.linesinkShadowText());
    mHazeLevel->setText(mOptions.hazeLevelText());
    mSuppress->setChecked(mOptions.suppressTranslation());
    mLoading = false;
}

bool DisplayOptionsDialog::run(Database &db, bool &bbmMapChange)
{
    // Both addresses are borrowed from the caller and cleared after exec(), so the hidden dialog
    // keeps no pointer to a database that may be closed later.
    mDb = &db;
    mBbm = &bbmMapChange;
    mRedraw = false;
    mOptions.init(db);
    load();
    exec();
    mDb = nullptr;
    mBbm = nullptr;
    return mRedraw;
}

QString DisplayOptionsDialog::okCancelOperation() { return QStringLiteral("GUIOptions_OkCancel"); }

void DisplayOptionsDialog::clickOk()
{
    if (!mDb)
        return;
    // A failure (the project refusing the row) keeps the dialog open.
    std::optional<bool> redraw;
    if (!trapFailures(mPrompter, okCancelOperation(), FailureForm::Short,
                      [&] { redraw = mOptions.ok(*mDb, mPrompter, *mBbm); }))
        return;
    // An empty result is no failure but a refusal: the dialog stays open with the haze level
    // selected, ready to be typed over.
    if (!redraw) {
        mHazeLevel->setFocus();
        mHazeLevel->selectAll();
        return;
    }
    mRedraw = *redraw;
    accept();
}

void DisplayOptionsDialog::clickCancel()
{
    reject();
}

// Outside run() there is no database, so cancel() is skipped and the dialog just closes. Clearing
// mRedraw makes run() answer false.
void DisplayOptionsDialog::reject()
{
    if (mDb && !trapFailures(mPrompter, okCancelOperation(), FailureForm::Short, [&] { mOptions.cancel(*mDb); }))
        return;
    mRedraw = false;
    QDialog::reject();
}

} // namespace quarn
