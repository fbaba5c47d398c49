#pragma once

// Area selection of point elements: the user chose a kind (particles, wells
// or test points) in the Select Area dialog and dragged a window; every
// element of that kind strictly inside the window is highlighted, and the
// Selected Window box offers to delete them all or, for particles, to give
// them the same start options.
//
// The kind comes from the program's own list, so the table a query names is
// never text from the user.  The deletions of one selection run in one
// transaction: either all of the chosen elements go or none.  Deleting wells
// or test points is a model change and invalidates the solution as every
// other one does; particles only drop the pathlines.

#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "elements/Particles.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

class BusyBox;

// SelectArea.Selection: which kind the window selects (None: no option chosen).
enum class AreaKind { None, Particles, Wells, TestPoints };

// The table of a kind: "Particles", "Wells", "TestPoints"; empty for None.
QString areaKindTable(AreaKind kind);

// What the Selected Window box answered (SelectAreaOptions.Result).
enum class AreaChoice { Delete = 1, Edit = 2, Cancel = 3 };

struct AreaSelectionDialogs
{
    // The Selected Window box with its label; noEdit disables "Edit".
    std::function<AreaChoice(const QString &label, bool noEdit)> options;
    // The particle dialog for `count` particles (the count shown read-only,
    // no direction chosen); nullopt: Cancel.  Empty: not available.
    std::function<std::optional<ParticleProperties>(int count)> editParticles;
    // The busy box, up while the elements in the window are found and
    // highlighted (25,000 wells take most of a second); may be null.
    BusyBox *busy = nullptr;
};

// The VIDs of the elements of `kind` whose vertex lies strictly inside the
// window (X1 < X < X2, Y1 < Y < Y2), in the order of the Vertices rows.
QList<std::int32_t> pointElementsInWindow(Database &db, AreaKind kind, const WorldWindow &window);

// ModelSelectArea without its ending (the caller returns to select mode and
// redraws): highlights, asks and acts.  Failures reach the caller; the
// deletions are then undone.
void ModelSelectArea(const ElementDrawContext &ctx, AreaKind kind, const WorldWindow &DragRectangle,
                     const AreaSelectionDialogs &dialogs, const ElementEditHooks &hooks);

} // namespace quarn
