/*
 * Shows a well's values on four tabs and keeps the controls and the form in step. Each user action
 * goes through change(), which edits the form and then redraws every control from it, so a rule in
 * the form that alters other values or enables other rows shows at once. The base class runs the
 * modal loop and gets the checks, the box to point at and the opening label through the overrides
 * here. showModal() must bind the form first; without one, edits are ignored.
 */
#include "dialogs/gui/WellPropertiesDialog.h"

#include "dialogs/gui/DialogControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace quarn {

WellPropertiesDialog::WellPropertiesDialog(Prompter &prompter, QWidget *parent)
    : ElementPropertyDialog(prompter, wellDialogCaption(), QStringLiteral("Well_OKClick"), FailureForm::Long, parent)
{
    connect(labelBox(), &QLineEdit::textEdited, this,
            [this](const QString &text) { change([&](WellDialogForm &f) { f.setLabel(text); }); });

    // These widgets are made before the tabs because buildRows() picks them by index. The same
    // index addresses the prompt, the box, the unit and the form's value.
    for (int i = 0; i < kWellBoxCount; ++i) {
        mPrompts[i] = new QLabel;
        mUnits[i] = new QLabel;
        mBoxes[i] = new QLineEdit;
        mBoxes[i]->setAlignment(Qt::AlignRight);
        mBoxes[i]->installEventFilter(this);
        connect(mBoxes[i], &QLineEdit::textEdited, this,
                [this, i](const QString &text) { change([&](WellDialogForm &f) { f.setText(i, text); }); });
    }

    mHeadSpec = new QRadioButton(QStringLiteral("Head-Specified"));
    mDischargeSpec = new QRadioButton(QStringLiteral("Discharge-Specified"));
    mPond = new QCheckBox(QStringLiteral("Use circular area-sink function"));
    mPond->setVisible(false); // the pond comes only from the stored well
    mPPWell = new QCheckBox(wellPartialPenetrationCaption());
    mTransient = new QCheckBox(QStringLiteral("Use Theis Transient Well Function"));
    mCyclic = new QCheckBox(QStringLiteral("Cyclic Pumping (Begins at Time=0)"));
    mTrace = new QCheckBox(QStringLiteral("Trace particles from well"));
    connect(mHeadSpec, &QRadioButton::clicked, this, [this] { change([](WellDialogForm &f) { f.setHeadSpecified(true); }); });
    connect(mDischargeSpec, &QRadioButton::clicked, this,
            [this] { change([](WellDialogForm &f) { f.setHeadSpecified(false); }); });
    connect(mPond, &QCheckBox::clicked, this, [this](bool on) { change([on](WellDialogForm &f) { f.setPond(on); }); });
    connect(mPPWell, &QCheckBox::clicked, this, [this](bool on) { change([on](WellDialogForm &f) { f.setPPWell(on); }); });
    connect(mTransient, &QCheckBox::clicked, this,
            [this](bool on) { change([on](WellDialogForm &f) { f.setTransient(on); }); });
    connect(mCyclic, &QCheckBox::clicked, this, [this](bool on) { change([on](WellDialogForm &f) { f.setCyclic(on); }); });
    connect(mTrace, &QCheckBox::clicked, this, [this](bool on) { change([on](WellDialogForm &f) { f.setTrace(on); }); });

    // The order of the tabs matters: refresh() uses the WellTab values as tab indexes, and the
    // Other tab is fetched below as number 3.
    QTabWidget *pages = tabs();
    pages->addTab(buildRows({WellX, WellY, WellHead, WellRadius}, {mHeadSpec, mDischargeSpec, mPond}),
                  QStringLiteral("General"));
    pages->addTab(buildRows({WellTopElev, WellBottomElev}, {mPPWell}), QStringLiteral("3-D Geometry"));
    pages->addTab(buildRows({WellSS, WellStartHead, WellTime, WellCycles}, {mTransient, mCyclic}),
                  QStringLiteral("Transient Well"));
    pages->addTab(buildRows({WellSetback, WellNParticles, WellStartElev}, {}), QStringLiteral("Other"));
    // The trace box sits between the setback and the particle rows.
    auto *other = static_cast<QGridLayout *>(pages->widget(3)->layout());
    other->addWidget(mTrace, 1, 0, 1, 3);

    assemble(nullptr);
}

// Lays out one tab: first the widgets of above, each across all three columns, then one row of
// prompt, box and unit for each listed index.
QWidget *WellPropertiesDialog::buildRows(std::initializer_list<int> rows, std::initializer_list<QWidget *> above)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    for (QWidget *w : above)
        grid->addWidget(w, row++, 0, 1, 3);
    // The Other tab keeps a row free for the trace box.
    if (above.size() == 0)
        row = 0;
    // On the Other tab the setback takes row 0, the particle count is moved from row 1 to row 2,
    // and the start elevation follows in row 3, so row 1 stays free. On the General tab three
    // widgets come first and WellX starts in row 3.
    for (int i : rows) {
        if (i == WellNParticles)
            row = std::max(row, 2);
        grid->addWidget(mPrompts[i], row, 0);
        grid->addWidget(mBoxes[i], row, 1);
        grid->addWidget(mUnits[i], row, 2);
        ++row;
    }
    // The empty row after the last one takes the spare height, which keeps the rows together at
    // the top of the tab.
    grid->setRowStretch(row, 1);
    return page;
}

// The one path from the controls to the form. The guard matters during refresh(): disabling or
// hiding the box that has the focus sends it a FocusOut, and eventFilter() would otherwise edit
// the form and start a second refresh inside the first.
void WellPropertiesDialog::change(const std::function<void(WellDialogForm &)> &edit)
{
    if (mRefreshing || !mForm)
        return;
    edit(*mForm);
    refresh();
}

void WellPropertiesDialog::refresh()
{
    if (!mForm)
        return;
    // Set before any control is touched and cleared only after the last one, so change() ignores
    // whatever events the writing causes.
    mRefreshing = true;
    const WellDialogValues &v = mForm->values();
    const WellLayout l = mForm->layout();
    setTextKeepingCursor(labelBox(), v.label);
    for (int i = 0; i < kWellBoxCount; ++i) {
        setTextKeepingCursor(mBoxes[i], v.boxes[i]);
        mPrompts[i]->setText(mForm->prompt(i));
        mUnits[i]->setText(l.units[i]);
        for (QWidget *w : {static_cast<QWidget *>(mPrompts[i]), static_cast<QWidget *>(mBoxes[i]),
                           static_cast<QWidget *>(mUnits[i])})
            w->setEnabled(l.rowEnabled[i]);
    }
    // This is the only row that can disappear; the others are merely disabled.
    for (QWidget *w : {static_cast<QWidget *>(mPrompts[WellBottomElev]), static_cast<QWidget *>(mBoxes[WellBottomElev]),
                       static_cast<QWidget *>(mUnits[WellBottomElev])})
        w->setVisible(l.row5Shown);
    // Qt ignores unchecking the checked button of an exclusive pair. When the well turns
    // discharge-specified, it is the second call that moves the mark.
    mHeadSpec->setChecked(v.headSpecified);
    mDischargeSpec->setChecked(!v.headSpecified);
    mPond->setChecked(v.pond);
    mPond->setEnabled(l.pondEnabled);
    mPPWell->setChecked(v.ppWell);
    mPPWell->setEnabled(l.ppWellEnabled);
    mTransient->setChecked(v.transient);
    mCyclic->setChecked(v.cyclic);
    mTransient->setEnabled(l.transientEnabled);
    mCyclic->setEnabled(l.transientEnabled);
    mTrace->setChecked(v.trace);
    mTrace->setEnabled(l.traceEnabled);
    // General is brought to the front before the tab is disabled, since Qt would otherwise pick
    // another tab by itself.
    if (!l.geometryTabAvailable && tabs()->currentIndex() == int(WellTab::Geometry))
        tabs()->setCurrentIndex(int(WellTab::General));
    tabs()->setTabEnabled(int(WellTab::Geometry), l.geometryTabAvailable);
    mRefreshing = false;
}

// The form must outlive the call. The controls are filled before the modal loop starts, so the
// dialog never opens with the previous well's values.
ElementDialogResult WellPropertiesDialog::showModal(WellDialogForm &form, const WellCheckContext &context, int tab)
{
    mForm = &form;
    mContext = context;
    refresh();
    return runModal(tab);
}

bool WellPropertiesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a value box fills every empty one.
    if (event->type() == QEvent::FocusOut && watched != labelBox())
        change([](WellDialogForm &f) { f.fillEmptyBoxes(); });
    return ElementPropertyDialog::eventFilter(watched, event);
}

// Does the same as leaving a value box, and goes through change() so that the filled values also
// appear in the controls.
void WellPropertiesDialog::fillEmptyBoxes()
{
    change([](WellDialogForm &f) { f.fillEmptyBoxes(); });
}

std::optional<DialogCheckFailure> WellPropertiesDialog::runChecks()
{
    return mForm ? checkWellDialog(mForm->values(), mContext) : std::nullopt;
}

// Gives null for a number that is not a value box, such as -1 or kWellBoxCount.
QLineEdit *WellPropertiesDialog::controlOf(int box) const
{
    return box >= 0 && box < kWellBoxCount ? mBoxes[box] : nullptr;
}

} // namespace quarn
