/*
 * Runs the browser sign-in as one coroutine around a single Completer. It starts the listener,
 * opens the authorization page, waits for the first outcome and exchanges a received code for the
 * id token. The request handler, the cancel signal and the timer each hold a copy of the
 * completer, and all copies share one result. Failures are stored rather than thrown straight on,
 * so that the listener is closed first.
 */
#include "app/auth/google/google_desktop_sign_in.h"

#include "app/auth/auth_api.h"
#include "app/auth/google/google_desktop_errors.h"
#include "app/auth/google/google_pkce.h"
#include "platform/async/microtask.h"
#include "platform/async/scheduler.h"
#include "platform/services/link_opener.h"

#include <exception>
#include <optional>

namespace corvel {
namespace {

// Failure is named by the caller and Value is deduced. The exception is stored under its own type,
// so the awaiting code can catch GoogleDesktopHuy and GoogleDesktopLoi apart.
template <typename Failure, typename Value>
void failWith(platform::Completer<QString>& result, Value value) {
  result.setError(std::make_exception_ptr(Failure(std::move(value))));
}

// Completes in a later turn of the event loop.
QCoro::Task<> nextTurn() {
  platform::Completer<> turn;
  platform::scheduleMicrotask([turn]() mutable { turn.setValue(); });
  QCoro::Task<> waiting = turn.wait();
  co_await std::move(waiting);
}

}  // namespace

void GoogleCancelSignal::fire() {
  if (fired_) return;
  // Set before the signal goes out, so a slot sees hasFired() as true and a slot that calls fire()
  // again returns at once.
  fired_ = true;
  Q_EMIT fired();
}

QByteArray loopbackDonePage() {
  // A \x escape swallows every hex digit that follows it. When editing the text, keep a character
  // other than 0-9 or a-f after an escaped letter, or split the literal there.
  return QByteArrayLiteral(
      "<!DOCTYPE html>\n"
      "<html><head><meta charset=\"utf-8\"><title>Corvel</title></head>\n"
      "<body style=\"font-family: sans-serif; text-align: center; padding-top: 15vh\">\n"
      "<h2>Xong \xE2\x80\x94 quay l\xE1\xBA\xA1i Corvel</h2>\n"
      "<p>Done \xE2\x80\x94 you can return to Corvel.</p>\n"
      "</body></html>\n");
}

LoopbackResponse handleLoopbackRequest(const LoopbackRequest& request, const QString& oauthState,
                                       platform::Completer<QString>& codeResult) {
  const QUrlQuery& query = request.query;
  // The state is compared before anything touches codeResult, so a stray request, such as a
  // browser asking for an icon, cannot end the flow.
  if (request.method != "GET" || request.path != QLatin1String("/") || !query.hasQueryItem(QStringLiteral("state")) ||
      query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != oauthState) {
    return LoopbackResponse{};
  }
  const LoopbackResponse page{200, QByteArrayLiteral("text/html; charset=utf-8"), loopbackDonePage()};
  // A reload of the answered page gets the same page again and leaves the first outcome in place.
  if (codeResult.isSettled()) return page;
  if (query.hasQueryItem(QStringLiteral("error"))) {
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    if (error == QLatin1String("access_denied")) {
      failWith<GoogleDesktopHuy>(codeResult, LyDoHuyGoogleDesktop::tuChoi);
    } else {
      failWith<GoogleDesktopLoi>(codeResult, error);
    }
    return page;
  }
  const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  if (code.isEmpty()) {
    failWith<GoogleDesktopLoi>(codeResult, QStringLiteral("missing_code"));
  } else {
    codeResult.setValue(code);
  }
  return page;
}

QCoro::Task<QString> runGoogleDesktopSignIn(QString clientId, std::shared_ptr<AuthApi> api,
                                            std::shared_ptr<GoogleCancelSignal> cancel,
                                            GoogleDesktopEnvironment environment) {
  const QString verifier = randomPkceVerifier();
  const QString oauthState = randomOAuthState();
  auto listener = std::make_unique<LoopbackListener>();
  listener->listen();

  // Settled once, by the first of: the browser's answer, the cancel signal, the time-out. What
  // settles it later changes nothing and is reported nowhere.
  platform::Completer<QString> codeResult;
  // The port is known only after listen(). The exchange below must send this same string, since
  // OAuth compares it with the one the code was issued for.
  const QString redirectUri =
      QStringLiteral("http://127.0.0.1:") + QString::number(listener->port()) + QLatin1Char('/');
  listener->setHandler([oauthState, codeResult](const LoopbackRequest& request) mutable {
    return handleLoopbackRequest(request, oauthState, codeResult);
  });
  // The listener is the context object, so the connection ends with it even if the cancel signal
  // lives on.
  QObject::connect(cancel.get(), &GoogleCancelSignal::fired, listener.get(), [codeResult]() mutable {
    failWith<GoogleDesktopHuy>(codeResult, LyDoHuyGoogleDesktop::nguoiDungHuy);
  });
  // A signal sent before the connection was made is not repeated, so an earlier cancel has to be
  // picked up here.
  if (cancel->hasFired()) failWith<GoogleDesktopHuy>(codeResult, LyDoHuyGoogleDesktop::nguoiDungHuy);

  QString idToken;
  std::exception_ptr failure;
  try {
    const QUrl page =
        buildGoogleAuthUrl(pkceChallenge(verifier), clientId, redirectUri, oauthState, environment.authEndpoint);
    if (!environment.linkOpener || !environment.linkOpener->openUrl(page)) {
      throw GoogleDesktopLoi(QStringLiteral("browser"));
    }
    platform::TimerHandle timeout = environment.scheduler->singleShot(googleDesktopAnswerWait, [codeResult]() mutable {
      failWith<GoogleDesktopHuy>(codeResult, LyDoHuyGoogleDesktop::hetHan);
    });
    std::optional<QString> code;
    std::exception_ptr codeFailure;
    // C++ allows no co_await inside a catch block. The failure is kept in codeFailure so that
    // success and failure both pass through nextTurn() below.
    try {
      QCoro::Task<QString> waiting = codeResult.wait();
      code = co_await std::move(waiting);
    } catch (...) {
      codeFailure = std::current_exception();
    }
    // Whatever settled the code (a request, the cancel signal, the timer) has returned before
    // the timer and the listener go.
    co_await nextTurn();
    timeout.cancel();
    if (codeFailure) std::rethrow_exception(codeFailure);
    QCoro::Task<QString> exchanging = api->exchangeGoogleDesktopCode(*code, redirectUri, verifier);
    idToken = co_await std::move(exchanging);
  } catch (...) {
    failure = std::current_exception();
  }
  // Closed only after the exchange, so the browser can still load the page while it runs. When
  // listen() itself throws, the listener's destructor does the closing.
  listener->close();
  if (failure) std::rethrow_exception(failure);
  co_return idToken;
}

}  // namespace corvel
