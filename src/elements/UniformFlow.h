#pragma once

// The uniform flow: the model's one regional-flow feature.  Its values
// (reference point, head there, gradient, orientation) live in the Model row;
// its reference point is also one vertex (PID -10, Seq 0), so that it can be
// picked, moved and deleted like any other.  A placement replaces the old
// reference vertex and writes the Model fields in one transaction, so the
// vertex and the stored point never disagree and at most one vertex exists.

#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "view/MapPoint.h"

#include <QString>

#include <functional>
#include <optional>

namespace quarn {

// The values of the uniform-flow dialog.
struct UniformFlowValues
{
    double Head = 0.0;
    double Gradient = 0.0;
    double Orientation = 0.0; // degrees counterclockwise from east

    bool operator==(const UniformFlowValues &) const = default;
};

// Shows the dialog over the stored values; nullopt: Cancel.
using UniformFlowDialog = std::function<std::optional<UniformFlowValues>(const UniformFlowValues &stored)>;

// Places the reference point at LastMousePoint (JustSetProperties false) or
// edits only the values (true).  Cancel shows "Uniform Flow settings have not
// been changed." and writes nothing.  After a write the View "Elements"
// layer is shown and the solution invalidated (asking first).  Returns true
// when the values were written; a failure shows the box naming
// ElemAddUniformFlow and leaves the project as it was.
bool ElemAddUniformFlow(Database &db, Prompter &prompter, const ElementEditHooks &hooks,
                        const MapPoint &LastMousePoint, bool JustSetProperties, const UniformFlowDialog &dialog);

// Element > Uniform Flow: the warning and its answers.  Place: the next press
// places the reference point.  Removed and Kept: the No answer (removing
// after asking when there is a uniform flow); the caller invalidates the
// solution and redraws.  Unchanged: Cancel (its box shown).
enum class UniformFlowChoice { Place, Removed, Kept, Unchanged };
// The text of the warning it opens with.
QString uniformFlowWarning();
UniformFlowChoice uniformFlowCommand(Database &db, Prompter &prompter);

// Zeroes the six uniform-flow fields and deletes the reference vertex, in
// one transaction.
void ElemRemoveUniformFlow(Database &db);

// The symbol at the reference point: two circles with a ray towards the
// orientation; green, red when selected, the back colour to erase; nothing
// in another mode or without a uniform flow.  A failure shows the box naming
// ElemDrawUniformFlow.
void ElemDrawUniformFlow(const ElementDrawContext &ctx, int mode);

} // namespace quarn
