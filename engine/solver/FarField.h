#pragma once
// Grouped far-field expansions of line sinks and wells, so that the
// potential of many sources at many points costs far less than sources x
// points.  The sources are split into a tree of clusters (at most
// `kLeafSize` neighbours each); every cluster carries the multipole series of
// its sources about its centre c,
//   Omega(z) = 1 / (2 pi) [a0 log(z - c) - sum_k a_k / (k (z - c)^k)],
//   a_k = sum_j s_j  integral over source j of (zeta - c)^k,
// and a point at least twice the cluster's radius R from c takes the series
// (kept to kOrder terms) in place of the cluster's sources.  Nearer points
// take the sources' own exact formulas.
//
// Error bound: with q = R / |z - c| <= kRatio the series left out weigh at
// most  A q^(p+1) / (2 pi (p+1) (1 - q))  in the potential and
// A q^(p+1) / (2 pi |z - c| (1 - q))  in the discharge, A the cluster's sum
// of |strength| x length (|discharge| for a well).  With q = 1/2 and p = 40
// that is 2.2e-14 A / (2 pi) per cluster: a model of total pumping Q has a
// potential error below 4e-15 Q, far under the printed digits of the grid
// and the extract.
//
// The coefficients are linear in the strengths, so one tree serves a new set
// of strengths without a new build (the iterative solve's products).

#include "solver/Element.h"

#include <cstdint>
#include <vector>

namespace quarn::engine {

class Model;
class ThreadPool;

class FarField {
public:
    static constexpr int kOrder = 40;
    static constexpr double kRatio = 0.5;
    static constexpr int kLeafSize = 32;

    // Plain line sinks and wells: the elements the expansions stand for.
    static bool isSource(const Element& element);

    // The tree over `sources` (elements for which isSource holds); the
    // strengths start at zero.
    FarField(std::vector<const Element*> sources, ThreadPool* pool);
    // The tree over the model's sources with their current strengths.
    static FarField ofModel(const Model& model, ThreadPool* pool);

    std::size_t sourceCount() const { return mSources.size(); }
    // The index given to `sources` at construction, in tree order.
    const Element* source(std::size_t index) const { return mSources[index].element; }
    // Sets the strengths (one per source, in construction order) and
    // makes the cluster series from them.
    void setStrengths(const std::vector<double>& strengths, ThreadPool* pool);

    // The sources' potential and discharge (Qx + i Qy) at a point.
    double potential(Complex point) const;
    Complex discharge(Complex point) const;
    // Both in one pass over the tree.
    void potentialAndDischarge(Complex point, double& potential, Complex& discharge) const;

    // A fixed set of points evaluated again and again with new strengths:
    // the exact near-field influences kept, the far clusters listed.
    struct Plan {
        std::vector<Complex> points;
        std::vector<std::size_t> nearStart;  // per point, into nearSource / nearValue
        std::vector<std::uint32_t> nearSource; // construction index
        std::vector<double> nearValue;         // unit-strength potential
        std::vector<std::size_t> farStart;     // per point, into farNode
        std::vector<std::uint32_t> farNode;
    };
    Plan plan(std::vector<Complex> points, ThreadPool* pool) const;
    // The potentials at the plan's points with the current strengths.
    void evaluate(const Plan& plan, double* out, ThreadPool* pool) const;
    // The source indices (construction order) of the largest clusters of
    // at most `largest` sources (the leaves for kLeafSize), covering all.
    std::vector<std::vector<std::uint32_t>> clusters(std::size_t largest = kLeafSize) const;
    // The same clusters as tree nodes, their sources, and the potential of
    // one cluster's sources alone at a point (series where they serve, cut
    // at `mostTerms`: a preconditioner needs only a few digits).
    std::vector<int> clusterNodes(std::size_t largest) const;
    std::vector<std::uint32_t> clusterSources(int cluster) const;
    double clusterPotential(int cluster, Complex point, int mostTerms = kOrder) const;

private:
    struct Source {
        const Element* element = nullptr;
        std::uint32_t index = 0; // construction order
        Complex z1;
        Complex z2;        // z1 for a well
        double reach = 0.0; // a well's radius
        double mass = 1.0;  // a segment's length, 1 for a well
    };
    struct Node {
        Complex centre;
        double radius = 0.0;
        double scale = 1.0; // the radius, 1 for a cluster of one point
        std::uint32_t begin = 0; // into mSources
        std::uint32_t end = 0;
        int first = -1; // children, -1 for a leaf
        int second = -1;
    };

    int build(std::uint32_t begin, std::uint32_t end);
    void unitMoments(const Source& source, const Node& leaf, Complex* out) const;
    // Calls near(source) for sources whose exact form is needed at `point`
    // and far(node) for clusters whose series serves.
    template <typename Near, typename Far>
    void visit(Complex point, Near&& near, Far&& far, int root = 0) const;
    double seriesPotential(int node, Complex point, int mostTerms = kOrder) const;
    Complex seriesDerivative(int node, Complex point) const;

    std::vector<Source> mSources; // tree order: each leaf contiguous
    std::vector<std::uint32_t> mPosition; // construction index -> tree order
    std::vector<Node> mNodes;
    std::vector<int> mLeafOf;               // tree order -> leaf node
    std::vector<Complex> mMoments;          // per source (tree order), kOrder + 1 scaled moments about its leaf
    std::vector<double> mStrengths;         // tree order
    std::vector<Complex> mCoefficients;     // per node, kOrder + 1 scaled coefficients
    std::vector<Complex> mPotentialCoefficients; // the same over k, as the potential's series takes them
};

} // namespace quarn::engine
