#pragma once
// CPU time the whole process has used, for the load measurements.

#include <chrono>

namespace kubrano {

// User plus system time of all threads since the process started.
std::chrono::nanoseconds ProcessCpuTime();

}  // namespace kubrano
