#include "export/cad/gui/VectorExportDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "platform/PromptMapping.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

namespace {

// Runs a handler of the dialog; no failure leaves it (the short box names it).
template <typename Work>
void handler(Prompter &prompter, const char *name, Work &&work)
{
    trapFailures(prompter, QStringLiteral("VectorExport.") + QString::fromLatin1(name), FailureForm::Short,
                 std::forward<Work>(work));
}

} // namespace

VectorExportDialog::VectorExportDialog(Prompter &prompter, std::function<bool()> validSolution, QWidget *parent)
    : QDialog(parent), mPrompter(prompter), mValidSolution(std::move(validSolution))
{
    // A fixed border without a close box: OK or Cancel ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(mState.caption);

    auto *frame = new QGroupBox(QStringLiteral("What to Export"));
    auto *options = new QVBoxLayout(frame);
    mGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        mOptions[std::size_t(i)] = new QRadioButton(VectorExportState::optionCaption(i));
        mGroup->addButton(mOptions[std::size_t(i)], i);
        options->addWidget(mOptions[std::size_t(i)]);
    }
    connect(mGroup, &QButtonGroup::idClicked, this, &VectorExportDialog::onOption);
    // An option checked without a click (the keyboard's accessibility path, a
    // program) is the choice all the same: OK exports what the buttons show.
    connect(mGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !mShowingState && id != mState.selected)
            onOption(id);
    });

    mLayerLabel = new QLabel(QStringLiteral("Layer Name"));
    mLayerName = new QLineEdit;
    // Every change leaves the whole text selected, so typing replaces it.
    connect(mLayerName, &QLineEdit::textChanged, this, [this] { mLayerName->selectAll(); });
    auto *layer = new QHBoxLayout;
    layer->addWidget(mLayerLabel);
    layer->addWidget(mLayerName);

    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    mOk->setAutoDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"));
    mCancel->setAutoDefault(false);
    connect(mOk, &QPushButton::clicked, this, &VectorExportDialog::onOk);
    connect(mCancel, &QPushButton::clicked, this, &VectorExportDialog::onCancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(layer);
    layout->addLayout(buttons);
    toControls();
}

void VectorExportDialog::toControls()
{
    setWindowTitle(mState.caption);
    const QScopedValueRollback<bool> showing(mShowingState, true);
    mGroup->setExclusive(false); // so that no option can be selected at all
    for (int i = 0; i < 4; ++i) {
        mOptions[std::size_t(i)]->setChecked(mState.selected == i);
        if (i < 2)
            mOptions[std::size_t(i)]->setEnabled(mState.solutionOptionsEnabled);
    }
    mGroup->setExclusive(true);
    mLayerLabel->setEnabled(mState.layerNameEnabled);
    mLayerName->setEnabled(mState.layerNameEnabled);
    if (mLayerName->text() != mState.layerName)
        mLayerName->setText(mState.layerName);
}

void VectorExportDialog::setSolutionOptionsEnabled(bool enabled)
{
    mState.solutionOptionsEnabled = enabled;
    toControls();
}

void VectorExportDialog::setFileMode(const QString &fileMode)
{
    mState.setFileMode(fileMode);
    toControls();
    // Wide enough for its caption beside the window manager's buttons, at
    // least its design width; placed as a new dialog is, over the main window.
    const int captionWidth = fontMetrics().horizontalAdvance(mState.caption) + 140;
    const QSize hint = sizeHint();
    setFixedSize(std::max({hint.width(), twipsToPixels(4080, logicalDpiX()), captionWidth}), hint.height());
    if (QWidget *parent = parentWidget())
        move(parent->frameGeometry().center() - rect().center());
    exec();
}

void VectorExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    handler(mPrompter, "Form_Activate", [&] {
        mState.activate(mValidSolution ? mValidSolution() : false);
        toControls();
        if (mLayerName->isEnabled())
            mLayerName->selectAll();
    });
}

void VectorExportDialog::onOption(int index)
{
    handler(mPrompter, "chkExportSelection_Click", [&] {
        mState.choose(index);
        toControls();
    });
}

void VectorExportDialog::onOk()
{
    handler(mPrompter, "OK_Click", [&] {
        mState.layerName = mLayerName->text();
        if (const auto refusal = mState.ok()) {
            mPrompter.message(refusal->text, MsgButtons::Ok, MsgIcon::Exclamation, refusal->title);
            return;
        }
        done(QDialog::Accepted);
    });
}

void VectorExportDialog::onCancel()
{
    handler(mPrompter, "OK_Click", [&] {
        mState.layerName = mLayerName->text();
        mState.cancel();
        done(QDialog::Rejected);
    });
}

void VectorExportDialog::reject() { onCancel(); }

} // namespace quarn
