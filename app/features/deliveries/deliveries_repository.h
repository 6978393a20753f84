#pragma once
// The delivery side of remote orders: the lists by view and the three writes of a courier, each one
// request on the app's ApiClient. Errors of the HTTP client reach the caller unchanged; a reply of
// the wrong shape fails with a JsonFormatError. Ids go into paths as one percent-encoded segment.

#include "app/core/net/api_client.h"
#include "app/features/deliveries/delivery.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

// The view words of the list, sent as they are.
inline constexpr char deliveriesWaiting[] = "waiting";
inline constexpr char deliveriesMine[] = "mine";
inline constexpr char deliveriesDoneToday[] = "done_today";

class DeliveriesRepository {
 public:
  explicit DeliveriesRepository(ApiClient client) : client_(std::move(client)) {}

  // GET "/stores/{storeId}/deliveries?view={view}"; an object's "deliveries", any other body none.
  [[nodiscard]] QCoro::Task<QList<Delivery>> fetchDeliveries(QString storeId, QString view) const;
  // POST "/stores/{storeId}/deliveries/{orderId}/claim"; the reply is the claimed delivery.
  [[nodiscard]] QCoro::Task<Delivery> claimDelivery(QString storeId, QString orderId) const;
  // POST "/stores/{storeId}/deliveries/{orderId}/return" with {"reason"}; the reply is not read.
  [[nodiscard]] QCoro::Task<> returnDelivery(QString storeId, QString orderId, QString reason) const;
  // POST "/stores/{storeId}/deliveries/{orderId}/deliver" with {"collect": "CASH", "TRANSFER" or ""}.
  [[nodiscard]] QCoro::Task<DeliveryResult> markDelivered(QString storeId, QString orderId, QString collect) const;

 private:
  ApiClient client_;
};

// The deliveries of a list reply: an object's "deliveries" (none when missing); any other body none.
QList<Delivery> parseDeliveriesReply(const nlohmann::json& body);

}  // namespace corvel
