/*
 * Refuses a feature's name that is already taken or empty, and sorts a domain row into its kind
 * and window caption by the prefix of its label.
 */
#include "dialogs/NamedFeatureDialogValues.h"

namespace quarn {

std::optional<DialogCheckFailure> checkNamedFeatureDialog(const NamedFeatureValues &values,
                                                          const NamedFeatureCheckContext &context)
{
    // An unchanged label skips the look-ups, since the edited feature's own row would otherwise
    // count as the duplicate.
    if (values.label != context.openingLabel) {
        for (const LabelLookup &lookup : context.lookups) {
            // An unset look-up is passed over, because calling it would fail.
            if (!lookup)
                continue;
            if (const std::optional<QString> stored = lookup(values.label))
                return DialogCheckFailure{QStringLiteral("Duplicate Label"),
                                          QStringLiteral("Label ('") + *stored
                                              + QStringLiteral("') already exists!\rPlease enter a new label."),
                                          -1, kNoBox};
        }
    }
    // This also catches an empty label that was empty when the dialog opened, as the test above
    // does not cover that case.
    if (values.label.isEmpty())
        return DialogCheckFailure{QStringLiteral("Data Missing"), QStringLiteral("Label must be specified. "), -1,
                                  kNoBox};
    return std::nullopt;
}

DomainRowKind domainRowKindOf(const QString &label)
{
    // The comparison is case-sensitive: "Model_1" is a model boundary, "model_1" a plain domain.
    if (label.startsWith(QStringLiteral("Model_")))
        return DomainRowKind::ModelBoundary;
    if (label.startsWith(QStringLiteral("Far_Field_")))
        return DomainRowKind::FarField;
    return DomainRowKind::Domain;
}

QString domainCaption(DomainRowKind kind)
{
    switch (kind) {
    case DomainRowKind::ModelBoundary: return QStringLiteral("Model Boundary Properties");
    case DomainRowKind::FarField: return QStringLiteral("FarField Boundary Properties");
    default: return QStringLiteral("Domain Properties");
    }
}

} // namespace quarn
