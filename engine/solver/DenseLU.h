#pragma once
// LU factorisation with partial pivoting of a dense system, P A = L U, in
// place in a column-major buffer of its own, so a solve holds one n x n
// matrix: the buffer is filled again when a new matrix of the same size must
// be factored.
//
// A system of a few hundred unknowns or fewer is factored by Eigen.  Larger
// ones are factored in blocks whose updates run on the engine's own pool
// (whose threads sleep, where OpenBLAS's spin).  The blocks' kernels are
// the engine's own (DenseKernels) up to a few thousand unknowns on a
// processor with AVX2 and FMA; beyond, or without those, they are LAPACK's
// and BLAS's from OpenBLAS (chosen for the processor at run time) on one
// thread, loaded when first needed rather than with the program: loading
// the library costs more than factoring a system of a thousand unknowns.
// preload() starts that in the background while the system is being
// filled.
//
// The factors are the same to the last bit on any number of threads and
// whatever order a fill writes the columns in, with either kernels and
// whichever core type OpenBLAS chose; they differ in the last digits
// between the engine's kernels and the library's, and between core types.

#include "solver/MatrixBuffer.h"

#include <Eigen/Dense>

#include <functional>
#include <utility>
#include <vector>

namespace quarn::engine {

class ThreadPool;

class DenseLU {
public:
    DenseLU() = default;
    // Factors a copy of `matrix` (tests and small systems).
    DenseLU(const Eigen::MatrixXd& matrix, ThreadPool* pool) { compute(matrix, pool); }

    // Starts loading the linear-algebra library on a thread of its own, once
    // for the process; compute() waits for it.  Throws nothing: a library
    // that cannot be loaded is reported by compute().  Systems of fewer
    // than libraryFrom() unknowns never need it.
    static void preload();
    static int libraryFrom();
    // The library's kernels at every size, even where the processor runs
    // the engine's own, for factorisations begun after the call and for
    // libraryFrom(): what a processor without AVX2 and FMA gets, for tests.
    static void useLibraryKernels(bool library);

    // What writes the matrix while it is being factored: `pieces` pieces of
    // work, piece k writing whole columns (columns(k): the first and how
    // many), each once and none twice; finish(c0, c1) completes columns
    // [c0, c1) once every piece has written them; and `sides` pieces of
    // other work that need the pool too.  Pieces run concurrently on
    // different columns.  A block of columns is factored as soon as it is
    // written, while other threads still write the rest.
    struct Fill {
        std::size_t pieces = 0;
        std::function<std::pair<int, int>(std::size_t)> columns;
        std::function<void(std::size_t)> write;
        std::function<void(int, int)> finish;
        std::size_t sides = 0;
        std::function<void(std::size_t)> side;
        // Work of its own that takes long: started first, by whichever
        // thread comes first.
        std::function<void()> first;
    };

    // Room for an n x n matrix, column by column, for a fill to write: the
    // last factorisation's buffer where it holds that many, else a new one
    // (a large model's buffer serves the smaller systems after it).  Its
    // contents are as they were; the factors are gone.
    double* prepare(int n, ThreadPool* pool);
    // Has `fill` write the prepared matrix and factors it in place.  Throws
    // std::runtime_error when the linear-algebra library cannot be loaded.
    void compute(ThreadPool* pool, const Fill& fill);
    // Factors a copy of `matrix`: what the same matrix written by a fill
    // gives.
    void compute(const Eigen::MatrixXd& matrix, ThreadPool* pool);
    bool factored() const { return mFactored; }
    Eigen::Index size() const { return mSize; }
    // L below the diagonal and U on and above it (rows in pivoted order).
    Eigen::Map<const Eigen::MatrixXd> factors() const;

    Eigen::VectorXd solve(const Eigen::VectorXd& rhs) const;
    // A x of the factored matrix, as P^T L (U x): two triangular products,
    // n^2 operations, with no copy of A kept.
    Eigen::VectorXd multiply(const Eigen::VectorXd& x) const;

    // Smallest over largest pivot magnitude: 0 for an exactly singular matrix.
    double pivotRatio() const { return mPivotRatio; }

private:
    struct Kernels;
    // The kernels for a system of n unknowns: none below the blocked sizes.
    static const Kernels* kernelsFor(int n);
    void factorBlocked(ThreadPool* pool, const Fill& fill);
    Eigen::Map<Eigen::MatrixXd> matrix() const;

    MatrixBuffer mStore;
    int mSize = 0;
    std::vector<int> mPivots; // LAPACK's: row k swapped with row mPivots[k]-1
    double mPivotRatio = 0.0;
    bool mFactored = false;
    // The kernels that factored a blocked system and solve with it; none
    // for a small system, which is Eigen's: its row order is then a
    // permutation, and mPivots is unused.
    const Kernels* mKernels = nullptr;
    Eigen::PermutationMatrix<Eigen::Dynamic> mPermutation;
};

} // namespace quarn::engine
