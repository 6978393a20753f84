#pragma once
// What a tap on a notification opens: an order (by id) or a route ("/tables"). The app root gives
// the notification and push services the two callbacks.

#include <QString>
#include <functional>

namespace corvel {

using OpenOrderCallback = std::function<void(const QString& orderId)>;
using OpenRouteCallback = std::function<void(const QString& route)>;

// The two callbacks, as a service keeps them.
class NotificationTaps {
 public:
  void setTapCallbacks(OpenOrderCallback openOrder, OpenRouteCallback openRoute) {
    openOrder_ = std::move(openOrder);
    openRoute_ = std::move(openRoute);
  }
  const OpenOrderCallback& openOrderCallback() const { return openOrder_; }
  const OpenRouteCallback& openRouteCallback() const { return openRoute_; }

 private:
  OpenOrderCallback openOrder_;
  OpenRouteCallback openRoute_;
};

}  // namespace corvel
