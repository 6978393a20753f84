// bench_idle --n N --seconds S [--virtual]
// Signed in with N live orders on the order queue and the store socket open, then nothing happens
// for S seconds: the CPU time the process uses meanwhile, and of it the program's own (the
// in-process stand-in's threads and the events of its objects left out). With --virtual the
// session's timers run on virtual time, moved on one second at a time, so the S seconds pass at
// once. Besides the CPU time it gives the timer events that woke the program meanwhile, and writes
// to stderr how many each class of receiver got and the animations that ran as the screen opened
// (the quiet time starts when they have ended), so that whatever still ticks shows by name.

#include "bench/bench_support.h"
#include "bench/floor_bench.h"

#include "devservice/dev_service.h"

#include <QAbstractAnimation>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace corvel;
using namespace corvel::bench;

namespace {

// The animations of widgets that run now, by their class and their widget's class and name.
QStringList runningAnimations() {
  QStringList running;
  for (QWidget* widget : QApplication::allWidgets()) {
    for (const QAbstractAnimation* animation : widget->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly)) {
      if (animation->state() != QAbstractAnimation::Running) continue;
      running.append(QStringLiteral("%1 of %2 \"%3\"")
                         .arg(QString::fromLatin1(animation->metaObject()->className()),
                              QString::fromLatin1(widget->metaObject()->className()), widget->objectName()));
    }
  }
  return running;
}

int runIdle(BenchApplication& app, const BenchArgs& args) {
  FloorBench floor(FloorScreen::queue, args.n, args.virtualTime);
  floor.open();
  drainScreenWork(app);
  // The screen's entries (a tab's selection, a switch, the header's fade) end first: the quiet time
  // is what the program does once the screen stands still.
  for (const QString& animation : runningAnimations()) {
    std::fprintf(stderr, "running as the screen opened: %s\n", qPrintable(animation));
  }
  if (!runUntil([] { return runningAnimations().isEmpty(); }, std::chrono::seconds(10))) {
    std::fprintf(stderr, "still running: %s\n", qPrintable(runningAnimations().join(QStringLiteral(", "))));
  }
  drainScreenWork(app);
  app.clearTimerEvents();
  // The stand-in runs in the process: its threads and the events of its objects are not the program's.
  app.timeApart(&floor.service());
  const double apartBefore = app.apartCpuSeconds();
  const double standInThreadsBefore = namedThreadsCpuSeconds(devservice::workerThreadName);
  const double cpuBefore = cpuSeconds();
  const std::int64_t start = nowNs();
  if (platform::VirtualScheduler* scheduler = floor.virtualScheduler()) {
    for (int second = 0; second < static_cast<int>(args.seconds); ++second) {
      scheduler->advance(std::chrono::seconds(1));
      drainScreenWork(app);
    }
  } else {
    QTimer::singleShot(static_cast<int>(args.seconds * 1000), &app, &QCoreApplication::quit);
    QCoreApplication::exec();
  }
  const double cpu = cpuSeconds() - cpuBefore;
  const double standIn = std::max(0.0, namedThreadsCpuSeconds(devservice::workerThreadName) - standInThreadsBefore) +
                         (app.apartCpuSeconds() - apartBefore);
  const double own = std::max(0.0, cpu - standIn);
  const double wall = static_cast<double>(nowNs() - start) / 1e9;
  const std::uint64_t wakes = app.timerEvents();
  for (auto it = app.timerEventsByReceiver().cbegin(); it != app.timerEventsByReceiver().cend(); ++it) {
    std::fprintf(stderr, "timer events of %s: %llu\n", it.key().constData(), static_cast<unsigned long long>(it.value()));
  }
  floor.checkRows();
  printResult(QStringLiteral("idle_cpu_ms"), cpu * 1000.0, QStringLiteral("ms"));
  printResult(QStringLiteral("idle_cpu_share"), args.seconds > 0 ? cpu / args.seconds : 0, QStringLiteral("share"));
  printResult(QStringLiteral("idle_cpu_program_ms"), own * 1000.0, QStringLiteral("ms"));
  printResult(QStringLiteral("idle_cpu_program_share"), args.seconds > 0 ? own / args.seconds : 0,
              QStringLiteral("share"));
  printResult(QStringLiteral("idle_wall_s"), wall, QStringLiteral("s"));
  printResult(QStringLiteral("idle_timer_events"), static_cast<double>(wakes), QStringLiteral("count"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, &runIdle); }
