/*
 * Adds up the user and system time that getrusage reports for this process, each converted from
 * seconds plus microseconds to nanoseconds.
 */
#include "bench/process_cpu.h"

#include <sys/resource.h>

namespace kubrano {
namespace {

std::chrono::nanoseconds FromTimeval(const timeval& value) {
    return std::chrono::seconds{value.tv_sec} + std::chrono::microseconds{value.tv_usec};
}

}  // namespace

std::chrono::nanoseconds ProcessCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return FromTimeval(usage.ru_utime) + FromTimeval(usage.ru_stime);
}

}  // namespace kubrano
