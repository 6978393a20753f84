#pragma once
// Google sign-in on the desktop without a sign-in library: the app opens Google's authorization
// page in the user's browser, receives the answer on its own listener on 127.0.0.1 (OAuth 2.0 for
// native apps with PKCE) and has the service exchange the code for an id token.
//
//   auto cancel = std::make_shared<GoogleCancelSignal>();
//   QString idToken = co_await runGoogleDesktopSignIn(clientId, api, cancel, environment);

#include "app/auth/google/loopback_listener.h"
#include "platform/async/completer.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace corvel {

class AuthApi;
namespace platform {
class LinkOpener;
class Scheduler;
}  // namespace platform

// How long the flow waits for the browser's answer once the page was opened.
inline constexpr std::chrono::milliseconds googleDesktopAnswerWait = std::chrono::seconds(180);

// A one-shot signal that ends a running sign-in as cancelled by the user.
class GoogleCancelSignal final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool hasFired() const { return fired_; }
  // Fires once; later calls do nothing.
  void fire();

 Q_SIGNALS:
  void fired();

 private:
  bool fired_ = false;
};

// What the flow reaches outside itself.
struct GoogleDesktopEnvironment {
  platform::LinkOpener* linkOpener = nullptr;  // opens the page in the default browser
  platform::Scheduler* scheduler = nullptr;    // the 180-second wait
  QString authEndpoint;                        // AppSettings::googleAuthEndpoint
};

// The listener's handler. A request other than a GET of "/" with the flow's state gets 404 and
// changes nothing. Any other request gets the fixed page; then, unless `codeResult` is settled,
// Google's "error" (access_denied: GoogleDesktopHuy tuChoi, another: GoogleDesktopLoi with it)
// fails it, a non-empty "code" settles it, and neither fails it with "missing_code".
LoopbackResponse handleLoopbackRequest(const LoopbackRequest& request, const QString& oauthState,
                                       platform::Completer<QString>& codeResult);

// The page the browser shows after the answer, whatever the answer held.
QByteArray loopbackDonePage();

// The whole flow: the id token, or GoogleDesktopHuy, GoogleDesktopLoi, an HTTP failure or
// LoopbackListenError. The listener is closed on every way out.
[[nodiscard]] QCoro::Task<QString> runGoogleDesktopSignIn(QString clientId, std::shared_ptr<AuthApi> api,
                                                          std::shared_ptr<GoogleCancelSignal> cancel,
                                                          GoogleDesktopEnvironment environment);

}  // namespace corvel
