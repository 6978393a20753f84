#pragma once
// The guard idiom of every object that awaits: take a Guard of the object before the first
// co_await, and test it after each one before touching the object again.
//
//   QCoro::Task<> OrdersScreen::reload() {
//     const auto self = guardOf(this);
//     auto orders = co_await repository_.fetch();
//     if (!self) co_return;  // the screen was closed meanwhile
//     show(orders);
//   }
//
// A guard is false once the object was destroyed, and also once an object with a mounted() member
// (a provider's notifier) is no longer mounted. ensure() throws ObjectGone instead, for coroutines
// that must return a value; spawn() lets ObjectGone pass quietly.

#include <QObject>
#include <QPointer>
#include <concepts>
#include <stdexcept>
#include <type_traits>

namespace corvel::platform {

class ObjectGone : public std::runtime_error {
 public:
  ObjectGone() : std::runtime_error("the object that was awaiting is gone") {}
};

template <typename T>
class Guard {
  static_assert(std::is_base_of_v<QObject, std::remove_const_t<T>>, "a Guard watches a QObject");

 public:
  explicit Guard(T* object) : object_(object) {}

  bool alive() const {
    if (!object_) return false;
    if constexpr (requires(const T& t) {
                    { t.mounted() } -> std::convertible_to<bool>;
                  }) {
      return object_->mounted();
    } else {
      return true;
    }
  }
  explicit operator bool() const { return alive(); }

  // The object, or nullptr when it is gone.
  T* get() const { return alive() ? object_.data() : nullptr; }
  // The object; throws ObjectGone when it is gone.
  T* ensure() const {
    if (!alive()) throw ObjectGone();
    return object_.data();
  }
  T* operator->() const { return ensure(); }

 private:
  QPointer<T> object_;
};

template <typename T>
Guard<T> guardOf(T* object) {
  return Guard<T>(object);
}

}  // namespace corvel::platform
