#include "solver/ThreadPool.h"

#include <algorithm>
#include <exception>

namespace quarn::engine {

ThreadPool::ThreadPool(unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    mThreads = threads;
    if (threads > 1) {
        // Room for every worker's handle now: the first worker only fills it.
        mOthers.reserve(threads - 2);
        try {
            mFirst = std::thread([this] { firstWorker(); });
        } catch (const std::exception&) {
            // No thread to be had at all: the caller does every loop alone,
            // as it does the share of workers that could not be started.
            mThreads = 1;
        }
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mFirst.joinable())
        mFirst.join();
}

void ThreadPool::firstWorker()
{
    for (unsigned i = 2; i < mThreads; ++i) {
        {
            // A pool already being destroyed needs no more workers.
            std::lock_guard lock(mMutex);
            if (mStop)
                break;
        }
        try {
            mOthers.emplace_back([this] { workerLoop(); });
        } catch (const std::exception&) {
            // No thread to be had: the work is still done, by fewer.
            break;
        }
    }
    workerLoop();
    for (auto& worker : mOthers)
        worker.join();
}

void ThreadPool::runChunks()
{
    for (;;) {
        std::size_t begin = 0;
        std::size_t end = 0;
        const std::function<void(std::size_t, std::size_t)>* body = nullptr;
        {
            std::lock_guard lock(mMutex);
            if (mBody == nullptr || mNext >= mCount)
                return;
            begin = mNext;
            end = std::min(mCount, begin + mChunk);
            mNext = end;
            body = mBody;
            ++mActive;
        }
        try {
            (*body)(begin, end);
        } catch (...) {
            std::lock_guard lock(mMutex);
            if (!mError)
                mError = std::current_exception();
            mNext = mCount; // stop handing out work
        }
        {
            std::lock_guard lock(mMutex);
            --mActive;
            if (mActive == 0 && mNext >= mCount)
                mDone.notify_all();
        }
    }
}

void ThreadPool::workerLoop()
{
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
            if (mStop)
                return;
            seen = mGeneration;
        }
        runChunks();
    }
}

void ThreadPool::parallelFor(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body,
                             std::size_t chunk)
{
    if (count == 0)
        return;
    if (mThreads <= 1 || count == 1) {
        body(0, count);
        return;
    }
    if (chunk == 0)
        chunk = std::max<std::size_t>(1, count / (size() * 8));
    {
        std::lock_guard lock(mMutex);
        mBody = &body;
        mCount = count;
        mChunk = chunk;
        mNext = 0;
        mActive = 0;
        mError = nullptr;
        ++mGeneration;
    }
    mWake.notify_all();
    runChunks();
    std::exception_ptr error;
    {
        std::unique_lock lock(mMutex);
        mDone.wait(lock, [&] { return mActive == 0 && mNext >= mCount; });
        mBody = nullptr;
        error = mError;
        mError = nullptr;
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace quarn::engine
