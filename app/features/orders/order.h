#pragma once
// One order of the store as the service sends it, in its least form: what the shell's attention,
// the home dashboard and the overdue bell read.

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct OrderItem {
  QString id;
  qint64 quantity = 1;
  QString status = QStringLiteral("PENDING");  // "PENDING", "PREPARING", "READY", "CANCELLED"

  // "id" is required; "quantity" must be an integer and "status" a text when present.
  static OrderItem fromJson(const nlohmann::json& json);
  friend bool operator==(const OrderItem&, const OrderItem&) = default;
};

struct Order {
  QString id;
  QString status = QStringLiteral("PENDING");         // "PENDING", "PREPARING", "READY", "COMPLETED", "CANCELLED"
  QString paymentStatus = QStringLiteral("PENDING");  // "PENDING", "PAID", …
  QList<OrderItem> items;
  QDateTime createdAt;

  // "id" and "created_at" (a strict ISO 8601 date-time) are required; every item must be an
  // object. A wrong kind fails with JsonFormatError.
  static Order fromJson(const nlohmann::json& json);
  bool isPending() const { return status == QLatin1String("PENDING"); }
  friend bool operator==(const Order&, const Order&) = default;
};

}  // namespace corvel
