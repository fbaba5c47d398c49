#pragma once

// The pure half of the Qt prompter: how the program's message-box numbering,
// its "Desc|*.a;*.b" file filters, COLORREF colours and font choices translate
// into what Qt's dialogs take.  Kept apart from the widgets so that every
// mapping can be checked without showing a dialog.

#include "base/Prompter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quarn {

// The title a box shows: the caller's, or the program's default when empty.
QString messageTitleFor(const QString &title);
// Message texts separate lines with "\r" (sometimes "\r\n"); Qt wants "\n".
QString messageDisplayText(const QString &text);

// The buttons of a set, left to right.
QList<MsgAnswer> answersOf(MsgButtons buttons);
// The button with the focus: the defaultButton-th of the set (1-based); a number
// outside the set falls back to the first button, as the classic box does.
MsgAnswer defaultAnswerOf(MsgButtons buttons, int defaultButton);
// What Escape or the close box answers; nullopt where the set cannot be
// dismissed that way (Yes/No and Abort/Retry/Ignore must be answered).
std::optional<MsgAnswer> escapeAnswerOf(MsgButtons buttons);
// Button caption, with its mnemonic.
QString answerCaption(MsgAnswer answer);

// One Qt name filter per "Description|patterns" pair, e.g.
// "Project Files (*.mdb)|*.mdb|All Files (*.*)|*.*" gives
// {"Project Files (*.mdb)", "All Files (*)"}.  A parenthesised pattern list that
// ends the description is replaced by the pair's own patterns, so it is shown
// once; "*.*" becomes "*" because Linux file names need not have a dot.
QStringList qtNameFilters(const QString &filter);
// The patterns of one pair as Qt lists them ("*.a *.b").
QString qtPatternList(const QString &patterns);

// COLORREF is 0x00BBGGRR.
QColor colorFromColorRef(std::uint32_t colorRef);
std::uint32_t colorRefFromColor(const QColor &color);

QFont fontFromChoice(const FontChoice &choice);
FontChoice choiceFromFont(const QFont &font);

// Twips (1/1440 inch) to pixels at a logical dpi, rounded to the nearest pixel,
// and back.
int twipsToPixels(double twips, double dpi);
double pixelsToTwips(int pixels, double dpi);

} // namespace quarn
