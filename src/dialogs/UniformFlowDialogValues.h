#pragma once

// The uniform-flow dialog: reference head, regional gradient and
// orientation of the model's one uniform flow (fields of the `Model` row),
// with OK's checks against the aquifer base stored in that row.

#include "dialogs/ElementDialogCheck.h"

#include <array>

namespace quarn {

enum UniformFlowBox : int { UniformHead = 0, UniformGradient, UniformOrientation };

struct UniformFlowDialogValues
{
    std::array<QString, 3> boxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    bool computeMeters = true;
    // The stored numbers behind the boxes uniformFlowValuesOf filled.
    KeptNumbers<3> kept;
};

struct UniformFlowStored
{
    double head = 0, gradient = 0, orientation = 0, aquiferBase = 0;
    bool computeMeters = true;
};

// init and Cancel: the stored values into the boxes.
UniformFlowStored loadUniformFlow(Database &db);
UniformFlowDialogValues uniformFlowValuesOf(const UniformFlowStored &stored);
// The number OK stores from a box: the stored one while the box is unchanged.
double uniformFlowNumber(const UniformFlowDialogValues &values, int box);
// Head, gradient and orientation written with UNIFLOWCompute 1.
void writeUniformFlow(Database &db, double head, double gradient, double orientation);

std::optional<DialogCheckFailure> checkUniformFlowDialog(const UniformFlowDialogValues &values, double aquiferBase);

QString uniformFlowDialogCaption();
QString uniformFlowNoChangeText();
QString uniformFlowNoChangeTitle();

} // namespace quarn
