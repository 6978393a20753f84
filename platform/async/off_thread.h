#pragma once
// Runs a piece of pure work (decoding, reading a model) on a worker thread of the global pool. A
// coroutine awaits the future it gives and resumes on its own thread with the result, or with the
// very exception the work threw (not a wrapper of it). The work gets only what it was given: it
// must not touch widgets, the provider container or anything else of the calling thread.
//
//   QFuture<Order> reading = runOffThread([body] { return Order::fromJson(body); });
//   const Order order = co_await reading;

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvel::platform {

template <typename Work>
[[nodiscard]] QFuture<std::invoke_result_t<Work&>> runOffThread(Work work) {
  using Result = std::invoke_result_t<Work&>;
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> done = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    try {
      promise->addResult(work());
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return done;
}

}  // namespace corvel::platform
