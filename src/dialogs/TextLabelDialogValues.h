#pragma once

// The text-label dialog: text, font (kept between uses, Arial 10 at the
// first) and type, permanent or hydrography.

#include <QString>

#include <cstdint>

namespace quarn {

// The stored values (`TextLabels`).
struct TextLabelRow
{
    QString Text;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool FontBold = false;
    bool FontItalic = false;
    std::int32_t LabelType = 0;
};

// The LabelType let: anything but 1 is a permanent label.
inline std::int32_t labelTypeOf(std::int32_t value) { return value == 1 ? 1 : 0; }

QString textLabelDialogCaption();
// OK with no text asks this (OK returns to the dialog, Cancel ends it as Cancel).
QString noTextQuestionText();
QString noTextQuestionTitle();

} // namespace quarn
