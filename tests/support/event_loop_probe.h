#pragma once
// Watches how long the event loop stays away: a timer that should fire every few milliseconds
// notes the longest stretch of work this thread did between two of its turns. A test starts it,
// lets the app work, and checks that the window kept answering.
//
//   EventLoopProbe probe;
//   QTRY_VERIFY(screenShowsTheList());
//   QVERIFY(probe.longestGap() < std::chrono::seconds(1));
//
// The stretch is counted in the thread's own processor time, not on the wall clock: on a loaded
// machine (tests run side by side under the sanitizers) the thread waits for a core between two
// turns, and that wait says nothing about the code under test.

#include <QTimer>
#include <chrono>
#include <ctime>

namespace corvel::test {

class EventLoopProbe {
 public:
  EventLoopProbe() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
    last_ = threadTime();
    timer_.start();
  }

  // The longest the event loop was away so far, up to now.
  std::chrono::milliseconds longestGap() {
    note();
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
  }

 private:
  static std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }

  void note() {
    const std::chrono::nanoseconds now = threadTime();
    if (now - last_ > longest_) longest_ = now - last_;
    last_ = now;
  }

  QTimer timer_;
  std::chrono::nanoseconds last_{};
  std::chrono::nanoseconds longest_{};
};

}  // namespace corvel::test
