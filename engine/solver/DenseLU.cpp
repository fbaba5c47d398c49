#include "solver/DenseLU.h"

#include "solver/DenseKernels.h"
#include "solver/ThreadPool.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace quarn::engine {

namespace {

// The LAPACK and BLAS routines the factorisation needs, through their
// Fortran entry points (trailing lengths of the character arguments).
struct Blas {
    void (*getrf)(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info) = nullptr;
    void (*getrs)(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
                  const int* ipiv, double* b, const int* ldb, int* info, std::size_t) = nullptr;
    void (*trmv)(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
                 const int* lda, double* x, const int* incx, std::size_t, std::size_t, std::size_t) = nullptr;
    void (*trsm)(const char* side, const char* uplo, const char* trans, const char* diag, const int* m,
                 const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb,
                 std::size_t, std::size_t, std::size_t, std::size_t) = nullptr;
    void (*gemm)(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                 const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
                 const double* beta, double* c, const int* ldc, std::size_t, std::size_t) = nullptr;
    void (*laswp)(const int* n, double* a, const int* lda, const int* k1, const int* k2, const int* ipiv,
                  const int* incx) = nullptr;
    std::string error; // why the library is not there
};

Blas load()
{
    Blas blas;
    void* library = nullptr;
    for (const char* name : {"libopenblas.so.0", "libopenblas.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
            break;
    if (library == nullptr) {
        const char* why = dlerror();
        blas.error = why ? why : "libopenblas.so.0 not found";
        return blas;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        complete = complete && function != nullptr;
    };
    find(blas.getrf, "dgetrf_");
    find(blas.getrs, "dgetrs_");
    find(blas.trmv, "dtrmv_");
    find(blas.trsm, "dtrsm_");
    find(blas.gemm, "dgemm_");
    find(blas.laswp, "dlaswp_");
    void (*threads)(int) = nullptr;
    find(threads, "openblas_set_num_threads");
    if (!complete) {
        blas.error = "libopenblas.so.0 lacks a LAPACK routine";
        blas.getrf = nullptr;
        return blas;
    }
    threads(1); // even where the user's environment asked for more
    return blas;
}

const Blas& blas()
{
    static const Blas loaded = load(); // once; a second caller waits for the first
    return loaded;
}

const Blas& loadedBlas()
{
    DenseLU::preload();
    const Blas& b = blas();
    if (b.getrf == nullptr)
        throw std::runtime_error("The linear-algebra library (OpenBLAS) cannot be loaded: " + b.error);
    return b;
}

// Runs each routine the factorisation and the solves call once on a small
// system, on the loading thread.  The first call of a routine in a process
// pages its code in from the library's 36 MB (several milliseconds in a
// virtual machine), and that would otherwise fall on the first panel,
// where every other thread waits for it.
void warmUp(const Blas& b)
{
    if (b.getrf == nullptr)
        return;
    constexpr int n = 96;
    constexpr int half = n / 2;
    Eigen::MatrixXd a = Eigen::MatrixXd::Identity(n, n) * 2.0 + Eigen::MatrixXd::Constant(n, n, 0.01);
    std::vector<int> pivots(n);
    Eigen::VectorXd x = Eigen::VectorXd::Ones(n);
    const int size = n;
    const int rows = half;
    const int one = 1;
    const double plus = 1.0;
    const double minus = -1.0;
    int info = 0;
    b.getrf(&size, &rows, a.data(), &size, pivots.data(), &info);
    b.laswp(&rows, a.data() + n * half, &size, &one, &rows, pivots.data(), &one);
    b.trsm("L", "L", "N", "U", &rows, &rows, &plus, a.data(), &size, a.data() + n * half, &size, 1, 1, 1, 1);
    b.gemm("N", "N", &rows, &rows, &rows, &minus, a.data() + half, &size, a.data() + n * half, &size, &plus,
           a.data() + n * half + half, &size, 1, 1);
    b.getrf(&size, &size, a.data(), &size, pivots.data(), &info);
    b.getrs("N", &size, &one, a.data(), &size, pivots.data(), x.data(), &size, &info, 1);
    b.trmv("U", "N", "N", &size, a.data(), &size, x.data(), &one, 1, 1, 1);
    b.trmv("L", "N", "U", &size, a.data(), &size, x.data(), &one, 1, 1, 1);
}

// The thread that loads the library, joined when the program ends.
struct Loader {
    Loader()
    {
        // OpenBLAS starts a thread per core when it loads unless told
        // otherwise, and those threads spin while they wait, taking cores
        // from the engine's pool: it gets one.  A choice the user made in
        // the environment stands (and is then overruled once loaded).
        setenv("OPENBLAS_NUM_THREADS", "1", 0);
        try {
            thread = std::thread([] { warmUp(blas()); });
        } catch (const std::system_error&) {
            // No thread to be had: the first factorisation loads the
            // library itself, on its own thread, as it would have waited
            // for it anyway.
        }
    }
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;
    std::thread thread;
};

// Below kBlockedFrom unknowns Eigen factors the matrix: most models have
// fewer.  From there on, panels of kPanel columns, on every pool and
// without one: the blocks take the same operations in the same order on any
// number of threads, where one call of the library on the whole matrix
// would round differently, and a model solved on one core must give the
// files it gives on eight.  The blocks' kernels are the engine's own below
// kOwnBelow unknowns where the processor runs them: loading the library,
// and the first touch of its code and of its buffers on every thread, cost
// more than the arithmetic of such a system.  Above, the library's kernels
// are faster by a tenth, and its loading costs a hundredth of the solve.
constexpr int kBlockedFrom = 256;
constexpr int kOwnBelow = 4096;
constexpr int kPanel = 64;
// At most this many blocks in one update call.
constexpr int kMostGrouped = 8;
// Where the kernels' rounding depends on the width of a call, a step's
// update calls are fixed by the step alone: each of the two blocks after
// the panel by itself (the next panels wait for them), the rest in groups
// aligned to their width, as wide as leaves this many calls a step.
constexpr int kFixedCallsAtLeast = 8;

std::atomic<bool> gLibraryKernels{false};

bool ownKernels()
{
    return kernels::available() && !gLibraryKernels.load(std::memory_order_relaxed);
}

// The library's routines behind the signatures of the engine's kernels.
namespace library {

void factorPanel(int m, int w, double* a, int lda, int* pivots)
{
    int info = 0;
    loadedBlas().getrf(&m, &w, a, &lda, pivots, &info);
}

void swapRows(int n, double* a, int lda, int k1, int k2, const int* pivots)
{
    const int one = 1;
    loadedBlas().laswp(&n, a, &lda, &k1, &k2, pivots, &one);
}

void solveUnitLower(int k, int n, const double* l, int ldl, double* b, int ldb)
{
    const double plus = 1.0;
    loadedBlas().trsm("L", "L", "N", "U", &k, &n, &plus, l, &ldl, b, &ldb, 1, 1, 1, 1);
}

void subtractProduct(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c, int ldc)
{
    if (m <= 0 || n <= 0 || k <= 0)
        return;
    const double plus = 1.0;
    const double minus = -1.0;
    loadedBlas().gemm("N", "N", &m, &n, &k, &minus, a, &lda, b, &ldb, &plus, c, &ldc, 1, 1);
}

void solveFactored(int n, const double* lu, const int* pivots, double* x)
{
    const int one = 1;
    int info = 0;
    loadedBlas().getrs("N", &n, &one, lu, &n, pivots, x, &n, &info, 1);
}

void multiplyFactors(int n, const double* lu, double* y)
{
    const int one = 1;
    loadedBlas().trmv("U", "N", "N", &n, lu, &n, y, &one, 1, 1, 1);
    loadedBlas().trmv("L", "N", "U", &n, lu, &n, y, &one, 1, 1, 1);
}

} // namespace library

} // namespace

// What a blocked factorisation and its solves call, the engine's kernels or
// the library's: chosen once for each factorisation.
struct DenseLU::Kernels {
    // True where a column of a product or triangular solve rounds alike
    // however many columns the call covers (the engine's kernels).  The
    // library promises no such thing: OpenBLAS's AVX-512 product takes
    // another path for small products and rounds some rows otherwise as
    // the call widens, so with its kernels the calls are fixed by the step.
    bool anyWidth;
    void (*factorPanel)(int m, int w, double* a, int lda, int* pivots);
    void (*swapRows)(int n, double* a, int lda, int k1, int k2, const int* pivots);
    void (*solveUnitLower)(int k, int n, const double* l, int ldl, double* b, int ldb);
    void (*subtractProduct)(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c,
                            int ldc);
    void (*solveFactored)(int n, const double* lu, const int* pivots, double* x);
    void (*multiplyFactors)(int n, const double* lu, double* y);
};

const DenseLU::Kernels* DenseLU::kernelsFor(int n)
{
    static constexpr Kernels own{true,
                                 kernels::factorPanel,
                                 kernels::swapRows,
                                 kernels::solveUnitLower,
                                 kernels::subtractProduct,
                                 kernels::solveFactored,
                                 kernels::multiplyFactors};
    static constexpr Kernels library{false,
                                     library::factorPanel,
                                     library::swapRows,
                                     library::solveUnitLower,
                                     library::subtractProduct,
                                     library::solveFactored,
                                     library::multiplyFactors};
    if (n < kBlockedFrom)
        return nullptr;
    return n < kOwnBelow && ownKernels() ? &own : &library;
}

void DenseLU::useLibraryKernels(bool library)
{
    gLibraryKernels.store(library, std::memory_order_relaxed);
}

int DenseLU::libraryFrom()
{
    return ownKernels() ? kOwnBelow : kBlockedFrom;
}

void DenseLU::preload()
{
    static Loader loader;
}

void DenseLU::compute(const Eigen::MatrixXd& matrix, ThreadPool* pool)
{
    if (matrix.rows() != matrix.cols())
        throw std::invalid_argument("DenseLU: the matrix is not square");
    double* const data = prepare(static_cast<int>(matrix.rows()), pool);
    std::copy(matrix.data(), matrix.data() + matrix.size(), data);
    compute(pool, Fill());
}

double* DenseLU::prepare(int n, ThreadPool* pool)
{
    mFactored = false;
    mSize = 0;
    double* const data = mStore.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), pool);
    mSize = n;
    return data;
}

Eigen::Map<Eigen::MatrixXd> DenseLU::matrix() const
{
    return {mStore.data(), mSize, mSize};
}

Eigen::Map<const Eigen::MatrixXd> DenseLU::factors() const
{
    return {mStore.data(), mSize, mSize};
}

void DenseLU::compute(ThreadPool* pool, const Fill& fill)
{
    const int n = mSize;
    // Factored once this returns; a failure, of the fill included, leaves
    // no factors (not those of the last matrix either).
    mFactored = false;
    if (n < kBlockedFrom) {
        // Written whole, then factored in one piece.
        auto pieces = [&](std::size_t count, const std::function<void(std::size_t)>& body) {
            auto range = [&](std::size_t begin, std::size_t end) {
                for (std::size_t k = begin; k < end; ++k)
                    body(k);
            };
            if (pool)
                pool->parallelFor(count, range, 1);
            else
                range(0, count);
        };
        // The long job first, beside the pieces.
        const std::size_t before = fill.first ? 1 : 0;
        if (fill.pieces + before > 0)
            pieces(fill.pieces + before, [&](std::size_t k) {
                if (k < before)
                    fill.first();
                else
                    fill.write(k - before);
            });
        if (fill.finish && n > 0)
            fill.finish(0, n);
        if (fill.sides > 0)
            pieces(fill.sides, fill.side);
    }
    mPivots.assign(static_cast<std::size_t>(n), 0);
    mKernels = kernelsFor(n);
    if (n == 0) {
        mPivotRatio = 0.0;
        mFactored = true;
        return;
    }
    if (mKernels == nullptr) {
        // In place: the buffer holds L and U as LAPACK's would.
        Eigen::Map<Eigen::MatrixXd> inPlace = matrix();
        const Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> lu(inPlace);
        mPermutation = lu.permutationP();
    } else {
        factorBlocked(pool, fill);
    }
    // An exactly zero pivot leaves a zero on the diagonal: the ratio tells the caller.
    const Eigen::VectorXd pivots = factors().diagonal().cwiseAbs();
    const double largest = pivots.maxCoeff();
    mPivotRatio = largest > 0.0 && std::isfinite(largest) ? pivots.minCoeff() / largest : 0.0;
    mFactored = true;
}

// Right-looking blocked LU, scheduled by what is ready rather than step by
// step: the matrix is cut into blocks of kPanel columns; a block takes the
// updates of the panels left of it one after another (their row swaps,
// U12 = L11^-1 A12, A22 -= L21 U12), and once it has taken all of them it
// is factored as the next panel on one thread.  Any thread of the
// pool takes any block that has an update waiting, the block of the next
// panel first, so the panels, which cannot be split, are factored while
// the other threads still update the trailing blocks, and no thread waits
// for the slowest of a step: a barrier per panel cost more than the
// panels themselves on a busy machine.  The row swaps of later panels
// reach the blocks left of them at the end.  Each block receives the same
// operations in the same order whichever thread runs them, so the factors
// do not depend on the number of threads.
//
// The writing of the matrix joins the same queue: a block enters the
// factorisation once its columns are written and finished, so the first
// panels are factored while the last columns are still being computed.
// Writing comes before the updates of trailing blocks, and the fill's
// other work (`sides`) fills the gaps where no block is ready.
void DenseLU::factorBlocked(ThreadPool* pool, const Fill& fill)
{
    const int n = mSize;
    double* const a = mStore.data();
    const int lda = n;
    auto at = [&](int row, int column) { return a + row + static_cast<std::ptrdiff_t>(column) * lda; };
    int* const pivots = mPivots.data();
    const int blocks = (n + kPanel - 1) / kPanel;
    auto widthOf = [&](int block) { return std::min(kPanel, n - block * kPanel); };
    const Kernels& kernels = *mKernels;
    auto factorPanel = [&](int block) {
        const int k0 = block * kPanel;
        kernels.factorPanel(n - k0, widthOf(block), at(k0, k0), lda, pivots + k0);
        for (int i = k0; i < k0 + widthOf(block); ++i)
            pivots[i] += k0; // rows of the whole matrix
    };
    // The panel `panel`'s row swaps, triangular solve and product on the
    // blocks [block, last] right of it.
    auto update = [&](int panel, int block, int last) {
        const int k0 = panel * kPanel;
        const int width = widthOf(panel);
        const int c0 = block * kPanel;
        const int w = last * kPanel + widthOf(last) - c0;
        kernels.swapRows(w, at(0, c0), lda, k0 + 1, k0 + width, pivots);
        kernels.solveUnitLower(width, w, at(k0, k0), lda, at(k0, c0), lda);
        kernels.subtractProduct(n - k0 - width, w, width, at(k0 + width, k0), lda, at(k0, c0), lda,
                                at(k0 + width, c0), lda);
    };

    // unwritten[j]: columns of block j the fill's pieces have still to
    // write; ready[j]: written and finished.  taken[j]: panels whose
    // updates block j has (j once it is factored, j + 1 after); busy[j]: a
    // thread works on it.  Panels are factored in order, `factored` of them
    // so far.
    std::vector<int> unwritten(static_cast<std::size_t>(blocks), 0);
    for (std::size_t k = 0; k < fill.pieces; ++k) {
        const auto [first, count] = fill.columns(k);
        for (int c = first; c < first + count; ++c)
            ++unwritten[static_cast<std::size_t>(c / kPanel)];
    }
    std::vector<char> written(static_cast<std::size_t>(blocks), 0);
    for (int j = 0; j < blocks; ++j)
        if (unwritten[static_cast<std::size_t>(j)] == 0) {
            if (fill.finish)
                fill.finish(j * kPanel, j * kPanel + widthOf(j));
            written[static_cast<std::size_t>(j)] = 1;
        }
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<int> taken(static_cast<std::size_t>(blocks), 0);
    std::vector<char> busy(static_cast<std::size_t>(blocks), 0);
    int factored = 0;
    std::size_t nextPiece = 0;
    std::size_t nextSide = 0;
    bool firstTaken = !fill.first;
    int waiting = 0;
    bool failed = false;
    auto open = [&](int j) {
        const auto jj = static_cast<std::size_t>(j);
        return written[jj] && !busy[jj] && (taken[jj] < factored || (j == factored && taken[jj] == j));
    };
    enum class Kind { None, First, Block, Piece, Side };
    // Neighbouring blocks at the same step are updated in one call where
    // there are enough of them to go round the pool twice: a product over
    // a few hundred columns packs its panel once for them all.  With the
    // engine's kernels a column takes the same operations whichever call
    // covers it, so the blocks open at the moment are grouped, as many as
    // the pool's size suggests.  With the library's, what a call covers
    // must not depend on the pool or on the order in which the fill wrote
    // the columns, so the calls of each step are fixed by the step alone.
    const int threads = pool ? static_cast<int>(std::max<std::size_t>(1, pool->size())) : 1;
    auto lastOfGroup = [&](int job) {
        const int most = std::clamp((blocks - factored) / (2 * threads), 1, kMostGrouped);
        const int step = taken[static_cast<std::size_t>(job)];
        int last = job;
        while (last + 1 < blocks && last + 1 - job < most && open(last + 1)
               && taken[static_cast<std::size_t>(last + 1)] == step)
            ++last;
        return last;
    };
    // The first and last block of the call that updates block j with the
    // panel of `step`, where the calls are fixed.
    auto fixedCall = [&](int step, int j) {
        if (j <= step + 2)
            return std::pair<int, int>(j, j);
        const int width = static_cast<int>(std::bit_floor(
            static_cast<unsigned>(std::clamp((blocks - step - 3) / kFixedCallsAtLeast, 1, kMostGrouped))));
        const int aligned = j / width * width;
        return std::pair<int, int>(std::max(aligned, step + 3), std::min(aligned + width, blocks) - 1);
    };
    // The last block of the call that takes block j's next piece of work
    // (its own panel, or an update with the blocks after it, or alone where
    // the kernels allow and `alone` asks), or -1 where that cannot start
    // now.
    auto callFrom = [&](int j, bool alone) {
        if (!open(j))
            return -1;
        const int step = taken[static_cast<std::size_t>(j)];
        if (step == j || (alone && kernels.anyWidth))
            return j;
        if (kernels.anyWidth)
            return lastOfGroup(j);
        const auto [first, last] = fixedCall(step, j);
        if (first != j)
            return -1;
        for (int b = j + 1; b <= last; ++b)
            if (!open(b) || taken[static_cast<std::size_t>(b)] != step)
                return -1;
        return last;
    };
    auto work = [&] {
        std::unique_lock lock(mutex);
        while ((factored < blocks || nextPiece < fill.pieces || nextSide < fill.sides) && !failed) {
            // The next panel's block, a piece of the fill, the lowest block
            // with an update waiting, other work.
            Kind kind = Kind::None;
            int job = -1;
            int last = -1;
            std::size_t piece = 0;
            if (!firstTaken) {
                kind = Kind::First;
                firstTaken = true;
            } else if (factored < blocks && (last = callFrom(factored, true)) >= 0) {
                kind = Kind::Block;
                job = factored;
            } else if (factored + 1 < blocks && (last = callFrom(factored + 1, true)) >= 0) {
                // The panel after next: its updates would otherwise wait
                // for the fill and then run one after another ahead of it.
                kind = Kind::Block;
                job = factored + 1;
            } else if (nextPiece < fill.pieces) {
                kind = Kind::Piece;
                piece = nextPiece++;
            } else {
                for (int j = factored + 1; j < blocks && job < 0; ++j)
                    if ((last = callFrom(j, false)) >= 0)
                        job = j;
                if (job >= 0) {
                    kind = Kind::Block;
                } else if (nextSide < fill.sides) {
                    kind = Kind::Side;
                    piece = nextSide++;
                }
            }
            if (kind == Kind::None) {
                ++waiting;
                wake.wait(lock);
                --waiting;
                continue;
            }
            const auto jj = static_cast<std::size_t>(std::max(job, 0));
            const int panel = kind == Kind::Block ? taken[jj] : 0;
            if (kind == Kind::Block)
                for (int j = job; j <= last; ++j)
                    busy[static_cast<std::size_t>(j)] = 1;
            lock.unlock();
            std::vector<int> done; // blocks this piece completed
            try {
                if (kind == Kind::First) {
                    fill.first();
                } else if (kind == Kind::Side) {
                    fill.side(piece);
                } else if (kind == Kind::Piece) {
                    fill.write(piece);
                    const auto [first, count] = fill.columns(piece);
                    {
                        const std::lock_guard guard(mutex);
                        for (int c = first; c < first + count; ++c)
                            if (--unwritten[static_cast<std::size_t>(c / kPanel)] == 0)
                                done.push_back(c / kPanel);
                    }
                    for (const int j : done)
                        if (fill.finish)
                            fill.finish(j * kPanel, j * kPanel + widthOf(j));
                } else if (panel == job) {
                    factorPanel(job);
                } else {
                    update(panel, job, last);
                }
            } catch (...) {
                lock.lock();
                failed = true;
                wake.notify_all();
                throw;
            }
            lock.lock();
            bool more = false; // work for a sleeping thread
            if (kind == Kind::Piece) {
                for (const int j : done)
                    written[static_cast<std::size_t>(j)] = 1;
                more = !done.empty();
            } else if (kind == Kind::Block) {
                for (int j = job; j <= last; ++j) {
                    busy[static_cast<std::size_t>(j)] = 0;
                    ++taken[static_cast<std::size_t>(j)];
                }
                if (panel == job) {
                    ++factored;
                    more = true;
                } else {
                    // This thread takes one call next: a sleeping one
                    // takes a second if there is one.
                    int calls = 0;
                    for (int j = factored; j < blocks && calls < 2; ++j) {
                        const int end = callFrom(j, j <= factored + 1);
                        if (end >= 0) {
                            ++calls;
                            j = end;
                        }
                    }
                    if (calls >= 2)
                        wake.notify_one();
                }
            }
            if (more && waiting > 0)
                wake.notify_all();
        }
    };
    if (pool)
        pool->parallelFor(pool->size(), [&](std::size_t, std::size_t) { work(); }, 1);
    else
        work();
    // The row swaps of every later panel on the columns left of it.
    forEachChunk(
        pool, static_cast<std::size_t>(blocks - 1),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t block = begin; block < end; ++block) {
                const int c0 = static_cast<int>(block) * kPanel;
                const int w = widthOf(static_cast<int>(block));
                kernels.swapRows(w, at(0, c0), lda, c0 + w + 1, n, pivots);
            }
        },
        1);
}

Eigen::VectorXd DenseLU::solve(const Eigen::VectorXd& rhs) const
{
    Eigen::VectorXd x = rhs;
    const int n = mSize;
    const Eigen::Map<const Eigen::MatrixXd> lu = factors();
    if (n == 0)
        return x;
    if (mKernels == nullptr) {
        x = mPermutation * rhs;
        lu.triangularView<Eigen::UnitLower>().solveInPlace(x);
        lu.triangularView<Eigen::Upper>().solveInPlace(x);
        return x;
    }
    mKernels->solveFactored(n, lu.data(), mPivots.data(), x.data());
    return x;
}

Eigen::VectorXd DenseLU::multiply(const Eigen::VectorXd& x) const
{
    Eigen::VectorXd y = x;
    const int n = mSize;
    const Eigen::Map<const Eigen::MatrixXd> lu = factors();
    if (n == 0)
        return y;
    if (mKernels == nullptr) {
        y = lu.triangularView<Eigen::Upper>() * x;
        y = lu.triangularView<Eigen::UnitLower>() * y;
        return mPermutation.transpose() * y;
    }
    mKernels->multiplyFactors(n, lu.data(), y.data());
    // L U x = P A x: undo the row swaps, last first.
    for (int k = n - 1; k >= 0; --k) {
        const int swap = mPivots[static_cast<std::size_t>(k)] - 1;
        if (swap != k)
            std::swap(y(k), y(swap));
    }
    return y;
}

} // namespace quarn::engine
