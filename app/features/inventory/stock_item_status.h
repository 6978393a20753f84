#pragma once
// What a stock card says about its item: the status line and the days-left estimate.

#include "app/features/inventory/inventory_item.h"
#include "app/ui/chip_tone.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

class AppLocalizations;

// "Out of stock" for level "OUT"; none without days left; "under a day left" below one day; else
// "~" and the days ("#,##0.#" in the text object's locale) and " days left".
std::optional<QString> stockDaysLeftText(const InventoryItem& item, const AppLocalizations& l10n);

// The status of a card: a chip in its tone, or (no tone) the plain grey text.
struct StockItemStatus {
  QString text;
  std::optional<ChipTone> chipTone;
  friend bool operator==(const StockItemStatus&, const StockItemStatus&) = default;
};

// Low: "Out of stock" for "OUT", else "Low stock · " and the days-left text when there is one,
// else "Low · min " with the minimum and unit, in the destructive tone; not low: "Overstocked"
// (neutral) for "OVERSTOCK", else the plain "In stock".
StockItemStatus stockItemStatus(const InventoryItem& item, const AppLocalizations& l10n);

// The items whose lower-cased name holds the trimmed, lower-cased query (all for an empty one),
// in their order.
QList<InventoryItem> filterInventoryItems(const QList<InventoryItem>& items, const QString& query);

}  // namespace corvel
