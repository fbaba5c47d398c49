/*
 * Supplies the label and number rules that element dialogs share. Number texts pass through
 * boxNumber, which turns a conversion error into an empty result, so a check can report it instead
 * of handling an exception.
 */
#include "dialogs/ElementDialogCheck.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "dialogs/FeatureLabels.h"

namespace quarn {

LabelLookup labelLookup(Database &db, LabelTable table)
{
    return featureLabelLookup(db, table == LabelTable::Wells ? FeatureTable::Wells : FeatureTable::LinesinkStrings);
}

std::optional<DialogCheckFailure> duplicateLabelCheck(const QString &kindWord, const QString &label,
                                                      const QString &openingLabel, const LabelLookup &lookup)
{
    // Without a look-up function the duplicate check is skipped.
    if (!lookup)
        return std::nullopt;
    const std::optional<QString> stored = lookup(label);
    // The look-up ignores case but this comparison does not: reopening "Wall" and typing "wall"
    // finds the stored "Wall" and is refused.
    if (!stored || label == openingLabel)
        return std::nullopt;
    return DialogCheckFailure{QStringLiteral("Duplicate Label"),
                              kindWord + QStringLiteral(" Label ('") + *stored
                                  + QStringLiteral("') already exists!\rPlease enter a new label."),
                              -1, kLabelBox};
}

QString boxText(double value) { return cstrNumber(value); }

std::optional<double> boxNumber(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (const QuarnError &) {
        return std::nullopt;
    }
}

// The 0 hides a range failure, so check the text with boxNumber first.
double boxValue(const QString &text) { return boxNumber(text).value_or(0.0); }

QString tooLargeMessage(const QString &prompt)
{
    return prompt + QStringLiteral(" is too large.\rPlease enter a new value.");
}

} // namespace quarn
