#pragma once
// What every benchmark program shares: an application object that notes when the window's
// repaints and layouts end and when a socket has data to read, the process's resident memory and
// CPU time, the command line, and the result lines the scripts read (one JSON object per line:
// {"figure": …, "value": …, "unit": …}).

#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvel::bench {

// Nanoseconds on the steady clock.
std::int64_t nowNs();
// The process's resident memory in MiB (VmRSS).
double residentMiB();
// The heap's bytes in use, in MiB (0 where the C library does not tell): resident memory less
// this is what the allocator holds without using it.
double heapInUseMiB();
// CPU time of the process (user + system) in seconds.
double cpuSeconds();
// CPU time of the calling thread in seconds.
double threadCpuSeconds();
// CPU time of the process's threads whose name starts with `prefix`, in seconds (0 where the
// system does not list its threads). A thread that ended no longer counts.
double namedThreadsCpuSeconds(const QByteArray& prefix);

// The options of a benchmark: --n N, --events COUNT, --seconds S, --screen NAME, --virtual,
// --since-ns T (the launch time on the system clock, in nanoseconds since the epoch).
struct BenchArgs {
  int n = 100;
  int events = 50;
  double seconds = 60;
  QString screen = QStringLiteral("queue");
  bool virtualTime = false;
  std::int64_t sinceNs = 0;

  static BenchArgs parse(const QStringList& arguments);
};

// Prints one result line.
void printResult(const QString& figure, double value, const QString& unit);
// Prints the failure and returns the exit code for it.
int fail(const QString& why);

class BenchApplication final : public QApplication {
 public:
  BenchApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The end of the last repaint (an update request of a window) and of the last layout pass.
  std::int64_t lastRepaintEndNs() const { return lastRepaintEndNs_; }
  std::int64_t lastLayoutEndNs() const { return lastLayoutEndNs_; }
  // The end of the first repaint that ended after `ns`; 0 when none has since clearRepaints().
  std::int64_t firstRepaintEndAfter(std::int64_t ns) const;
  void clearRepaints() { repaintEnds_.clear(); }
  // Repaints and layout passes so far.
  std::uint64_t screenWork() const { return screenWork_; }
  // The first time a socket had data to read since the mark was cleared; 0 while none has.
  std::int64_t firstReadNs() const { return firstReadNs_; }
  void clearReadMark() { firstReadNs_ = 0; }
  // The part of the windows that widgets painted since clearPainted(), in window pixels (each
  // pixel once however many widgets painted it).
  qint64 paintedArea() const;
  void clearPainted() { painted_ = QRegion(); }
  // Timer events delivered so far (Qt's timers: the system scheduler's, the sockets', the
  // widgets'), and how many of them each class of receiver got.
  std::uint64_t timerEvents() const { return timerEvents_; }
  const QHash<QByteArray, std::uint64_t>& timerEventsByReceiver() const { return timerReceivers_; }
  void clearTimerEvents() {
    timerEvents_ = 0;
    timerReceivers_.clear();
  }
  // From now on the events for `root` and its descendants (an in-process stand-in, which is not
  // the program) are timed apart: the CPU time of the thread spent delivering them, and whatever
  // they deliver in turn.
  void timeApart(const QObject* root) { apartRoot_ = root; }
  double apartCpuSeconds() const { return apartCpuSeconds_; }
  // Called after each paint event of a widget with its end time (the start-up figures watch for
  // their first frame).
  std::function<void(QWidget*, std::int64_t)> onPainted;

 private:
  bool deliver(QObject* receiver, QEvent* event);

  std::int64_t lastRepaintEndNs_ = 0;
  std::int64_t lastLayoutEndNs_ = 0;
  std::uint64_t screenWork_ = 0;
  std::uint64_t timerEvents_ = 0;
  QHash<QByteArray, std::uint64_t> timerReceivers_;
  std::int64_t firstReadNs_ = 0;
  std::vector<std::int64_t> repaintEnds_;
  QRegion painted_;
  const QObject* apartRoot_ = nullptr;
  bool inApart_ = false;
  double apartCpuSeconds_ = 0;
};

// The main of an offscreen benchmark: the application, the options, then run; what run throws
// ends the program as a failure.
int benchMain(int argc, char** argv, int (*run)(BenchApplication& app, const BenchArgs& args));

// Runs the event loop until `done` holds or `limit` has passed; whether it holds.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Runs the event loop until a pass has done no repaint or layout.
void drainScreenWork(BenchApplication& app);

// Median, minimum, maximum and 99th percentile of a list of values.
struct Spread {
  double median = 0;
  double min = 0;
  double max = 0;
  double p99 = 0;
};
Spread spreadOf(std::vector<double> values);

}  // namespace corvel::bench
