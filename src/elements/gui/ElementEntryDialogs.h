#pragma once

// The dialogs the entry of uniform flow, inhomogeneities, Domains polygons,
// flux-inspection lines, protection areas and particle grids shows, as the
// function objects the entry operations take.  The named line and polygon
// dialog is the real one; the uniform-flow, inhomogeneity and particle-grid
// values come from a plain form until their own dialogs are built.

#include "elements/Inhomogeneities.h"
#include "elements/NamedFeatureDialog.h"
#include "elements/ParticleGrid.h"
#include "elements/UniformFlow.h"

class QWidget;

namespace quarn {

NamedFeatureDialog namedFeatureDialog(Database &db, Prompter &prompter, QWidget *parent);
UniformFlowDialog uniformFlowDialog(QWidget *parent);
ParticleGridDialog particleGridDialog(QWidget *parent);
// The values of a new inhomogeneity; nullopt: Cancel.
std::optional<InhomogeneityProperties> askInhomogeneity(const InhomogeneityProperties &preset, QWidget *parent);

} // namespace quarn
