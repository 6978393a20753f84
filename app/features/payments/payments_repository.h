#pragma once
// The payment records of orders: list, create, confirm and refund, each one request on the app's
// ApiClient. A failed request raises the HTTP client's error; a reply of the wrong shape fails
// with a JsonFormatError. Ids go into paths as one percent-encoded segment each.

#include "app/core/net/api_client.h"
#include "app/features/payments/payment.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class PaymentsRepository {
 public:
  explicit PaymentsRepository(ApiClient client) : client_(std::move(client)) {}

  // GET "/orders/{orderId}/payments"; the reply is {"payments": [...]} or a bare list.
  [[nodiscard]] QCoro::Task<QList<Payment>> listOrderPayments(QString orderId) const;
  // POST "/payments" with {"order_id", "method", "amount"}; the reply's "payment" object, else the
  // reply itself.
  [[nodiscard]] QCoro::Task<Payment> createPayment(QString orderId, QString method, qint64 amount) const;
  // PATCH "/payments/{paymentId}/confirm" with {"transaction_id"}; the reply is not read.
  [[nodiscard]] QCoro::Task<> confirmPayment(QString paymentId, QString transactionId) const;
  // POST "/payments/{paymentId}/refund" with {"amount", "reason"} and "client_request_id" when it
  // is not empty. True when the reply is HTTP 200 (a refund already recorded under that key).
  [[nodiscard]] QCoro::Task<bool> refundPayment(QString paymentId, qint64 amount, QString reason,
                                                QString clientRequestId) const;

 private:
  ApiClient client_;
};

// The payments of a list reply: an object's "payments" (absent or null: none), else a list.
QList<Payment> parsePaymentsReply(const nlohmann::json& body);
// The payment of a create reply: its "payment" object when present, else the reply itself.
Payment parseCreatedPayment(const nlohmann::json& body);

}  // namespace corvel
