#pragma once

// The reminder "Number of Iterations" shown before a template export
// (TPLIterPrompt): the PEST or the UCODE text, its own "Don't show this
// message again during this modeling session" box and OK.  One instance
// lives for the program run, so each box keeps what the user set.

#include "estimation/TemplateExport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quarn {

class TemplateReminderDialog : public QDialog, public TemplateReminderView
{
    Q_OBJECT
public:
    explicit TemplateReminderDialog(QWidget *parent = nullptr);

    bool dontShow(bool pest) const override;
    void remind(bool pest) override;

    QCheckBox *dontShowBox(bool pest) const { return mDontShow[pest ? 0 : 1]; }
    QLabel *text(bool pest) const { return pest ? mPest : mUcode; }

public slots:
    // Only OK goes on.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setExportType(bool pest);

    QLabel *mPest = nullptr;
    QLabel *mUcode = nullptr;
    QCheckBox *mDontShow[2] = {};
    QPushButton *mOk = nullptr;
};

} // namespace quarn
