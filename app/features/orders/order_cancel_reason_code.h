#pragma once

#include "app/core/enums/enum_text.h"

#include <QString>

namespace corvel {

// The fixed reasons an order is cancelled for.
// The order is fixed: the program relies on the values' positions.
enum class OrderCancelReasonCode { outOfStock, customerRequest, wrongOrder, storeClosed, other };

template <>
struct EnumText<OrderCancelReasonCode> {
  static constexpr std::string_view name = "OrderCancelReasonCode";
  static constexpr auto values =
      std::to_array<std::string_view>({"outOfStock", "customerRequest", "wrongOrder", "storeClosed", "other"});
  static constexpr OrderCancelReasonCode last = OrderCancelReasonCode::other;
};

// The code the service knows the reason by: "OUT_OF_STOCK", "CUSTOMER_REQUEST", "WRONG_ORDER",
// "STORE_CLOSED", "OTHER".
QString cancelReasonWireCode(OrderCancelReasonCode code);

}  // namespace corvel
