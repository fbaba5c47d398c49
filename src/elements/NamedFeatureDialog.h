#pragma once

// The named line and polygon dialog as the entry of flux-inspection lines,
// wellhead protection areas, hydrologic units and their boundaries uses it:
// the caller presets the caption, label, colour and help topic (and whether
// the label may be edited), the dialog gives the accepted label and colour,
// or nullopt for Cancel.  The caption selects the use: only the three
// Domains captions offer a colour.  OK refuses an empty name and a name that
// a flux-inspection line already bears (checkNamedFeature).

#include "view/ColorRef.h"

#include <QString>

#include <functional>
#include <optional>

namespace quarn {

class Database;
class Prompter;

struct NamedFeaturePreset
{
    QString Prompt;
    QString Label;
    ColorRef color = 0;
    int helpContext = 0;
    bool labelEditable = true;
};

struct NamedFeature
{
    QString Label;
    ColorRef color = 0;

    bool operator==(const NamedFeature &) const = default;
};

using NamedFeatureDialog = std::function<std::optional<NamedFeature>(const NamedFeaturePreset &preset)>;

// True for "Domain Properties", "Farfield Properties" and "Model Boundary Properties".
bool namedFeatureShowsColor(const QString &caption);

// The OK checks: a label other than the opening one (letter case counts)
// that a FluxInspect row bears (letter case ignored) is refused with
// "Duplicate Label", an empty label with "Data Missing".  A failure of the
// lookup shows the dialog's failure box.  True: accepted.
bool checkNamedFeature(Database &db, const QString &label, const QString &openingLabel, Prompter &prompter);

} // namespace quarn
