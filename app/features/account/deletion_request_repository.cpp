/*
 * Turns the three operations on the deletion request into HTTP calls on one path and translates
 * the statuses that have a meaning here. Other HTTP errors pass through to the caller unchanged.
 */
#include "app/features/account/deletion_request_repository.h"

#include "app/core/errors/server_error.h"
#include "app/core/json/lenient_json_reader.h"
#include "platform/http/http_error.h"

namespace corvel {
namespace {

const QString deletionRequestPath = QStringLiteral("/me/account/deletion-request");

}  // namespace

QCoro::Task<std::optional<AccountDeletionRequest>> HttpDeletionRequestRepository::fetch() {
  std::optional<platform::http::HttpResponse> reply;
  try {
    reply = co_await client_.get(deletionRequestPath);
  } catch (const platform::http::HttpError& error) {
    // A 404 leaves the reply empty, which becomes "no request" below; a 500, for example, is
    // rethrown.
    if (error.status() != 404) throw;
  }
  if (!reply) co_return std::nullopt;
  co_return readObjectOr(reply->body, &parseDeletionRequestReply);
}

QCoro::Task<AccountDeletionRequest> HttpDeletionRequestRepository::send(QString reason) {
  std::optional<platform::http::HttpResponse> reply;
  bool noStore = false;
  bool pending = false;
  nlohmann::json body = nlohmann::json::object();
  body["reason"] = reason.toStdString();
  try {
    reply = co_await client_.post(deletionRequestPath, std::move(body));
  } catch (const platform::http::HttpError& error) {
    if (error.status() != 409) throw;
    // The error code splits the 409s: NO_STORE_TO_DECIDE sets noStore, and a different or absent
    // code sets pending. The matching exception is thrown after the handler.
    noStore = errorCodeOf(error) == QStringLiteral("NO_STORE_TO_DECIDE");
    pending = !noStore;
  }
  if (noStore) throw NoStoreToDecideException();
  if (pending) throw DeletionRequestPendingException();
  // The reply holds a value here, since each failed call has already thrown.
  co_return readObjectOr(reply->body, &AccountDeletionRequest::fromJson);
}

QCoro::Task<> HttpDeletionRequestRepository::withdraw() {
  (void)co_await client_.del(deletionRequestPath);
}

}  // namespace corvel
