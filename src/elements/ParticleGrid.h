#pragma once

// The particle grid: a dragged rectangle filled with a given number of
// particles in rows of equal spacing, all with the same start options.  The
// particles are ordinary particles (one vertex and one Particles row each).
// The rows start at the bottom edge, each runs from the left edge as far as
// the right edge, and the spacing is the same across and up: the square root
// of the rectangle's area over the number asked for.  The whole grid is
// written in one transaction, and a grid is bounded (kMaxGridParticles) so
// that a slip of the keyboard cannot fill the project with millions of rows.
// A grid does not change the flow model: the solution stays valid and only
// the pathlines are to be traced again.

#include "elements/ElementEditHooks.h"
#include "elements/Particles.h"
#include "view/MapPoint.h"
#include "view/WorldWindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quarn {

inline constexpr int kMaxGridParticles = 10000;

// The particle dialog in its grid form: the start options and the text of
// its number-of-particles box.
struct ParticleGridEntry
{
    ParticleProperties options;
    QString count;

    bool operator==(const ParticleGridEntry &) const = default;
};

// Shows the dialog with the count box enabled; nullopt: Cancel.
using ParticleGridDialog = std::function<std::optional<ParticleGridEntry>(const ParticleGridEntry &preset)>;

// The number of particles the text of the dialog's count box asks for: a
// decimal number rounded to a whole number (halves to even), as many as the
// grid lays out; nullopt for a text that is no decimal number.  A grid
// needs 1 to kMaxGridParticles: the dialog refuses any other count.
std::optional<double> particleGridCount(const QString &count);

// The places of the grid's particles in the rectangle (X1 <= X2, Y1 <= Y2),
// in the order they are made.  The count is `count` rounded to a whole number
// (halves to even); the spacing uses it as entered.  A count that is no
// number, zero or negative, a rectangle without area and a count above
// kMaxGridParticles throw, before anything is laid out.
QList<MapPoint> particleGridPoints(const WorldWindow &rectangle, const QString &count);

// Shows the dialog (options preset to forward, from the top of the saturated
// thickness, elevation 0; the count box keeps its text in `count`), lays the
// grid out in `DragRectangle` and writes and draws its particles.  Returns
// the number of particles added.  A failure shows the box naming
// ModelAddParticleGrid and then one with only its description, and adds
// nothing.  After OK and after Cancel the pathlines are marked stale.  A
// rectangle without area (a click with no drag) is refused in an "Invalid
// Entry" box before the dialog, and changes nothing.
int ModelAddParticleGrid(const ElementDrawContext &ctx, const WorldWindow &DragRectangle, QString &count,
                         const ParticleGridDialog &dialog, const ElementEditHooks &hooks);

} // namespace quarn
