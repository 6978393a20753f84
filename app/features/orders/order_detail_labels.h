#pragma once
// The order detail's texts made from an order: its channel, its payment method and the lines a
// courier is sent.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"

#include <QString>

namespace corvel {

// "Delivery" for a remote order, "At the counter" without a table, else "Table " + number.
QString orderChannelLabel(const Order& order, const AppLocalizations& texts);
// CASH and TRANSFER / BANK_TRANSFER (any case) by name; any other method as stored.
QString orderPaymentMethodLabel(const QString& method, const AppLocalizations& texts);
// The lines a courier needs, joined by line feeds: the order number, then the customer, the phone
// and the map link where present.
QString courierShareText(const Order& order, const AppLocalizations& texts);

}  // namespace corvel
