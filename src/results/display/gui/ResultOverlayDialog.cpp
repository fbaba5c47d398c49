/*
 * Lets the user choose which result values the map overlay draws and how they are scaled, working
 * directly on a settings object that the caller owns. storeControls copies the widgets into the
 * settings and syncFromSettings copies the settings back. selectOption stores first, then reads
 * the database, then syncs, so the read starts from what the widgets show. showModal runs that
 * read by itself only once, while the settings' loaded flag is still unset.
 */
#include "results/display/gui/ResultOverlayDialog.h"

#include "base/FailureReport.h"
#include "db/Database.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quarn {

ResultOverlayDialog::ResultOverlayDialog(ResultOverlaySettings &settings, Database &db, Prompter &prompter,
                                         std::function<void()> enableLayerItem,
                                         std::function<void(bool)> setLayerChecked, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mSettings(settings), mDb(db),
      mPrompter(prompter), mEnableLayerItem(std::move(enableLayerItem)), mSetLayerChecked(std::move(setLayerChecked))
{
    setWindowTitle(QStringLiteral("Results Overlay Selections") + QString(37, QLatin1Char(' '))
                   + QStringLiteral("(F1 for Help)"));
    setModal(true);
    auto *outer = new QGroupBox(QStringLiteral("Head-Specified Linesinks"), this);
    auto *outerLayout = new QVBoxLayout(outer);
    mShow = new QCheckBox(QStringLiteral("Display Graphical Results Information"), outer);
    outerLayout->addWidget(mShow);
    auto *row = new QHBoxLayout;
    mWhat = new QGroupBox(QStringLiteral("What to Display"), outer);
    auto *whatLayout = new QVBoxLayout(mWhat);
    const QStringList captions = overlayOptionCaptions();
    // The lambda takes i by value, so each button passes its own index. The buttons share mWhat as
    // parent, which makes Qt keep at most one of them checked.
    for (int i = 0; i < 6; ++i) {
        mOptions[i] = new QRadioButton(captions.at(i), mWhat);
        whatLayout->addWidget(mOptions[i]);
        connect(mOptions[i], &QRadioButton::clicked, this, [this, i] { selectOption(i); });
    }
    mScaling = new QGroupBox(QStringLiteral("Scaling"), outer);
    auto *scaleLayout = new QGridLayout(mScaling);
    mMin = new QLineEdit(mScaling);
    mMax = new QLineEdit(mScaling);
    mScale = new QLineEdit(mScaling);
    mMin->setEnabled(false);
    mMax->setEnabled(false);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Minimum from Model:"), mScaling), 0, 0);
    scaleLayout->addWidget(mMin, 0, 1);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Maximum from Model:"), mScaling), 1, 0);
    scaleLayout->addWidget(mMax, 1, 1);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Maximum for Scaling:"), mScaling), 2, 0);
    scaleLayout->addWidget(mScale, 2, 1);
    row->addWidget(mWhat);
    row->addWidget(mScaling);
    outerLayout->addLayout(row);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(outer);
    layout->addLayout(buttons);

    // clicked fires for user actions but not for setChecked, so framesEnabled follows the user
    // alone. The toggled connection below fires in both cases and keeps show equal to the box.
    connect(mShow, &QCheckBox::clicked, this, [this](bool on) {
        mSettings.framesEnabled = on;
        mWhat->setEnabled(on);
        mScaling->setEnabled(on);
    });
    connect(ok, &QPushButton::clicked, this, &ResultOverlayDialog::clickOk);
    connect(cancel, &QPushButton::clicked, this, &ResultOverlayDialog::clickCancel);
    // setText does not send textEdited, so filling the box from the settings does not write back
    // into them.
    connect(mScale, &QLineEdit::textEdited, this, [this](const QString &text) { mSettings.scaleText = text; });
    connect(mShow, &QCheckBox::toggled, this, [this](bool on) { mSettings.show = on; });
}

void ResultOverlayDialog::syncFromSettings()
{
    mShow->setChecked(mSettings.show);
    // An option outside 0 to 5 leaves the buttons as they are, since it would index past mOptions.
    if (mSettings.option >= 0 && mSettings.option < 6)
        mOptions[mSettings.option]->setChecked(true);
    mMin->setText(mSettings.minText);
    mMax->setText(mSettings.maxText);
    mScale->setText(mSettings.scaleText);
    mWhat->setEnabled(mSettings.framesEnabled);
    mScaling->setEnabled(mSettings.framesEnabled);
}

void ResultOverlayDialog::storeControls()
{
    mSettings.show = mShow->isChecked();
    for (int i = 0; i < 6; ++i)
        if (mOptions[i]->isChecked())
            mSettings.option = i;
    mSettings.scaleText = mScale->text();
}

void ResultOverlayDialog::selectOption(int index)
{
    storeControls();
    bool found = false;
    // The option handler catches nothing of its own; a failing read is
    // reported and leaves the boxes as they were.
    trapFailures(mPrompter, QStringLiteral("ResultOverlay.LSSetting_Click"), FailureForm::Long,
                 [&] { found = selectOverlayOption(mSettings, index, mDb); });
    if (found && mEnableLayerItem)
        mEnableLayerItem();
    syncFromSettings();
}

int ResultOverlayDialog::showModal()
{
    if (!mSettings.loaded) {
        mSettings.loaded = true;
        mSettings.show = false;
        // The box must be unchecked before selectOption runs, because storeControls there copies
        // the box into show and would bring an old check mark back.
        mShow->setChecked(false);
        selectOption(0);
    }
    syncFromSettings();
    if (parentWidget())
        move(parentWidget()->frameGeometry().topLeft() + QPoint(40, 40));
    // The zero timer fires once exec() runs its event loop, when the dialog is already shown.
    // findChild finds OK because that button is created before Cancel.
    QTimer::singleShot(0, this, [this] {
        if (auto *ok = findChild<QPushButton *>())
            ok->setFocus();
    });
    exec();
    return mSettings.result;
}

void ResultOverlayDialog::clickOk()
{
    storeControls();
    bool checked = false;
    // If accepting fails, the dialog stays open and the layer's check mark is not touched.
    if (!trapFailures(mPrompter, QStringLiteral("ResultOverlay.OK_Click"), FailureForm::Short,
                      [&] { checked = acceptOverlaySettings(mSettings, mPrompter); }))
        return;
    if (mSetLayerChecked)
        mSetLayerChecked(checked);
    hide();
    QDialog::done(1);
}

void ResultOverlayDialog::clickCancel()
{
    // Cancel does not roll back: the edits stay in the settings and appear at the next show. Only
    // the result of 2 tells the caller about it.
    storeControls();
    mSettings.result = 2;
    hide();
    QDialog::done(2);
}

void ResultOverlayDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own Escape handling calls reject(), which would skip storeControls and leave the
    // result without the 2.
    if (event->key() == Qt::Key_Escape) {
        clickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quarn
