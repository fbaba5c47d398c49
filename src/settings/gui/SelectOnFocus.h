#pragma once

// A description box selects its whole text when it gets the focus, so that
// typing replaces the old description.

class QPlainTextEdit;

namespace quarn {

void selectAllOnFocus(QPlainTextEdit *edit);

} // namespace quarn
