#include "bench/startup_clock.h"

#include "bench/bench_support.h"

#include <unistd.h>
#include <QFile>
#include <ctime>

namespace corvel::bench {
namespace {

std::int64_t realtimeNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t boottimeNs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The process's start in nanoseconds since boot (field 22 of /proc/self/stat, in clock ticks).
std::int64_t processStartSinceBootNs() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  // After the name, the fields start at the third ("state"): the start time is the 22nd.
  const qint64 ticks = fields.value(22 - 3).toLongLong();
  return ticks * 1'000'000'000 / sysconf(_SC_CLK_TCK);
}

}  // namespace

double msSinceLaunch(std::int64_t sinceNs, std::int64_t steadyNs) {
  const std::int64_t ago = nowNs() - steadyNs;
  if (sinceNs > 0) return static_cast<double>(realtimeNs() - ago - sinceNs) / 1e6;
  return static_cast<double>(boottimeNs() - ago - processStartSinceBootNs()) / 1e6;
}

}  // namespace corvel::bench
