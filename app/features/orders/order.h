#pragma once
// One order of the store as the service sends it, in its least form: what the shell's attention,
// the home dashboard and the overdue bell read.

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvel {

struct OrderItem {
  QString id;
  qint64 quantity = 1;
  QString status = QStringLiteral("PENDING");  // "PENDING", "PREPARING", "READY", "CANCELLED"
  friend bool operator==(const OrderItem&, const OrderItem&) = default;
};

struct Order {
  QString id;
  QString status = QStringLiteral("PENDING");         // "PENDING", "PREPARING", "READY", "COMPLETED", "CANCELLED"
  QString paymentStatus = QStringLiteral("PENDING");  // "PENDING", "PAID", …
  QList<OrderItem> items;
  QDateTime createdAt;

  bool isPending() const { return status == QLatin1String("PENDING"); }
  friend bool operator==(const Order&, const Order&) = default;
};

}  // namespace corvel
