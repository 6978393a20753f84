/*
 * Classifies errors as passing or lasting and sends failed GET requests again after a delay. The
 * number of retries made travels in the request's extras, so the interceptor itself keeps no count
 * per request. A retry that succeeds resolves the error into a reply; otherwise an error goes on
 * to the caller.
 */
#include "app/core/net/retry_interceptor.h"

#include "app/core/net/request_extras.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

namespace corvel {

using platform::http::ErrorStep;
using platform::http::HttpClient;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

bool isTransientError(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return false;
  const int status = http->status();
  if (status == 429) return true;
  // Any other status decides alone; the error type counts only when the status is 0.
  if (status != 0) return status >= 500 && status <= 599;
  switch (http->type()) {
    case HttpErrorType::connectionError:
    case HttpErrorType::connectionTimeout:
    case HttpErrorType::receiveTimeout: return true;
    default: return false;
  }
}

bool isTransientError(std::exception_ptr error) {
  const std::optional<HttpError> http = platform::http::httpErrorOf(error);
  return http && isTransientError(*http);
}

bool shouldAutoRetry(const HttpError& error) {
  const HttpRequest& request = error.request();
  // A missing noRetry mark reads as false and allows the retry. 429 is excluded here although
  // isTransientError accepts it.
  return !request.extras.value(request_extras::noRetry).toBool() && request.method.toUpper() == "GET" &&
         error.status() != 429 && isTransientError(error);
}

// watchesNetwork_ is kept apart because a null network_ alone could mean either no manager given
// or one destroyed since.
RetryInterceptor::RetryInterceptor(platform::Scheduler& scheduler, QNetworkAccessManager* network)
    : scheduler_(&scheduler), watchesNetwork_(network != nullptr), network_(network) {}

QCoro::Task<ErrorStep> RetryInterceptor::onRetryableError(HttpError error, HttpClient client) {
  const int attempt = error.request().extras.value(request_extras::retryAttempt, 0).toInt();
  // Also keeps attempt a valid index into retryDelays.
  if (attempt < 0 || attempt >= static_cast<int>(retryDelays.size()) || !shouldAutoRetry(error)) {
    co_return platform::http::passOn(std::move(error));
  }
  // The members are copied before the first wait, so nothing is read through this afterwards.
  platform::Scheduler* const scheduler = scheduler_;
  const bool watchesNetwork = watchesNetwork_;
  const QPointer<QNetworkAccessManager> network = network_;
  const std::chrono::milliseconds delay = retryDelays[static_cast<std::size_t>(attempt)];
  if (watchesNetwork) {
    // The manager's end ends the wait: a request it can no longer send fails at once.
    co_await scheduler->sleepFor(delay, network.data());
    if (!network) co_return platform::http::passOn(std::move(error));
  } else {
    co_await scheduler->sleepFor(delay);
  }

  HttpRequest again = error.request();
  // The first retry carries 1, so a later failure picks the next delay.
  again.extras.insert(request_extras::retryAttempt, attempt + 1);
  try {
    HttpResponse response = co_await client.fetch(again);
    co_return platform::http::resolve(std::move(response));
  } catch (const HttpError& failure) {
    // The retry's own HTTP error replaces the first one; any other exception leaves the first to
    // be passed on below.
    co_return platform::http::passOn(failure);
  } catch (...) {
  }
  co_return platform::http::passOn(std::move(error));
}

}  // namespace corvel
