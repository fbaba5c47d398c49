/*
 * Writes the zone and wall sections of a text extract from a model's current state. For zones, the
 * edges of all inhomogeneity strings are first indexed by their end points; each polygon side then
 * looks up the edge beneath it, and a zone record is followed by one record per vertex. Walls need
 * no lookup, since their records come straight from the barrier strings. Alongside the strengths
 * go check figures, worked out afresh from the model: the head mismatch across a zone's side and
 * the flow error through a wall.
 */
#include "solver/PolygonExtract.h"

#include "solver/DoubletString.h"
#include "solver/ExtractWriter.h"
#include "solver/Model.h"
#include "solver/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace quarn::engine {

namespace {

constexpr const char* kEol = "\r\n";
constexpr Complex kI(0.0, 1.0);
// "Near the node": the head at the vertex itself is where the strings of
// two edges meet and has no single value.
constexpr double kNearNode = -0.95;

using EdgeKey = std::array<double, 4>;

// Lookup compares coordinates exactly, without tolerance, so a side finds its doublets only where
// the string's vertices equal the polygon's.
EdgeKey key(Complex a, Complex b)
{
    return {a.real(), a.imag(), b.real(), b.imag()};
}

// A null string marks a side without doublets, whose jump counts as zero.
struct EdgeRef {
    const DoubletString* string = nullptr;
    int edge = 0;
    bool reversed = false;
};

// Keeps references to the model and the zone, so it must not outlive either.
class Side {
public:
    Side(const Model& model, const AquiferZone& zone, int index, const std::map<EdgeKey, EdgeRef>& edges)
        : mModel(model), mZone(zone)
    {
        // The modulo closes the ring: in a triangle, side 2 runs from vertex 2 back to vertex 0.
        const auto& ring = zone.polygon;
        mA = ring[static_cast<std::size_t>(index)];
        mB = ring[static_cast<std::size_t>((index + 1) % static_cast<int>(ring.size()))];
        // An edge shared by two polygons is stored once, in one direction, so the other polygon
        // may find it only under the swapped key.
        if (auto it = edges.find(key(mA, mB)); it != edges.end())
            mRef = it->second;
        else if (auto back = edges.find(key(mB, mA)); back != edges.end())
            mRef = EdgeRef{back->second.string, back->second.edge, true};
        // Inside lies left of a -> b on a counter-clockwise polygon.
        mInward = (zone.counterClockwise ? kI : -kI) * (mB - mA) / std::abs(mB - mA);
    }

    Complex at(double t) const { return 0.5 * (mA + mB) + 0.5 * t * (mB - mA); }
    double length() const { return std::abs(mB - mA); }

    // Potential inside less outside at t of the side.
    double jump(double t) const
    {
        if (!mRef.string)
            return 0.0;
        // A point at t of this side lies at -t on an edge that runs the other way. The sign flips
        // when the inside is on the string's right: a counter-clockwise zone on a reversed edge
        // gives -mu, a clockwise one gives mu.
        const double mu = mRef.string->jump(mRef.edge, mRef.reversed ? -t : t);
        const bool insideLeft = mZone.counterClockwise != mRef.reversed;
        return insideLeft ? mu : -mu;
    }

    double meanJump() const
    {
        // Three-point Gauss rule, exact for a single polynomial up to degree 5 along the side. The
        // weights are divided by 18 rather than 9 to give a mean over the length of 2 in t.
        const double g = std::sqrt(0.6);
        return (5.0 * jump(-g) + 8.0 * jump(0.0) + 5.0 * jump(g)) / 18.0;
    }

    // The potential has two values on the side itself, so both sides are sampled a small step off
    // it.
    Complex inside(double t) const { return at(t) + mInward * eps(); }
    Complex outside(double t) const { return at(t) - mInward * eps(); }

    // Head difference across the side in percent of the saturated thickness.
    double headError(double t) const
    {
        const Aquifer& in = mZone.aquifer;
        const double hi = in.headAtPotential(mModel.potential(inside(t)));
        const double ho = mModel.aquiferAt(outside(t)).headAtPotential(mModel.potential(outside(t)));
        // The floor of a thousandth of the thickness keeps the division finite where the zone is
        // almost dry. With heads of 20.0 and 19.9 and 10 saturated, the result is 1 percent.
        const double saturated = std::max(in.saturatedThickness(hi), 1e-3 * in.thickness);
        return 100.0 * std::fabs(hi - ho) / saturated;
    }

    double transmissivityRatio() const
    {
        const Aquifer& in = mZone.aquifer;
        const Aquifer& out = mModel.aquiferAt(outside(0.0));
        // Both transmissivities use the inside head, so a head mismatch across the side does not
        // enter the ratio.
        const double h = in.headAtPotential(mModel.potential(inside(0.0)));
        return in.secantTransmissivity(h, h) / out.secantTransmissivity(h, h);
    }

    Complex start() const { return mA; }

private:
    // A 100 m side gives a step of 1e-5; the lower limit takes over below a length of 0.01.
    double eps() const { return std::max(1e-7 * length(), 1e-9); }

    const Model& mModel;
    const AquiferZone& mZone;
    Complex mA;
    Complex mB;
    Complex mInward;
    EdgeRef mRef;
};

void inhomogeneitySection(const Model& model, std::string& out)
{
    out += "! transmissivity inhomogeneities";
    out += kEol;
    std::map<EdgeKey, EdgeRef> edges;
    for (const auto& element : model.elements()) {
        const auto* s = dynamic_cast<const DoubletString*>(element.get());
        if (!s || s->kind() != DoubletString::Kind::Inhomogeneity)
            continue;
        // Keys follow the string's own direction. The stored pointers refer to elements the model
        // holds, so the map is valid only while those stay in place.
        for (int e = 0; e < s->edgeCount(); ++e)
            edges[key(s->edgeStart(e), s->edgeEnd(e))] = EdgeRef{s, e, false};
    }
    for (const AquiferZone& zone : model.zones.zones()) {
        const int n = static_cast<int>(zone.polygon.size());
        // All sides are built before anything is written, because the zone's record comes first
        // and needs the mean jump weighted by length: sides of 30 and 10 with means 2 and 6 give
        // 120 / 40 = 3.
        std::vector<Side> sides;
        double perimeter = 0.0;
        double jumpSum = 0.0;
        for (int i = 0; i < n; ++i) {
            sides.emplace_back(model, zone, i, edges);
            perimeter += sides.back().length();
            jumpSum += sides.back().length() * sides.back().meanJump();
        }
        const Aquifer& a = zone.aquifer;
        ExtractWriter::appendRecord(out,
            { static_cast<double>(n), a.conductivity, a.base, zone.extraction, a.porosity, zone.area,
                perimeter > 0.0 ? jumpSum / perimeter : 0.0 },
            zone.label);
        for (int i = 0; i < n; ++i) {
            const Side& side = sides[static_cast<std::size_t>(i)];
            const Complex centre = side.at(0.0);
            // The node value belongs to the side's start vertex. The middle is written as its
            // departure from the straight line between the ends: ends 2 and 4 with 5 between them
            // give 2, and a linear jump gives 0.
            const double node = side.jump(-1.0);
            ExtractWriter::appendRecord(out,
                { static_cast<double>(i + 1), side.start().real(), side.start().imag(), centre.real(),
                    centre.imag(), node, side.jump(0.0) - 0.5 * (node + side.jump(1.0)), 0.0, 0.0, 0.0,
                    side.transmissivityRatio(), side.headError(kNearNode), side.headError(0.0) },
                zone.vertexLabels[static_cast<std::size_t>(i)]);
        }
    }
}

// Flow through the piece t1..t2 of a wall less the leakage there, in
// percent of the flow the aquifer carries across that length beside it.
double flowError(const Model& model, const DoubletString& wall, int edge, double t1, double t2)
{
    const Complex a = wall.pointOn(edge, t1);
    const Complex b = wall.pointOn(edge, t2);
    const double g = std::sqrt(0.6);
    // Maps the Gauss points onto the piece: -1..0 has its middle at -0.5 and a half width of 0.5.
    const double mid = 0.5 * (t1 + t2);
    const double half = 0.5 * (t2 - t1);
    const double meanJump =
        (5.0 * wall.jump(edge, mid - g * half) + 8.0 * wall.jump(edge, mid) + 5.0 * wall.jump(edge, mid + g * half))
        / 18.0;
    // The leakage factor is taken once, at the head in the middle of the piece, and applied to the
    // mean jump over its whole length.
    const double leak = wall.leakage(model.head(0.5 * (a + b))) * meanJump * std::abs(b - a);
    const double scale = std::abs(model.discharge(0.5 * (a + b))) * std::abs(b - a);
    // Where the discharge at the middle is zero there is nothing to compare with, and the error is
    // reported as 0.
    return scale > 0.0 ? 100.0 * std::fabs(model.flux({a, b}) - leak) / scale : 0.0;
}

void barrierSection(const Model& model, std::string& out)
{
    out += "! slurry walls";
    out += kEol;
    for (const auto& element : model.elements()) {
        const auto* s = dynamic_cast<const DoubletString*>(element.get());
        if (!s || s->kind() != DoubletString::Kind::Barrier)
            continue;
        const DoubletString::Wall& w = s->wall();
        ExtractWriter::appendRecord(out,
            { static_cast<double>(s->edgeCount()), w.conductivity, w.thickness, w.porosity, w.bottom },
            s->label());
        for (int e = 0; e < s->edgeCount(); ++e) {
            const Complex a = s->edgeStart(e);
            const Complex c = s->pointOn(e, 0.0);
            // A wall has no inside, so its jumps keep the sign of the string's own direction,
            // unlike those of a zone's side.
            const double node = s->jump(e, -1.0);
            ExtractWriter::appendRecord(out,
                { static_cast<double>(e + 1), a.real(), a.imag(), c.real(), c.imag(), node,
                    s->jump(e, 0.0) - 0.5 * (node + s->jump(e, 1.0)), flowError(model, *s, e, -0.5, 0.5),
                    flowError(model, *s, e, -1.0, 0.0) },
                s->edgeLabel(e));
        }
    }
}

} // namespace

// Zones come before walls, and both headings are written even when the model has neither.
std::string PolygonExtract::sections(const Model& model)
{
    std::string out;
    inhomogeneitySection(model, out);
    barrierSection(model, out);
    return out;
}

} // namespace quarn::engine
