#pragma once

// The test-point display of the View > Test Points menu: whether the
// residual is written beside each point and the residual (in percent) at
// which the symbol of a piezometer, a gage or a lake stage reaches full size.
// The menu's ticks are turned into the display values the test-point layer
// reads (ElementDisplay::tpMode and the three maxima).

#include "elements/ElementDraw.h"

#include <array>

namespace quarn {

// The ticks of "Numerical Values" and of the three scaling groups (items 1 to 3).
struct TestPointScalingChecks
{
    bool numericalValues = false;
    std::array<bool, 3> piezometers{false, true, false}; // +/- 5, 10, 20 %
    std::array<bool, 3> gages{false, true, false};       // +/- 10, 50, 100 %
    std::array<bool, 3> lakeStages{false, true, false};  // +/- 5, 10, 20 %
};

// tpMode: 1 when "Numerical Values" is ticked, plus 2 when a piezometer item
// is ticked (the scaled symbols then apply to every kind).  The first ticked
// item of a group sets its maximum; a group without a tick keeps its value.
void SetTestPointScaling(const TestPointScalingChecks &checks, ElementDisplay &display);

} // namespace quarn
