/*
 * Turns delivery calls into HTTP requests and their JSON replies into values. The methods build a
 * path under the store, wait for the client and parse the body; nothing is cached or retried. The
 * path and body helpers keep the writes alike.
 */
#include "app/features/deliveries/deliveries_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

#include <nlohmann/json.hpp>

namespace corvel {

using platform::http::HttpResponse;

namespace {

// With the order id "a/b" and the action "claim" the part after the store is
// "/deliveries/a%2Fb/claim". The action is appended as it is, so it must be a plain word.
QString deliveryPath(const QString& storeId, const QString& orderId, const char* action) {
  return storePath(storeId,
                   QStringLiteral("/deliveries/") + pathSegment(orderId) + QLatin1Char('/') + QLatin1String(action));
}

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json textBody(const char* key, const QString& text) { return {{key, text.toStdString()}}; }

}  // namespace

// The name given to the reader labels the reply in its errors.
QList<Delivery> parseDeliveriesReply(const nlohmann::json& body) {
  return readObjectOr(body, [](const nlohmann::json& reply) {
    return JsonReader(reply, QStringLiteral("deliveries reply")).list("deliveries", &Delivery::fromJson);
  });
}

QCoro::Task<QList<Delivery>> DeliveriesRepository::fetchDeliveries(QString storeId, QString view) const {
  platform::http::QueryItems query{{QStringLiteral("view"), view}};
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/deliveries")), query);
  co_return parseDeliveriesReply(reply.body);
}

// A reply that cannot be parsed fails here although the server may already have made the claim.
QCoro::Task<Delivery> DeliveriesRepository::claimDelivery(QString storeId, QString orderId) const {
  const HttpResponse reply = co_await client_.post(deliveryPath(storeId, orderId, "claim"));
  co_return Delivery::fromJson(reply.body);
}

QCoro::Task<> DeliveriesRepository::returnDelivery(QString storeId, QString orderId, QString reason) const {
  (void)co_await client_.post(deliveryPath(storeId, orderId, "return"), textBody("reason", reason));
}

// For an order paid before, `collect` is empty and the field is still sent, as "".
QCoro::Task<DeliveryResult> DeliveriesRepository::markDelivered(QString storeId, QString orderId,
                                                                QString collect) const {
  const HttpResponse reply =
      co_await client_.post(deliveryPath(storeId, orderId, "deliver"), textBody("collect", collect));
  co_return DeliveryResult::fromJson(reply.body);
}

}  // namespace corvel
