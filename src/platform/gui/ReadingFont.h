#pragma once

// The fixed-pitch font of the windows that show a program's text (logs, run
// files, an outside program's output): columns of numbers line up.  The
// system's fixed font where it has one, else the fonts every Debian desktop
// has.

#include <QFont>
#include <QFontDatabase>

namespace quarn {

inline QFont readingFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({font.family(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace quarn
