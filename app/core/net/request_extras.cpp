/*
 * Reads the sign-in stamp from a request's extras and sets the mark that stops retries.
 */
#include "app/core/net/request_extras.h"

namespace corvel {

using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;

bool isSameGeneration(const HttpRequest& request, const AuthSession& session) {
  const QVariant stamp = request.extras.value(request_extras::phienGui);
  if (!stamp.isValid()) return false;
  bool ok = false;
  const qint64 generation = stamp.toLongLong(&ok);
  // A stamp that is no integer converts to 0, so without ok it could match a generation of 0.
  return ok && generation == session.generation();
}

HttpError markNoRetry(const HttpError& error) {
  // A copy, so the caller's error keeps its request unmarked.
  HttpRequest request = error.request();
  request.extras.insert(request_extras::noRetry, true);
  return HttpError(HttpErrorType::connectionError, std::move(request), error.message(), std::nullopt,
                   error.networkError());
}

}  // namespace corvel
