// bench_startup [--since-ns T]
// The program as it starts for a staff member who is not signed in: the runner, its window and
// platform services, and the app, from the launch to the end of the first frame that shows the
// login screen, and the resident memory then. It runs with a configuration folder of its own
// against the stand-in in process, so nothing outside the benchmark is read or reached; the time
// and memory the stand-in takes to start are left out of the figures.

#include "app/core/net/api_client_provider.h"
#include "app/root/app_entry.h"
#include "bench/bench_support.h"
#include "bench/startup_clock.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "runner/runner.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QWidget>

using namespace corvel;
using namespace corvel::bench;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  BenchApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvel-staff-bench"));
  const std::int64_t standInStart = nowNs();
  const double memoryBefore = residentMiB();
  test::StandIn standIn;
  const double standInMiB = residentMiB() - memoryBefore;
  const double standInMs = static_cast<double>(nowNs() - standInStart) / 1e6;
  qputenv("CORVEL_API_BASE_URL", standIn.apiBaseUrl().toUtf8());
  qputenv("CORVEL_WS_BASE_URL", standIn.wsBaseUrl().toUtf8());
  qputenv("CORVEL_CA_FILE", (test::testCertDir() + QStringLiteral("/ca.pem")).toUtf8());
  const BenchArgs args = BenchArgs::parse(QCoreApplication::arguments());
  bool loginPainted = false;
  app.onPainted = [&](QWidget* widget, std::int64_t) {
    loginPainted = loginPainted || widget->objectName() == QLatin1String("login-form");
  };
  runner::Runner runner({}, nullptr, &appMain);
  if (runner.start()) return fail(QStringLiteral("the program ended at once"));
  if (!runUntil([&] { return loginPainted; }, std::chrono::seconds(60))) {
    return fail(QStringLiteral("the login screen was never drawn"));
  }
  printResult(QStringLiteral("startup_ms"), msSinceLaunch(args.sinceNs, app.lastRepaintEndNs()) - standInMs,
              QStringLiteral("ms"));
  printResult(QStringLiteral("rss_mib"), residentMiB() - standInMiB, QStringLiteral("MiB"));
  // The requests of the start end before the app does, so that no task is left waiting on a
  // reply when it goes.
  platform::ProviderContainer* container = platform::providerContainerOf(runner.window());
  if (const std::shared_ptr<QNetworkAccessManager> network =
          container ? container->read(networkAccessManagerProvider) : nullptr) {
    int quiet = 0;
    (void)runUntil(
        [&] {
          quiet = network->findChildren<QNetworkReply*>().isEmpty() ? quiet + 1 : 0;
          return quiet >= 3;
        },
        std::chrono::seconds(10));
  }
  return 0;
}
