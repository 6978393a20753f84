/*
 * Puts the session's token on outgoing requests and reacts to failures that concern the session. A
 * request is stamped with the sign-in generation on its way out; onAuthError compares that stamp
 * with the current one before it touches the session. A 401 goes on to refreshAndReplay, which
 * picks between replaying with the stored token, refreshing first, and signing out. The generation
 * is checked again after waits there, since the user may have changed meanwhile.
 */
#include "app/core/net/auth_interceptor.h"

#include "app/core/errors/server_error.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/request_extras.h"
#include "platform/async/uncaught_error.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <algorithm>

namespace corvel {

using platform::http::ErrorStep;
using platform::http::HttpClient;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::passOn;
using platform::http::RequestStep;

namespace {

// Builds both the header that is sent and the value wasSentWith compares; if the two differed, an
// unchanged token would look replaced and the refresh would be skipped.
QByteArray bearer(const QString& token) { return QByteArrayLiteral("Bearer ") + token.toUtf8(); }

// Whether the failed request was sent with this bearer token (it keeps only a digest of its header).
bool wasSentWith(const HttpRequest& request, const QString& token) {
  return platform::http::wasSentWithAuthorization(request, bearer(token));
}

// A body that carries the session's refresh token (the sign-out on the server).
bool carriesRefreshToken(const HttpRequest& request) {
  const nlohmann::json* body = request.jsonBody();
  return request.path == QLatin1String("/auth/logout") && body && body->is_object() && body->contains("refresh_token");
}

// Without a token the old header is removed, so that a replay does not repeat the rejected one.
void setBearer(HttpRequest& request, const std::optional<QString>& token) {
  if (token && !token->isEmpty()) {
    request.headers.set("Authorization", bearer(*token));
  } else {
    request.headers.remove("Authorization");
  }
}

}  // namespace

bool isAuthExemptPath(const QString& path) {
  return std::any_of(authExemptPaths.begin(), authExemptPaths.end(),
                     [&path](QLatin1String exempt) { return path == exempt; });
}

AuthInterceptor::AuthInterceptor(std::shared_ptr<AuthSession> session, std::function<void()> clearIpv6Cache)
    : session_(std::move(session)), clearIpv6Cache_(std::move(clearIpv6Cache)) {}

QCoro::Task<RequestStep> AuthInterceptor::onAuthRequest(HttpRequest request) {
  // A local copy keeps the session alive across the wait below.
  const std::shared_ptr<AuthSession> session = session_;
  // Stamped before the wait: if the user changes while the token is read, the request counts as
  // belonging to the earlier sign-in.
  request.extras.insert(request_extras::phienGui, session->generation());
  const std::optional<QString> token = co_await session->readAccessToken();
  if (token && !token->isEmpty()) request.headers.set("Authorization", bearer(*token));
  co_return passOn(std::move(request));
}

QCoro::Task<ErrorStep> AuthInterceptor::onAuthError(HttpError error, HttpClient client) {
  const std::shared_ptr<AuthSession> session = session_;
  // Not tied to the generation, because a connection failure concerns the network and not the
  // user.
  if (error.type() == HttpErrorType::connectionError || error.type() == HttpErrorType::connectionTimeout) {
    if (clearIpv6Cache_) clearIpv6Cache_();
  }
  const HttpRequest& request = error.request();
  const bool same = isSameGeneration(request, *session);
  const std::optional<QString> code = error.response() ? serverErrorCode(error.response()->body) : std::nullopt;
  const int status = error.status();

  if (status == 403 && code == QLatin1String("PASSWORD_CHANGE_REQUIRED") && same) {
    session->setMustChangePassword();
  }
  // The termsRequired check lets only the first of several such replies set the flag and stop the
  // socket.
  if (status == 403 && code == QLatin1String("TERMS_ACCEPTANCE_REQUIRED") && session->hasSignedInStaff() &&
      !session->signingOut() && !session->termsRequired() && same) {
    session->setTermsRequired();
    session->stopStoreSocket();
  }
  // refreshProfile itself loads "/auth/me", so a 409 from that path must not start another reload.
  // A second 409 during a reload is passed on without waiting.
  if (status == 409 && code == QLatin1String("NO_STORE_JOINED") && request.path != QLatin1String("/auth/me") && same &&
      session->signedInStaffHasStore() && !profileRefreshInFlight_) {
    co_await refreshProfileAfterNoStore(session);
    co_return passOn(std::move(error));
  }
  // The retried mark ends the cycle: a replay that gets 401 again is passed on, not refreshed a
  // second time.
  if (status == 401 && !isAuthExemptPath(request.path) && request.path != QLatin1String("/me/account") &&
      !(code && code->startsWith(QLatin1String("REAUTH_"))) &&
      !request.extras.value(request_extras::retried).toBool() && same) {
    ErrorStep step = co_await refreshAndReplay(session, std::move(error), std::move(client));
    co_return step;
  }
  co_return passOn(std::move(error));
}

QCoro::Task<> AuthInterceptor::refreshProfileAfterNoStore(std::shared_ptr<AuthSession> session) {
  // Set before the first wait, so no other 409 can slip in and start a second reload.
  profileRefreshInFlight_ = true;
  try {
    co_await session->refreshProfile();
    // The flag is raised only if the reloaded profile confirms that there is no store.
    if (session->hasSignedInStaff() && !session->signedInStaffHasStore()) session->setNoStoreJoined();
  } catch (const std::exception& failure) {
    debugLog("[net] ", QStringLiteral("làm mới hồ sơ sau NO_STORE_JOINED hỏng: ") + QString::fromUtf8(failure.what()));
  } catch (...) {
    debugLog("[net] ", QStringLiteral("làm mới hồ sơ sau NO_STORE_JOINED hỏng: (lỗi không rõ)"));
  }
  // Reached after a failure too, since both handlers swallow it; otherwise one failed reload would
  // block all later ones.
  profileRefreshInFlight_ = false;
}

QCoro::Task<ErrorStep> AuthInterceptor::refreshAndReplay(std::shared_ptr<AuthSession> session, HttpError error,
                                                         HttpClient client) {
  if (!session->hasSignedInStaff() && session->isUnauthenticated()) co_return passOn(std::move(error));

  // One refresh per expired token: a refresh that ended while this request was under way already
  // replaced the token it carried, so the request goes again with the stored one.
  const std::optional<QString> stored = co_await session->readAccessToken();
  // Without this check, a request of the previous user could be replayed with the new user's
  // token.
  if (!isSameGeneration(error.request(), *session)) co_return passOn(std::move(error));
  // If requests A and B both left with T1 and A's refresh stored T2, B's late 401 finds T2 here
  // and replays without a refresh. An empty store goes on to the refresh.
  if (stored && !stored->isEmpty() && !wasSentWith(error.request(), *stored)) {
    ErrorStep step = co_await replay(session, std::move(error), std::move(client), *stored);
    co_return step;
  }

  const RefreshOutcome outcome = co_await session->refreshOnce();
  // Checked before the outcome is used, so a rejected token of an earlier sign-in cannot sign out
  // the current user.
  if (!isSameGeneration(error.request(), *session)) co_return passOn(std::move(error));

  if (outcome.result == RefreshOutcome::Result::invalidToken) {
    co_await session->forceSignOut(outcome.rejectionCode);
    co_return passOn(std::move(error));
  }
  // A transient failure keeps the session, and the caller gets the original 401 marked against
  // retries.
  if (outcome.result != RefreshOutcome::Result::success) co_return passOn(markNoRetry(error));

  // The outcome carries no token, so the new one is read from the store.
  const std::optional<QString> token = co_await session->readAccessToken();
  ErrorStep step = co_await replay(session, std::move(error), std::move(client), token);
  co_return step;
}

QCoro::Task<ErrorStep> AuthInterceptor::replay(std::shared_ptr<AuthSession> session, HttpError error, HttpClient client,
                                               std::optional<QString> token) {
  // Works on a copy; the error keeps the request as it was first sent, for the fallback at the
  // end.
  HttpRequest again = error.request();
  setBearer(again, token);
  again.extras.insert(request_extras::retried, true);
  if (carriesRefreshToken(again)) {
    // The refresh spent the refresh token this body was made with; the stored one is current.
    const std::optional<QString> refreshToken = co_await session->readRefreshToken();
    if (refreshToken && !refreshToken->isEmpty()) {
      // Relies on carriesRefreshToken having found a JSON object in the body.
      std::get<nlohmann::json>(again.body)["refresh_token"] = refreshToken->toStdString();
    }
  }
  // A multipart body is rebuilt from its values on every send, so the replay carries the whole form.
  std::exception_ptr failure;
  try {
    HttpResponse response = co_await client.fetch(again);
    // A successful replay turns the failure into an ordinary response for the caller.
    co_return platform::http::resolve(std::move(response));
  } catch (...) {
    failure = std::current_exception();
  }
  const std::optional<HttpError> own = platform::http::httpErrorOf(failure);
  const QString described =
      own ? QString(platform::http::httpErrorTypeName(own->type()) + QStringLiteral(": ") + own->message())
          : QString(QStringLiteral("exception: ") + platform::describeError(failure));
  debugLog("[net] ", QStringLiteral("replay-after-refresh failed: ") + described);
  // A replay that got a reply is answered by it (a 409 of the write itself, a 422 of its form).
  if (own && own->response()) co_return passOn(*own);
  // The replay got no reply, for example because the connection dropped, so the original 401 is
  // reported instead.
  co_return passOn(markNoRetry(error));
}

}  // namespace corvel
