/*
 * Turns an order's fields into display text, taking the fixed words from the localization passed
 * in and leaving out fields that are missing or empty.
 */
#include "app/features/orders/order_detail_labels.h"

#include "app/core/config/map_search_link.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_texts.h"

#include <QStringList>

namespace corvel {

QString orderChannelLabel(const Order& order, const AppLocalizations& texts) {
  // Tested first, so a remote order that also carries a table number still reads as a delivery.
  if (order.isRemote) return texts.text(order_detail_texts::deliveryChannel);
  if (!detailHasText(order.tableNumber)) return texts.text(order_detail_texts::counterChannel);
  return texts.text(order_detail_texts::tablePrefix) + *order.tableNumber;
}

QString orderPaymentMethodLabel(const QString& method, const AppLocalizations& texts) {
  // The upper-case copy serves the comparisons only; the last return gives back the method in its
  // own case.
  const QString upper = method.toUpper();
  if (upper == QLatin1String("CASH")) return texts.text(order_detail_texts::cashMethod);
  if (upper == QLatin1String("TRANSFER") || upper == QLatin1String("BANK_TRANSFER"))
    return texts.text(order_detail_texts::transferMethod);
  return method;
}

QString courierShareText(const Order& order, const AppLocalizations& texts) {
  QStringList lines{texts.text(order_detail_texts::orderPrefix) + order.orderNumber};
  if (detailHasText(order.customerName))
    lines << texts.text(order_detail_texts::customerLine) + QStringLiteral(": ") + *order.customerName;
  if (detailHasText(order.customerPhone))
    lines << texts.text(order_detail_texts::phoneLine) + QStringLiteral(": ") + *order.customerPhone;
  // A link needs both coordinates. The test is for presence, not value, so a latitude of 0 still
  // gets its line.
  if (order.customerLat && order.customerLng) {
    lines << texts.text(order_detail_texts::locationLine) + QStringLiteral(": ") +
                 mapSearchLink(*order.customerLat, *order.customerLng);
  }
  return lines.join(u'\n');
}

}  // namespace corvel
