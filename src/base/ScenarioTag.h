#pragma once

// The scenario tag: the name under which a value of the model (the aquifer's
// conductivity or base, a value of an element) becomes a parameter of the
// PEST and UCODE templates, where it is written between two "!" markers.
//
// One check for every place a tag is entered: the model settings now, each
// element's property dialog that has a tag as those dialogs come.

#include <QString>

namespace quarn {

// The longest scenario tag a box takes.
inline constexpr int kScenarioTagLength = 12;

// A scenario tag is acceptable when, without its leading and trailing blanks,
// it holds no blank, "-", "_" or ",", no tab and no "!" (the template marker,
// which would end the marker early and break the marker pairs of the
// templates), has at most 12 characters and is not "__NONE__".  The empty tag
// is acceptable.
bool scenarioTagAcceptable(const QString &tag);

// The "Bad Entry" text for a tag that is not acceptable, as the settings
// dialog words it (two lines joined by CR LF).
QString scenarioTagMessage();

// The five kinds of model value that a tag can put in play, in the order the
// estimators list them: the aquifer's conductivity and base (the `Model`
// row), an inhomogeneity's conductivity and recharge, a line-sink string's
// resistance.
enum class ScenarioKind { AquiferHydCond, AquiferBase, InhomogeneityHydCond, InhomogeneityRecharge, LinesinkResistance };

// The tag that marks no value: the column default of every tag.
inline QString noScenarioTag() { return QStringLiteral("__NONE__"); }

} // namespace quarn
