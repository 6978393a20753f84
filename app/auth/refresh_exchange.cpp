/*
 * Trades the stored refresh token for a new pair, and saves the pair only if the stored token is
 * still the one that was sent. refreshTokens reads the token and postRefresh sends it with
 * retries. The stored token is compared again after each retry wait and before the save, because a
 * sign-in or sign-out can happen while the coroutine is suspended. The request id is kept in
 * process-wide state, so a repeat with the same token carries the same id.
 */
#include "app/auth/refresh_exchange.h"

#include "app/auth/token_store.h"
#include "app/core/errors/server_error.h"
#include "app/core/json/json_reader.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/new_uuid_v4.h"
#include "platform/async/uncaught_error.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace corvel {
namespace {

using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpResponse;

// The id is stored with the token it was made for, so another token cannot pick up an old id.
struct RememberedRequestId {
  QString id;
  QString refreshToken;
};

std::optional<RememberedRequestId>& rememberedRequestId() {
  static std::optional<RememberedRequestId> remembered;
  return remembered;
}

std::function<QString()>& requestIdGenerator() {
  static std::function<QString()> generator;
  return generator;
}

QString newRequestId() {
  // An empty std::function tests false, which leads to the default UUID.
  if (const auto& generator = requestIdGenerator()) return generator();
  return newUuidV4();
}

// Whether the stored refresh token is still `sent` (an unreadable store counts as changed).
QCoro::Task<bool> stillStored(std::shared_ptr<TokenStore> tokens, QString sent) {
  const StoredRefreshToken stored = co_await tokens->readRefreshToken();
  // An unreadable store is no evidence that the token is still there; answering false keeps
  // callers from overwriting it or reporting a rejection. A missing value compares unequal to any
  // text.
  co_return !stored.readFailed && stored.value == sent;
}

struct RefreshedTokens {
  QString accessToken;
  QString refreshToken;
};

// The new pair of a POST "/auth/refresh" reply: both tokens are required texts.
RefreshedTokens parseRefreshReply(const nlohmann::json& body) {
  const JsonReader in(body, QStringLiteral("refresh reply"));
  return {in.requiredText("access_token"), in.requiredText("refresh_token")};
}

}  // namespace

bool isRefreshRetryable(const HttpError& error) {
  // With a reply the status alone decides and the error type is not consulted: a 500 is not
  // retried, a 503 is.
  if (error.response()) {
    const int status = error.status();
    return status == 502 || status == 503 || status == 504;
  }
  switch (error.type()) {
    case HttpErrorType::connectionError:
    case HttpErrorType::connectionTimeout:
    case HttpErrorType::sendTimeout:
    case HttpErrorType::receiveTimeout:
    case HttpErrorType::unknown: return true;
    default: return false;
  }
}

QString refreshRequestIdFor(const QString& refreshToken) {
  auto& remembered = rememberedRequestId();
  if (remembered && remembered->refreshToken == refreshToken) return remembered->id;
  remembered = RememberedRequestId{newRequestId(), refreshToken};
  return remembered->id;
}

void forgetRefreshRequestId() { rememberedRequestId().reset(); }

void setRefreshRequestIdGenerator(std::function<QString()> generator) { requestIdGenerator() = std::move(generator); }

QCoro::Task<std::optional<HttpResponse>> postRefresh(RefreshExchange exchange, QString refreshToken) {
  // Taken once before the loop, so each attempt sends the same id even if the remembered one is
  // cleared meanwhile.
  const QString id = refreshRequestIdFor(refreshToken);
  // Not an HttpError, so in refreshTokens it lands in the catch-all and ends as transient.
  if (!exchange.network) throw std::logic_error("postRefresh: the network manager is gone");
  const platform::http::HttpClient client(exchange.network, exchange.options);
  // Built outside the co_await: GCC 12 cannot keep a braced JSON literal across a suspension.
  nlohmann::json body = nlohmann::json::object();
  body[std::string("refresh_token")] = refreshToken.toStdString();
  body[std::string("client_request_id")] = id.toStdString();
  // The loop ends only by returning or throwing. With two delays there are at most three attempts:
  // attempt 0 fails and waits 500 ms, attempt 1 fails and waits 2000 ms, attempt 2 fails and
  // throws because 2 reaches the size of the delays.
  for (std::size_t attempt = 0;; ++attempt) {
    // C++ forbids co_await inside a catch handler, so the error is copied out and the waiting is
    // done after it.
    std::optional<HttpError> failure;
    try {
      HttpResponse reply = co_await client.post(QStringLiteral("/auth/refresh"), body);
      forgetRefreshRequestId();
      co_return reply;
    } catch (const HttpError& error) {
      failure.emplace(error);
    }
    const int status = failure->status();
    // These statuses are a final answer to this request. A 429 keeps its id for a later exchange,
    // though it is not retried in this loop.
    if (failure->response() && status >= 400 && status <= 499 && status != 408 && status != 429) {
      forgetRefreshRequestId();  // a later exchange with the same token gets a new id
    }
    if (attempt >= refreshRetryDelays.size() || !isRefreshRetryable(*failure)) throw *failure;
    co_await exchange.scheduler->sleepFor(refreshRetryDelays[attempt]);
    if (!co_await stillStored(exchange.tokens, refreshToken)) {
      forgetRefreshRequestId();
      co_return std::nullopt;
    }
  }
}

QCoro::Task<RefreshResult> refreshTokens(RefreshExchange exchange,
                                         std::function<void(std::optional<QString>)> onRejected) {
  const StoredRefreshToken stored = co_await exchange.tokens->readRefreshToken();
  // A failed read does not prove that the token is gone, so the session is not declared over. A
  // missing or empty token does give invalidToken, without a request and without calling
  // onRejected.
  if (stored.readFailed) co_return RefreshResult::transient;
  if (!stored.value || stored.value->isEmpty()) co_return RefreshResult::invalidToken;
  const QString sent = *stored.value;

  std::optional<HttpResponse> reply;
  std::optional<HttpError> httpFailure;
  try {
    reply = co_await postRefresh(exchange, sent);
  } catch (const HttpError& error) {
    httpFailure.emplace(error);
  } catch (...) {
    debugLog("[auth] ", QStringLiteral("làm mới token hỏng: ") + platform::describeError(std::current_exception()));
    co_return RefreshResult::transient;
  }

  if (httpFailure) {
    const int status = httpFailure->status();
    // A refusal counts only while the refused token is still the stored one. If a sign-in replaced
    // it during the request, the refusal concerns an old session and the result is transient.
    if ((status == 401 || status == 403) && co_await stillStored(exchange.tokens, sent)) {
      if (onRejected) onRejected(serverErrorCode(httpFailure->response()->body));
      co_return RefreshResult::invalidToken;
    }
    debugLog("[auth] ", QStringLiteral("làm mới token hỏng: ") + QString::fromUtf8(httpFailure->what()));
    co_return RefreshResult::transient;
  }
  if (!reply) co_return RefreshResult::transient;  // the stored token changed during a wait

  std::optional<RefreshedTokens> tokens;
  try {
    tokens = parseRefreshReply(reply->body);
  } catch (const JsonFormatError&) {
    debugLog("[auth] ", QStringLiteral("trả lời làm mới token thiếu token"));
    co_return RefreshResult::transient;
  }
  // The token may have changed while the request was under way; saving now would overwrite the
  // newer one.
  if (!co_await stillStored(exchange.tokens, sent)) co_return RefreshResult::transient;
  // A sign-out during the save wins over the new pair: nothing was refreshed then.
  const bool stuck = co_await exchange.tokens->saveTokens(tokens->accessToken, tokens->refreshToken);
  co_return stuck ? RefreshResult::success : RefreshResult::transient;
}

}  // namespace corvel
