#pragma once

// The named line and polygon dialog: a name of at most 32 characters and,
// for the Domains uses, a colour.  The caption passed in is the whole
// caption and selects the use; OK runs checkNamedFeature.

#include "elements/NamedFeatureDialog.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace quarn {

class NamedFeatureForm : public QDialog
{
    Q_OBJECT

public:
    NamedFeatureForm(Database &db, Prompter &prompter, const NamedFeaturePreset &preset, QWidget *parent = nullptr);

    NamedFeature feature() const;

    // Shows the dialog modally; nullopt: Cancel.
    static std::optional<NamedFeature> ask(Database &db, Prompter &prompter, const NamedFeaturePreset &preset,
                                           QWidget *parent);

private:
    void paintSwatch();

    Database &mDb;
    Prompter &mPrompter;
    QString mOpeningLabel;
    ColorRef mColor = 0;
    QLineEdit *mLabel = nullptr;
    QPushButton *mColorButton = nullptr;
    QLabel *mSwatch = nullptr;
};

} // namespace quarn
