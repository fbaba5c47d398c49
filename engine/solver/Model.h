#pragma once
// The model quarn1 solves: the aquifer, the analytic elements with their
// strengths, and what the command file says about it besides (title, origin,
// window).  It answers potential, head, discharge and flux anywhere from the
// current strengths; Solver sets the strengths.

#include "solver/Aquifer.h"
#include "solver/AquiferZones.h"
#include "solver/Element.h"
#include "solver/FieldTree.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarn::engine {

class ThreadPool;

struct Window {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool valid() const { return x2 > x1 && y2 > y1; }
};

class Model : public FieldView {
public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    Aquifer& aquiferData() { return mAquifer; }
    const Aquifer& aquifer() const override { return mAquifer; }

    void addElement(std::unique_ptr<Element> element);
    const std::vector<std::unique_ptr<Element>>& elements() const { return mElements; }
    std::vector<std::unique_ptr<Element>>& elements() { return mElements; }

    // The sum of the elements at a point.  On a line of doublets it is the
    // mean of the two sides, as the solve's conditions take it.
    double potential(Complex point) const override;
    Complex omega(Complex point) const;
    // Discharge vector per unit width, Qx + i Qy.
    Complex discharge(Complex point) const;
    // Both in one pass over the elements.
    void potentialAndDischarge(Complex point, double& potential, Complex& discharge) const;
    // Where the run takes the field for what it reports at a point (heads,
    // grids, the extract, paths): the point itself, or for a point on the
    // boundary of its zone a point just inside that zone (1e-8 of the edge
    // length), so that a head or a discharge on an edge or at a vertex is
    // the limit from the zone the point belongs to, as its aquifer is.
    struct Sample {
        Complex at;
        int zone = -1;
    };
    Sample sample(Complex point) const;
    double head(Complex point) const;
    // The aquifer at a point: that of the zone holding it, else the model's.
    const Aquifer& aquiferAt(Complex point) const;
    // Extraction rate per unit area at a point (negated recharge).
    double extractionAt(Complex point) const;
    // Flow across a polyline, positive to the right of the direction of travel.
    double flux(const std::vector<Complex>& line) const;

    // The potentials at the control points of the last solve, summed once on
    // the thread pool so that the checks, the nonlinear updates and the
    // extract do not sum every element again, each on one thread.  Solver
    // sets them; whatever else changes strengths must forget them.
    void setControlPotentials(std::vector<std::pair<Complex, double>> values);
    void forgetControlPotentials() { mControlPotentials.clear(); }
    std::vector<std::pair<Complex, double>> controlPotentials() const
    {
        return {mControlPotentials.begin(), mControlPotentials.end()};
    }

    // The field of the current strengths through the fast multipole tree
    // (FieldTree) of the line sinks, wells, area sinks and stream segments,
    // the other elements summed exactly beside it: every potential and
    // discharge asked for until it is forgotten.  Built only for models of
    // kFieldUnits such units or more (smaller ones sum every element); the
    // tree's geometry is kept for the next strengths.  Whatever changes
    // strengths forgets it, as it forgets the control potentials.
    static constexpr std::size_t kFieldUnits = 256;
    // The tree with no strengths yet, and the elements beside it: it
    // depends only on where the sources lie, so it may be built on another
    // thread while a solve changes strengths (nothing here is written).
    struct FieldParts {
        std::unique_ptr<FieldTree> tree; // none below kFieldUnits units
        std::vector<const Element*> rest;
    };
    FieldParts fieldParts(ThreadPool* pool) const;
    bool hasFieldTree() const { return mField != nullptr; }
    // `built`: the parts made beforehand by fieldParts of this model's
    // elements as they stand, taken where the model has no tree yet.
    void prepareField(ThreadPool* pool, FieldParts* built = nullptr);
    void forgetField() { mFieldReady = false; }
    bool fieldReady() const { return mFieldReady; }

    // What the command file tells besides the elements.
    std::string title;
    std::string baseFileName;
    double originX = 0.0;
    double originY = 0.0;
    int unitCode = 2;
    Window window;
    double time = 0.0;
    AquiferZones zones;
    double recharge = 0.0; // model-wide recharge rate (the AreaRecharge element carries its field)
    bool solved = false;
    int iterationsDone = 0;

private:
    struct PointHash {
        std::size_t operator()(Complex z) const
        {
            const std::size_t a = std::hash<double>()(z.real());
            return a ^ (std::hash<double>()(z.imag()) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        }
    };

    double elementPotential(Complex point) const;
    template <typename Value, typename Influence>
    Value sumOf(const std::vector<const Element*>& elements, Complex point, Influence influence) const;

    Aquifer mAquifer;
    std::vector<std::unique_ptr<Element>> mElements;
    std::unordered_map<Complex, double, PointHash> mControlPotentials;
    std::unique_ptr<FieldTree> mField;
    std::vector<const Element*> mFieldRest; // the elements the tree does not stand for
    bool mFieldReady = false;
};

} // namespace quarn::engine
