#pragma once

// "New Database Wizard": description and units of a project about to be
// created.  Thin: the values live in NewDatabaseWizardValues, which the
// program keeps for the whole run.

#include "settings/UnitDialogs.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class NewDatabaseWizardDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewDatabaseWizardDialog(QWidget *parent = nullptr);
    // Shows the wizard modally over values and stores the choice in them.
    void run(NewDatabaseWizardValues &values);

protected:
    // "Create Database" has the focus whenever the wizard comes up, so Enter creates.
    void showEvent(QShowEvent *event) override;
    // Only its two buttons close the wizard: Esc does nothing.
    void reject() override {}

private:
    QPushButton *mCreate;
    QPlainTextEdit *mDescription;
    QRadioButton *mComputeMeters;
    QRadioButton *mComputeFeet;
    QRadioButton *mMapMeters;
    QRadioButton *mMapFeet;
};

} // namespace quarn
