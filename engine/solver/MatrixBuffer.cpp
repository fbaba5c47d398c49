#include "solver/MatrixBuffer.h"

#include "solver/ThreadPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace quarn::engine {

namespace {

constexpr std::size_t kHuge = std::size_t{1} << 21;
constexpr std::size_t kOwnMappingFrom = std::size_t{1} << 20;

// Maps the whole mapping in before it is first written, one huge page per
// piece of work on the pool: faulted in page by page, the first fill of a
// system of a thousand unknowns would take thousands of faults, and the
// threads of the fill queue for them; one call for the whole buffer waits,
// on one thread, for the kernel to find and clear every huge page, and that
// stalled for tens of milliseconds where memory was fragmented.  Only
// advice: a kernel that takes neither leaves the faults, and the contents
// are the same.
void mapIn(char* begin, std::size_t bytes, ThreadPool* pool)
{
    madvise(begin, bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const std::size_t pieces = (bytes + kHuge - 1) / kHuge;
    forEachChunk(pool, pieces, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k)
            madvise(begin + k * kHuge, std::min(bytes - k * kHuge, kHuge), MADV_POPULATE_WRITE);
    }, 1);
#else
    (void)pool;
#endif
}

} // namespace

MatrixBuffer::~MatrixBuffer()
{
    free();
}

MatrixBuffer::MatrixBuffer(MatrixBuffer&& other) noexcept
    : mData(std::exchange(other.mData, nullptr)), mCount(std::exchange(other.mCount, 0)),
      mCapacity(std::exchange(other.mCapacity, 0)), mMapped(std::exchange(other.mMapped, 0))
{
}

MatrixBuffer& MatrixBuffer::operator=(MatrixBuffer&& other) noexcept
{
    if (this != &other) {
        free();
        mData = std::exchange(other.mData, nullptr);
        mCount = std::exchange(other.mCount, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
        mMapped = std::exchange(other.mMapped, 0);
    }
    return *this;
}

void MatrixBuffer::free()
{
    if (mMapped > 0)
        munmap(mData, mMapped);
    else
        std::free(mData);
    mData = nullptr;
    mCount = 0;
    mCapacity = 0;
    mMapped = 0;
}

double* MatrixBuffer::resize(std::size_t count, ThreadPool* pool)
{
    if (count <= mCapacity && mData != nullptr) {
        mCount = count;
        return mData;
    }
    free();
    if (count == 0)
        return nullptr;
    if (count > (SIZE_MAX - 2 * kHuge) / sizeof(double))
        throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(double);
    if (bytes < kOwnMappingFrom) {
        // Aligned for the vector kernels, whose loads do not need it but
        // are faster so.
        const std::size_t rounded = (bytes + 63) / 64 * 64;
        void* memory = std::aligned_alloc(64, rounded);
        if (memory == nullptr)
            throw std::bad_alloc();
        mData = static_cast<double*>(memory);
        mCount = count;
        mCapacity = rounded / sizeof(double);
        return mData;
    }
    // Whole huge pages at a huge page's boundary: a mapping one huge page
    // longer, its ends trimmed.
    const std::size_t length = (bytes + kHuge - 1) / kHuge * kHuge;
    void* raw = mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~(std::uintptr_t{kHuge} - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const std::uintptr_t tail = start + length + kHuge - (aligned + length); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    mData = reinterpret_cast<double*>(aligned);
    mCount = count;
    mCapacity = length / sizeof(double);
    mMapped = length;
    mapIn(reinterpret_cast<char*>(aligned), length, pool);
    return mData;
}

} // namespace quarn::engine
