#pragma once
// One payment of an order as the service keeps it.

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct Payment {
  QString id;
  QString method;                              // "CASH", "TRANSFER"; compare upper-cased
  qint64 amount = 0;                           // whole đồng
  QString status = QStringLiteral("PENDING");  // "PENDING", "PAID", …
  QDateTime createdAt;

  // "id" (a text) and "created_at" (a date-time) are required, "amount" must be a JSON integer;
  // "order_id" and "transaction_id" may be text or null and are not kept.
  static Payment fromJson(const nlohmann::json& json);
  bool isPending() const { return status == QLatin1String("PENDING"); }
  friend bool operator==(const Payment&, const Payment&) = default;
};

}  // namespace corvel
