/*
 * Binds the inhomogeneity dialog's controls to a form that holds the real state. A user's edit
 * goes through change(), which alters the form and then calls refresh() to copy values and enabled
 * states back into the controls, so that one edit can affect several of them. showModal() stores
 * the caller's form and context and loads the controls before the dialog opens. On OK the base
 * class calls the hooks here to fill empty boxes, run the checks and find the control of a failed
 * one.
 */
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"

#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarn {

void paintSwatch(QLabel *swatch, DialogColor color)
{
    // The lowest byte is red, then green, then blue. For 0x00FF8000 the three shifts give red 0,
    // green 128 and blue 255, which name() writes as #0080ff for the style sheet.
    const QColor c(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
    swatch->setAutoFillBackground(true);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    swatch->setFixedSize(40, 20);
}

InhomogeneityPropertiesDialog::InhomogeneityPropertiesDialog(Prompter &prompter, QWidget *parent)
    : ElementPropertyDialog(prompter, inhomogeneityDialogCaption(), QStringLiteral("Inhomogeneity_OK"),
                            FailureForm::Short, parent)
{
    // textEdited fires for the user's typing but not for setText(), so refresh() can rewrite the
    // box without coming back here. The clicked signals of the switches are used for the same
    // reason: setChecked() does not emit them.
    connect(labelBox(), &QLineEdit::textEdited, this,
            [this](const QString &text) { change([&](InhomogeneityDialogForm &f) { f.setLabel(text); }); });
    const QString switches[kInhoBoxCount] = {
        QStringLiteral("Change hydraulic conductivity from default"), QStringLiteral("Change recharge rate from default"),
        QStringLiteral("Change porosity from default"), QStringLiteral("Change base elevation from default"),
        QStringLiteral("Provide estimate of average head")};
    const QString prompts[kInhoBoxCount] = {QStringLiteral("Conductivity"), QStringLiteral("Added Recharge Rate"),
                                            QStringLiteral("Porosity"), QStringLiteral("Base Elevation"),
                                            QStringLiteral("Average Head")};
    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    auto *baseFrame = new QFrame;
    baseFrame->setFrameShape(QFrame::StyledPanel);
    auto *baseGrid = new QGridLayout(baseFrame);
    for (int i = 0; i < kInhoBoxCount; ++i) {
        mChange[i] = new QCheckBox(switches[i]);
        mPrompts[i] = new QLabel(prompts[i]);
        mBoxes[i] = new QLineEdit;
        mBoxes[i]->setAlignment(Qt::AlignRight);
        mBoxes[i]->installEventFilter(this);
        mUnits[i] = new QLabel;
        connect(mChange[i], &QCheckBox::clicked, this,
                [this, i](bool on) { change([=](InhomogeneityDialogForm &f) { f.setChange(i, on); }); });
        connect(mBoxes[i], &QLineEdit::textEdited, this,
                [this, i](const QString &text) { change([&](InhomogeneityDialogForm &f) { f.setText(i, text); }); });
        // An entry takes two grid rows, the switch above and its prompt, box and unit below: index
        // 1 gets rows 2 and 3. From InhoBase on the entries go into the framed grid, where the
        // count starts again at row 0.
        QGridLayout *target = i >= InhoBase ? baseGrid : grid;
        const int row = (i >= InhoBase ? i - InhoBase : i) * 2;
        target->addWidget(mChange[i], row, 0, 1, 3);
        target->addWidget(mPrompts[i], row + 1, 0);
        target->addWidget(mBoxes[i], row + 1, 1);
        target->addWidget(mUnits[i], row + 1, 2);
    }
    grid->addWidget(baseFrame, 6, 0, 1, 3);
    mColorButton = new QPushButton(QStringLiteral("Color..."));
    mSwatch = new QLabel;
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(mColorButton);
    colorRow->addWidget(mSwatch);
    colorRow->addWidget(new QLabel(QStringLiteral("Inhomogeneity Color")));
    colorRow->addStretch();
    grid->addLayout(colorRow, 7, 0, 1, 3);
    connect(mColorButton, &QPushButton::clicked, this, [this] {
        // change() has its own test for a missing form, but the current colour is read from the
        // form before change() is reached.
        if (!mForm)
            return;
        // A cancelled colour dialog leaves the colour as it was.
        if (const std::optional<std::uint32_t> chosen = this->prompter().chooseColor(mForm->values().color))
            change([&](InhomogeneityDialogForm &f) { f.setColor(*chosen); });
    });

    auto *scenarios = new QWidget;
    auto *sgrid = new QGridLayout(scenarios);
    sgrid->addWidget(new QLabel(QStringLiteral("Enter symbolic names for the following properties:")), 0, 0, 1, 2);
    const QString tagPrompts[2] = {QStringLiteral("Conductivity"), QStringLiteral("Added Recharge Rate")};
    for (int t = 0; t < 2; ++t) {
        mScenario[t] = new QCheckBox(QStringLiteral("Include in scenarios"));
        mTagPrompts[t] = new QLabel(tagPrompts[t]);
        mTags[t] = new QLineEdit;
        mTags[t]->setMaxLength(12);
        mTags[t]->installEventFilter(this);
        connect(mScenario[t], &QCheckBox::clicked, this,
                [this, t](bool on) { change([=](InhomogeneityDialogForm &f) { f.setScenario(t, on); }); });
        connect(mTags[t], &QLineEdit::textEdited, this,
                [this, t](const QString &text) { change([&](InhomogeneityDialogForm &f) { f.setTag(t, text); }); });
        sgrid->addWidget(mScenario[t], 1 + 2 * t, 0, 1, 2);
        sgrid->addWidget(mTagPrompts[t], 2 + 2 * t, 0);
        sgrid->addWidget(mTags[t], 2 + 2 * t, 1);
    }
    sgrid->setRowStretch(5, 1);
    tabs()->addTab(general, QStringLiteral("General"));
    tabs()->addTab(scenarios, QStringLiteral("Scenarios"));
    assemble(nullptr);
    reserveCaptionWidth(this);
}

// The one way from a control to the form. Does nothing before the first showModal(), when there is
// no form, or while refresh() is busy writing to the controls.
void InhomogeneityPropertiesDialog::change(const std::function<void(InhomogeneityDialogForm &)> &edit)
{
    if (mRefreshing || !mForm)
        return;
    edit(*mForm);
    refresh();
}

void InhomogeneityPropertiesDialog::refresh()
{
    if (!mForm)
        return;
    // Disabling a box that has the focus sends it a FocusOut, which eventFilter() answers with
    // change(). The flag stops that call from altering the form and starting a second refresh in
    // the middle of this one.
    mRefreshing = true;
    const InhomogeneityDialogValues &v = mForm->values();
    const InhomogeneityLayout l = mForm->layout();
    setTextKeepingCursor(labelBox(), v.label);
    for (int i = 0; i < kInhoBoxCount; ++i) {
        setTextKeepingCursor(mBoxes[i], v.boxes[i]);
        mUnits[i]->setText(mForm->units(i));
        mChange[i]->setChecked(v.change[i]);
        // The prompt, the box and the unit follow the row's state together; the change switch is
        // left out, so that the user can still turn the row on.
        for (QWidget *w : {static_cast<QWidget *>(mPrompts[i]), static_cast<QWidget *>(mBoxes[i]),
                           static_cast<QWidget *>(mUnits[i])})
            w->setEnabled(l.rowEnabled[i]);
    }
    // Of the five change switches this is the one whose own enabled state comes from the layout.
    mChange[InhoAverageHead]->setEnabled(l.changeAEnabled);
    for (int t = 0; t < 2; ++t) {
        mScenario[t]->setChecked(v.scenario[t]);
        mScenario[t]->setEnabled(l.scenarioEnabled[t]);
        setTextKeepingCursor(mTags[t], v.tags[t]);
        mTags[t]->setEnabled(l.tagEnabled[t]);
        mTagPrompts[t]->setEnabled(l.tagEnabled[t]);
    }
    paintSwatch(mSwatch, v.color);
    mRefreshing = false;
}

// The order matters. The context must be in place before runModal(), because showing the dialog
// writes the opening label into mContext, and refresh() must have loaded the label box, because
// that label is read from it.
ElementDialogResult InhomogeneityPropertiesDialog::showModal(InhomogeneityDialogForm &form,
                                                   const InhomogeneityCheckContext &context)
{
    mForm = &form;
    mContext = context;
    refresh();
    return runModal(0);
}

// The form is activated before the base class takes the opening label and sets the focus.
void InhomogeneityPropertiesDialog::showEvent(QShowEvent *event)
{
    if (mForm)
        mForm->activate();
    ElementPropertyDialog::showEvent(event);
}

bool InhomogeneityPropertiesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The tag boxes share this filter but are not in mBoxes, so leaving one of them fills nothing;
    // they get just the base class's selection on entry.
    if (event->type() == QEvent::FocusOut && std::find(mBoxes.begin(), mBoxes.end(), watched) != mBoxes.end())
        change([](InhomogeneityDialogForm &f) { f.fillEmptyBoxes(); });
    return ElementPropertyDialog::eventFilter(watched, event);
}

// Going through change() also refreshes the controls, so the user sees the filled values if a
// check then fails and the dialog stays open.
void InhomogeneityPropertiesDialog::fillEmptyBoxes()
{
    change([](InhomogeneityDialogForm &f) { f.fillEmptyBoxes(); });
}

// With no form there is nothing to check, and the empty result counts as passed.
std::optional<DialogCheckFailure> InhomogeneityPropertiesDialog::runChecks()
{
    return mForm ? checkInhomogeneityDialog(mForm->values(), mContext) : std::nullopt;
}

// Translates a check's box number into a control. Numbers from 0 up to kInhoBoxCount - 1 index the
// value boxes, and kInhoTagBox0 + 1, for example, gives mTags[1]. The label box's number is dealt
// with by the base class's onOk() before it asks here.
QLineEdit *InhomogeneityPropertiesDialog::controlOf(int box) const
{
    if (box >= 0 && box < kInhoBoxCount)
        return mBoxes[box];
    if (box >= kInhoTagBox0 && box < kInhoTagBox0 + 2)
        return mTags[box - kInhoTagBox0];
    return nullptr;
}

} // namespace quarn
