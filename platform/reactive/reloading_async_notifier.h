#pragma once
// An async notifier whose list (or other value) is reloaded by its methods: reload() passes the
// state through loading, then lands the outcome of fetchForReload(), and writeThenReload() awaits
// a write, then that reload.
//
// Reloads are sequenced: the outcome of an older reload never lands over a newer one, and one
// that a rebuild overtook (the notifier was replaced) lands nowhere.

#include "platform/async/guard.h"
#include "platform/reactive/notifier.h"

#include <QCoroTask>
#include <QtGlobal>
#include <exception>
#include <utility>

namespace corvel::platform {

template <typename T>
class ReloadingAsyncNotifier : public AsyncNotifier<T> {
 protected:
  // What a reload fetches; a throw becomes the reload's error state.
  [[nodiscard]] virtual QCoro::Task<T> fetchForReload() = 0;

  // Sets loading (without the previous value), then the value or the error. Never throws.
  [[nodiscard]] QCoro::Task<> reload() {
    using State = AsyncValue<T>;
    const auto self = guardOf(this);
    const quint64 ticket = ++reloads_;
    this->setState(State::loading());
    State result = State::loading();
    try {
      QCoro::Task<T> fetching = fetchForReload();
      result = State::data(co_await std::move(fetching));
    } catch (...) {
      result = State::failure(std::current_exception());
    }
    if (!self || ticket != reloads_) co_return;
    this->setState(std::move(result));
  }

  // Awaits the write, then the reload (unless this notifier was replaced meanwhile); a failed
  // write reaches the caller and nothing reloads.
  [[nodiscard]] QCoro::Task<> writeThenReload(QCoro::Task<> write) {
    const auto self = guardOf(this);
    co_await std::move(write);
    if (self) co_await reload();
  }

 private:
  quint64 reloads_ = 0;
};

}  // namespace corvel::platform
