#pragma once

// What the element property dialogs' widgets share: their window flags, the
// select-all on focus, the text update that leaves the cursor where the user
// is typing, and showing a failed check of OK.

#include "dialogs/ElementDialogCheck.h"

class QDialog;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quarn {

class Prompter;

// A fixed border, a caption and no close, minimise or maximise buttons: OK
// and Cancel are the only ways out.  The dialog opens at its own position,
// not centred on the main window (openAtOwnPosition).
void setElementDialogFlags(QDialog *dialog);

// Selects the whole text once the click that gave the focus has placed the cursor.
void selectAllSoon(QLineEdit *edit);

// A dialog opening on an unnamed element starts in its label box; on a named
// one, on OK.
void focusLabelOrOk(QLineEdit *label, QPushButton *ok);

// Sets the text only when it differs, so typing keeps its cursor.
void setTextKeepingCursor(QLineEdit *edit, const QString &text);

// The failed check: its tab in front (when that tab can be selected), its
// box with the exclamation icon and OK, then its box selected and focused
// (when it can take the focus).
void showCheckFailure(Prompter &prompter, QTabWidget *tabs, const DialogCheckFailure &failure, QLineEdit *focus);

} // namespace quarn
