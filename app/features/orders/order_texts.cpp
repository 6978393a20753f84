/*
 * Builds an order's one-line texts from small pieces: the place falls back to the channel, and the
 * summary line joins the item summary with the formatted total.
 */
#include "app/features/orders/order_texts.h"

#include "app/core/format/money_format.h"

#include <QStringList>

namespace corvel {
namespace {

QString itemText(const OrderItem& item) { return QString::number(item.quantity) + QStringLiteral("× ") + item.name; }

}  // namespace

QString channelLabel(bool remote, const AppLocalizations& l10n) {
  return l10n.text(remote ? order_texts::delivery : order_texts::atCounter);
}

QString alertPlaceLabel(const Order& order, const AppLocalizations& l10n) {
  // A table number that is present but empty counts as none, so the order reads by its channel.
  if (order.tableNumber && !order.tableNumber->isEmpty()) return l10n.text(order_texts::table) + *order.tableNumber;
  return channelLabel(order.isRemote, l10n);
}

QString alertItemSummary(const Order& order, const AppLocalizations& l10n) {
  const QList<OrderItem>& items = order.items;
  if (items.isEmpty()) return {};
  if (items.size() <= 2) {
    QStringList parts;
    for (const OrderItem& item : items) parts.append(itemText(item));
    return parts.join(QStringLiteral(" · "));
  }
  // The rest counts item lines, not quantities: lines of 2, 1 and 5 pieces read as the first
  // line's text, then "+2 items". The translated text brings its own leading space.
  return itemText(items.first()) + QStringLiteral(" +") + QString::number(items.size() - 1) +
         l10n.text(order_texts::moreItems);
}

QString alertSummaryLine(const Order& order, const AppLocalizations& l10n) {
  const QString summary = alertItemSummary(order, l10n);
  const QString money = formatMoney(order.totalAmount);
  return summary.isEmpty() ? money : summary + QStringLiteral(" — ") + money;
}

}  // namespace corvel
