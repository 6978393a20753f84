#pragma once
// The orders of one open table session as the service sends them, and the reply to opening a
// session on a table that already has one. All money is whole đồng.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct SessionOrderLine {
  QString name;
  qint64 quantity = 0;
  qint64 lineTotal = 0;
  QString options;  // the chosen options, joined by the service
  QString note;

  static SessionOrderLine fromJson(const nlohmann::json& json);
  friend bool operator==(const SessionOrderLine&, const SessionOrderLine&) = default;
};

struct OrderDiscount {
  QString eventName;
  QString voucherCode;
  qint64 amount = 0;

  // "event_type" must be a text when present; it is not kept.
  static OrderDiscount fromJson(const nlohmann::json& json);
  friend bool operator==(const OrderDiscount&, const OrderDiscount&) = default;
};

struct SessionOrder {
  QString id;
  qint64 orderNumber = 0;
  QString status;  // "PENDING", "PREPARING", …, "CANCELLED"
  QString paymentStatus;
  qint64 totalAmount = 0;
  std::optional<QDateTime> createdAt;
  QList<SessionOrderLine> lines;
  QList<OrderDiscount> discounts;

  // "subtotal" and "discount_amount" must be numbers when present; they are not kept.
  static SessionOrder fromJson(const nlohmann::json& json);
  bool isCancelled() const { return status == QLatin1String("CANCELLED"); }
  friend bool operator==(const SessionOrder&, const SessionOrder&) = default;
};

struct SessionOrdersSummary {
  QList<SessionOrder> orders;
  qint64 totalAmount = 0;
  qint64 unpaidAmount = 0;

  // The body must be an object; a wrong kind anywhere fails with JsonFormatError.
  static SessionOrdersSummary fromJson(const nlohmann::json& json);
  friend bool operator==(const SessionOrdersSummary&, const SessionOrdersSummary&) = default;
};

inline const SessionOrdersSummary emptySessionOrdersSummary{};

// The lines of every order that is not cancelled, in the order of the orders and their lines.
QList<SessionOrderLine> activeSessionLines(const SessionOrdersSummary& summary);

// The discounts of the orders that are not cancelled, summed per label (the trimmed event name,
// else the trimmed voucher code), in the order the labels first appear; amounts of 0 or less are
// left out.
QList<QPair<QString, qint64>> sessionDiscountTotals(const SessionOrdersSummary& summary);

// The reply when the table already had an open session: nothing was opened.
struct OpenSessionConflict {
  qint64 guestCount = 0;
  std::optional<QDateTime> openedAt;  // only from a text

  // Any value: one that is not an object reads as an empty object.
  static OpenSessionConflict fromJson(const nlohmann::json& json);
  friend bool operator==(const OpenSessionConflict&, const OpenSessionConflict&) = default;
};

}  // namespace corvel
