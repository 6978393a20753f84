#pragma once
// The stand-in service for one test: started in-process on a free loopback port with the test
// certificate, the demo seed and every route group. Script it through service().

#include "devservice/dev_service.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

namespace corvel::test {

class StandIn {
 public:
  enum class Certificate { trusted, untrusted };
  static constexpr char demoStaffId[] = "staff-demo";

  // Throws when the certificates cannot be made or the service cannot listen.
  explicit StandIn(Certificate certificate = Certificate::trusted);
  ~StandIn();

  devservice::DevService& service() { return *service_; }
  devservice::DevService* operator->() { return service_.get(); }

  QString apiBaseUrl() const;  // "https://127.0.0.1:PORT"
  QString wsBaseUrl() const;   // "wss://127.0.0.1:PORT"
  QUrl apiUrl(const QString& pathAndQuery) const;
  QUrl wsUrl(const QString& path) const;

  // A fresh access token for a seeded staff member (the demo staff by default).
  QString issueToken(const QString& staffId = QString::fromLatin1(demoStaffId));

  // Runs the event loop until at least count requests to method and path have arrived or the
  // time-out has passed; returns those that arrived.
  QList<devservice::Request> waitForRequests(const QByteArray& method, const QString& path, int count = 1,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Runs the event loop until a websocket (on path, when given) is open; the newest one, or
  // nullptr after the time-out.
  devservice::ServerSocket* waitForSocket(const QString& path = {},
                                          std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  std::unique_ptr<devservice::DevService> service_;
};

}  // namespace corvel::test
