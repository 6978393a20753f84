#pragma once
// The request extras through which ApiClient's interceptors talk to each other. They travel with
// a request through the interceptors and are never sent.

#include "app/core/net/auth_session.h"
#include "platform/http/http_error.h"
#include "platform/http/http_request.h"

#include <QLatin1String>

namespace corvel {

namespace request_extras {
// The sign-in generation current when the request left (an integer); AuthInterceptor sets it.
inline constexpr QLatin1String phienGui{"__phienGui"};
// true on a request that AuthInterceptor sent again after a token refresh.
inline constexpr QLatin1String retried{"__retried"};
// How many automatic retries RetryInterceptor already made (absent: 0).
inline constexpr QLatin1String retryAttempt{"__retry_attempt"};
// true: never retried automatically.
inline constexpr QLatin1String noRetry{"__no_retry"};
}  // namespace request_extras

// The request's "__phienGui" equals the session's current generation (false when it is missing).
bool isSameGeneration(const platform::http::HttpRequest& request, const AuthSession& session);

// The error's request marked "__no_retry", as a connection error without a reply (same request,
// message and underlying error): it shows the connection message and is never retried.
platform::http::HttpError markNoRetry(const platform::http::HttpError& error);

}  // namespace corvel
