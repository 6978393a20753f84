/*
 * Suspends the awaiting coroutine on a QCoro timer while the event loop runs on.
 */
#include "app/core/net/wait_scheduler.h"

#include <QCoroTimer>

namespace corvel {

QCoro::Task<> TimerWaitScheduler::wait(std::chrono::milliseconds delay) {
  co_await QCoro::sleepFor(delay);
}

}  // namespace corvel
