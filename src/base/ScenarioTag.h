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

// Whether a stored tag would break the estimators' template: it holds the
// marker "!", a tab, a line end or another control character.  The dialogs
// refuse such a tag through scenarioTagAcceptable; the exchange imports,
// which take tags from other projects' files, refuse it with this check
// (the stored "__NONE__" and a tag of blanks never break it).
bool scenarioTagBreaksTemplate(const QString &tag);

// Whether a column holds a tag that the template writes as a marker: the
// tag columns of Model, Inhomogeneities and LinesinkStrings named in
// ScenarioKind (the table and column as the project spells them).
bool isScenarioTagColumn(const QString &table, const QString &column);

// The estimators' name of a tag, as its markers, the control file and the
// parameter file spell it: every character that would end a marker early or
// split a name ("!", blanks, tabs, other control characters and characters
// the single-byte code page lacks) becomes "_", and the name is the first 12
// characters filled on the right with "_" to 12.  A tag the dialogs accept
// keeps its letters ("K1" gives "K1__________").
QString scenarioParameterName(const QString &tag);
// The characters rule of scenarioParameterName alone, for a name made
// elsewhere: the text with each such character replaced by "_".
QString scenarioNameCharacters(const QString &text);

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
