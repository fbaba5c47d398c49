#pragma once
// Inhomogeneities and barriers as the command file gives them: the lines of
// an inhomogeneity block, before they become zones and doublet strings.

#include <optional>
#include <string>
#include <vector>

namespace quarn::engine {

struct PolygonVertex {
    double x = 0.0;
    double y = 0.0;
    std::string label;
};

// " transmissivity K B A R P label": a value written as -9999 leaves that
// property as it is around the polygon.
struct InhomogeneitySpec {
    std::optional<double> conductivity;
    std::optional<double> base;
    std::optional<double> averageHead;
    double extraction = 0.0; // the negated recharge
    std::optional<double> porosity;
    std::string label;
    std::vector<PolygonVertex> vertices;
    int line = 0;
    // " Lake K R E lambda table label": a lake polygon (LakePolygon), a
    // zone of its interior conductivity holding a lake whose stage follows
    // its water balance; `extraction` is E - R, `lakeResistance` lambda.
    bool lake = false;
    double lakeResistance = 0.0;
    std::string stageTable;
};

// "slurry <kind> K T P B label".
struct BarrierSpec {
    enum class Kind { Open, Closed, Outside, Inside };
    Kind kind = Kind::Open;
    double conductivity = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    double bottom = 0.0;
    std::string label;
    std::vector<PolygonVertex> vertices;
    int line = 0;
};

} // namespace quarn::engine
