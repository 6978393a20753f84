#pragma once
// What the app root does with the store's events: a staff call becomes a notice for those who may
// see staff calls; a new order becomes an order notification while no push or desk channel
// notifies of it, and rings the bell where notifications are known to be off. Other events are
// not for notifications.

#include "app/services/store_events.h"

namespace corvel {
namespace platform {
class ProviderContainer;
}

class AppLocalizations;

// `texts`: the root's text object (none without a root view). The notices run on by themselves.
void onStoreEvent(platform::ProviderContainer& container, const AppLocalizations* texts, const WsEvent& event);

}  // namespace corvel
