#pragma once
// The deliveries room's providers: the repository and the deliveries of one view word.

#include "app/features/deliveries/deliveries_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

extern const platform::Provider<std::shared_ptr<DeliveriesRepository>> deliveriesRepositoryProvider;
// The deliveries of one view word, kept for the session; empty while nobody is signed in,
// NoStoreJoinedException for a staff member without a store.
extern const platform::FutureProviderFamily<QList<Delivery>, QString> deliveriesProvider;

}  // namespace corvel
