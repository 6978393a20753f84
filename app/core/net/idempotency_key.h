#pragma once
// The client_request_id of one form's write. It stays the same across the user's own retries of
// one submission, so the server can recognise a repeat, and is renewed once the submission is
// settled: after a success, and after a 409. Any other failure keeps it.

#include "platform/http/http_error.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvel {

class IdempotencyKey {
 public:
  using Generator = std::function<QString()>;

  // The first key is made at once; without a generator keys come from newUuidV4.
  explicit IdempotencyKey(Generator generator = {});

  QString key() const { return state_->key; }
  // Makes a new key and returns it.
  QString rotate() { return state_->rotate(); }

  // Calls write with the current key and awaits it: a success renews the key and gives the
  // result; an HttpError with status 409 renews it and goes to the caller; any other failure
  // goes to the caller and keeps the key. write returns a QCoro::Task and is called at once (it
  // may be a capturing lambda that calls a coroutine, never a coroutine lambda itself).
  template <typename Write>
  auto runWithKey(Write write) -> decltype(write(QString())) {
    using TaskType = decltype(write(QString()));
    return run<typename TaskValue<TaskType>::type>(state_, std::move(write));
  }

 private:
  struct State {
    QString key;
    Generator generator;
    QString rotate() {
      key = generator();
      return key;
    }
  };

  template <typename T>
  struct TaskValue;
  template <typename T>
  struct TaskValue<QCoro::Task<T>> {
    using type = T;
  };

  // The key's state is shared with the write in flight, so the holder may go away meanwhile.
  template <typename T, typename Write>
  [[nodiscard]] static QCoro::Task<T> run(std::shared_ptr<State> state, Write write) {
    QCoro::Task<T> task = write(state->key);
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        state->rotate();
        co_return;
      } else {
        T result = co_await task;
        state->rotate();
        co_return result;
      }
    } catch (const platform::http::HttpError& error) {
      if (error.status() == 409) state->rotate();
      throw;
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace corvel
