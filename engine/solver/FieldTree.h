#pragma once
// The fast multipole method over the line sinks, wells and area sinks of a
// model: the potential and the discharge of N sources at M points in about
// N + M operations, where summing every source at every point costs N M.
//
// The sources are sorted into a quadtree of boxes (at most kLeafSize in a
// box).  Every box carries the multipole series of its sources about its
// centre c (scaled by R),
//   F(z) = a0 log(z - c) - sum_k a_k / k (R / (z - c))^k,
//   a_k  = sum_j s_j integral over source j of ((zeta - c) / R)^k,
// the potential being Re F / (2 pi) (FarField states the same series).  A
// box T takes the series of every box S that lies far enough from it,
// turned into one Taylor series about its own centre (its local series);
// the local series of a box passes down to its children.  A point then sums
// the local series of the leaf box holding it and, exactly, the sources of
// the few boxes near that leaf.  Which boxes serve each other is settled once
// for the geometry (the interaction lists); new strengths only redo the
// series, so one tree serves the products of an iterative solve, the
// potentials of a solution and its grids and paths.
//
// Error: a box S serves a box T when both the series of S at T
// (ratio qm = a / (1 - b)) and the Taylor series of that at T's points
// (ratio ql = b / (1 - a)) converge at a ratio of at most kRatio, a = R_S/d,
// b = R_T/d, d the distance of the centres; each takes as many terms as
// keep what it leaves out below q^(p+1) / ((p+1)(1 - q)) at q = 1/2,
// p = 40, as FarField does: about 2e-14 of the sources' sum of
// |strength| x length, far below the printed digits.
//
// Every value at a point depends only on the point, the geometry and the
// strengths, never on which other points are asked for or on the threads:
// the potentials of a solve and those of the same solution loaded again
// agree to the last bit.

#include "solver/Element.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::engine {

class ThreadPool;

class FieldTree {
public:
    static constexpr int kOrder = 40;
    static constexpr double kRatio = 0.5;
    static constexpr int kLeafSize = 24;

    // One unit parameter the tree stands for: parameter `parameter` of
    // `owner`, whose influence is that of `unit`, a one-parameter element
    // (a line sink, a well, an area sink, or a segment of a stream or a
    // gallery).
    struct Unit {
        const Element* owner = nullptr;
        int parameter = 0;
        const Element* unit = nullptr;
    };

    // The units of an element the tree stands for: plain line sinks and
    // wells, area sinks, and the segments of streams and galleries; none
    // for other elements (their own formulas are summed beside the tree).
    static std::vector<Unit> unitsOf(const Element& element);
    static bool takes(const Element& element);

    // `leafSize`: the most sources a box holds before it is split; larger
    // boxes mean fewer series and more exact sums near each point.
    explicit FieldTree(std::vector<Unit> units, ThreadPool* pool = nullptr, int leafSize = kLeafSize);
    ~FieldTree();
    FieldTree(const FieldTree&) = delete;
    FieldTree& operator=(const FieldTree&) = delete;
    FieldTree(FieldTree&&) noexcept;
    FieldTree& operator=(FieldTree&&) noexcept;

    std::size_t size() const;
    const Unit& unit(std::size_t index) const; // construction order

    // The strengths, one per unit in construction order; or each unit's
    // owner's current strength.
    void setStrengths(const std::vector<double>& strengths, ThreadPool* pool);
    void takeStrengths(ThreadPool* pool);

    double potential(Complex point) const;
    // Qx + i Qy
    Complex discharge(Complex point) const;
    void potentialAndDischarge(Complex point, double& potential, Complex& discharge) const;

    // A fixed set of points evaluated again and again with new strengths:
    // the exact near-field values kept.
    struct Plan {
        std::vector<Complex> points;
        std::vector<int> leaf;                // per point: its leaf box, -1 outside the tree
        std::vector<std::size_t> nearStart;   // per point, into nearSource / nearValue
        std::vector<std::uint32_t> nearSource; // tree order
        std::vector<double> nearValue;         // unit-strength potential
    };
    Plan plan(std::vector<Complex> points, ThreadPool* pool) const;
    void evaluate(const Plan& plan, double* out, ThreadPool* pool) const;

    // Groups of units for preconditioners: the largest subtrees of at most
    // `largest` units, covering all (the leaves for kLeafSize), the units of
    // each (construction order), its centre and its sources' reach.
    std::vector<int> clusters(std::size_t largest) const;
    std::vector<std::uint32_t> clusterUnits(int cluster) const;
    Complex clusterCentre(int cluster) const;
    double clusterReach(int cluster) const;
    // The potential of one cluster's units alone at a point: their series
    // where it serves, cut at `mostTerms` (a preconditioner needs only a few
    // digits), exact sums elsewhere.
    double clusterPotential(int cluster, Complex point, int mostTerms = kOrder) const;
    // The cluster's series as a Taylor series in (z - centre) / radius, for
    // the points of the disc (centre, radius), with at most `mostTerms`
    // terms; false where the disc lies too near the cluster for it.
    bool clusterSeries(int cluster, Complex centre, double radius, int mostTerms, std::vector<Complex>& out) const;

    // What the tree holds (for benchmarks and tests): boxes, leaves, series
    // translations of one pass, near pairs (box to source).
    struct Counts {
        std::size_t boxes = 0;
        std::size_t leaves = 0;
        std::size_t translations = 0;
        std::size_t nearSources = 0;
    };
    Counts counts() const;

private:
    struct Data;
    std::unique_ptr<Data> mData;
};

} // namespace quarn::engine
