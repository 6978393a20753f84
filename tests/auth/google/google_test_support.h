#pragma once
// The desktop Google sign-in's world for one test: the stand-in service, the session's container
// on the real ApiClient with the fake link opener and the virtual scheduler, and a browser that
// answers on the loopback listener as Google's redirect does.

#include "app/auth/google/google_desktop_sign_in.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/stand_in.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <optional>

namespace corvel::test {

// What the browser got from the listener; status 0 when the connection gave no response.
struct BrowserReply {
  int status = 0;
  QByteArray body;
};

// Sends `head` (a whole request head, or anything) to 127.0.0.1:port and reads until the listener
// closes the connection.
BrowserReply sendToLoopback(quint16 port, const QByteArray& head);
// A GET (or another method) of `target` ("/?state=…&code=…").
BrowserReply browse(quint16 port, const QByteArray& target, const QByteArray& method = "GET");
// Whether something still listens on the port.
bool portInUse(quint16 port);

// How a flow ended.
struct FlowOutcome {
  bool done = false;
  QString idToken;
  QString failure;  // what() of the failure
};

class GoogleFlowFixture {
 public:
  // false: the session's fake API instead of the stand-in.
  explicit GoogleFlowFixture(bool useStandIn = true);

  // Starts runGoogleDesktopSignIn; the outcome lands in outcome.
  void start(const QString& clientId = QStringLiteral("client-1"));
  // Runs the event loop until the browser was asked to open a page; false after a time-out.
  bool waitForBrowser();
  // The query of the page the flow opened, its state and its listener's port.
  QUrlQuery pageQuery();
  QString state() { return pageQuery().queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded); }
  quint16 port();
  // "/?state=<the flow's state>&" + rest
  QByteArray answer(const QByteArray& rest);

  StandIn standIn;
  SessionFixture session;
  std::shared_ptr<GoogleCancelSignal> cancel = std::make_shared<GoogleCancelSignal>();
  std::shared_ptr<FlowOutcome> outcome = std::make_shared<FlowOutcome>();
};

}  // namespace corvel::test
