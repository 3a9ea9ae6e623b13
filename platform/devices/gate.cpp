/*
 * Sets the flag before it signals, so that a woken waiter finds the gate open.
 */
#include "platform/devices/gate.h"

namespace kubrano {

void Gate::Open() {
    open_.store(true, std::memory_order_release);
    wakeup_.Signal();
}

bool Gate::IsOpen() const { return open_.load(std::memory_order_acquire); }

void Gate::WaitOpen() {
    while (!IsOpen()) wakeup_.Wait();
}

}  // namespace kubrano
