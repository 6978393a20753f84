#include "app/services/store_events.h"

namespace corvel {
namespace {

void connectStoreEvents(platform::Ref, platform::EventSink<WsEvent>) {}

}  // namespace

const platform::EventProvider<WsEvent> storeEventsProvider{connectStoreEvents,
                                                           {.name = QStringLiteral("storeEventsProvider")}};

const platform::NotifierProvider<StoreSocketStateNotifier> storeSocketStateProvider{
    {.name = QStringLiteral("storeSocketStateProvider")}};

}  // namespace corvel
