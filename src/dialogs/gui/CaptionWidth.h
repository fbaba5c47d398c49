#pragma once

// Keeps a fixed-size dialog wide enough for its whole caption, help hint
// included, beside the title bar's buttons.

class QDialog;
class QLayout;

namespace quarn {

void reserveCaptionWidth(QDialog *dialog);

} // namespace quarn
