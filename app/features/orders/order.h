#pragma once
// One order of the store as the service sends it, with its lines and their options. Values are
// immutable once read; a change of status makes a new value through copyWith.

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct OrderItemOption {
  QString name;

  // "option_name", else "name"; "option_id" (else "id") must be a text and "price_delta" an
  // integer when present, though neither is kept.
  static OrderItemOption fromJson(const nlohmann::json& json);
  friend bool operator==(const OrderItemOption&, const OrderItemOption&) = default;
};

struct OrderItem {
  QString id;
  QString menuItemId;
  QString name;
  qint64 quantity = 1;
  qint64 price = 0;                            // the unit price, whole đồng
  QString status = QStringLiteral("PENDING");  // "PENDING", "PREPARING", "READY", "CANCELLED"
  std::optional<QString> note;
  QList<OrderItemOption> options;

  // "id" is required; "item_name" falls back to "name", "item_price" to "price".
  static OrderItem fromJson(const nlohmann::json& json);
  // This line with another status.
  OrderItem copyWith(std::optional<QString> status) const;
  friend bool operator==(const OrderItem&, const OrderItem&) = default;
};

struct Order {
  QString id;
  QString orderNumber;
  std::optional<QString> tableNumber;
  std::optional<QString> tableId;
  std::optional<QString> sessionId;
  QString status = QStringLiteral("PENDING");         // "PENDING", "PREPARING", "READY", "COMPLETED", "CANCELLED"
  QString paymentStatus = QStringLiteral("PENDING");  // "PENDING", "PAID", …
  qint64 totalAmount = 0;
  qint64 shippingFee = 0;
  bool isRemote = false;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<double> customerLat;
  std::optional<double> customerLng;
  QList<OrderItem> items;
  QDateTime createdAt;
  QString cancelReasonCode;
  QString cancelReason;
  QString processedBy;
  QString paymentMethod;
  qint64 subtotal = 0;
  qint64 discountAmount = 0;
  QString note;
  std::optional<QString> zaloVerifiedId;
  std::optional<QString> zaloVerifiedName;

  // "id" and "created_at" (a strict ISO 8601 date-time) are required; "order_number" and
  // "table_number" are read in their text form. A wrong kind fails with JsonFormatError.
  static Order fromJson(const nlohmann::json& json);
  // The order of the JSON text `text`, read as fromJson reads its decoded document, value for value
  // and error for error, but without decoding it; none when the decoder does not take the text.
  static std::optional<Order> fromJsonText(QByteArrayView text);
  // This order with the given fields replaced; every other field stays.
  Order copyWith(std::optional<QString> status = std::nullopt, std::optional<QString> paymentStatus = std::nullopt,
                 std::optional<QList<OrderItem>> items = std::nullopt) const;
  bool isPending() const { return status == QLatin1String("PENDING"); }
  friend bool operator==(const Order&, const Order&) = default;
};

}  // namespace corvel
