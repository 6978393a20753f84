#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The kinds of store events the store socket delivers; unknown stands for any other frame type.
// The listeners switch on the value's position.
// The order is fixed: the program relies on the values' positions.
enum class WsEventType {
  newOrder,
  orderStatusUpdated,
  orderItemStatusUpdated,
  orderCancelled,
  paymentStatusUpdated,
  paymentRefunded,
  sessionClosed,
  staffCall,
  staffCallHandled,
  unknown,
};

template <>
struct EnumText<WsEventType> {
  static constexpr std::string_view name = "WsEventType";
  static constexpr auto values = std::to_array<std::string_view>(
      {"newOrder", "orderStatusUpdated", "orderItemStatusUpdated", "orderCancelled", "paymentStatusUpdated",
       "paymentRefunded", "sessionClosed", "staffCall", "staffCallHandled", "unknown"});
  static constexpr WsEventType last = WsEventType::unknown;
};

}  // namespace corvel
