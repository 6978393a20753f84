#pragma once
// Reads that fail for a transient reason are sent again, at most twice: 300 ms after the first
// failure, then 900 ms after the second. Writes are never retried here (see IdempotencyKey), nor
// is a rate limit (429), nor a request marked "__no_retry".

#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <array>
#include <chrono>
#include <exception>
#include <memory>

namespace corvel {

// The wait before the first and before the second automatic retry.
inline constexpr std::array<std::chrono::milliseconds, 2> retryDelays{std::chrono::milliseconds(300),
                                                                      std::chrono::milliseconds(900)};

// A 429 or 5xx reply, or no reply after a connection error, a connect time-out or a receive
// time-out. Anything that is not an HTTP error is not transient.
bool isTransientError(const std::exception& error);
bool isTransientError(std::exception_ptr error);

// Not marked "__no_retry", a GET, not a 429, and transient.
bool shouldAutoRetry(const platform::http::HttpError& error);

class RetryInterceptor final : public platform::http::Interceptor {
 public:
  // The waits run on the scheduler, which must outlive them. With a network manager, a retry whose
  // manager goes during its wait (and the app that made it, with its session) ends that wait at
  // once and is not sent again: the first error is passed on.
  explicit RetryInterceptor(platform::Scheduler& scheduler = platform::systemScheduler(),
                            QNetworkAccessManager* network = nullptr);

  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onError(platform::http::HttpError error,
                                                               platform::http::HttpClient client) override {
    return onRetryableError(std::move(error), std::move(client));
  }

  // Waits, raises "__retry_attempt" and sends the request again through the whole chain; the
  // new reply, or the new HTTP error (a failure of another kind passes the first error on).
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onRetryableError(platform::http::HttpError error,
                                                                        platform::http::HttpClient client);

 private:
  platform::Scheduler* scheduler_;
  bool watchesNetwork_ = false;
  QPointer<QNetworkAccessManager> network_;
};

}  // namespace corvel
