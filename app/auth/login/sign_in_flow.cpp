/*
 * Runs a sign-in or the forgetting of an account through the SessionController and keeps the state
 * the screen draws. Both public sign-in calls build a Request and meet in signIn, which sets busy,
 * clears the old failure, awaits the controller and then either reports success or records the
 * failure. State is written before a signal goes out, so a listener reads the new values. The flow
 * belongs to its view and may be gone after any await or after signedIn().
 */
#include "app/auth/login/sign_in_flow.h"

#include "app/auth/login/login_errors.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/log/debug_log.h"
#include "platform/async/guard.h"
#include "platform/async/uncaught_error.h"

#include <QWidget>

namespace corvel {

SignInFlow::SignInFlow(platform::ProviderContainer& container, QWidget* view)
    : QObject(view), container_(container), view_(view) {}

// Clears every offer that goes with a failure, so a plain text never shows beside a leftover
// support card.
void SignInFlow::setError(std::optional<QString> text) {
  errorText_ = std::move(text);
  showSupportCard_ = false;
  showCreateAccount_ = false;
  throttled_ = false;
  container_.notifier(signOutReasonProvider).set(std::nullopt);
}

void SignInFlow::fail(std::exception_ptr failure) {
  // Must come before the three flags, because setError puts them all back to false.
  setError(loginErrorMessage(failure, l10nOf(view_)));
  showSupportCard_ = isAccountLockedError(failure);
  showCreateAccount_ = isNotLinkedError(failure);
  throttled_ = isLoginThrottled(failure);
}

QCoro::Task<> SignInFlow::signInWithPassword(QString email, QString password, bool remember) {
  if (busy_) co_return;
  // Each task is made outside its co_await: no temporaries in an awaited expression.
  QCoro::Task<> running = signIn(Request{std::move(email), std::move(password), QString(), remember});
  co_await std::move(running);
}

QCoro::Task<> SignInFlow::signInWithGoogle(QString idToken, bool remember) {
  if (busy_) co_return;
  QCoro::Task<> running = signIn(Request{QString(), QString(), std::move(idToken), remember});
  co_await std::move(running);
}

QCoro::Task<> SignInFlow::signIn(Request request) {
  const auto self = platform::guardOf(this);
  // Set before the first await, so a second call made while this one is pending returns at once.
  busy_ = true;
  setError(std::nullopt);
  Q_EMIT changed();
  const bool withGoogle = !request.googleIdToken.isEmpty();
  const std::shared_ptr<SessionController> controller = container_.read(sessionControllerProvider);
  std::exception_ptr failure;
  try {
    QCoro::Task<> signingIn = withGoogle ? controller->signInWithGoogle(request.googleIdToken)
                                         : controller->signInWithPassword(request.email, request.password);
    co_await std::move(signingIn);
    // Inside the try and after the await: only a session that was established is remembered, and
    // the controller needs its staff to do so.
    controller->rememberAccount(request.remember);
    // The desktop has no autofill context to close (nothing offers to store the credentials).
  } catch (...) {
    failure = std::current_exception();
  }
  // The view may have been closed during the await, taking this flow with it; no member may be
  // touched then.
  if (!self) co_return;
  busy_ = false;
  if (!failure) {
    Q_EMIT signedIn();  // may take the screen and this flow down: nothing after it
    co_return;
  }
  fail(failure);
  // Only a refused password counts. A wrong password, a network failure and another wrong password
  // emit 1, nothing, then 2.
  if (!withGoogle && isWrongCredentialsError(failure)) Q_EMIT wrongPassword(++wrongPasswordCount_);
  Q_EMIT changed();
}

QCoro::Task<> SignInFlow::forgetAccount() {
  if (busy_) co_return;
  const auto self = platform::guardOf(this);
  busy_ = true;
  Q_EMIT changed();
  const std::shared_ptr<SessionController> controller = container_.read(sessionControllerProvider);
  try {
    QCoro::Task<> forgetting = controller->forgetAccount();
    co_await std::move(forgetting);
  } catch (...) {
    // Not shown: the screen forgets the account all the same.
    debugLog("[auth] ", QStringLiteral("quên tài khoản hỏng: ") + platform::describeError(std::current_exception()));
  }
  // No changed() follows here: busy and the error are already reset when accountForgotten() goes
  // out, so its listener has to refresh the view for those as well.
  if (!self) co_return;
  busy_ = false;
  setError(std::nullopt);
  Q_EMIT accountForgotten();
}

}  // namespace corvel
