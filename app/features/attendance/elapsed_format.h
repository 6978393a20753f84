#pragma once
// The time on shift as a ticking clock text.

#include <QString>
#include <chrono>

namespace corvel {

// "HH:mm:ss": whole hours (two digits at least, no upper limit), then minutes and seconds modulo
// 60. A negative duration is not clamped: hours truncate toward zero, minutes and seconds take the
// non-negative remainder.
QString formatElapsedHms(std::chrono::seconds elapsed);

}  // namespace corvel
