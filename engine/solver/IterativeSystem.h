#pragma once
// The system of a regional model solved without forming it: products A x
// by the grouped far-field series of the line sinks and wells (FarField)
// plus their exact near field, and GMRES preconditioned on two levels: the
// exact blocks of neighbouring segments, and a coarse system of one unknown
// per cluster that carries the far-reaching field (without it the
// iterations grow with the model).  Work per product grows about as
// n log n, memory as n times the clusters (at most 1,024), where the dense
// solve holds 8 n^2 bytes and spends n^3.
//
// Rows are those the dense solve stacks: a Potential row weighs the
// influences at its point by its factor, a Flux row holds the flows across
// its line (kept as a whole row: barriers are few), a Linear row only its
// terms; each adds its terms at its owner's columns.

#include "solver/Element.h"
#include "solver/FarField.h"

#include <Eigen/Dense>

#include <memory>
#include <optional>
#include <vector>

namespace quarn::engine {

class ThreadPool;

class IterativeSystem {
public:
    struct Row {
        const Condition* condition = nullptr;
        int first = 0; // the owner's first column
    };

    // `unknowns`: each unknown element with its first column; `known`: the
    // elements of given strengths; `rows`: one per column.
    IterativeSystem(const std::vector<std::pair<Element*, int>>& unknowns, const std::vector<Element*>& known,
                    std::vector<Row> rows, ThreadPool* pool);
    ~IterativeSystem();
    IterativeSystem(const IterativeSystem&) = delete;
    IterativeSystem& operator=(const IterativeSystem&) = delete;

    Eigen::Index size() const { return static_cast<Eigen::Index>(mRows.size()); }
    // The given strengths' potential (or flow) at each row's probe, unweighed.
    const Eigen::VectorXd& known() const { return mKnown; }
    Eigen::VectorXd multiply(const Eigen::VectorXd& x);

    // Restarted GMRES from the guess in `x` to a residual of `tolerance`
    // relative to |rhs|; false when it does not get there.
    bool solve(const Eigen::VectorXd& rhs, Eigen::VectorXd& x, double tolerance = 1e-12);
    int products() const { return mProducts; }
    // The products made since the last call.
    int takeProducts()
    {
        const int made = mProducts - mReported;
        mReported = mProducts;
        return made;
    }
    // Takes the rows of the next nonlinear iteration when each looks at
    // the field as its predecessor did (same kind, probe and weight of a
    // flux row); false when the system must be built anew.
    bool reuse(std::vector<Row>& rows);

private:
    struct Block;

    double entry(Eigen::Index row, Eigen::Index column) const;
    void buildBlocks(ThreadPool* pool);
    void buildCoarse(ThreadPool* pool);
    Eigen::VectorXd precondition(const Eigen::VectorXd& v) const;

    std::vector<Row> mRows;
    ThreadPool* mPool;
    // Per column: the element and its parameter; the source index in the
    // far field for a line sink or a well, else -1.
    std::vector<Element*> mColumnElement;
    std::vector<int> mColumnParameter;
    std::vector<int> mColumnSource;
    std::vector<double> mKnownSourceStrength; // per source: a given strength, 0 for an unknown
    std::optional<FarField> mField;
    FarField::Plan mPlan;
    std::vector<Eigen::Index> mPotentialRows; // the row of each of the plan's points
    std::vector<double> mPointWeight;        // 1, or 1/2 for each point of a pair
    std::vector<Eigen::Index> mOtherColumns;  // columns of elements the series do not stand for
    Eigen::MatrixXd mOther;                   // their influences at the potential rows
    std::vector<std::pair<Eigen::Index, Eigen::VectorXd>> mFluxRows; // weighed whole rows
    Eigen::VectorXd mKnown;
    std::vector<Block> mBlocks;
    // The coarse level: columns gathered in groups (a cluster of segments
    // and wells, or one other column), A Z of the group indicators Z, and
    // the factors of Z^T A Z.  It carries the far-reaching part of the
    // field the blocks leave out, so GMRES needs few products for any size.
    std::vector<int> mGroup; // per column, -1 outside the coarse level
    // A Z, row by row (each row filled by one thread: no serial pass over
    // n x groups doubles).
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> mCoarseProduct;
    Eigen::PartialPivLU<Eigen::MatrixXd> mCoarse;
    bool mHasCoarse = false;
    int mProducts = 0;
    int mReported = 0;
    // How each row looked at the field when the system was built (the rows'
    // conditions themselves live only as long as one solve).
    struct Look {
        Condition::Kind kind = Condition::Kind::Potential;
        double factor = 1.0;
        Probe probe;
        int first = 0;
    };
    std::vector<Look> mLooks;
};

} // namespace quarn::engine
