/*
 * Keeps payments in the "payments" list of the service's JSON state and serves the routes that
 * list, create, confirm and refund them. A payment names its order but no store, so access to it
 * is decided by finding that order in the staff member's store. It starts as PENDING, becomes PAID
 * when confirmed and REFUNDED when its refunds reach its amount. What an order or a session has
 * paid is not stored as a sum but added up from the payments whenever it is needed.
 */
#include "devservice/routes.h"
#include "devservice/server_socket.h"
#include "devservice/service_clock.h"

#include <QDateTime>
#include <algorithm>
#include <string>
#include <utility>

namespace corvel::devservice {
namespace {

// The order `orderId` of the staff member's store; nullptr when there is none.
nlohmann::json* paymentOrder(DevService& service, const nlohmann::json& staff, const std::string& orderId) {
  return storeOrderOf(service, textIn(staff, "store_id"), orderId);
}

// Whether a payment was confirmed once (a refunded one was).
bool wasConfirmed(const nlohmann::json& payment) {
  // REFUNDED has to count here, or a fully refunded payment would drop out of the confirmed sum
  // while its refund should still be set against it.
  return holdsText(payment, "status", "PAID") || holdsText(payment, "status", "REFUNDED");
}

// What the confirmed payments of an order add up to, and what was refunded of them.
std::pair<qint64, qint64> confirmedAndRefunded(const nlohmann::json& data, std::string_view orderId) {
  qint64 confirmed = 0;
  qint64 refunded = 0;
  const auto payments = data.find("payments");
  if (payments == data.end() || !payments->is_array()) return {0, 0};
  for (const nlohmann::json& payment : *payments) {
    if (!holdsText(payment, "order_id", orderId) || !wasConfirmed(payment)) continue;
    // The amount is read as raw JSON because the create route stores what the body sent. One that
    // is not a whole number, such as "500" in quotes or 4.5, adds 0.
    const nlohmann::json amount = payment.value("amount", nlohmann::json(0));
    confirmed += amount.is_number_integer() ? amount.get<qint64>() : 0;
    refunded += payment.value("refunded_amount", qint64(0));
  }
  // The confirmed sum is not reduced by refunds. A PAID payment of 500 with 200 refunded, next to
  // a PENDING one of 300, gives 500 and 200.
  return {confirmed, refunded};
}

nlohmann::json& paymentsSection(DevService& service) {
  nlohmann::json& payments = service.state().data()["payments"];
  // Indexing adds a null when the key is absent, and this turns a null or any other non-list into
  // an empty list. The reference returned is into the live document, so a push_back on it is the
  // write itself.
  if (!payments.is_array()) payments = nlohmann::json::array();
  return payments;
}

// The time comes from the service clock and not straight from the system. It is turned to UTC
// first, so the ISO text ends in Z.
std::string nowUtcText() { return serviceNow().toUTC().toString(Qt::ISODate).toStdString(); }

// The payment `paymentId` of an order of the staff member's store; nullptr when there is none.
nlohmann::json* storePayment(DevService& service, const nlohmann::json& staff, const QString& paymentId) {
  nlohmann::json& payments = service.state().data()["payments"];
  if (!payments.is_array()) return nullptr;
  for (nlohmann::json& payment : payments) {
    if (payment.value("id", "") != paymentId.toStdString()) continue;
    // The search ends at the first payment with this id. If its order is not in the staff member's
    // store, the answer is the same as for an unknown id. The pointer is into the array, so adding
    // a payment may leave it dangling.
    return paymentOrder(service, staff, payment.value("order_id", "")) ? &payment : nullptr;
  }
  return nullptr;
}

// 409 for an order that can no longer be paid; none when it can.
std::optional<Reply> unpayable(const nlohmann::json& order) {
  // PAID is tested first, so an order both paid and cancelled is reported as paid. COMPLETED is
  // not tested: a completed order can still be paid.
  if (order.value("payment_status", "PENDING") == "PAID") {
    return Reply::error(409, QStringLiteral("ORDER_ALREADY_PAID"), QStringLiteral("Order is already paid"));
  }
  if (order.value("status", "PENDING") == "CANCELLED") {
    return Reply::error(409, QStringLiteral("ORDER_ALREADY_CANCELLED"), QStringLiteral("Order is cancelled"));
  }
  return std::nullopt;
}

Reply paymentNotFound() {
  return Reply::error(404, QStringLiteral("PAYMENT_NOT_FOUND"), QStringLiteral("Payment not found"));
}

// Why a refund of the body's "amount" cannot be made from the payment: not a whole amount above 0
// (400), more than the payment (409) or more than what earlier refunds left of it (409, with the
// "remaining_amount").
std::optional<Reply> refundRefusal(const nlohmann::json& payment, const nlohmann::json& body) {
  // value() throws on JSON that is not an object, so any other body is turned into a null amount,
  // which the next test refuses with 400.
  const nlohmann::json amount = body.is_object() ? body.value("amount", nlohmann::json()) : nlohmann::json();
  if (!amount.is_number_integer() || amount.get<qint64>() <= 0) {
    return Reply::error(400, QStringLiteral("REFUND_AMOUNT_INVALID"), QStringLiteral("Refund amount is invalid"));
  }
  const qint64 paid = payment.value("amount", qint64(0));
  if (amount.get<qint64>() > paid) {
    return Reply::error(409, QStringLiteral("REFUND_EXCEEDS_PAYMENT"), QStringLiteral("Refund exceeds the payment"));
  }
  // For a payment of 1000 with 600 refunded, a request for 1200 has already failed against the
  // payment. One for 500 fails here and reports 400 as remaining, and one for 400 passes.
  const qint64 remaining = paid - payment.value("refunded_amount", qint64(0));
  if (amount.get<qint64>() > remaining) {
    return Reply::json({{"error",
                         {{"code", "REFUND_EXCEEDS_REMAINING"},
                          {"message", "Refund exceeds what is left of the payment"},
                          {"remaining_amount", remaining}}}},
                       409);
  }
  return std::nullopt;
}

}  // namespace

// Records money already taken for an order as one PAID payment, with no PENDING step, and marks
// the order paid. The order must belong to this service's state, since its status is then set
// through its id.
void recordCollectedPayment(DevService& service, nlohmann::json& order, const std::string& method) {
  nlohmann::json& payments = paymentsSection(service);
  const std::string orderId = order.value("id", "");
  // Added up before the new payment is appended, or that payment would be counted in its own
  // amount. An order of 1000 with 300 confirmed gets a payment of 700; one already covered gets 0,
  // not a negative amount.
  const qint64 confirmed = confirmedAndRefunded(seedOf(service), orderId).first;
  payments.push_back({{"id", "pay-" + std::to_string(payments.size() + 1)},
                      {"order_id", orderId},
                      {"method", method},
                      {"amount", std::max<qint64>(0, order.value("total_amount", qint64(0)) - confirmed)},
                      {"status", "PAID"},
                      {"transaction_id", method},
                      {"created_at", nowUtcText()}});
  // Written before the call below, which sends the event, so the method is in place when the store
  // hears PAID.
  order["payment_method"] = method;
  setOrderPaymentStatus(service, QString::fromStdString(orderId), QStringLiteral("PAID"));
}

// Adds up a session's orders into what was paid, what they cost and what is still owed. An empty
// session id matches nothing.
SessionMoney sessionMoney(const DevService& service, std::string_view sessionId) {
  SessionMoney money;
  const nlohmann::json& data = service.state().data();
  const auto orders = data.find("orders");
  if (sessionId.empty() || orders == data.end() || !orders->is_array()) return money;
  for (const nlohmann::json& order : *orders) {
    if (!holdsText(order, "session_id", sessionId)) continue;
    const qint64 total = order.value("total_amount", qint64(0));
    const auto [confirmed, refunded] = confirmedAndRefunded(data, textIn(order, "id"));
    const bool paid = holdsText(order, "payment_status", "PAID");
    // An order marked PAID with no confirmed payment counts as paid in full. One of 1000 like that
    // adds 1000 to paid; one of 800 with 300 confirmed and 100 refunded adds 200 to paid and 500
    // to unpaid. A refund therefore lowers what was paid but does not raise what is owed.
    money.paid += (paid && confirmed == 0 ? total : confirmed) - refunded;
    // The skip comes after the paid sum on purpose of order: money taken for a cancelled order
    // still counts as paid, less its refunds, but the order adds nothing to the total or to what
    // is owed.
    if (holdsText(order, "status", "CANCELLED")) continue;
    money.total += total;
    if (!paid) money.unpaid += std::max<qint64>(0, total - confirmed);
  }
  return money;
}

// The seed's "payments" (created here when absent): payment objects as the service sends them,
// each with its "order_id". A confirmed payment marks its order PAID and the store hears
// PAYMENT_STATUS_UPDATED; a refund is heard as PAYMENT_REFUNDED. Refunds add up in the payment's
// "refunded_amount"; once they reach its amount the payment is REFUNDED.
void addPaymentsRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/orders/:orderId/payments"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string orderId = request.param(QStringLiteral("orderId")).toStdString();
                  if (!storeOrderOf(std::as_const(service), textIn(staff, "store_id"), orderId)) {
                    return Reply::error(404, QStringLiteral("ORDER_NOT_FOUND"), QStringLiteral("Order not found"));
                  }
                  // Starting from an empty array makes an order without payments answer with an
                  // empty list and not with null.
                  nlohmann::json payments = nlohmann::json::array();
                  for (const nlohmann::json& payment : seedOf(service).value("payments", nlohmann::json())) {
                    if (payment.value("order_id", "") == orderId) payments.push_back(payment);
                  }
                  return Reply::json({{"payments", payments}});
                }));

  // {"order_id", "method", "amount"} → 201 {"payment": the new PENDING payment}.
  service.route("POST", QStringLiteral("/payments"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = request.json();
                  const std::string orderId = body.value("order_id", "");
                  const nlohmann::json* order = paymentOrder(service, staff, orderId);
                  if (!order) {
                    return Reply::error(404, QStringLiteral("ORDER_NOT_FOUND"), QStringLiteral("Order not found"));
                  }
                  if (std::optional<Reply> refused = unpayable(*order)) return *refused;
                  nlohmann::json& payments = paymentsSection(service);
                  // The id is the list length plus one, so with two payments stored the new one is
                  // "pay-3". "transaction_id" stays null until the payment is confirmed.
                  const nlohmann::json payment = {{"id", "pay-" + std::to_string(payments.size() + 1)},
                                                  {"order_id", orderId},
                                                  {"method", body.value("method", "")},
                                                  {"amount", body.value("amount", nlohmann::json(0))},
                                                  {"status", "PENDING"},
                                                  {"transaction_id", nullptr},
                                                  {"created_at", nowUtcText()}};
                  payments.push_back(payment);
                  return Reply::json({{"payment", payment}}, 201);
                }));

  service.route("PATCH", QStringLiteral("/payments/:paymentId/confirm"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* payment = storePayment(service, staff, request.param(QStringLiteral("paymentId")));
                  if (!payment) return paymentNotFound();
                  const std::string orderId = payment->value("order_id", "");
                  // This cannot be null: storePayment returned the payment only after the same
                  // lookup had found its order.
                  nlohmann::json& order = *paymentOrder(service, staff, orderId);
                  // Checked again here because the order may have been paid or cancelled after
                  // this payment was created.
                  if (std::optional<Reply> refused = unpayable(order)) return *refused;
                  (*payment)["status"] = "PAID";
                  (*payment)["transaction_id"] = request.jsonText("transaction_id").value_or(QString()).toStdString();
                  // The order is paid once its confirmed payments cover its total; a part payment
                  // leaves it unpaid, and the store hears of either.
                  const qint64 confirmed = confirmedAndRefunded(seedOf(service), orderId).first;
                  // The payment was marked PAID above, so the sum already includes it. For a total
                  // of 1000 with 400 confirmed earlier, 600 now covers it, while 500 gives 900 and
                  // does not. "payment_method" is set only by the payment that completes the
                  // cover.
                  const bool covered = confirmed >= order.value("total_amount", qint64(0));
                  if (covered) order["payment_method"] = payment->value("method", "");
                  // A part payment writes back the order's present status, which changes nothing
                  // but still sends the event.
                  setOrderPaymentStatus(service, QString::fromStdString(orderId),
                                        covered ? QStringLiteral("PAID")
                                                : QString::fromStdString(order.value("payment_status", "PENDING")));
                  return Reply::json({{"success", true}});
                }));

  // {"amount", "reason", "client_request_id"?}: 201 for a new refund, 200 for a repeated key. A lost
  // reply is scripted with dropAfterProcessing: the refund is recorded, its answer never arrives.
  service.route("POST", QStringLiteral("/payments/:paymentId/refund"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* payment = storePayment(service, staff, request.param(QStringLiteral("paymentId")));
                  if (!payment) return paymentNotFound();
                  // Without a key the replay check is off, and a repeated request is treated as a
                  // further refund.
                  const std::string key = request.jsonText("client_request_id").value_or(QString()).toStdString();
                  // The keys are kept on the payment, so the same key on another payment is a new
                  // refund. The reference stays valid while other fields are added below, since a
                  // JSON object here is a map whose entries do not move.
                  nlohmann::json& keys = (*payment)["refund_request_ids"];
                  if (!keys.is_array()) keys = nlohmann::json::array();
                  // This must come before the status test. After a full refund the payment is
                  // REFUNDED, and a repeat of that request would otherwise get 409 instead of its
                  // 200.
                  if (!key.empty() && std::find(keys.begin(), keys.end(), key) != keys.end()) {
                    return Reply::json({{"success", true}, {"replayed", true}});
                  }
                  if (payment->value("status", "") != "PAID") {
                    return Reply::error(409, QStringLiteral("PAYMENT_NOT_PAID"), QStringLiteral("Payment is not paid"));
                  }
                  const nlohmann::json body = request.json();
                  // Once this passes, the body is an object with a whole amount above 0, which the
                  // at() and get below rely on.
                  if (std::optional<Reply> refused = refundRefusal(*payment, body)) return *refused;
                  const qint64 refunded =
                      payment->value("refunded_amount", qint64(0)) + body.at("amount").get<qint64>();
                  (*payment)["refunded_amount"] = refunded;
                  // Equality is enough, since refundRefusal lets no sum go past the amount. For a
                  // payment of 1000, refunds of 600 and then 400 reach it and the status changes.
                  if (refunded == payment->value("amount", qint64(0))) (*payment)["status"] = "REFUNDED";
                  // The key is stored only once the refund is recorded, so a refused request can
                  // be sent again with the same key.
                  if (!key.empty()) keys.push_back(key);
                  sendEventToStore(service, staff.value("store_id", ""),
                                   {{"type", "PAYMENT_REFUNDED"},
                                    {"order_id", payment->value("order_id", "")},
                                    {"payment_id", payment->value("id", "")}});
                  return Reply::json({{"success", true}}, 201);
                }));
}

}  // namespace corvel::devservice
