#pragma once

// Label look-ups of the feature tables for the duplicate-label checks of the
// well, line-sink, barrier, inhomogeneity, test-point and named-feature
// dialogs.  The label is
// bound as a value; the database compares it ignoring letter case.

#include "dialogs/ElementDialogCheck.h"

#include <cstdint>

namespace quarn {

enum class FeatureTable { NoFlowStrings, Inhomogeneities, TestPoints, FluxInspect, Domains, Wells, LinesinkStrings };

LabelLookup featureLabelLookup(Database &db, FeatureTable table);

// The colour of a swatch: a Windows colour value 0x00BBGGRR.
using DialogColor = std::uint32_t;

} // namespace quarn
