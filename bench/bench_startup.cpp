// bench_startup [--since-ns T]
// The program as it starts for a staff member who is not signed in: the runner, its window and
// platform services, and the app, from the launch to the end of the first frame that shows the
// login screen, and the resident memory then. It runs with a configuration folder of its own and
// a service address that refuses connections, so nothing outside the benchmark is read or reached.

#include "app/core/net/api_client_provider.h"
#include "app/root/app_entry.h"
#include "bench/bench_support.h"
#include "bench/startup_clock.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "runner/runner.h"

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
  qputenv("CORVEL_API_BASE_URL", "https://127.0.0.1:9");
  qputenv("CORVEL_WS_BASE_URL", "wss://127.0.0.1:9");
  BenchApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvel-staff-bench"));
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
  printResult(QStringLiteral("startup_ms"), msSinceLaunch(args.sinceNs, app.lastRepaintEndNs()), QStringLiteral("ms"));
  printResult(QStringLiteral("rss_mib"), residentMiB(), QStringLiteral("MiB"));
  // The requests of the start (the refused service) end before the program does, so that nothing
  // is left waiting on them when the app goes.
  platform::ProviderContainer* container = platform::providerContainerOf(runner.window());
  if (const std::shared_ptr<QNetworkAccessManager> network =
          container ? container->read(networkAccessManagerProvider) : nullptr) {
    (void)runUntil([&] { return network->findChildren<QNetworkReply*>().isEmpty(); }, std::chrono::seconds(10));
  }
  return 0;
}
