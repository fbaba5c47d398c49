#pragma once
// The storage of a dense system's matrix: n x n doubles, column by column,
// kept from one factorisation to the next while the size stays.  A matrix
// of a megabyte or more is a mapping of its own, aligned to and rounded up
// to whole huge pages, so that all of it can be backed by them: a matrix
// of a thousand unknowns (8 MB) at an arbitrary address in 4 kB pages
// leaves about half of it outside the huge pages, and each of its 4 kB
// pages costs a page fault on first touch, which is dear in a virtual
// machine (about ten microseconds each here).

#include <cstddef>

namespace quarn::engine {

class ThreadPool;

class MatrixBuffer {
public:
    MatrixBuffer() = default;
    ~MatrixBuffer();
    MatrixBuffer(MatrixBuffer&& other) noexcept;
    MatrixBuffer& operator=(MatrixBuffer&& other) noexcept;
    MatrixBuffer(const MatrixBuffer&) = delete;
    MatrixBuffer& operator=(const MatrixBuffer&) = delete;

    // Room for `count` doubles: the storage there is where it holds that
    // many, its contents as they were; else new storage, mapped in on the
    // pool (or this thread) before it is returned.  Throws std::bad_alloc
    // when the memory cannot be had.
    double* resize(std::size_t count, ThreadPool* pool);
    double* data() const { return mData; }
    std::size_t size() const { return mCount; }
    // How many doubles the storage there holds.
    std::size_t capacity() const { return mCapacity; }

private:
    void free();

    double* mData = nullptr;
    std::size_t mCount = 0;
    std::size_t mCapacity = 0;
    std::size_t mMapped = 0; // bytes of an own mapping, 0 for the heap
};

} // namespace quarn::engine
