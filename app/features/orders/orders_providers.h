#pragma once
// The orders room's repository provider.

#include "app/features/orders/orders_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<OrdersRepository> buildOrdersRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<OrdersRepository>> ordersRepositoryProvider;

}  // namespace corvel
