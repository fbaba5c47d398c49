/*
 * Shows the inspector settings for editing and writes them back when OK is pressed. load copies
 * the settings into the controls before each showing, and accept copies them back before the step
 * size is checked. Escape, a close request and reject are all disarmed, so the user has to leave
 * through accept.
 */
#include "solver/run/gui/InspectorDialog.h"

#include "platform/gui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

// Holds settings and prompter by reference, so both must outlive the dialog. The controls stay
// unfilled until showModal calls load.
InspectorDialog::InspectorDialog(InspectorSettings &settings, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mSettings(settings),
      mPrompter(prompter)
{
    setWindowTitle(QStringLiteral("Instant Inspector Settings    (F1 for Help)"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    mTop = new QCheckBox(QStringLiteral("Inspect at top of saturated thickness"), this);
    mPrompt = new QLabel(QStringLiteral("Inspection Elevation"), this);
    mElevation = new QLineEdit(this);
    mElevation->setAlignment(Qt::AlignRight);
    mUnits = new QLabel(QStringLiteral("ft"), this);
    mBackwards = new QCheckBox(QStringLiteral("Trace backwards in time"), this);
    auto *stepLabel = new QLabel(QStringLiteral("Solver Integrity Step Size"), this);
    mStep = new QLineEdit(this);
    mStep->setAlignment(Qt::AlignRight);
    auto *stepUnits = new QLabel(QStringLiteral("ft/m"), this);
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    grid->addWidget(mTop, 0, 0, 1, 3);
    grid->addWidget(mPrompt, 1, 0);
    grid->addWidget(mElevation, 1, 1);
    grid->addWidget(mUnits, 1, 2);
    grid->addWidget(mBackwards, 2, 0, 1, 3);
    grid->addWidget(stepLabel, 3, 0);
    grid->addWidget(mStep, 3, 1);
    grid->addWidget(stepUnits, 3, 2);
    grid->addWidget(mOk, 4, 1);
    // The elevation has no use while the top is inspected, so ticking the box disables the field
    // at once.
    connect(mTop, &QCheckBox::toggled, this, [this](bool on) { mElevation->setEnabled(!on); });
    connect(mOk, &QPushButton::clicked, this, &InspectorDialog::accept);
    // Wide enough for the whole caption.
    setFixedSize(qMax(sizeHint().width(), 440), sizeHint().height());
}

void InspectorDialog::load()
{
    mTop->setChecked(mSettings.top);
    mElevation->setText(mSettings.elevationText);
    // Set explicitly because toggled fires only when the check state changes: on a first load with
    // top false, the box is already unchecked and the connection stays silent.
    mElevation->setEnabled(mSettings.elevationEnabled());
    mBackwards->setChecked(mSettings.traceBackwards);
    mStep->setText(mSettings.stepText);
}

void InspectorDialog::showModal()
{
    load();
    if (parentWidget())
        centreOn(*this, parentWidget()->frameGeometry());
    // With the focus on OK, Enter accepts the settings unchanged.
    mOk->setFocus();
    exec();
}

void InspectorDialog::accept()
{
    InspectorSettings edited = mSettings;
    edited.top = mTop->isChecked();
    edited.elevationText = mElevation->text();
    edited.traceBackwards = mBackwards->isChecked();
    edited.stepText = mStep->text();
    // The controls are the settings while the dialog is open: what the user
    // typed stays even when the step is refused.
    mSettings = edited;
    // Returning without QDialog::accept keeps exec running, and the selected step text is replaced
    // by the next typing.
    if (!acceptInspectorSettings(edited, mPrompter)) {
        mStep->setFocus();
        mStep->selectAll();
        return;
    }
    QDialog::accept();
}

void InspectorDialog::keyPressEvent(QKeyEvent *event)
{
    // No control box: Escape does not close it.
    if (event->key() == Qt::Key_Escape)
        return;
    // Other keys need the base class, which makes Enter press the default OK button.
    QDialog::keyPressEvent(event);
}

// Ignoring the event keeps the dialog open when the window system asks it to close, for example
// with Alt+F4.
void InspectorDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

} // namespace quarn
