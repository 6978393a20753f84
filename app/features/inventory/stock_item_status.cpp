/*
 * Turns an item's level, days left and minimum into the words and tone of its card, and picks the
 * items that match a search. stockItemStatus asks isLowStock first, and the days left from
 * stockDaysLeftText appear only in the status of a low item. The functions keep no state, so the
 * result depends only on the arguments.
 */
#include "app/features/inventory/stock_item_status.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/format_quantity.h"
#include "app/features/inventory/inventory_texts.h"

#include <QLocale>

namespace corvel {
namespace {

bool stockLevelIs(const InventoryItem& item, const char* level) { return item.level == QLatin1String(level); }

// "#,##0.#": grouped, at most one decimal, none for a whole number.
QString stockDaysNumber(double days, const AppLocalizations& l10n) {
  const QLocale locale(l10n.isVietnamese() ? QLocale::Vietnamese : QLocale::English);
  // Rounds to one decimal before the ending is checked, so 12.04 becomes "12.0" and then "12".
  // 1234.5 reads "1,234.5" in English and "1.234,5" in Vietnamese.
  QString text = locale.toString(days, 'f', 1);
  // Built from the locale's own separator, since a fixed ".0" would never match Vietnamese text.
  const QString zeroDecimal = locale.decimalPoint() + QLatin1Char('0');
  if (text.endsWith(zeroDecimal)) text.chop(zeroDecimal.size());
  return text;
}

}  // namespace

std::optional<QString> stockDaysLeftText(const InventoryItem& item, const AppLocalizations& l10n) {
  if (stockLevelIs(item, "OUT")) return l10n.text(inventory_texts::outOfStock);
  if (!item.daysLeft) return std::nullopt;
  if (*item.daysLeft < 1) return l10n.text(inventory_texts::underADay);
  return l10n.text(inventory_texts::daysLeftBefore) + stockDaysNumber(*item.daysLeft, l10n) +
         l10n.text(inventory_texts::daysLeftAfter);
}

StockItemStatus stockItemStatus(const InventoryItem& item, const AppLocalizations& l10n) {
  if (isLowStock(item)) {
    // Handled before the days text, which is also "Out of stock" for this level and would give
    // "Low stock · Out of stock".
    if (stockLevelIs(item, "OUT")) return {l10n.text(inventory_texts::outOfStock), ChipTone::destructive};
    if (const std::optional<QString> days = stockDaysLeftText(item, l10n)) {
      return {l10n.text(inventory_texts::lowStock) + QStringLiteral(" · ") + *days, ChipTone::destructive};
    }
    return {l10n.text(inventory_texts::lowMinimum) + formatQuantity(item.minQuantity) + QLatin1Char(' ') + item.unit,
            ChipTone::destructive};
  }
  // Looked at only for an item that is not low, so the low status wins over the level "OVERSTOCK".
  if (stockLevelIs(item, "OVERSTOCK")) return {l10n.text(inventory_texts::overstocked), ChipTone::neutral};
  return {l10n.text(inventory_texts::inStock), std::nullopt};
}

QList<InventoryItem> filterInventoryItems(const QList<InventoryItem>& items, const QString& query) {
  const QString wanted = query.trimmed().toLower();
  // A query of spaces alone counts as empty too and keeps the whole list.
  if (wanted.isEmpty()) return items;
  QList<InventoryItem> shown;
  for (const InventoryItem& item : items) {
    // Matches anywhere in the name and ignores case but not accents: "GẠO" finds "Gạo nếp", while
    // "gao" does not.
    if (item.name.toLower().contains(wanted)) shown.push_back(item);
  }
  return shown;
}

}  // namespace corvel
