#include "dialogs/ElementDialogCheck.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/SqlQuery.h"

namespace quarn {

LabelLookup labelLookup(Database &db, LabelTable table)
{
    const QString sql = table == LabelTable::Wells
                            ? QStringLiteral("SELECT Label FROM Wells WHERE Label = ? COLLATE NOCASE LIMIT 1")
                            : QStringLiteral("SELECT Label FROM LinesinkStrings WHERE Label = ? COLLATE NOCASE LIMIT 1");
    return [&db, sql](const QString &label) -> std::optional<QString> {
        SqlQuery q(db, sql);
        q.bind(1, label);
        if (q.next())
            return q.toText(0);
        return std::nullopt;
    };
}

std::optional<DialogCheckFailure> duplicateLabelCheck(const QString &kindWord, const QString &label,
                                                      const QString &openingLabel, const LabelLookup &lookup)
{
    if (!lookup)
        return std::nullopt;
    const std::optional<QString> stored = lookup(label);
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

double boxValue(const QString &text) { return boxNumber(text).value_or(0.0); }

QString tooLargeMessage(const QString &prompt)
{
    return prompt + QStringLiteral(" is too large.\rPlease enter a new value.");
}

} // namespace quarn
