#include "platform/devices/wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace kubrano {

Wakeup::Wakeup() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

Wakeup::~Wakeup() { close(fd_); }

void Wakeup::Signal() {
    const std::uint64_t one = 1;
    // Only fails when the counter is full, and then a wake-up is pending anyway.
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

void Wakeup::Wait() {
    while (!WaitFor(std::chrono::hours(24))) {
    }
}

bool Wakeup::WaitFor(std::chrono::nanoseconds limit) {
    const auto ns = std::max<std::chrono::nanoseconds::rep>(limit.count(), 0);
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd watched{fd_, POLLIN, 0};
    const int ready = ppoll(&watched, 1, &timeout, nullptr);
    if (ready <= 0) return false;  // timed out or interrupted: the caller looks again
    std::uint64_t count = 0;
    return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

}  // namespace kubrano
