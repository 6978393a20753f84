// corvel_devservice --port N --cert FILE --key FILE --seed FILE [--sessions FILE]
//                   [--bench-orders N | --bench-kitchen-items N] [--bench-events COUNT [--bench-rate PER_S]]
// Serves the stand-in with the seed's data on https://127.0.0.1:N until it is stopped. With
// --sessions, the sessions it issues are kept in that file and known again after a restart. The
// bench switches replace the demo store's orders with a busy floor and play a stream of store
// events once the store's socket opens.

#include "devservice/bench_seed.h"
#include "devservice/dev_service.h"
#include "devservice/routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

// Returns 2 for bad arguments, 1 when setting up throws, and otherwise the event loop's exit code.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("corvel_devservice"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Stand-in of the Corvel service over TLS on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("N"));
  const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)."),
                                QStringLiteral("FILE"));
  const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Server private key (PEM)."),
                               QStringLiteral("FILE"));
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed data (JSON)."), QStringLiteral("FILE"));
  const QCommandLineOption sessions(QStringLiteral("sessions"), QStringLiteral("Keep the sessions in this file."),
                                    QStringLiteral("FILE"));
  const QCommandLineOption benchOrders(QStringLiteral("bench-orders"), QStringLiteral("Seed N active orders."),
                                       QStringLiteral("N"));
  const QCommandLineOption benchKitchen(QStringLiteral("bench-kitchen-items"),
                                        QStringLiteral("Seed accepted orders with N lines to cook."),
                                        QStringLiteral("N"));
  const QCommandLineOption benchEvents(QStringLiteral("bench-events"), QStringLiteral("Play COUNT store events."),
                                       QStringLiteral("COUNT"));
  // The rate defaults to 10 and is read only when --bench-events is given; alone it has no effect.
  const QCommandLineOption benchRate(QStringLiteral("bench-rate"), QStringLiteral("Events per second (10)."),
                                     QStringLiteral("PER_S"), QStringLiteral("10"));
  parser.addOptions({port, cert, key, seed, sessions, benchOrders, benchKitchen, benchEvents, benchRate});
  // Prints the help or an error and exits the process itself for --help or an unknown option, so
  // the code below sees only parsed arguments.
  parser.process(application);

  bool portOk = false;
  const uint portNumber = parser.value(port).toUInt(&portOk);
  // A missing port reads as empty text, which fails to parse. Port 0 is refused too, although
  // listen() would take it as any free port, and so is 65536, which the cast to quint16 further
  // down would turn into 0.
  if (!portOk || portNumber == 0 || portNumber > 65535 || !parser.isSet(cert) || !parser.isSet(key) ||
      !parser.isSet(seed)) {
    std::fprintf(stderr, "usage: corvel_devservice --port N --cert FILE --key FILE --seed FILE [--sessions FILE]\n");
    return 2;
  }

  try {
    // The state is prepared completely before it is moved into the service; after that it can be
    // reached only through service.state().
    corvel::devservice::ServiceState state = corvel::devservice::ServiceState::fromFile(parser.value(seed));
    if (parser.isSet(sessions)) state.keepSessionsIn(parser.value(sessions));
    // Text that is not a number reaches the seeding call as 0. If both bench switches are given,
    // the kitchen seeding runs second, on the state the first one left.
    if (parser.isSet(benchOrders)) corvel::devservice::seedBenchOrders(state, parser.value(benchOrders).toInt());
    if (parser.isSet(benchKitchen)) corvel::devservice::seedBenchKitchen(state, parser.value(benchKitchen).toInt());
    corvel::devservice::DevService service(std::move(state));
    corvel::devservice::installRoutes(service);
    // Declared after the service it is built on, so it is destroyed first. It stays null without
    // --bench-events.
    std::unique_ptr<corvel::devservice::BenchEventPlayer> player;
    if (parser.isSet(benchEvents)) {
      player = std::make_unique<corvel::devservice::BenchEventPlayer>(service, parser.value(benchEvents).toInt(),
                                                                      parser.value(benchRate).toDouble());
    }
    // Comes after the routes and the player are in place, so the first client to connect already
    // finds them. The port check above keeps the cast from changing the number.
    service.listen(parser.value(cert), parser.value(key), static_cast<quint16>(portNumber));
    std::printf("corvel_devservice listening on %s\n", qPrintable(service.apiBaseUrl()));
    // Output to a pipe is normally buffered in blocks; without the flush, a script waiting for
    // this line might not see it while the service runs.
    std::fflush(stdout);
    // Runs inside the try block because the service and the player are local to it and must live
    // as long as the event loop.
    return QCoreApplication::exec();
  } catch (const std::exception& error) {
    // Also catches the DevServiceError of listen(), whose text names the file or address that
    // failed.
    std::fprintf(stderr, "corvel_devservice: %s\n", error.what());
    return 1;
  }
}
