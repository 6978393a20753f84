#pragma once
// A remote order as the delivery side of the service presents it, with its lines, and the reply of
// marking one delivered. A missing key and null are alike; a value of the wrong kind fails the read
// with a JsonFormatError.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct DeliveryItem {
  QString name;
  qint64 quantity = 0;
  QString note;
  QStringList options;  // each element in its text form

  static DeliveryItem fromJson(const nlohmann::json& json);
  friend bool operator==(const DeliveryItem&, const DeliveryItem&) = default;
};

struct Delivery {
  QString orderId;
  qint64 orderNumber = 0;
  QString status;
  QString paymentStatus;  // "PAID" once paid
  qint64 totalAmount = 0;
  QString customerName;
  QString customerPhone;
  std::optional<double> customerLat;
  std::optional<double> customerLng;
  QString note;
  std::optional<QDateTime> deliveredAt;  // none when missing or not a date-time
  QList<DeliveryItem> items;
  std::optional<double> distanceKm;
  bool contactHidden = false;  // the contact shows once the order is taken

  // "order_id" is required; numbers are truncated to integers. "shipping_fee",
  // "delivery_staff_id", "delivery_staff_name" and "delivery_claimed_at" are checked, not kept.
  static Delivery fromJson(const nlohmann::json& json);
  bool isPaid() const { return paymentStatus == QLatin1String("PAID"); }
  friend bool operator==(const Delivery&, const Delivery&) = default;
};

// The reply of marking a delivery delivered: checked, nothing kept.
struct DeliveryResult {
  static DeliveryResult fromJson(const nlohmann::json& json);
};

}  // namespace corvel
