#pragma once
// Writes the extract file (<base>.xtr, _INSPECT.XTR, GRID__.XTR): a comment
// line, then the point records in request order on consecutive lines (the
// parameter-estimation reader steps through them line by line from the first
// line with a "*"), then one section per element request and the flux lines.
// Records are comma-separated and also stand in fixed columns:
//   head point: "@" x(15), y, z, porosity, k, base, -recharge, leakage,
//               head (columns 123-136), Qx, Qy, vx, vy, vz (14 each), the
//               label right after the comma, then the vertical velocity at
//               the base and at the top of the saturated zone;
//   gage point: "@gage", x(18), y(17), flow in columns 44-56, label;
//   lake stage: "@lake_stage", x(18), y(17), stage in columns 50-62, label.
// The discharge of every line-sink record (head, discharge, drain, gallery)
// is per unit length of the segment, as the result tables keep it.

#include "solver/Script.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace quarn::engine {

class Model;
class ThreadPool;

// Values of a head point (all in computational units).
struct PointValues {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double head = 0.0;
    double potential = 0.0;
    double saturatedThickness = 0.0;
    Complex discharge;   // Qx + i Qy per unit width
    double vx = 0.0;
    double vy = 0.0;
    double vz = 0.0;      // at z
    double vzBottom = 0.0;
    double vzTop = 0.0;
    double porosity = 0.0;
    double conductivity = 0.0;
    double base = 0.0;
    double recharge = 0.0; // infiltration positive
};

class ExtractWriter {
public:
    static PointValues pointValues(const Model& model, double x, double y, std::optional<double> elevation);
    // Stream flow at a gage: the water the nearest line-sink string has
    // gained from its first segment up to the segment nearest the gage.
    static double gageFlow(const Model& model, double x, double y);

    // `index`: the point's place in the request, for a point without label.
    static std::string headPointRecord(const Model& model, const ExtractPoint& point, int index);
    static std::string gageRecord(double x, double y, double flow, const std::string& label);
    static std::string lakeStageRecord(double x, double y, double stage, const std::string& label);

    // The record of one point of the request.
    static std::string pointRecord(const Model& model, const ExtractPoint& point, int index);

    // One record of an element section, " v1,v2,...,label" and the line
    // end, each value fitted to 14 characters.  A value that is not a
    // finite number or too large for its field fails the extract as text()
    // says, whichever section it belongs to.
    static void appendRecord(
        std::string &out, std::initializer_list<double> values, const std::string &label);

    // The whole file text, lines ended by CR LF.  Throws InputError when a
    // result is not a finite number or too large to write (with the line of
    // the point where it belongs to one).
    // The heads of the element sections are summed on `pool` where given.
    static std::string text(const Model& model, const ExtractAction& request, ThreadPool* pool = nullptr);

private:
    static std::string textOf(const Model& model, const ExtractAction& request, ThreadPool* pool);
};

} // namespace quarn::engine
