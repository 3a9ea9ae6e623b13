/*
 * Checks how long the end of a LeavableThread's scope waits for its work: until the work is done,
 * or until the given limit, after which the work runs on alone. The timed tests put the thread in
 * an inner block, so the wait falls at its closing brace. Flags and wakeups are shared pointers
 * captured by value, because work left behind may outlive the block.
 */
#include "platform/devices/leavable_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/devices/wakeup.h"
#include "tests/devices/no_threads.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

TEST(DevicesLeavableThread, WorkThatEndsInTimeIsWaitedFor) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    {
        const LeavableThread thread(
            [ended] {
                // Well under the 5 s limit, yet long enough that leaving the block without a wait
                // would find the flag still false.
                std::this_thread::sleep_for(30ms);
                *ended = true;
            },
            5s);
    }
    EXPECT_TRUE(*ended);
}

TEST(DevicesLeavableThread, WorkThatHangsIsLeftBehindAndEndsOnItsOwn) {
    // The work owns what it touches, as a hung device's open would.
    auto release = std::make_shared<Wakeup>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const auto leaving = std::chrono::steady_clock::now();
    {
        const LeavableThread thread(
            [release, ended] {
                release->Wait();
                *ended = true;
            },
            50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - leaving, 2s);
    // This cannot race: the work stays blocked until the signal below.
    EXPECT_FALSE(*ended);
    release->Signal();
    // The thread object is gone, so the end of the work can only be polled for.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!*ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(*ended);
}

TEST(DevicesLeavableThread, ThreadThatCannotBeMadeRunsNothingAndIsNotWaitedFor) {
    test::NoThreads noThreads;
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto leaving = std::chrono::steady_clock::now();
    {
        const LeavableThread thread([ran] { *ran = true; }, 5s, noThreads.Maker());
        EXPECT_FALSE(thread.Started());
    }
    // Far below the 5 s limit, which a wait for the missing thread would use up.
    EXPECT_LT(std::chrono::steady_clock::now() - leaving, 2s);
    EXPECT_EQ(noThreads.Asked(), 1);
    EXPECT_FALSE(*ran);
}

// Out of memory in a device's work ends that device's thread, not the program.
TEST(DevicesLeavableThread, WorkThatRunsOutOfMemoryEndsItsThreadAlone) {
    const LeavableThread thread([] { throw std::bad_alloc(); }, 5s);
    EXPECT_TRUE(thread.Started());
}

}  // namespace
}  // namespace kubrano
