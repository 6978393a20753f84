#pragma once
// How an order reads in one line: where it comes from and what it holds. The new-order alert and
// the rows of the queue's cards write orders the same way.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"

#include <QString>

namespace corvel {

namespace order_texts {
inline constexpr TextPair table{"Bàn ", "Table "};
inline constexpr TextPair atCounter{"Tại quầy", "At the counter"};
inline constexpr TextPair delivery{"Giao hàng", "Delivery"};
inline constexpr TextPair moreItems{" món", " items"};
}  // namespace order_texts

// "At the counter" for an order taken in the shop, "Delivery" for a remote one.
QString channelLabel(bool remote, const AppLocalizations& l10n);
// "Table " and the table number when there is one (a remote order's too); else the channel.
QString alertPlaceLabel(const Order& order, const AppLocalizations& l10n);
// Empty without items; one or two items as "2× Phở · 1× Trà đá"; more as the first one, a space,
// "+" and the number of the others with " items".
QString alertItemSummary(const Order& order, const AppLocalizations& l10n);
// The summary, " — " and the total; only the total when the summary is empty.
QString alertSummaryLine(const Order& order, const AppLocalizations& l10n);

}  // namespace corvel
