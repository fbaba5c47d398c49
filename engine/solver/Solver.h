#pragma once
// The solve: stack one row per unknown parameter from the elements'
// conditions, solve the dense system by LU with partial pivoting, hand each
// element its strengths back, and repeat while the nonlinear conditions
// (resistance with unconfined flow, drains, percolation) change.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn::engine {

class Model;
class ThreadPool;

// Converge.tab: minimum iterations and the largest admissible error in the
// boundary conditions per element type (heads in length units).
struct ConvergeTable {
    int minimumIterations = 3;
    double referencePoint = 0.00001;
    double lineSinksNoResistance = 0.00001;
    double lineSinksWithResistance = 0.01;
    double inhomogeneityDomains = 0.001;
    double barrierNoFlow = 0.001;
    double barrierResistance = 0.0001;
    double wells3D = 0.01;
    double wells2D = 0.0001;
    double lakeWaterBalance = 0.1;
};

// How the system is solved: by dense LU, or by GMRES with products through
// the fast multipole tree (IterativeSystem) where a dense matrix of a
// regional model no longer fits or pays.  Automatic takes the iterative path
// above kIterativeUnknowns unknowns when most of them are line sinks and
// wells.  Measured on the benchmark model (CPU seconds, five nonlinear
// iterations), the dense LU wins at 2,000 segments (0.8 s against 1.1 s)
// and GMRES at 3,000 (1.1 s against 2.8 s; 2.0 s against 4.8 s with 10,000
// wells), so models of up to 2,500 unknowns keep the exact factorisation.
enum class SolveMethod { Automatic, Dense, Iterative };
constexpr int kIterativeUnknowns = 2500;

struct SolveOptions {
    int iterations = 1;
    std::optional<ConvergeTable> converge;
    ThreadPool* pool = nullptr;
    SolveMethod method = SolveMethod::Automatic;
    // The surface-water (conjunctive) solution of routed streams and lakes
    // (StreamNetwork); `relaxation` gives its factor for each iteration
    // (Relax.tab; none: 1).
    bool conjunctive = true;
    std::function<double(int)> relaxation;
};

// Largest boundary-condition errors after one solve (heads, length units).
struct IterationReport {
    int iteration = 0;
    double referencePoint = 0.0;
    double wells = 0.0;
    double lineSinksNoResistance = 0.0;
    double lineSinksWithResistance = 0.0;
    double inhomogeneities = 0.0; // head difference across a boundary
    double barriers = 0.0;        // flow error per unit length of a wall
    int stateChanges = 0; // adjusted or switched conditions
    int switches = 0;     // conditions that changed their kind
    double lakeBalance = 0.0; // a lake's water-balance error, percent
    int losingReaches = 0;    // without the surface-water solution: reaches that lose more than reaches them
    int dryDrains = 0;
    int dryReaches = 0;       // stream segments that ran dry
    int percolating = 0;
};

struct SolveReport {
    int unknowns = 0;
    bool iterative = false; // solved by GMRES
    int products = 0;       // GMRES products A x, over all iterations
    std::vector<IterationReport> iterations;
    bool converged = false;
};

class SolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Solver {
public:
    // Runs up to options.iterations solves; throws SolveError when the model
    // cannot be solved (no reference point, singular system).
    static SolveReport solve(Model& model, const SolveOptions& options);

    // Boundary-condition errors of the current strengths, element by element
    // on the pool when one is given.
    static IterationReport measure(const Model& model, ThreadPool* pool = nullptr);

    // The automatic choice of the solve path for a system of `unknowns`,
    // `sources` of them line sinks and wells: the iterative one above
    // kIterativeUnknowns where most are sources, else the dense one.
    static bool solvesIteratively(std::size_t unknowns, std::size_t sources);
};

} // namespace quarn::engine
