#include "solver/MatrixBuffer.h"
#include "solver/ThreadPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>

using namespace quarn::engine;

// A matrix of a megabyte or more lies on whole huge pages (aligned to 2 MB,
// its capacity rounded up to them); a smaller one is aligned for the vector
// kernels.  Storage that holds a request is kept with its contents; a
// larger request gets new storage; a move hands the storage over.
TEST(MatrixBuffer, HugePagesAndReuse)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    ThreadPool pool(3);
    MatrixBuffer buffer;
    EXPECT_EQ(buffer.data(), nullptr);
    const std::size_t thousand = 1021 * 1021;
    double* data = buffer.resize(thousand, &pool);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % kHuge, 0u);
    EXPECT_EQ(buffer.capacity() * sizeof(double) % kHuge, 0u);
    EXPECT_GE(buffer.capacity(), thousand);
    data[0] = 1.5;
    data[thousand - 1] = -2.5;
    EXPECT_EQ(buffer.resize(thousand, &pool), data);
    EXPECT_EQ(buffer.resize(1000 * 1000, nullptr), data);
    EXPECT_EQ(buffer.size(), 1000u * 1000u);
    EXPECT_EQ(data[0], 1.5);
    EXPECT_EQ(data[thousand - 1], -2.5);

    MatrixBuffer moved = std::move(buffer);
    EXPECT_EQ(moved.data(), data);
    EXPECT_EQ(buffer.data(), nullptr);
    double* larger = moved.resize(2000 * 2000, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(larger) % kHuge, 0u);
    larger[2000 * 2000 - 1] = 3.0;

    MatrixBuffer small;
    double* few = small.resize(300 * 300, &pool);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(few) % 64, 0u);
    few[300 * 300 - 1] = 4.0;
    EXPECT_EQ(small.resize(0, nullptr), few); // held: kept
}

// Memory that cannot be had is std::bad_alloc (quarn1's "Not enough memory
// for this model."), never a smaller buffer: counts whose bytes overflow
// the size type, or whose mapping with its huge page of margin would, and
// a count no address space holds.  The buffer is then empty, and serves
// the next request that fits.
TEST(MatrixBuffer, RequestThatCannotBeHadIsBadAlloc)
{
    ThreadPool pool(2);
    for (const std::size_t count : {SIZE_MAX, SIZE_MAX / sizeof(double) + 1, SIZE_MAX / sizeof(double),
                                    (SIZE_MAX - (std::size_t{1} << 21)) / sizeof(double), std::size_t{1} << 45}) {
        SCOPED_TRACE(count);
        MatrixBuffer buffer;
        ASSERT_NE(buffer.resize(1000 * 1000, nullptr), nullptr);
        EXPECT_THROW(buffer.resize(count, &pool), std::bad_alloc);
        EXPECT_EQ(buffer.data(), nullptr);
        EXPECT_EQ(buffer.capacity(), 0u);
        double* data = buffer.resize(300 * 300, nullptr);
        ASSERT_NE(data, nullptr);
        data[300 * 300 - 1] = 1.0;
    }
}
