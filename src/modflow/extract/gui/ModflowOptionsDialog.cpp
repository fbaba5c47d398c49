/*
 * Moves package choices between ModflowOptions and the dialog's widgets. load fills the boxes from
 * the options and store writes the check boxes, file names and units back; a change of base name
 * runs store, then the change, then load, so edits not yet stored survive the rebuild. showModal
 * loads, then blocks until OK or Cancel reaches finish, which stores the boxes and records the
 * result. Escape and close requests are swallowed, so those two buttons are the user's only way
 * out.
 */
#include "modflow/extract/gui/ModflowOptionsDialog.h"

#include "base/Prompter.h"
#include "platform/gui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

// CustomizeWindowHint with just the title hint leaves the window without a close button. The
// constructor only builds widgets; they show no option values until showModal calls load. The
// options and the prompter are held by reference, so both must outlive the dialog.
ModflowOptionsDialog::ModflowOptionsDialog(ModflowOptions &options, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mOptions(options)
    , mPrompter(prompter)
{
    setObjectName(QStringLiteral("MODFLOWOptions"));
    setWindowTitle(QStringLiteral("MODFLOW-96 Options"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    mPath = new QLineEdit(this);
    mPath->setObjectName(QStringLiteral("tbBaseFile(0)"));
    mPath->setEnabled(false);
    mPath->setMinimumWidth(320);
    mBaseName = new QLineEdit(this);
    mBaseName->setObjectName(QStringLiteral("tbBaseFile(1)"));
    mBrowse = new QPushButton(QStringLiteral("Browse"), this);
    mBrowse->setObjectName(QStringLiteral("cmdBaseName"));
    top->addWidget(new QLabel(QStringLiteral("Output Path"), this), 0, 0);
    top->addWidget(mPath, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Base Name"), this), 1, 0);
    top->addWidget(mBaseName, 1, 1);
    top->addWidget(mBrowse, 1, 2);
    layout->addLayout(top);

    auto *frame = new QGroupBox(QStringLiteral("Packages to Write"), this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Package"), frame), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Filename"), frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("LU"), frame), 0, 2);
    for (int i = 0; i < kModflowPackageCount; ++i) {
        auto *check = new QCheckBox(ModflowOptions::packageCaption(i), frame);
        check->setObjectName(QStringLiteral("optPackage(%1)").arg(i));
        auto *file = new QLineEdit(frame);
        file->setObjectName(QStringLiteral("tbPkgFile(%1)").arg(i));
        auto *unit = new QLineEdit(frame);
        unit->setObjectName(QStringLiteral("tbPkgLU(%1)").arg(i));
        unit->setMaximumWidth(50);
        unit->setAlignment(Qt::AlignRight);
        auto *option = new QPushButton(QStringLiteral("Options"), frame);
        option->setObjectName(QStringLiteral("optPkgOption(%1)").arg(i));
        option->setEnabled(false);
        connect(option, &QPushButton::clicked, this, [this] { optionsClicked(); });
        // Row 0 holds the headings, so package i sits in row i + 1: package 0 is in row 1.
        grid->addWidget(check, i + 1, 0);
        grid->addWidget(file, i + 1, 1);
        grid->addWidget(unit, i + 1, 2);
        grid->addWidget(option, i + 1, 3);
        // The BAS file is always unit 1.
        QSizePolicy keep = unit->sizePolicy();
        // The BAS unit box is created and hidden rather than left out, so mUnits has a widget for
        // every package and load and store can loop without a null test. Its cell keeps its space
        // while hidden.
        keep.setRetainSizeWhenHidden(true);
        unit->setSizePolicy(keep);
        unit->setVisible(i != PkgBas);
        mPackages[std::size_t(i)] = check;
        mFiles[std::size_t(i)] = file;
        mUnits[std::size_t(i)] = unit;
        mOptionButtons[std::size_t(i)] = option;
    }
    layout->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("OK(0)"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("OK(1)"));
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);

    // The base name rebuilds the file names; hand-edited names are replaced.
    connect(mBaseName, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Stored first because load refills every box from the options; a unit or check box
        // changed since the last store would otherwise be lost. load does not start this handler
        // again: textEdited is emitted for typing, not for setText.
        store();
        mOptions.setBaseName(text);
        load();
    });
    connect(mBrowse, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Select Base File Name");
        request.startFolder = mOptions.outputPath;
        request.filter = QStringLiteral("Base file name (*)|*");
        const QString path = mPrompter.openFile(request);
        if (path.isEmpty())
            return;
        // Reached only with a chosen path, so a cancelled file dialog leaves both the options and
        // the boxes as they were.
        store();
        mOptions.browseChose(path);
        load();
    });
    connect(mOk, &QPushButton::clicked, this, [this] { finish(1); });
    connect(mCancel, &QPushButton::clicked, this, [this] { finish(2); });
}

void ModflowOptionsDialog::optionsClicked()
{
    packageOptionsClick(mPrompter);
}

void ModflowOptionsDialog::load()
{
    mPath->setText(mOptions.outputPath);
    mBaseName->setText(mOptions.baseName);
    for (int i = 0; i < kModflowPackageCount; ++i) {
        mPackages[std::size_t(i)]->setChecked(mOptions.packages[std::size_t(i)]);
        mFiles[std::size_t(i)]->setText(mOptions.fileNames[std::size_t(i)]);
        mUnits[std::size_t(i)]->setText(mOptions.units[std::size_t(i)]);
    }
}

// The path and base name boxes are not read here. The path box is disabled, and a typed base name
// has already reached the options through the textEdited handler.
void ModflowOptionsDialog::store()
{
    for (int i = 0; i < kModflowPackageCount; ++i) {
        mOptions.packages[std::size_t(i)] = mPackages[std::size_t(i)]->isChecked();
        mOptions.fileNames[std::size_t(i)] = mFiles[std::size_t(i)]->text();
        mOptions.units[std::size_t(i)] = mUnits[std::size_t(i)]->text();
    }
}

void ModflowOptionsDialog::showModal()
{
    load();
    // Preset to the value Cancel gives, so a modal run that ends without finish counts as
    // cancelled.
    mOptions.Result = 2;
    // The size is settled before the dialog is centred over its parent's frame.
    adjustSize();
    if (parentWidget())
        centreOn(*this, parentWidget()->frameGeometry());
    mOk->setFocus();
    exec();
}

// Called with 1 for OK and 2 for Cancel. The boxes are stored in both cases, so a caller must look
// at Result to tell whether the choices were confirmed.
void ModflowOptionsDialog::finish(int result)
{
    store();
    mOptions.Result = result;
    hide();
    // Ends the exec call in showModal. It is called directly because reject is overridden to do
    // nothing.
    done(result);
}

void ModflowOptionsDialog::keyPressEvent(QKeyEvent *event)
{
    // Cancel is not bound to Escape, and there is no control box.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// A close request from the window system, such as Alt+F4, leaves the dialog open.
void ModflowOptionsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

} // namespace quarn
