#pragma once
// Rings the bell while orders wait too long: every 30 s it looks at the store's live orders, and
// while any pending order is at least a minute old it rings, at most once a minute. It runs
// whether or not notifications are on and the window is shown. The app root starts it once and
// owns it; destroying it stops it.

#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <QDateTime>
#include <chrono>
#include <optional>

namespace corvel {
namespace platform {
class ProviderContainer;
}

class OverdueOrderBell {
 public:
  static constexpr std::chrono::seconds checkPeriod{30};
  static constexpr std::chrono::seconds overdueAfter{60};
  static constexpr std::chrono::seconds ringInterval{60};

  // The container, the scheduler and the clock must outlive the bell.
  explicit OverdueOrderBell(platform::ProviderContainer& container,
                            platform::Scheduler& scheduler = platform::systemScheduler(),
                            const platform::Clock& clock = platform::systemClock());

  // Starts the periodic check; does nothing when it runs already.
  void start();
  bool isRunning() const { return timer_.isActive(); }
  std::optional<QDateTime> lastRing() const { return lastRing_; }

 private:
  void check();

  platform::ProviderContainer& container_;
  platform::Scheduler& scheduler_;
  const platform::Clock& clock_;
  std::optional<QDateTime> lastRing_;
  platform::TimerHandle timer_;
};

}  // namespace corvel
