/*
 * Shows a BarrierDialogForm in Qt controls and sends the user's edits back to it. An edit goes
 * through change(), which alters the form and then calls refresh() to redraw every control from
 * it, so effects of one option on another appear at once. showModal() supplies the form; until
 * then edits, refreshes and checks do nothing.
 */
#include "dialogs/gui/BarrierPropertiesDialog.h"

#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarn {

BarrierPropertiesDialog::BarrierPropertiesDialog(Prompter &prompter, QWidget *parent)
    : ElementPropertyDialog(prompter, barrierDialogCaption(), QStringLiteral("NoFlowString_OK"), FailureForm::Short,
                            parent)
{
    labelBox()->setToolTip(QStringLiteral("Name for the no-flow boundary"));
    // textEdited, like clicked on the check boxes below, fires for user actions and not when
    // refresh() sets the control, so redrawing does not come back as an edit.
    connect(labelBox(), &QLineEdit::textEdited, this,
            [this](const QString &text) { change([&](BarrierDialogForm &f) { f.setLabel(text); }); });
    mClosed = new QCheckBox(QStringLiteral("Barrier bounds a closed domain"));
    mInside = new QCheckBox(QStringLiteral("Inside Boundary"));
    mOutside = new QCheckBox(QStringLiteral("Outside Boundary"));
    connect(mClosed, &QCheckBox::clicked, this,
            [this](bool on) { change([on](BarrierDialogForm &f) { f.setClosedDomain(on); }); });
    connect(mInside, &QCheckBox::clicked, this,
            [this](bool on) { change([on](BarrierDialogForm &f) { f.setIgnoreInside(on); }); });
    connect(mOutside, &QCheckBox::clicked, this,
            [this](bool on) { change([on](BarrierDialogForm &f) { f.setIgnoreOutside(on); }); });

    auto *ignore = new QGroupBox(QStringLiteral("Ignore Region"));
    auto *ignoreLayout = new QVBoxLayout(ignore);
    ignoreLayout->addWidget(mInside);
    ignoreLayout->addWidget(mOutside);

    auto *values = new QGroupBox(QStringLiteral("Barrier Properties"));
    auto *grid = new QGridLayout(values);
    const QString prompts[kBarrierBoxCount] = {QStringLiteral("Conductivity"), QStringLiteral("Thickness"),
                                               QStringLiteral("Porosity"), QStringLiteral("Bottom Elevation")};
    // The index is at once the form's box number, the grid row and the place in prompts, so the
    // three orders must match.
    for (int i = 0; i < kBarrierBoxCount; ++i) {
        mBoxes[i] = new QLineEdit;
        mBoxes[i]->setAlignment(Qt::AlignRight);
        mBoxes[i]->installEventFilter(this);
        mUnits[i] = new QLabel;
        // Captures i by value because the slot runs long after the loop has ended.
        connect(mBoxes[i], &QLineEdit::textEdited, this,
                [this, i](const QString &text) { change([&](BarrierDialogForm &f) { f.setText(i, text); }); });
        grid->addWidget(new QLabel(prompts[i]), i, 0);
        grid->addWidget(mBoxes[i], i, 1);
        grid->addWidget(mUnits[i], i, 2);
    }

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(mClosed);
    layout->addWidget(ignore);
    layout->addWidget(values);
    auto *note = new QLabel(QStringLiteral(
        "Note: A closed no-flow barrier must have at least one head specified feature (well or line sink) inside."));
    note->setWordWrap(true);
    layout->addWidget(note);
    tabs()->addTab(page, QStringLiteral("General"));
    labelBox()->installEventFilter(this);
    assemble(nullptr);
    // Has no effect on a dialog without a layout, so it comes after the page is assembled.
    reserveCaptionWidth(this);
}

void BarrierPropertiesDialog::change(const std::function<void(BarrierDialogForm &)> &edit)
{
    // Drops edits that arrive while refresh() is writing the controls, which would otherwise start
    // a second refresh inside the first.
    if (mRefreshing || !mForm)
        return;
    edit(*mForm);
    refresh();
}

void BarrierPropertiesDialog::refresh()
{
    if (!mForm)
        return;
    mRefreshing = true;
    const BarrierDialogValues &v = mForm->values();
    // Skips a text that is already equal, so the box being typed in keeps its cursor although
    // every box is visited.
    setTextKeepingCursor(labelBox(), v.label);
    for (int i = 0; i < kBarrierBoxCount; ++i) {
        setTextKeepingCursor(mBoxes[i], v.boxes[i]);
        mUnits[i]->setText(mForm->units(i));
    }
    mClosed->setChecked(v.closedDomain);
    mInside->setChecked(v.ignoreInside);
    mOutside->setChecked(v.ignoreOutside);
    mInside->setEnabled(mForm->ignoreEnabled());
    mOutside->setEnabled(mForm->ignoreEnabled());
    mRefreshing = false;
}

ElementDialogResult BarrierPropertiesDialog::showModal(BarrierDialogForm &form, const BarrierCheckContext &context)
{
    // The form is borrowed and edited in place, so it must outlive its use here. The context is
    // copied, so setOpeningLabel() changes only the dialog's own copy.
    mForm = &form;
    mContext = context;
    refresh();
    return runModal(0);
}

void BarrierPropertiesDialog::showEvent(QShowEvent *event)
{
    // The form is activated before the base class handles the event, and again each time the
    // dialog is shown.
    if (mForm)
        mForm->activate();
    ElementPropertyDialog::showEvent(event);
}

bool BarrierPropertiesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == labelBox() && mForm)
        mForm->labelFocused();
    // A value box left empty turns into "0" when the focus goes; the label box is exempt, so a
    // blank label stays blank for the checks to judge. Events are still passed on to the base
    // class.
    if (event->type() == QEvent::FocusOut && watched != labelBox())
        change([](BarrierDialogForm &f) { f.fillEmptyBoxes(); });
    return ElementPropertyDialog::eventFilter(watched, event);
}

void BarrierPropertiesDialog::fillEmptyBoxes()
{
    change([](BarrierDialogForm &f) { f.fillEmptyBoxes(); });
}

std::optional<DialogCheckFailure> BarrierPropertiesDialog::runChecks()
{
    // With no form there is nothing to check, which counts as no failure.
    return mForm ? checkBarrierDialog(mForm->values(), mContext) : std::nullopt;
}

QLineEdit *BarrierPropertiesDialog::controlOf(int box) const
{
    // An index outside the array, such as one for a control that is not a value box, gives null.
    return box >= 0 && box < kBarrierBoxCount ? mBoxes[box] : nullptr;
}

} // namespace quarn
