#pragma once
// The surface-water network of the routed streams and lakes.  The command
// file gives no links: a stream flows into whatever its downstream end
// touches (a vertex, or a segment, of another stream; or a lake's string),
// unless it is an end stream, whose water leaves the model.  A stream whose
// first vertex lies on a lake's string is that lake's outlet and carries its
// rating-table outflow.  The routing adds up, stream by stream from the
// headwaters down, what each segment gains or loses.
//
// Lake polygons (LakePolygon) join the network through the routing flags:
// a stream flagged inlet whose end lies in a lake polygon (inside or on its
// edge) delivers its water to that lake, and a stream flagged outlet whose
// first vertex lies in one leaves it, carrying the outflow of its stage
// table (or its share of the lake's) at the lake's stage.

#include "solver/Element.h"

#include <string>
#include <vector>

namespace quarn::engine {

struct Aquifer;
class LakePolygon;
class Stream;

class StreamNetwork {
public:
    // Where a stream's end flows: into segment `segment` of stream `stream`
    // (its count: past that stream's last segment), or into the lake
    // `stream` (segment -1); stream -1: out of the model.
    struct Link {
        int stream = -1;
        int segment = -1;
    };

    // Links the streams by their geometry; the streams stay owned by the model.
    explicit StreamNetwork(std::vector<Stream*> streams, std::vector<LakePolygon*> lakePolygons = {});

    const std::vector<Stream*>& streams() const { return mStreams; }
    const Link& link(int stream) const { return mLinks[static_cast<std::size_t>(stream)]; }
    int indexOf(const Stream* stream) const;
    // The lake a stream leaves (its outlet), or -1.
    int sourceLake(int stream) const { return mSourceLake[static_cast<std::size_t>(stream)]; }
    // The streams whose water reaches a lake without passing another lake.
    const std::vector<int>& feeders(int lake) const { return mFeeders[static_cast<std::size_t>(lake)]; }
    // The sill of a lake without a rating table: the lowest first stage of
    // the streams that leave it (NaN: none leaves it).
    double sill(int lake) const;

    // Lake polygons: the one a stream flows into (an inlet) or leaves (an
    // outlet), -1 for none; the streams whose water reaches a lake polygon
    // without passing another lake.
    const std::vector<LakePolygon*>& lakePolygons() const { return mPolygons; }
    int indexOf(const LakePolygon* lake) const;
    int polygonTarget(int stream) const { return mPolygonTarget[static_cast<std::size_t>(stream)]; }
    int polygonSource(int stream) const { return mPolygonSource[static_cast<std::size_t>(stream)]; }
    const std::vector<int>& polygonFeeders(int lake) const { return mPolygonFeeders[static_cast<std::size_t>(lake)]; }

    // The surface-water solution (conjunctive): routed streams lose no more
    // than reaches them and lakes take their balanced stages.  Without it
    // the streams are head-specified line sinks whose routed flow is only
    // reported (never below zero), and lakes stay at their first estimated
    // level.  `relaxation` under-relaxes what follows the iterations (a
    // lake's inflow from lakes upstream, a dry reach's supply).
    bool conjunctive() const { return mConjunctive; }
    void setConjunctive(bool on) { mConjunctive = on; }
    double relaxation() const { return mRelaxation; }
    void setRelaxation(double factor) { mRelaxation = factor; }

    struct Flows {
        std::vector<std::vector<double>> in;  // reaching each segment from upstream (tributaries included)
        std::vector<std::vector<double>> out; // leaving each segment downstream
        std::vector<double> lakeInflow;       // streams into each lake
        std::vector<double> lakeOutflow;      // over each lake's rating at its stage, or its spill
        std::vector<double> fromLakes;        // of each lake's inflow, what comes from lakes upstream
        std::vector<double> polygonInflow;    // streams into each lake polygon
        std::vector<double> polygonFromLakes; // of that, what comes from line-sink lakes upstream
        int losing = 0;                       // segments that lose more than reaches them
    };
    // The flows of the current strengths; lake stages through `aquifer`.
    Flows route(const Aquifer& aquifer) const;

    // The stream flow at a point: what leaves the routed segment nearest to
    // it; false when the network has no segment.
    bool flowNear(const Aquifer& aquifer, Complex point, double& flow, double& distance) const;
    // The stage of the lake whose string encloses a point.
    bool lakeStageAt(const Aquifer& aquifer, Complex point, double& stage) const;

    // "stream linkages" records: each segment's label and the label of the
    // element its water flows into, lines ended by CR LF.
    std::string linkageRecords() const;
    // Lakes.out: per lake its first segment's label, then its last label,
    // stage, area, groundwater in and out, stream in and out, overland in,
    // the balance error and that error in percent, a line each.
    std::string lakesText(const Aquifer& aquifer) const;

    // A lake's balance: inflows less outflows, and that in percent of the larger.
    struct Balance {
        double groundwaterIn = 0.0;
        double groundwaterOut = 0.0;
        double streamIn = 0.0;
        double streamOut = 0.0;
        double overlandIn = 0.0;
        double net = 0.0; // precipitation less evaporation over the area
        double error = 0.0;
        double percent = 0.0;
    };
    Balance lakeBalance(int lake, const Flows& flows) const;

private:
    std::vector<Stream*> mStreams;
    std::vector<Link> mLinks;
    std::vector<int> mSourceLake;
    std::vector<int> mOutletCount; // per lake: streams that leave it
    std::vector<int> mOrder;       // headwaters first
    std::vector<std::vector<int>> mFeeders; // per lake
    std::vector<LakePolygon*> mPolygons;
    std::vector<int> mPolygonTarget; // per stream
    std::vector<int> mPolygonSource; // per stream
    std::vector<std::vector<int>> mPolygonFeeders; // per lake polygon
    bool mConjunctive = true;
    double mRelaxation = 1.0;
};

} // namespace quarn::engine
