#include "solver/ThreadPool.h"

#include "NoThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace quarn::engine;

namespace {

// Runs one parallelFor and returns how often each index was visited.
std::vector<int> visits(ThreadPool& pool, std::size_t count, std::size_t chunk)
{
    std::vector<std::atomic<int>> seen(count);
    pool.parallelFor(
        count,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                seen[i].fetch_add(1, std::memory_order_relaxed);
        },
        chunk);
    std::vector<int> result;
    for (const auto& s : seen)
        result.push_back(s.load());
    return result;
}

} // namespace

// The workers start in the background: a loop run at once, while some of
// them do not exist yet, still visits every index exactly once, and so do
// the loops after it; the pool's size is the one asked for from the start.
TEST(ThreadPool, LoopRightAfterConstructionDoesAllTheWork)
{
    struct Case {
        unsigned threads;
        std::size_t count;
        std::size_t chunk;
    };
    const Case cases[] = {{1, 1000, 0}, {2, 1000, 0}, {4, 1, 0}, {4, 7, 1}, {8, 1000, 0},
                          {8, 100000, 0}, {16, 5000, 3}, {0, 2000, 0}};
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            ThreadPool pool(c.threads);
            if (c.threads > 0) {
                EXPECT_EQ(pool.size(), c.threads);
            }
            for (int loop = 0; loop < 3; ++loop) {
                const std::vector<int> seen = visits(pool, c.count, c.chunk);
                for (std::size_t i = 0; i < seen.size(); ++i)
                    ASSERT_EQ(seen[i], 1) << "threads " << c.threads << " count " << c.count << " index " << i
                                          << " loop " << loop;
            }
        }
    }
}

// Destroyed at once (the run ends on a bad command file before any
// loop), the pool joins every thread it started (a thread left unjoined
// ends the test program); so it does after a loop that threw, and the
// error reaches the caller.
TEST(ThreadPool, DestructionRightAfterConstructionJoinsCleanly)
{
    for (int round = 0; round < 200; ++round) {
        ThreadPool pool(8);
    }
    for (int round = 0; round < 50; ++round) {
        ThreadPool pool(8);
        EXPECT_THROW(pool.parallelFor(
                         100,
                         [](std::size_t begin, std::size_t) {
                             if (begin == 0)
                                 throw std::runtime_error("chunk failed");
                         },
                         1),
                     std::runtime_error);
    }
}

// Every worker does come up and takes part: four chunks that each wait for
// four different threads to hold one finish only if the caller and all
// three workers, however late they started, joined the loop.
TEST(ThreadPool, LateWorkersJoinTheLoopUnderWay)
{
    for (int round = 0; round < 10; ++round) {
        ThreadPool pool(4);
        std::mutex mutex;
        std::condition_variable arrived;
        std::set<std::thread::id> ids;
        bool allCame = true;
        pool.parallelFor(
            4,
            [&](std::size_t, std::size_t) {
                std::unique_lock lock(mutex);
                ids.insert(std::this_thread::get_id());
                arrived.notify_all();
                if (!arrived.wait_for(lock, std::chrono::seconds(20), [&] { return ids.size() == 4; }))
                    allCame = false;
            },
            1);
        EXPECT_TRUE(allCame) << "only " << ids.size() << " threads took part";
        EXPECT_EQ(ids.size(), 4u);
    }
}

// Where no thread can be started at all (a process or memory limit of the
// machine), the pool is still made and the caller does every loop alone,
// as it does when only some workers could be started: the run goes on to
// its files instead of ending without a word.
TEST(ThreadPool, NoThreadToBeHadLeavesTheWorkToTheCaller)
{
#ifdef QUARN_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers' run-times do not run under a limit on the address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto alone = [] {
        quarn::test::refuseNewThreads();
        for (const unsigned threads : {2u, 8u}) {
            ThreadPool pool(threads);
            for (const std::size_t count : {std::size_t(1), std::size_t(1000)}) {
                for (const int seen : visits(pool, count, 0))
                    if (seen != 1)
                        std::_Exit(6);
            }
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(alone(), ::testing::ExitedWithCode(0), "");
#endif
}
