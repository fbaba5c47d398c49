#include "dialogs/gui/DialogControls.h"

#include "base/Prompter.h"
#include "platform/gui/WindowPlacement.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace quarn {

void setElementDialogFlags(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint);
    dialog->setModal(true);
    openAtOwnPosition(*dialog);
}

void selectAllSoon(QLineEdit *edit)
{
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

void focusLabelOrOk(QLineEdit *label, QPushButton *ok)
{
    if (label->text().isEmpty())
        label->setFocus();
    else
        ok->setFocus();
}

void setTextKeepingCursor(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void showCheckFailure(Prompter &prompter, QTabWidget *tabs, const DialogCheckFailure &failure, QLineEdit *focus)
{
    if (failure.tab >= 0 && tabs->isTabEnabled(failure.tab))
        tabs->setCurrentIndex(failure.tab);
    // The "Invalid Entry" box of a value that is no number has no icon.
    const bool entry = failure.title == QLatin1String("Invalid Entry");
    prompter.message(failure.message, MsgButtons::Ok, entry ? MsgIcon::None : MsgIcon::Exclamation, failure.title);
    // A box on a closed tab or a disabled row cannot take the focus; the tab
    // and the message tell the user where.
    if (focus && focus->isEnabled() && focus->isVisibleTo(focus->window())) {
        focus->setFocus();
        focus->selectAll();
    }
}

} // namespace quarn
