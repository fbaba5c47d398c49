#pragma once
// A small pool of worker threads for the two heavy loops of a run: the rows
// of the system matrix and the nodes of the grid.  parallelFor hands out
// chunks of an index range; the calling thread works too and returns when all
// chunks are done.  An exception in any chunk is rethrown in the caller.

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

    unsigned size() const { return static_cast<unsigned>(mWorkers.size()) + 1; }

    // Calls body(begin, end) for consecutive chunks covering [0, count).
    void parallelFor(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body,
                     std::size_t chunk = 0);

private:
    void workerLoop();
    void runChunks();

    std::vector<std::thread> mWorkers;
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
