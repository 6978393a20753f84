#pragma once
// Where the network code waits (between retries): on timers in the app, on a virtual clock in
// tests.

#include <QCoroTask>
#include <chrono>
#include <memory>

namespace corvel {

class WaitScheduler {
 public:
  virtual ~WaitScheduler() = default;
  // Completes once the delay has passed.
  virtual QCoro::Task<> wait(std::chrono::milliseconds delay) = 0;
};

// Waits on a single-shot timer of the event loop.
class TimerWaitScheduler final : public WaitScheduler {
 public:
  QCoro::Task<> wait(std::chrono::milliseconds delay) override;
};

}  // namespace corvel
