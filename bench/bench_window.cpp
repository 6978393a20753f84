// bench_window [--since-ns T]
// The peer of the start-up figures: an empty Qt Widgets window of the program's size, from the
// launch to the end of its first frame, and the resident memory then.

#include "bench/bench_support.h"
#include "bench/startup_clock.h"

#include <QWidget>

using namespace corvel::bench;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  BenchApplication app(argc, argv);
  const BenchArgs args = BenchArgs::parse(QCoreApplication::arguments());
  QWidget window;
  window.resize(1280, 720);
  bool painted = false;
  app.onPainted = [&](QWidget* widget, std::int64_t) { painted = painted || widget == &window; };
  window.show();
  if (!runUntil([&] { return painted && app.lastRepaintEndNs() > 0; }, std::chrono::seconds(30))) {
    return fail(QStringLiteral("the window was never drawn"));
  }
  printResult(QStringLiteral("startup_ms"), msSinceLaunch(args.sinceNs, app.lastRepaintEndNs()), QStringLiteral("ms"));
  printResult(QStringLiteral("rss_mib"), residentMiB(), QStringLiteral("MiB"));
  return 0;
}
