#pragma once

// The element property dialogs as the property editor shows them: each is
// created at its first use and then only hidden between uses, so its tab and
// controls stay as the user left them; closeAll() discards them when the
// project closes.

#include "dialogs/PropertyEditing.h"

#include <QPointer>

class QWidget;

namespace quarn {

class LinesinkStringDialog;
class WellPropertiesDialog;

class PropertyDialogWindows : public PropertyDialogs
{
public:
    PropertyDialogWindows(Prompter &prompter, QWidget *parent);
    ~PropertyDialogWindows() override;

    ElementDialogResult showWell(WellDialogForm &form, const WellCheckContext &context, int tab) override;
    ElementDialogResult showLinesink(LinesinkDialogForm &form, const LinesinkCheckContext &context, int tab) override;

    WellPropertiesDialog *wellDialog();
    LinesinkStringDialog *linesinkDialog();
    void closeAll();

private:
    Prompter &mPrompter;
    QWidget *mParent;
    QPointer<WellPropertiesDialog> mWell;
    QPointer<LinesinkStringDialog> mLinesink;
};

} // namespace quarn
