/*
 * Turns each payment operation into one HTTP call and awaits it. List and create hand the reply
 * body to the parsers, while refund looks only at the status. Arguments come by value, so they
 * live in the coroutine frame while the request is pending; the repository is reached through this
 * and has to outlive the task.
 */
#include "app/features/payments/payments_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

using platform::http::HttpResponse;

namespace {

const QString paymentsPath = QStringLiteral("/payments/");

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json createBody(const QString& orderId, const QString& method, qint64 amount) {
  return {{"order_id", orderId.toStdString()}, {"method", method.toStdString()}, {"amount", amount}};
}

// The double braces matter: nlohmann::json reads a list of pairs led by strings as an object,
// while a single pair of braces would give an array of two strings.
nlohmann::json confirmBody(const QString& transactionId) { return {{"transaction_id", transactionId.toStdString()}}; }

nlohmann::json refundBody(qint64 amount, const QString& reason, const QString& clientRequestId) {
  nlohmann::json body = {{"amount", amount}, {"reason", reason.toStdString()}};
  // Without an id the field is left out of the body, not sent as an empty string.
  if (!clientRequestId.isEmpty()) body["client_request_id"] = clientRequestId.toStdString();
  return body;
}

}  // namespace

QList<Payment> parsePaymentsReply(const nlohmann::json& body) {
  // Probes the shape first, so that a bare list passes on to readModelList and is not read as an
  // object.
  if (LenientJsonReader(body).isObject()) {
    return JsonReader(body, QStringLiteral("payments reply")).list("payments", &Payment::fromJson);
  }
  return readModelList(body, QStringLiteral("payments reply"), &Payment::fromJson, false);
}

Payment parseCreatedPayment(const nlohmann::json& body) {
  const JsonReader in(body, QStringLiteral("payment reply"));
  if (const nlohmann::json* payment = in.find("payment")) return Payment::fromJson(*payment);
  return Payment::fromJson(body);
}

QCoro::Task<QList<Payment>> PaymentsRepository::listOrderPayments(QString orderId) const {
  const HttpResponse reply =
      co_await client_.get(QStringLiteral("/orders/") + pathSegment(orderId) + QStringLiteral("/payments"));
  co_return parsePaymentsReply(reply.body);
}

QCoro::Task<Payment> PaymentsRepository::createPayment(QString orderId, QString method, qint64 amount) const {
  const HttpResponse reply = co_await client_.post(QStringLiteral("/payments"), createBody(orderId, method, amount));
  co_return parseCreatedPayment(reply.body);
}

QCoro::Task<> PaymentsRepository::confirmPayment(QString paymentId, QString transactionId) const {
  (void)co_await client_.patch(paymentsPath + pathSegment(paymentId) + QStringLiteral("/confirm"),
                               confirmBody(transactionId));
}

QCoro::Task<bool> PaymentsRepository::refundPayment(QString paymentId, qint64 amount, QString reason,
                                                    QString clientRequestId) const {
  const HttpResponse reply = co_await client_.post(paymentsPath + pathSegment(paymentId) + QStringLiteral("/refund"),
                                                   refundBody(amount, reason, clientRequestId));
  // Any other status that reaches this line gives false; a 201, for instance, counts as a newly
  // recorded refund.
  co_return reply.status == 200;
}

}  // namespace corvel
