#pragma once
// The start-up figures: from the launch of the process to the end of a first frame.

#include <cstdint>

namespace corvel::bench {

// Milliseconds from the launch to a moment of the steady clock (nowNs()). The launch is sinceNs
// when given (the system clock's nanoseconds since the epoch, as `date +%s%N` prints them before
// the program starts), else the process's own start time as the system keeps it.
double msSinceLaunch(std::int64_t sinceNs, std::int64_t steadyNs);

}  // namespace corvel::bench
