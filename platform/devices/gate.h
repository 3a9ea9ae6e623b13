#pragma once
// A gate that one device thread waits at until another thread opens it.

#include <atomic>

#include "platform/devices/wakeup.h"

namespace kubrano {

// Shut when made, open for good once opened. Open never blocks and may come
// from any thread, any number of times; one thread at a time waits.
class Gate {
public:
    void Open();
    bool IsOpen() const;
    // Sleeps until the gate is open; returns at once if it is.
    void WaitOpen();

private:
    std::atomic<bool> open_{false};
    Wakeup wakeup_;
};

}  // namespace kubrano
