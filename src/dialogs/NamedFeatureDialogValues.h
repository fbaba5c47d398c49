#pragma once

// The dialog of features that carry only a name (and for the domain table a
// colour): flux-inspection lines, wellhead protection areas, domains, and
// the far-field and model boundaries.  The caller chooses the use by the
// caption.

#include "dialogs/ElementDialogCheck.h"
#include "dialogs/FeatureLabels.h"
#include "elements/NamedFeatureDialog.h"

#include <vector>

namespace quarn {

struct NamedFeatureValues
{
    QString caption;
    QString label;
    DialogColor color = 0;
    bool labelEditable = true;
    int helpTopic = 0;
};

// The colour button and swatch are offered for the domain-table captions
// only: namedFeatureShowsColor, shared with the features' entry.

struct NamedFeatureCheckContext
{
    QString openingLabel;
    // Every table whose labels the name must not take; the flux-inspection
    // lines always, the domains too when a domain is edited.
    std::vector<LabelLookup> lookups;
};

std::optional<DialogCheckFailure> checkNamedFeatureDialog(const NamedFeatureValues &values,
                                                          const NamedFeatureCheckContext &context);

// The kind of a `Domains` row, read from its label's prefix (letter case counts).
enum class DomainRowKind { Domain, FarField, ModelBoundary };
DomainRowKind domainRowKindOf(const QString &label);
QString domainCaption(DomainRowKind kind);

} // namespace quarn
