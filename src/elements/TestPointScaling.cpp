/*
 * Turns the menu's ticks into the mode number and full-scale percentages that testPointScale and
 * ModelDrawTestPoint work from.
 */
#include "elements/TestPointScaling.h"

namespace quarn {

namespace {

bool firstTicked(const std::array<bool, 3> &ticks, const std::array<double, 3> &values, double &value)
{
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i]) {
            value = values[i];
            return true;
        }
    }
    return false;
}

} // namespace

void SetTestPointScaling(const TestPointScalingChecks &checks, ElementDisplay &display)
{
    // Numerical values together with the 10 % piezometer item give 1 + 2 = 3: scaled symbols with
    // residual text.
    display.tpMode = checks.numericalValues ? 1 : 0;
    if (firstTicked(checks.piezometers, {5.0, 10.0, 20.0}, display.tpMaxError))
        display.tpMode += 2;
    firstTicked(checks.gages, {10.0, 50.0, 100.0}, display.tgMaxError);
    firstTicked(checks.lakeStages, {5.0, 10.0, 20.0}, display.tsMaxError);
}

} // namespace quarn
