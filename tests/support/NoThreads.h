#pragma once
// For a test of what a program does where no thread can be started (a
// process or memory limit of the machine).  refuseNewThreads() runs in a
// death test's child: it holds the address space a little above what the
// process already uses, too small for a thread's stack, and ends the child
// with status 4 where the limit cannot be set or 5 where a thread still
// starts (the case is then not made).  The sanitizers' run-times cannot run
// under such a limit: their builds skip these tests.

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUARN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUARN_TEST_SANITIZED 1
#endif
#endif

namespace quarn::test {

inline void refuseNewThreads()
{
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + (4u << 20);
    if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        return;
    }
    std::_Exit(5);
}

} // namespace quarn::test
