#pragma once
// Watches how long the event loop stays away: a timer that should fire every few milliseconds
// notes the longest gap between two of its turns. A test starts it, lets the app work, and checks
// that the window kept answering.
//
//   EventLoopProbe probe;
//   QTRY_VERIFY(screenShowsTheList());
//   QVERIFY(probe.longestGap() < std::chrono::seconds(1));

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

namespace corvel::test {

class EventLoopProbe {
 public:
  EventLoopProbe() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
    clock_.start();
    timer_.start();
  }

  // The longest the event loop was away so far, up to now.
  std::chrono::milliseconds longestGap() {
    note();
    return std::chrono::milliseconds(longest_);
  }

 private:
  void note() {
    const qint64 gap = clock_.restart();
    if (gap > longest_) longest_ = gap;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

}  // namespace corvel::test
