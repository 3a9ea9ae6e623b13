/*
 * Checks that a Wakeup keeps a signal until a wait takes it, whichever thread gave it, and that a
 * timed wait tells by its result whether one came.
 */
#include "platform/devices/wakeup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kubrano {
namespace {

using namespace std::chrono_literals;

TEST(DevicesWakeup, SignalsGivenBeforeTheWaitAreKeptAndTakenTogether) {
    Wakeup wakeup;
    EXPECT_FALSE(wakeup.WaitFor(0ns)) << "no signal yet";
    EXPECT_FALSE(wakeup.WaitFor(-5ms)) << "a deadline already passed does not wait for ever";
    wakeup.Signal();
    wakeup.Signal();
    EXPECT_TRUE(wakeup.WaitFor(0ns));
    EXPECT_FALSE(wakeup.WaitFor(1ms)) << "both signals went with one wait";
}

TEST(DevicesWakeup, SignalFromAnotherThreadEndsAWait) {
    Wakeup wakeup;
    std::thread other([&] {
        std::this_thread::sleep_for(20ms);
        wakeup.Signal();
    });
    // The full 20 s pass only if the signal is lost.
    EXPECT_TRUE(wakeup.WaitFor(20s));
    other.join();
}

}  // namespace
}  // namespace kubrano
