#pragma once
// A stage-discharge rating table (<name>.stg in the run folder): the surface
// outflow of a lake at each stage.  One pair "stage discharge" a line, stages
// rising; lines that begin with "*" or hold nothing are comments.  Between
// two stages the discharge is interpolated linearly; below the first stage
// nothing flows out (the sill is dry), above the last the table goes on with
// the slope of its last two pairs.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quarn::engine {

class RatingTable {
public:
    RatingTable() = default;
    explicit RatingTable(std::vector<std::pair<double, double>> points);

    // Reads and checks a table; InputError (with the file's name and line)
    // when it is not one.
    static RatingTable read(const std::filesystem::path& path);

    bool empty() const { return mPoints.empty(); }
    const std::vector<std::pair<double, double>>& points() const { return mPoints; }

    double discharge(double stage) const;
    // d discharge / d stage at a stage (the slope of the piece it lies on).
    double slope(double stage) const;

private:
    std::vector<std::pair<double, double>> mPoints; // (stage, discharge), stages rising
};

} // namespace quarn::engine
