#pragma once

// Particles: the start points of the pathlines the solver traces.  A point
// element: one Vertices row (PID -1, Seq 0) and one Particles row keyed by its
// VID.  ModelAddParticle places one at the pressed point; in the repeating
// mode (Multiple) every press adds one without a dialog.  Adding a particle
// leaves the solution valid and drops only the pathlines.

#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "view/MapPoint.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

// The start options of the particle dialog.
struct ParticleProperties
{
    std::int32_t Forward = 1;   // 1 forward in time, 0 backward
    std::int32_t SatdThick = 1; // 1 start at the top of the saturated thickness, 0 at Elevation
    double Elevation = 0.0;

    bool operator==(const ParticleProperties &) const = default;
};

// Shows the particle dialog over the start options given, its count box
// disabled and showing countText ("1" for the particle placed at a click, "0"
// for Model > Add Particle, "Not Applicable" for Add Particle Mode); nullopt:
// Cancel.
using ParticleDialog =
    std::function<std::optional<ParticleProperties>(const ParticleProperties &last, const QString &countText)>;

void ModelDrawParticle(const ElementDrawContext &ctx, double rx, double ry, int mode);
// Every particle, all alike.  A failure shows the box naming
// ModelDrawAllParticles and ends the layer.  Does not refresh the map.
void ModelDrawAllParticles(const ElementDrawContext &ctx);

// Writes a particle (vertex and row) in one transaction; returns its VID, 0
// after a failure of the vertex (its box shown).
std::int32_t storeParticle(Database &db, const MapPoint &point, const ParticleProperties &options, Prompter &prompter);

// Places a particle at LastMousePoint.  With Multiple false the dialog is
// shown first; `options` holds the start options accepted last and takes the
// accepted ones.  Returns the new VID, or 0 when nothing was stored.
//
// The dialog's Cancel adds nothing: a cancelled entry must not leave a
// particle with the options accepted last.
std::int32_t ModelAddParticle(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, bool Multiple,
                              ParticleProperties &options, const ParticleDialog &dialog,
                              const ElementEditHooks &hooks);

// Deletes the particle whose vertex is `vid` (its row and its vertex in one
// transaction), erases its marker and marks the pathlines out of date; the
// solution stays.  False when `vid` is no particle's vertex.
bool ModelDeleteParticle(const ElementDrawContext &ctx, std::int32_t vid, const ElementEditHooks &hooks);

} // namespace quarn
