#pragma once

// The modal "MODFLOW-96 Options" dialog over ModflowOptions: the output
// folder (changed only by Browse), the base name (typing it rebuilds the
// file names), and per package its check box, file name and unit.  OK and
// Cancel set Result and hide it; its owner keeps it (and its values) until
// the program ends.

#include "modflow/packages/ModflowOptions.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class ModflowOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    ModflowOptionsDialog(ModflowOptions &options, Prompter &prompter, QWidget *parent = nullptr);

    // Shows the values, runs modally; Result is in the options afterwards.
    void showModal();

    QLineEdit *pathBox() const { return mPath; }
    QLineEdit *baseNameBox() const { return mBaseName; }
    QCheckBox *packageBox(int i) const { return mPackages[std::size_t(i)]; }
    QLineEdit *fileBox(int i) const { return mFiles[std::size_t(i)]; }
    QLineEdit *unitBox(int i) const { return mUnits[std::size_t(i)]; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *browseButton() const { return mBrowse; }
    QPushButton *optionsButton(int i) const { return mOptionButtons[std::size_t(i)]; }
    // A package's "Options" button, were it enabled.
    void optionsClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void store();
    void finish(int result);
    void reject() override { }

    ModflowOptions &mOptions;
    Prompter &mPrompter;
    QLineEdit *mPath = nullptr;
    QLineEdit *mBaseName = nullptr;
    QPushButton *mBrowse = nullptr;
    std::array<QCheckBox *, kModflowPackageCount> mPackages {};
    std::array<QLineEdit *, kModflowPackageCount> mFiles {};
    std::array<QLineEdit *, kModflowPackageCount> mUnits {};
    std::array<QPushButton *, kModflowPackageCount> mOptionButtons {};
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
