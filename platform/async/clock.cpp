/*
 * Keeps one process-wide atomic pointer to a replacement clock, where null stands for the system
 * clock, so reading the time needs no setup.
 */
#include "platform/async/clock.h"

#include <atomic>

namespace corvel::platform {
namespace {

class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::atomic<const Clock*>& appClockSlot() {
  static std::atomic<const Clock*> slot{nullptr};
  return slot;
}

}  // namespace

const Clock& systemClock() {
  static const SystemClock clock;
  return clock;
}

QDateTime appClock() {
  const Clock* clock = appClockSlot().load();
  return clock ? clock->now() : systemClock().now();
}

// Swaps in one atomic step, so the returned pointer is exactly the one replaced.
const Clock* setAppClock(const Clock* clock) { return appClockSlot().exchange(clock); }

}  // namespace corvel::platform
