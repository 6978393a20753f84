/*
 * Takes a benchmark's readings from inside the measured process: time from the steady clock,
 * memory and CPU time from /proc and the C library, and screen activity from the Qt events
 * themselves. An event enters BenchApplication through notify, which settles whether its CPU time
 * is booked apart, and goes on to deliver, which sets the marks and counters around the normal Qt
 * dispatch. runUntil and drainScreenWork turn the event loop that feeds those marks, and
 * drainScreenWork stops by the counter deliver advances. Figures go to stdout and failures to
 * stderr, so a script reading the figures does not meet the error text.
 */
#include "bench/bench_support.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvel::bench {

// The zero of this clock is arbitrary: compare its readings with one another, not with the
// wall-clock launch time in BenchArgs::sinceNs.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double residentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("VmRSS:")) continue;
    // The kernel gives the figure in kB: "VmRSS:   20480 kB" loses its label and padding, and
    // 20480 / 1024 gives 20 MiB.
    return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0;
}

double heapInUseMiB() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped outside the arenas and are missing from uordblks, so hblkhd has to be
  // added.
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

double cpuSeconds() {
  timespec spent{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

double threadCpuSeconds() {
  timespec spent{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

namespace {

// The CPU time of one thread of the process from /proc: the scheduler's nanoseconds where the
// kernel keeps them, else the user and system clock ticks.
double taskCpuSeconds(const QString& task) {
  QFile schedstat(task + QStringLiteral("/schedstat"));
  if (schedstat.open(QIODevice::ReadOnly)) {
    bool read = false;
    const double ns = schedstat.readAll().split(' ').value(0).toDouble(&read);
    // Text that is not a number falls through to the tick count instead of passing for zero time.
    if (read) return ns / 1e9;
  }
  QFile stat(task + QStringLiteral("/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  // The name, in parentheses, may hold spaces: the fields are counted after it (state is the
  // third field, utime the fourteenth).
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // The split starts at the third field, so field k sits at index k - 3: utime (14) at 11 and
  // stime (15) at 12.
  const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

double namedThreadsCpuSeconds(const QByteArray& prefix) {
  const QDir tasks(QStringLiteral("/proc/self/task"));
  double seconds = 0;
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString task = tasks.filePath(tid);
    QFile comm(task + QStringLiteral("/comm"));
    // A thread may end between the listing and this read; its file then fails to open and it is
    // skipped. The kernel keeps 15 characters of a thread name, so a longer prefix matches
    // nothing.
    if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith(prefix)) continue;
    seconds += taskCpuSeconds(task);
  }
  return seconds;
}

// An option without a value, or with one that is not a number, sets its numeric field to 0 rather
// than leaving the default.
BenchArgs BenchArgs::parse(const QStringList& arguments) {
  BenchArgs args;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    const QString value = arguments.value(i + 1);
    if (name == QLatin1String("--virtual")) {
      args.virtualTime = true;
      continue;
    }
    if (name == QLatin1String("--n")) {
      args.n = value.toInt();
    } else if (name == QLatin1String("--events")) {
      args.events = value.toInt();
    } else if (name == QLatin1String("--seconds")) {
      args.seconds = value.toDouble();
    } else if (name == QLatin1String("--screen")) {
      args.screen = value;
    } else if (name == QLatin1String("--since-ns")) {
      args.sinceNs = value.toLongLong();
    } else {
      // An unknown word is passed over alone, so the word after it is still examined as an option.
      continue;
    }
    // Steps over the value just used: for "--n 20 --virtual" the next word examined is
    // "--virtual".
    ++i;
  }
  return args;
}

void printResult(const QString& figure, double value, const QString& unit) {
  // The strings are not escaped, so figure and unit must hold no quotes or backslashes. Values
  // keep six significant digits: 1234567 prints as 1.23457e+06.
  std::printf("{\"figure\": \"%s\", \"value\": %.6g, \"unit\": \"%s\"}\n", qPrintable(figure), value, qPrintable(unit));
  std::fflush(stdout);
}

int fail(const QString& why) {
  std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(why));
  std::fflush(stderr);
  return 1;
}

BenchApplication::BenchApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BenchApplication::notify(QObject* receiver, QEvent* event) {
  // Events delivered while one is being timed already lie within its span; timing them again would
  // count them twice. An outer event of 5 ms with a nested one of 2 ms adds 5, not 7.
  if (!apartRoot_ || inApart_ || QThread::currentThread() != thread()) return deliver(receiver, event);
  bool apart = false;
  for (const QObject* owner = receiver; owner && !apart; owner = owner->parent()) apart = owner == apartRoot_;
  if (!apart) return deliver(receiver, event);
  inApart_ = true;
  const double start = threadCpuSeconds();
  const bool handled = deliver(receiver, event);
  apartCpuSeconds_ += threadCpuSeconds() - start;
  inApart_ = false;
  return handled;
}

bool BenchApplication::deliver(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  // Stamped before the handler runs, so the mark is when the data was noticed and not when it had
  // been read.
  if (type == QEvent::SockAct && firstReadNs_ == 0) {
    const auto* notifier = qobject_cast<QSocketNotifier*>(receiver);
    if (notifier && notifier->type() == QSocketNotifier::Read) firstReadNs_ = nowNs();
  }
  if (type == QEvent::Timer) {
    ++timerEvents_;
    ++timerReceivers_[QByteArray(receiver->metaObject()->className())];
  }
  if (type == QEvent::Paint && receiver->isWidgetType()) {
    auto* painting = static_cast<QWidget*>(receiver);
    // A paint region is in the widget's own coordinates. A child at (100, 40) that paints 20 by 10
    // at its origin adds that rectangle at (100, 40).
    const QPoint offset = painting->mapTo(painting->window(), QPoint(0, 0));
    painted_ += static_cast<QPaintEvent*>(event)->region().translated(offset);
  }
  const bool handled = QApplication::notify(receiver, event);
  if (type == QEvent::UpdateRequest || type == QEvent::Expose || type == QEvent::LayoutRequest ||
      type == QEvent::Paint) {
    // Taken after dispatch, so the time includes whatever the handler painted or laid out in
    // nested events.
    const std::int64_t end = nowNs();
    auto* widget = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    const bool window = receiver->isWindowType() || (widget && widget->isWindow());
    if ((type == QEvent::UpdateRequest || type == QEvent::Expose) && window) {
      lastRepaintEndNs_ = end;
      // Appended in the order the repaints end, which keeps the list ascending for the binary
      // search in firstRepaintEndAfter.
      repaintEnds_.push_back(end);
      ++screenWork_;
    } else if (type == QEvent::LayoutRequest) {
      lastLayoutEndNs_ = end;
      ++screenWork_;
    } else if (type == QEvent::Paint && widget && onPainted) {
      // For a paint nested in its window's update or expose event, this runs before
      // lastRepaintEndNs_ takes in that frame; a caller wanting the frame's end must wait for the
      // outer event.
      onPainted(widget, end);
    }
  }
  return handled;
}

int benchMain(int argc, char** argv, int (*run)(BenchApplication& app, const BenchArgs& args)) {
  // Qt picks its platform plugin while the application is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  BenchApplication app(argc, argv);
  try {
    return run(app, BenchArgs::parse(QCoreApplication::arguments()));
  } catch (const std::exception& error) {
    return fail(QString::fromUtf8(error.what()));
  }
}

qint64 BenchApplication::paintedArea() const {
  qint64 area = 0;
  // The rectangles of a QRegion do not overlap, so their areas can simply be added.
  for (const QRect& rect : painted_) area += static_cast<qint64>(rect.width()) * rect.height();
  return area;
}

std::int64_t BenchApplication::firstRepaintEndAfter(std::int64_t ns) const {
  // Strictly after: with ends at 100, 200 and 300, asking for 200 gives 300.
  const auto found = std::upper_bound(repaintEnds_.begin(), repaintEnds_.end(), ns);
  return found == repaintEnds_.end() ? 0 : *found;
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const std::int64_t deadline = nowNs() + std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count();
  // Wakes the waiting loop now and then, so that the limit is seen even when nothing happens.
  QTimer wake;
  // These ticks pass through deliver as well, so they show up in timerEvents() under QTimer.
  wake.start(50);
  // The condition is tested before the clock, so one that already holds succeeds whatever the
  // limit. A long handler can overrun the limit, which is looked at only between passes.
  while (!done()) {
    if (nowNs() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void drainScreenWork(BenchApplication& app) {
  // Two quiet passes in a row are needed, because a pass without screen work may still post some
  // for the next. There is no time limit, so the screen must be one that comes to rest.
  for (int idle = 0; idle < 2;) {
    const std::uint64_t before = app.screenWork();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    idle = app.screenWork() == before ? idle + 1 : 0;
  }
}

Spread spreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  const auto at = [&values](double share) {
    // Rounds to the nearest rank: with 10 values the median is index 5 (4.5 + 0.5), the upper of
    // the middle two, and p99 is index 9 (9.41 cut down), the maximum. An empty list must have
    // returned before this, as size() - 1 would wrap.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
  };
  spread.median = at(0.5);
  spread.min = values.front();
  spread.max = values.back();
  spread.p99 = at(0.99);
  return spread;
}

}  // namespace corvel::bench
