#pragma once
// A small pool of worker threads for the two heavy loops of a run: the rows
// of the system matrix and the nodes of the grid.  parallelFor hands out
// chunks of an index range; the calling thread works too and returns when all
// chunks are done.  An exception in any chunk is rethrown in the caller.
//
// Starting a thread costs a few tenths of a millisecond, so the constructor
// starts only the first worker, which starts the others: the caller goes on
// (reading and checking its input) while they come up.  A parallelFor that
// runs before all of them exist is still done whole, by the caller and the
// workers there are; a late worker joins the loop under way.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn::engine {

class ThreadPool {
public:
    // 0 threads: one per hardware thread.
    explicit ThreadPool(unsigned threads = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The threads the pool works with (the caller's included), whether or
    // not all of its workers have started yet: chunks are sized by it.
    unsigned size() const { return mThreads; }

    // Calls body(begin, end) for consecutive chunks covering [0, count).
    void parallelFor(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body,
                     std::size_t chunk = 0);

private:
    void firstWorker();
    void workerLoop();
    void runChunks();

    unsigned mThreads = 1;
    // The first worker; it alone starts, and at the end joins, the others.
    std::thread mFirst;
    std::vector<std::thread> mOthers;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    const std::function<void(std::size_t, std::size_t)>* mBody = nullptr;
    std::size_t mCount = 0;
    std::size_t mChunk = 1;
    std::size_t mNext = 0;
    std::size_t mActive = 0;
    unsigned long mGeneration = 0;
    bool mStop = false;
    std::exception_ptr mError;
};

// parallelFor on the pool when there is one, else the whole range on the
// calling thread.
template <typename Body>
void forEachChunk(ThreadPool* pool, std::size_t count, Body&& body, std::size_t chunk = 0)
{
    if (pool)
        pool->parallelFor(count, body, chunk);
    else
        body(0, count);
}

} // namespace quarn::engine
