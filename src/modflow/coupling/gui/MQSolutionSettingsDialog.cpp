/*
 * Keeps a modeless form and one shared settings object in step. User input is written to the
 * settings at once, and sync() carries the settings back to the widgets, including which check
 * boxes are enabled. The widget signals used here fire for user input but not for changes made by
 * code, so sync() can run inside a handler without starting another round. Code that changes the
 * settings from elsewhere has to call sync() for the form to show it.
 */
#include "modflow/coupling/gui/MQSolutionSettingsDialog.h"

#include "base/FailureReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

MQSolutionSettingsDialog::MQSolutionSettingsDialog(MQSolutionSettings &settings, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mSettings(settings)
    , mPrompter(prompter)
{
    setObjectName(QStringLiteral("MQSolutionSettings"));
    setWindowTitle(QStringLiteral("Solution Settings"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // Captions, object names and the cases of box() share one index order, 0 to 3; a change to one
    // needs the same change in the others.
    const char *captions[] = { "Solve for Leakage in QUARN", "Use averaged heads in QUARN",
        "Update resistance values based on QUARN Solution", "Use Sub-Grid in QUARN" };
    const char *names[] = { "SosSo", "chkUseAverageHeads", "chkUpdateResistances", "chkUseSubgrid" };
    for (int i = 0; i < 4; ++i) {
        mBoxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), this);
        mBoxes[i]->setObjectName(QString::fromLatin1(names[i]));
        layout->addWidget(mBoxes[i]);
        // clicked is emitted for the user's clicks and not by setChecked(), so sync() can set the
        // boxes without coming back here.
        connect(mBoxes[i], &QCheckBox::clicked, this, [this, i](bool checked) { clicked(i, checked); });
    }
    auto *grid = new QGridLayout;
    mIterations = new QLineEdit(this);
    mIterations->setObjectName(QStringLiteral("tbIterations"));
    mRelax = new QLineEdit(this);
    mRelax->setObjectName(QStringLiteral("tbRelax"));
    auto *promptIterations = new QLabel(QStringLiteral("Number of Quarn-Modflow Iterations:"), this);
    promptIterations->setObjectName(QStringLiteral("PromptIterations"));
    auto *promptRelax = new QLabel(QStringLiteral("Relaxation factor for leakage"), this);
    promptRelax->setObjectName(QStringLiteral("PromptRelax"));
    for (QLineEdit *box : { mIterations, mRelax }) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(80);
    }
    grid->addWidget(promptIterations, 0, 0);
    grid->addWidget(mIterations, 0, 1);
    grid->addWidget(promptRelax, 1, 0);
    grid->addWidget(mRelax, 1, 1);
    layout->addLayout(grid);
    // textEdited likewise skips setText(). The text is stored as typed, with no conversion to a
    // number here.
    connect(mIterations, &QLineEdit::textEdited, this, [this](const QString &text) { mSettings.tbIterations = text; });
    connect(mRelax, &QLineEdit::textEdited, this, [this](const QString &text) { mSettings.tbRelax = text; });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("OKCancel(0)"));
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("OKCancel(1)"));
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);
    // OK and Cancel alike only hide the form: the values stay as shown.
    for (QPushButton *button : { mOk, mCancel })
        connect(button, &QPushButton::clicked, this, [this] {
            // hide() does not pass through closeEvent(), which would refuse it.
            trapFailures(mPrompter, QStringLiteral("MQSolutionSettings_OKCancel"), FailureForm::Long, [this] { hide(); });
        });
    sync();
    setFixedSize(sizeHint());
}

// Returns a reference into the settings, so an assignment through it changes them directly. An
// index other than 0, 1 or 2 gives the sub-grid box.
MQSolutionSettings::Box &MQSolutionSettingsDialog::box(int index)
{
    switch (index) {
    case 0:
        return mSettings.SosSo;
    case 1:
        return mSettings.chkUseAverageHeads;
    case 2:
        return mSettings.chkUpdateResistances;
    default:
        return mSettings.chkUseSubgrid;
    }
}

void MQSolutionSettingsDialog::clicked(int index, bool checked)
{
    // The new state must be stored first, because CheckOptions() takes no arguments and works from
    // the settings.
    box(index).checked = checked;
    // The enabling rules follow the first two boxes.
    if (index <= 1)
        mSettings.CheckOptions();
    // Shows whatever CheckOptions() changed in the other boxes as well as the one clicked.
    sync();
}

void MQSolutionSettingsDialog::sync()
{
    for (int i = 0; i < 4; ++i) {
        mBoxes[i]->setChecked(box(i).checked);
        mBoxes[i]->setEnabled(box(i).enabled);
    }
    // An equal text is left alone, since setText() would move the cursor to the end and drop the
    // undo history.
    if (mIterations->text() != mSettings.tbIterations)
        mIterations->setText(mSettings.tbIterations);
    if (mRelax->text() != mSettings.tbRelax)
        mRelax->setText(mSettings.tbRelax);
}

void MQSolutionSettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject() and hide the form, so the key stops here.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Refuses a close request from the window system; the form goes away through the buttons.
void MQSolutionSettingsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

} // namespace quarn
