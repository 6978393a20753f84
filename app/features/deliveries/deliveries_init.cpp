/*
 * Registers the deliveries provider family for the session resets and for its data group, once for
 * all view words.
 */
#include "app/features/deliveries/deliveries_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/deliveries/deliveries_providers.h"

namespace corvel {

void initDeliveries() {
  bindSessionReset(deliveriesProvider);
  bindDataGroupProvider(deliveriesProvider);
}

}  // namespace corvel
