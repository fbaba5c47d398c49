#pragma once

// The named line and polygon dialog as the entry of flux-inspection lines,
// wellhead protection areas, hydrologic units and their boundaries uses it:
// the caller presets the prompt, label, colour and help topic (and whether
// the label may be edited), the dialog gives the accepted label and colour,
// or nullopt for Cancel.  The dialog refuses an empty or duplicate name
// itself.

#include "view/ColorRef.h"

#include <QString>

#include <functional>
#include <optional>

namespace quarn {

struct NamedFeaturePreset
{
    QString Prompt;
    QString Label;
    ColorRef color = 0;
    int helpContext = 0;
    bool labelEditable = true;
    bool showColor = true; // flux lines and protection areas keep no colour
};

struct NamedFeature
{
    QString Label;
    ColorRef color = 0;

    bool operator==(const NamedFeature &) const = default;
};

using NamedFeatureDialog = std::function<std::optional<NamedFeature>(const NamedFeaturePreset &preset)>;

} // namespace quarn
