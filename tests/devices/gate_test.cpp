#include "platform/devices/gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// A lost opening shows as a wait that never ends (CTest's timeout).
TEST(DevicesGate, OpeningIsNeverLostAndLastsForGood) {
    Gate early;
    EXPECT_FALSE(early.IsOpen());
    early.Open();
    early.Open();
    early.WaitOpen();  // opened before the wait
    early.WaitOpen();  // and still open
    EXPECT_TRUE(early.IsOpen());

    Gate later;
    std::atomic<bool> through{false};
    std::thread waiter([&] {
        later.WaitOpen();
        through = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(through) << "a shut gate let its waiter through";
    later.Open();  // from another thread than the waiter's
    waiter.join();
    EXPECT_TRUE(through);
}

}  // namespace
}  // namespace kubrano
