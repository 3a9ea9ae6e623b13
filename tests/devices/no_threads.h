#pragma once
// A thread maker that fails as std::thread does when the system has no
// thread or memory to give: for devices that cannot be opened for that.

#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

#include "platform/devices/leavable_thread.h"

namespace kubrano::test {

class NoThreads {
public:
    ThreadMaker Maker() {
        return [this](std::function<void()>) -> std::thread {
            ++asked_;
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread to give");
        };
    }
    // How many threads were asked for.
    int Asked() const { return asked_; }

private:
    std::atomic<int> asked_{0};
};

}  // namespace kubrano::test
