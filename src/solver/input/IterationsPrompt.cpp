/*
 * Picks the recommendation that a low iteration count calls for and turns the text of the user's
 * answer into a count.
 */
#include "solver/input/IterationsPrompt.h"

#include "base/NumberFormat.h"

#include <cmath>

namespace quarn {

std::optional<IterationsRule> recommendedIterations(
    int current, bool conjunctive, bool inhomogeneityWithOwnBase, bool linesinkWithResistance)
{
    // The rules run from the highest minimum down, so the strictest one wins: a count of 1 with
    // all three conditions gives 5, not 3 or 2.
    if (current < 5 && conjunctive)
        return IterationsRule { 5,
            QStringLiteral("For conunctive surface water - grondwater solutions it is recommended "
                           "to use at least        iterations.") };
    if (current < 3 && inhomogeneityWithOwnBase)
        return IterationsRule { 3,
            QStringLiteral("For models containing inhomogeneities with base elevation different "
                           "from default, it is recommended to use at least        iterations.") };
    if (current < 2 && linesinkWithResistance)
        return IterationsRule { 2,
            QStringLiteral("For models containing linesinks with resistance, it is recommended to "
                           "use at least        iterations.") };
    return std::nullopt;
}

int iterationsFromAnswer(const QString &text)
{
    const double value = valNumber(text);
    // Written as a negation so that a NaN also ends at 1. The upper limit below is tested before
    // the cast, which is undefined for a double outside the int range.
    if (!(value >= 1))
        return 1;
    // Rounded as CLng rounds: halves to the even neighbour.
    return value > 2147483647.0 ? 2147483647 : int(std::nearbyint(value));
}

} // namespace quarn
