/*
 * Edits a particle's direction, start and count through a form object that holds the real state.
 * User actions go to the form at once, and refresh() copies the form back into the controls,
 * including which of them are enabled. OK checks the form's values and then has the form accept
 * them; a refused check keeps the window open. Handlers do nothing until showModal has supplied a
 * form.
 */
#include "dialogs/gui/ParticlePropertiesDialog.h"

#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

ParticlePropertiesDialog::ParticlePropertiesDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(particleDialogCaption());
    setElementDialogFlags(this);
    mCountPrompt = new QLabel(QStringLiteral("Number of Particles"));
    mCount = new QLineEdit;
    mCount->setAlignment(Qt::AlignRight);
    // textEdited fires for typing but not for setText, so refresh() can fill the box without
    // reporting the text back as a user edit.
    connect(mCount, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (mForm)
            mForm->setCount(t, true);
    });
    auto *direction = new QGroupBox(QStringLiteral("Tracing Direction"));
    mForward = new QRadioButton(QStringLiteral("Forward in time"));
    mBackward = new QRadioButton(QStringLiteral("Backward in time"));
    // Both options may be cleared (several particles edited at once).
    auto *group = new QButtonGroup(this);
    group->setExclusive(false);
    group->addButton(mForward);
    group->addButton(mBackward);
    auto *dirLayout = new QVBoxLayout(direction);
    dirLayout->addWidget(mForward);
    dirLayout->addWidget(mBackward);
    // With exclusivity off, a click does not clear the other option, and a click on a checked
    // option would uncheck it. The form decides the state and refresh() puts both buttons in line
    // with it.
    connect(mForward, &QRadioButton::clicked, this, [this] { if (mForm) { mForm->chooseForward(true); refresh(); } });
    connect(mBackward, &QRadioButton::clicked, this, [this] { if (mForm) { mForm->chooseForward(false); refresh(); } });
    mSatdThick = new QCheckBox(QStringLiteral("Start at top of saturated thickness"));
    mSatdThick->setToolTip(QStringLiteral("On-start at aquifer top  Off-start at entered elevation"));
    connect(mSatdThick, &QCheckBox::clicked, this, [this](bool on) {
        if (mForm) {
            mForm->setSatdThickBox(on);
            refresh();
        }
    });
    mElevationPrompt = new QLabel(QStringLiteral("Starting Elevation:"));
    mElevation = new QLineEdit;
    mElevation->setAlignment(Qt::AlignRight);
    mElevation->setToolTip(QStringLiteral("Starting elevation"));
    // No refresh() here: the box already shows what was typed, and the form only has to follow.
    connect(mElevation, &QLineEdit::textEdited, this,
            [this](const QString &t) { if (mForm) mForm->setElevationText(t); });
    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(mOk, &QPushButton::clicked, this, &ParticlePropertiesDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &ParticlePropertiesDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(mCountPrompt, 0, 0);
    grid->addWidget(mCount, 0, 1);
    grid->addWidget(direction, 1, 0, 1, 2);
    grid->addWidget(mSatdThick, 2, 0, 1, 2);
    grid->addWidget(mElevationPrompt, 3, 0);
    grid->addWidget(mElevation, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    reserveCaptionWidth(this);
}

// Copies the form into the controls. The flag stops a nested call from starting a second pass
// while the first is still setting controls.
void ParticlePropertiesDialog::refresh()
{
    if (!mForm || mRefreshing)
        return;
    mRefreshing = true;
    const ParticleDialogValues &v = mForm->values();
    setTextKeepingCursor(mCount, v.count);
    mCount->setEnabled(v.countEnabled);
    mCountPrompt->setEnabled(v.countEnabled);
    mForward->setChecked(v.forwardOption);
    mBackward->setChecked(v.backwardOption);
    mSatdThick->setChecked(v.satdThick);
    setTextKeepingCursor(mElevation, v.elevation);
    mElevation->setEnabled(mForm->elevationEnabled());
    mElevationPrompt->setEnabled(mForm->elevationEnabled());
    mRefreshing = false;
}

ElementDialogResult ParticlePropertiesDialog::showModal(ParticleDialogForm &form)
{
    // The form must be set before refresh(), which returns at once without one, and must live
    // until exec() ends.
    mForm = &form;
    refresh();
    mOk->setFocus();
    exec();
    return mResult;
}

void ParticlePropertiesDialog::onOk()
{
    if (!mForm)
        return;
    if (const std::optional<DialogCheckFailure> failure = checkParticleDialog(mForm->values())) {
        // The failure's title selects the treatment: this exact text means a bad entry, shown
        // without an icon and then undone. Other failures get the exclamation icon and leave the
        // entries alone, so rewording the title in the check would change what happens here.
        const bool entry = failure->title == QStringLiteral("Invalid Entry");
        mPrompter.message(failure->message, MsgButtons::Ok, entry ? MsgIcon::None : MsgIcon::Exclamation,
                          failure->title);
        if (entry) {
            // A bad count is restored and selected, ready to be typed over. A bad entry for
            // another box restores the elevation and leaves the focus alone.
            if (failure->box == kParticleCountBox) {
                mForm->restoreCount();
                refresh();
                mCount->setFocus();
                mCount->selectAll();
            } else {
                mForm->restoreElevation();
                refresh();
            }
        }
        return;
    }
    // Typing has already reached the form, so this call is what sets OK apart from Cancel, which
    // leaves without it.
    mForm->accept();
    mResult = ElementDialogResult::Ok;
    accept();
}

void ParticlePropertiesDialog::reject()
{
    mResult = ElementDialogResult::Cancel;
    QDialog::reject();
}

} // namespace quarn
