// bench_live --screen queue|kitchen --n N --events COUNT
// N live orders on the order queue (or N lines to cook on the kitchen board), then a stream of
// store events from the stand-in, one at a time: for each, the time from the frame's arrival on
// the socket to the end of the first repaint once the widgets hold the change (animations that it
// starts are not waited for); and the CPU time per event, twice: the process's, stand-in included,
// and the program's own, without the stand-in (its worker threads, the events of its objects on
// the main thread, the script that makes each event) and without the benchmark's own checks. The
// time to open the screen, given whole and as the program's own, starts from the home page at rest
// with the stand-in seeded, as a person opens it (seeding and the home's loads are not the
// screen's); the memory is given whole and without the seed's share, once the
// program is at rest after the open (and as the open ended, without the seed's share).
// About one event in ten is an order's status without its lines' ("item_status"), as a busy store
// sends them: the program loads its list again for each (the script's own mix).
// Fails when a change does not reach the screen or the rows differ from the stand-in's.

#include "app/core/net/api_client_provider.h"
#include "bench/bench_support.h"
#include "bench/floor_bench.h"

#include <QNetworkReply>
#include <QThreadPool>
#include <algorithm>
#include <map>
#include <vector>

using namespace corvel;
using namespace corvel::bench;

namespace {

constexpr auto eventLimit = std::chrono::seconds(30);

// How long the spans cover of the time from `from` to `to` (spans that overlap count once).
std::int64_t unionNs(std::vector<std::pair<qint64, qint64>> spans, std::int64_t from, std::int64_t to) {
  std::sort(spans.begin(), spans.end());
  std::int64_t covered = 0;
  std::int64_t reached = from;
  for (const auto& [start, end] : spans) {
    const std::int64_t clippedEnd = std::min<std::int64_t>(end, to);
    const std::int64_t clippedStart = std::max<std::int64_t>(start, reached);
    if (clippedEnd > clippedStart) covered += clippedEnd - clippedStart;
    reached = std::max(reached, clippedEnd);
  }
  return covered;
}

int runLive(BenchApplication& app, const BenchArgs& args) {
  const FloorScreen screen = args.screen == QLatin1String("kitchen") ? FloorScreen::kitchen : FloorScreen::queue;
  FloorBench floor(screen, args.n, false);
  // The open's CPU time as well, on a loaded machine a steadier figure than its time: the
  // process's, and the program's own without the stand-in's (its workers, the events of its
  // objects on this thread, its seeding).
  // The program's replies to the live list.
  qsizetype listReplies = 0;
  QObject::connect(floor.fixture().container->read(networkAccessManagerProvider).get(), &QNetworkAccessManager::finished,
                   &app, [&listReplies](QNetworkReply* reply) {
                     if (reply->url().path().endsWith(QLatin1String("/orders/pending"))) ++listReplies;
                   });
  // The stand-in's answers, from each request's arrival to its last byte written: while one is
  // being answered the open waits on the stand-in, so the open less their union is the program's.
  std::vector<std::pair<qint64, qint64>> answers;
  QObject::connect(&floor.service(), &devservice::DevService::answerWritten, &app,
                   [&answers](const devservice::Request&, qint64 arrivedNs, qint64 writtenNs) {
                     answers.emplace_back(arrivedNs, writtenNs);
                   });
  app.timeApart(&floor.service());
  // Seeding the stand-in and the home's loads are not the screen's opening.
  floor.prepare();
  const double openCpuBefore = cpuSeconds();
  const double openStandInBefore = namedThreadsCpuSeconds(devservice::workerThreadName) + app.apartCpuSeconds();
  const std::int64_t opening = nowNs();
  floor.open();
  drainScreenWork(app);
  const std::int64_t opened = nowNs();
  const double openMs = static_cast<double>(opened - opening) / 1e6;
  const double answeringMs = static_cast<double>(unionNs(answers, opening, opened)) / 1e6;
  printResult(QStringLiteral("open_ms"), openMs, QStringLiteral("ms"));
  printResult(QStringLiteral("open_standin_answering_ms"), answeringMs, QStringLiteral("ms"));
  printResult(QStringLiteral("open_program_ms"), std::max(0.0, openMs - answeringMs), QStringLiteral("ms"));
  const double openCpu = (cpuSeconds() - openCpuBefore) * 1000.0;
  const double openStandIn =
      (namedThreadsCpuSeconds(devservice::workerThreadName) + app.apartCpuSeconds() - openStandInBefore) * 1000.0;
  printResult(QStringLiteral("open_cpu_ms"), openCpu, QStringLiteral("ms"));
  printResult(QStringLiteral("open_cpu_standin_ms"), openStandIn, QStringLiteral("ms"));
  printResult(QStringLiteral("open_cpu_program_ms"), std::max(0.0, openCpu - openStandIn), QStringLiteral("ms"));
  printResult(QStringLiteral("rss_program_at_open_mib"), residentMiB() - floor.seedMiB(), QStringLiteral("MiB"));
  // The memory at rest: the reload that the socket's connecting asked for has landed and been read
  // (with thousands of orders its reply of megabytes is otherwise still on its way, in buffers of
  // the stand-in and of the program), the workers are idle and the screen drawn.
  const QString listPath = QStringLiteral("/stores/%1/orders/pending").arg(QLatin1String(devservice::benchStoreId));
  if (!runUntil([&] { return listReplies >= floor.service().requestsTo("GET", listPath).size(); }, eventLimit)) {
    return fail(QStringLiteral("a reload of the live list never landed"));
  }
  QThreadPool::globalInstance()->waitForDone();
  drainScreenWork(app);
  const double resident = residentMiB();
  printResult(QStringLiteral("rss_mib"), resident, QStringLiteral("MiB"));
  printResult(QStringLiteral("rss_program_mib"), resident - floor.seedMiB(), QStringLiteral("MiB"));
  printResult(QStringLiteral("heap_in_use_mib"), heapInUseMiB(), QStringLiteral("MiB"));
  printResult(QStringLiteral("standin_seed_ms"), floor.seedMs(), QStringLiteral("ms"));
  printResult(QStringLiteral("standin_seed_mib"), floor.seedMiB(), QStringLiteral("MiB"));
  printResult(QStringLiteral("rows"), floor.rowsOnScreen(), QStringLiteral("rows"));

  devservice::BenchEventScript script(floor.service());
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(args.events));
  std::map<QString, std::vector<double>> latenciesOfKind;
  std::vector<double> paintedShares;  // of the window, per event
  double scriptCpu = 0;  // the stand-in making the events, on this thread
  double checksCpu = 0;  // the benchmark looking for each change on the screen
  const double apartBefore = app.apartCpuSeconds();
  const double standInThreadsBefore = namedThreadsCpuSeconds(devservice::workerThreadName);
  const double cpuBefore = cpuSeconds();
  for (int i = 0; i < args.events; ++i) {
    drainScreenWork(app);
    app.clearReadMark();
    app.clearRepaints();
    app.clearPainted();
    const std::int64_t sent = nowNs();
    const double scriptStart = threadCpuSeconds();
    const devservice::BenchEvent event = script.next();
    scriptCpu += threadCpuSeconds() - scriptStart;
    std::int64_t shownAt = 0;
    const bool shown = runUntil(
        [&] {
          const double checkStart = threadCpuSeconds();
          const bool holds = floor.shows(event.orderId);
          checksCpu += threadCpuSeconds() - checkStart;
          if (!holds) return false;
          shownAt = nowNs();
          return true;
        },
        eventLimit);
    if (!shown) {
      return fail(QStringLiteral("event %1 (%2 of %3) never reached the screen")
                      .arg(i)
                      .arg(devservice::kindName(event.kind), event.orderId));
    }
    drainScreenWork(app);
    // The widgets hold the change from shownAt on: the first repaint after it shows it. A change
    // outside the visible part of the list needs none; it counts until the widgets held it.
    const std::int64_t arrived = app.firstReadNs() > 0 ? app.firstReadNs() : sent;
    const std::int64_t painted = app.firstRepaintEndAfter(shownAt);
    const std::int64_t end = painted > 0 ? painted : shownAt;
    latencies.push_back(static_cast<double>(end - arrived) / 1e6);
    latenciesOfKind[devservice::kindName(event.kind)].push_back(latencies.back());
    const QSize window = floor.fixture().window->size();
    paintedShares.push_back(static_cast<double>(app.paintedArea()) / std::max(1, window.width() * window.height()));
  }
  const double cpu = cpuSeconds() - cpuBefore;
  // A worker that ended meanwhile takes its time with it: the stand-in's share is then too small,
  // never too large.
  const double standInThreads = std::max(0.0, namedThreadsCpuSeconds(devservice::workerThreadName) - standInThreadsBefore);
  const double standIn = standInThreads + (app.apartCpuSeconds() - apartBefore) + scriptCpu;
  floor.checkRows();
  const Spread spread = spreadOf(latencies);
  printResult(QStringLiteral("latency_median_ms"), spread.median, QStringLiteral("ms"));
  printResult(QStringLiteral("latency_p99_ms"), spread.p99, QStringLiteral("ms"));
  printResult(QStringLiteral("latency_max_ms"), spread.max, QStringLiteral("ms"));
  for (const auto& [kind, values] : latenciesOfKind) {
    printResult(QStringLiteral("latency_median_ms.") + kind, spreadOf(values).median, QStringLiteral("ms"));
  }
  printResult(QStringLiteral("painted_share_median"), spreadOf(paintedShares).median, QStringLiteral("share"));
  printResult(QStringLiteral("painted_share_p99"), spreadOf(paintedShares).p99, QStringLiteral("share"));
  const auto perEvent = [&args](double seconds) { return args.events > 0 ? seconds * 1000.0 / args.events : 0; };
  printResult(QStringLiteral("cpu_per_event_ms"), perEvent(cpu), QStringLiteral("ms"));
  printResult(QStringLiteral("cpu_per_event_standin_ms"), perEvent(standIn), QStringLiteral("ms"));
  printResult(QStringLiteral("cpu_per_event_checks_ms"), perEvent(checksCpu), QStringLiteral("ms"));
  printResult(QStringLiteral("cpu_per_event_program_ms"), perEvent(std::max(0.0, cpu - standIn - checksCpu)),
              QStringLiteral("ms"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, &runLive); }
