// corvel_devservice --port N --cert FILE --key FILE --seed FILE [--sessions FILE]
// Serves the stand-in with the seed's data on https://127.0.0.1:N until it is stopped. With
// --sessions, the sessions it issues are kept in that file and known again after a restart.

#include "devservice/dev_service.h"
#include "devservice/routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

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
  parser.addOptions({port, cert, key, seed, sessions});
  parser.process(application);

  bool portOk = false;
  const uint portNumber = parser.value(port).toUInt(&portOk);
  if (!portOk || portNumber == 0 || portNumber > 65535 || !parser.isSet(cert) || !parser.isSet(key) ||
      !parser.isSet(seed)) {
    std::fprintf(stderr, "usage: corvel_devservice --port N --cert FILE --key FILE --seed FILE [--sessions FILE]\n");
    return 2;
  }

  try {
    corvel::devservice::ServiceState state = corvel::devservice::ServiceState::fromFile(parser.value(seed));
    if (parser.isSet(sessions)) state.keepSessionsIn(parser.value(sessions));
    corvel::devservice::DevService service(std::move(state));
    corvel::devservice::installRoutes(service);
    service.listen(parser.value(cert), parser.value(key), static_cast<quint16>(portNumber));
    std::printf("corvel_devservice listening on %s\n", qPrintable(service.apiBaseUrl()));
    std::fflush(stdout);
    return QCoreApplication::exec();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "corvel_devservice: %s\n", error.what());
    return 1;
  }
}
