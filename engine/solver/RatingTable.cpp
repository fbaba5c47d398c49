/*
 * Reads stage and discharge pairs from a text file and evaluates them as a piecewise linear curve.
 * Reading refuses stages that do not rise strictly, and both lookups rely on that order to find
 * their piece and divide by its width. Code that passes points to the constructor must keep the
 * order itself.
 */
#include "solver/RatingTable.h"

#include "solver/NumberText.h"
#include "solver/Script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quarn::engine {

RatingTable::RatingTable(std::vector<std::pair<double, double>> points) : mPoints(std::move(points)) {}

RatingTable RatingTable::read(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("Cannot open the stage table " + name + ".");
    std::vector<std::pair<double, double>> points;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        std::vector<std::string> tokens;
        std::string w;
        while (words >> w)
            tokens.push_back(w);
        if (tokens.empty() || tokens.front().front() == '*')
            continue;
        const auto stage = parseNumber(tokens[0]);
        const auto discharge = tokens.size() > 1 ? parseNumber(tokens[1]) : std::nullopt;
        auto bad = [&](const std::string& why) { throw InputError(why, line, text, name); };
        if (tokens.size() != 2 || !stage || !discharge)
            bad("A line of a stage table holds a stage and a discharge.");
        if (*discharge < 0.0)
            bad("The discharge of a stage table must not be negative.");
        // Equal stages are refused too: they would make s1 - s0 zero in discharge and slope.
        if (!points.empty() && *stage <= points.back().first)
            bad("The stages of a stage table must rise from line to line.");
        points.emplace_back(*stage, *discharge);
    }
    if (points.empty())
        throw InputError("The stage table " + name + " holds no stage and discharge.", 0, {}, name);
    return RatingTable(std::move(points));
}

double RatingTable::discharge(double stage) const
{
    if (mPoints.empty() || stage < mPoints.front().first)
        return 0.0;
    if (mPoints.size() == 1)
        return mPoints.front().second;
    // k stops at the last pair, so a stage above the table uses the last piece: with (10, 0) and
    // (12, 4), stage 13 gives 0 + 4 * 3 / 2 = 6.
    std::size_t k = 1;
    while (k + 1 < mPoints.size() && stage > mPoints[k].first)
        ++k;
    const auto& [s0, q0] = mPoints[k - 1];
    const auto& [s1, q1] = mPoints[k];
    // A last piece that falls would extrapolate below zero; the max holds it at 0.
    return std::max(0.0, q0 + (q1 - q0) * (stage - s0) / (s1 - s0));
}

double RatingTable::slope(double stage) const
{
    if (mPoints.size() < 2 || stage < mPoints.front().first)
        return 0.0;
    // Same search as in discharge: a stage equal to an inner point takes the piece below it.
    std::size_t k = 1;
    while (k + 1 < mPoints.size() && stage > mPoints[k].first)
        ++k;
    const auto& [s0, q0] = mPoints[k - 1];
    const auto& [s1, q1] = mPoints[k];
    return (q1 - q0) / (s1 - s0);
}

} // namespace quarn::engine
