#include "ContourLevels.h"

#include "IsolinerError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quarn::engine {

double roundToWrittenPrecision(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return std::strtod(text, nullptr);
}

std::vector<double> contourLevels(double minimum, double interval, double maximum,
                                  double dataMin, double dataMax)
{
    if (!std::isfinite(minimum) || !std::isfinite(interval) || !std::isfinite(maximum))
        throw IsolinerError("the contour minimum, interval and maximum must be finite numbers");
    if (maximum < minimum)
        throw IsolinerError("the maximum contour is below the minimum contour");

    std::vector<double> levels;
    if (interval <= 0.0) {
        if (interval == 0.0 && maximum == minimum) {
            const double level = roundToWrittenPrecision(minimum);
            if (level >= dataMin && level <= dataMax)
                levels.push_back(level);
            return levels;
        }
        throw IsolinerError("the contour interval must be greater than 0");
    }
    if (!(dataMin <= dataMax))
        return levels; // no data at all

    // Step indices that can reach the data, widened by one each way so that
    // rounding never drops a level; the exact tests below decide.
    const double tolerance = 1e-9 * interval;
    const double lastStep = std::floor((maximum - minimum + tolerance) / interval);
    const double lowStep = std::max(0.0, std::ceil((dataMin - minimum) / interval) - 1.0);
    const double highStep = std::min(lastStep, std::floor((dataMax - minimum) / interval) + 1.0);
    if (highStep < lowStep)
        return levels;
    // Step numbers beyond 2^53 are no longer whole in a double: the levels
    // could not be told apart, and the step could not become an integer.
    constexpr double kLargestStep = 9007199254740992.0; // 2^53
    if (highStep > kLargestStep)
        throw IsolinerError("the contour interval is too small for the distance from the minimum contour to the "
                            "grid's values (more than 2^53 steps); choose a larger interval or a nearer minimum");
    if (highStep - lowStep + 1.0 > static_cast<double>(kMaxLevels) + 2.0)
        throw IsolinerError("too many contour levels in the range of the grid (more than "
                            + std::to_string(kMaxLevels) + "); choose a larger interval");

    const auto first = static_cast<long long>(lowStep);
    const auto last = static_cast<long long>(highStep);
    for (long long k = first; k <= last; ++k) {
        const double level = roundToWrittenPrecision(minimum + static_cast<double>(k) * interval);
        if (level > maximum + tolerance)
            break;
        if (level < dataMin || level > dataMax)
            continue;
        if (!levels.empty() && level <= levels.back())
            continue; // steps below the written precision collapse into one
        levels.push_back(level);
    }
    if (static_cast<long long>(levels.size()) > kMaxLevels)
        throw IsolinerError("too many contour levels in the range of the grid (more than "
                            + std::to_string(kMaxLevels) + "); choose a larger interval");
    return levels;
}

} // namespace quarn::engine
