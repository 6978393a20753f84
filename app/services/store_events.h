#pragma once
// What the store event socket publishes: the store's events (new orders, status changes, staff
// calls, …) and the state of its connection.

#include "app/core/json/lenient_json_reader.h"
#include "app/services/ws_connection_state.h"
#include "app/services/ws_event_type.h"
#include "platform/reactive/provider.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

// One event of the store: its type and the whole JSON object of its frame ("type" included).
struct WsEvent {
  WsEventType type = WsEventType::unknown;
  nlohmann::json data = nlohmann::json::object();

  // The frame's fields, read leniently.
  LenientJsonReader fields() const { return LenientJsonReader(data); }
  // The value of `key` when it is a text.
  std::optional<QString> text(const char* key) const { return fields().text(key); }
  friend bool operator==(const WsEvent&, const WsEvent&) = default;
};

// The event type of a frame's "type" text: the wire names compared exactly (letter case too);
// unknown for any other text.
WsEventType parseWsEventType(const QString& type);
// The event of a text frame: a JSON object becomes its type and the whole object; anything else
// (not JSON, JSON that is not an object) gives the empty event (unknown, empty object), which is
// dropped.
WsEvent parseWsEvent(const QString& text);

// The store's events, each as its own value; a listener hears every one.
extern const platform::EventProvider<WsEvent> storeEventsProvider;

// The state of the store socket's connection, disconnected at first. Only the socket's starters
// write it (through the state callback they give the socket).
class StoreSocketStateNotifier : public platform::Notifier<WsConnectionState> {
 public:
  WsConnectionState build() override { return WsConnectionState::disconnected; }
  void set(WsConnectionState state) { setState(state); }
};
extern const platform::NotifierProvider<StoreSocketStateNotifier> storeSocketStateProvider;

}  // namespace corvel
