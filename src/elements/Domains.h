#pragma once

// Hydrologic-unit domains and, for a unit, its far-field and model
// boundaries: named polygons of the Domains table, told apart by
// FarFieldBoundary and by the "Model_" prefix of the label.  A boundary
// carries its unit's label behind "Far_Field_" or "Model_".  Entered with the
// mouse through StringEntry, with the Ctrl snapping of inhomogeneities among
// the Domains polygons; a finished far-field boundary must enclose its unit
// (and lie inside the unit's model boundary when there is one), a model
// boundary must enclose the far-field boundary.

#include "elements/ElementDraw.h"
#include "elements/NamedFeatureDialog.h"
#include "elements/PolygonGeometry.h"
#include "elements/SharedVertexPolygons.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quarn {

enum class DomainKind : int { Unit = 0, FarField = 1, Model = 2 };

QString farFieldLabel(const QString &unitLabel);
QString modelBoundaryLabel(const QString &unitLabel);

// The dialog of a new hydrologic unit, shown again (empty, black) while the
// name is already that of a Domains row ("Non-unique label").  nullopt: Cancel.
std::optional<NamedFeature> ModelAddDomain(Database &db, Prompter &prompter, const NamedFeatureDialog &dialog);
// The dialog of the far-field or model boundary of the unit `unitLabel`,
// its label fixed.  nullopt: Cancel.
std::optional<NamedFeature> ModelAddFarFieldBoundary(const QString &unitLabel, const NamedFeatureDialog &dialog);
std::optional<NamedFeature> ModelAddModelBoundary(const QString &unitLabel, const NamedFeatureDialog &dialog);

// Writes the Domains row of a new polygon.  Failures reach the caller.
void insertDomainRow(Database &db, std::int32_t pid, DomainKind kind, const NamedFeature &feature);
bool isDomain(Database &db, std::int32_t pid);

// The check of a boundary just entered (ring in order); a hydrologic unit
// always passes.  A failure shows "Please Re-enter FarField Boundary" and
// returns false: the boundary is to be entered again.
bool ModelCheckBoundary(Database &db, DomainKind kind, const QString &label, const Ring &ring, Prompter &prompter);

// Whether the View menu shows a polygon of this kind.
bool domainVisible(const ElementDisplay &display, bool farField);
SharedPolygonMarkers domainMarkers(const ElementDisplay &display);

// One Domains polygon from the project.  A pid without a Domains row, and
// any other failure, shows the box naming ModelDrawDomain.
void ModelDrawDomain(const ElementDrawContext &ctx, std::int32_t pid, int mode, ColorRef passedcolor, bool Editing);
// Every Domains polygon, closed, in its row's colour.
void ModelDrawAllDomains(const ElementDrawContext &ctx);

} // namespace quarn
