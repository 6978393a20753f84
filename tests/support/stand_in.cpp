/*
 * Starts a service from the demo seed, installs its routes and has it listen with a certificate
 * pair from the test folder. Addresses are built on the base URLs that the service reports. The
 * waits run the event loop, so the in-process service can work meanwhile, then read its records
 * afresh.
 */
#include "tests/support/stand_in.h"

#include "devservice/routes.h"
#include "tests/support/test_ca.h"

#include <QTest>

namespace corvel::test {

StandIn::StandIn(Certificate certificate)
    : service_(std::make_unique<devservice::DevService>(
          devservice::ServiceState::fromFile(devservice::ServiceState::demoSeedPath()))) {
  devservice::installRoutes(*service_);
  const QString dir = testCertDir();
  // The prefix brings the slash along: untrusted leads to "/other-server.pem" and its key, while
  // trustTestCa loads only ca.pem.
  const QString prefix = certificate == Certificate::trusted ? QStringLiteral("/") : QStringLiteral("/other-");
  service_->listen(dir + prefix + QStringLiteral("server.pem"), dir + prefix + QStringLiteral("server.key"));
}

StandIn::~StandIn() = default;

QString StandIn::apiBaseUrl() const { return service_->apiBaseUrl(); }

QString StandIn::wsBaseUrl() const { return service_->wsBaseUrl(); }

QUrl StandIn::apiUrl(const QString& pathAndQuery) const { return QUrl(apiBaseUrl() + pathAndQuery); }

QUrl StandIn::wsUrl(const QString& path) const { return QUrl(wsBaseUrl() + path); }

QString StandIn::issueToken(const QString& staffId) { return service_->state().issueAccessToken(staffId); }

QList<devservice::Request> StandIn::waitForRequests(const QByteArray& method, const QString& path, int count,
                                                    std::chrono::milliseconds timeout) {
  (void)QTest::qWaitFor([&] { return service_->requestsTo(method, path).size() >= count; },
                        static_cast<int>(timeout.count()));
  // The outcome of the wait is dropped, so after a time-out the list may hold fewer than count
  // requests; callers check its size.
  return service_->requestsTo(method, path);
}

devservice::ServerSocket* StandIn::waitForSocket(const QString& path, std::chrono::milliseconds timeout) {
  (void)QTest::qWaitFor([&] { return !service_->sockets(path).isEmpty(); }, static_cast<int>(timeout.count()));
  const QList<devservice::ServerSocket*> open = service_->sockets(path);
  return open.isEmpty() ? nullptr : open.last();
}

}  // namespace corvel::test
