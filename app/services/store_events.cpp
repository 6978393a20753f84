/*
 * Turns the store socket's text frames into typed events and feeds them to the reactive container.
 * The parser matches a frame's type against a table of wire names and keeps the whole JSON object
 * beside it; anything that cannot be read becomes the empty event. While the events provider is
 * built, the socket's signal is forwarded into the provider's sink.
 */
#include "app/services/store_events.h"

#include "app/core/log/debug_log.h"
#include "app/services/store_event_socket.h"
#include "platform/reactive/provider_container.h"

#include <QObject>
#include <array>
#include <exception>
#include <memory>
#include <string_view>

namespace corvel {
namespace {

struct WireName {
  std::string_view text;
  WsEventType type;
};

// A new event type needs a row here, or its frames come out as unknown. The size must match the
// rows: a spare slot would be zero-filled, and its empty text would match a frame without a type
// as newOrder.
constexpr std::array<WireName, 9> wireNames{{
    {"NEW_ORDER", WsEventType::newOrder},
    {"ORDER_STATUS_UPDATED", WsEventType::orderStatusUpdated},
    {"ORDER_ITEM_STATUS_UPDATED", WsEventType::orderItemStatusUpdated},
    {"ORDER_CANCELLED", WsEventType::orderCancelled},
    {"PAYMENT_STATUS_UPDATED", WsEventType::paymentStatusUpdated},
    {"PAYMENT_REFUNDED", WsEventType::paymentRefunded},
    {"SESSION_CLOSED", WsEventType::sessionClosed},
    {"STAFF_CALL", WsEventType::staffCall},
    {"STAFF_CALL_HANDLED", WsEventType::staffCallHandled},
}};

// Publishes the socket's events for as long as this build lasts.
void connectStoreEvents(platform::Ref ref, platform::EventSink<WsEvent> sink) {
  const std::shared_ptr<StoreEventSocket> socket = ref.watch(storeEventSocketProvider);
  const QMetaObject::Connection connection = QObject::connect(
      socket.get(), &StoreEventSocket::eventReceived, socket.get(), [sink](const WsEvent& event) { sink.add(event); });
  // The connection's context is the socket itself, so without this it would last as long as the
  // socket and go on feeding the sink of a build that has ended.
  ref.onDispose([connection] { QObject::disconnect(connection); });
}

}  // namespace

WsEventType parseWsEventType(const QString& type) {
  // Has to stay a named local: the view below points into its bytes.
  const QByteArray utf8 = type.toUtf8();
  const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
  for (const WireName& name : wireNames) {
    if (name.text == text) return name.type;
  }
  return WsEventType::unknown;
}

WsEvent parseWsEvent(const QString& text) {
  nlohmann::json decoded;
  try {
    decoded = nlohmann::json::parse(text.toStdString());
  } catch (const std::exception& error) {
    // Not JSON, or JSON the decoder cannot hold (a number such as 1e400).
    debugLog("[ws] ", QStringLiteral("payload không phải JSON: ") + QString::fromUtf8(error.what()));
    return {};
  }
  try {
    const LenientJsonReader frame(decoded);
    if (!frame.isObject()) return {};
    // Read before decoded is moved into the event. A missing or non-text type gives unknown, yet
    // the object is kept: {"type":"STAFF_CALL","x":4} becomes staffCall with both keys in data.
    const WsEventType type = parseWsEventType(frame.text("type").value_or(QString()));
    return WsEvent{type, std::move(decoded)};
  } catch (const std::exception& error) {
    debugLog("[ws] ", QStringLiteral("bóc sự kiện hỏng: ") + QString::fromUtf8(error.what()));
    return {};
  }
}

const platform::EventProvider<WsEvent> storeEventsProvider{connectStoreEvents,
                                                           {.name = QStringLiteral("storeEventsProvider")}};

const platform::NotifierProvider<StoreSocketStateNotifier> storeSocketStateProvider{
    {.name = QStringLiteral("storeSocketStateProvider")}};

}  // namespace corvel
