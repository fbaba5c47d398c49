#pragma once

// The box every command and map operation shows while its work is not built:
// nothing pretends to work.

#include "base/Prompter.h"

#include <QString>

namespace quarn {

inline QString notAvailableText() { return QStringLiteral("Not available yet"); }

inline void showNotAvailable(Prompter &prompter)
{
    prompter.message(notAvailableText(), MsgButtons::Ok, MsgIcon::Information);
}

} // namespace quarn
