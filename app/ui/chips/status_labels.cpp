/*
 * Turns a status word into a chip tone and a localized text by scanning small constant tables.
 * Both public functions share one lookup, which returns the matching row or null, and each then
 * supplies its own fallback. The tables are kept apart because one word can read differently by
 * subject: PAID is "Paid" for an order but "Collected" for a payment.
 */
#include "app/ui/chips/status_labels.h"

#include <array>

namespace corvel {

namespace {

struct Row {
  const char* word;
  ChipTone tone;
  TextPair text;
};

constexpr std::array orderRows{
    Row{"PENDING", ChipTone::warning, {"Chờ nhận", "To accept"}},
    Row{"PREPARING", ChipTone::info, {"Đang làm", "Preparing"}},
    Row{"READY", ChipTone::success, {"Sẵn sàng", "Ready"}},
    Row{"COMPLETED", ChipTone::success, {"Hoàn thành", "Completed"}},
    Row{"CANCELLED", ChipTone::destructive, {"Đã huỷ", "Cancelled"}},
    Row{"PAID", ChipTone::success, {"Đã thanh toán", "Paid"}},
    Row{"REFUNDED", ChipTone::neutral, {"Đã hoàn tiền", "Refunded"}},
    Row{"FAILED", ChipTone::destructive, {"Thất bại", "Failed"}},
    Row{"AVAILABLE", ChipTone::success, {"Trống", "Available"}},
    Row{"OCCUPIED", ChipTone::warning, {"Đang dùng", "Occupied"}},
};

constexpr std::array paymentRows{
    Row{"PAID", ChipTone::success, {"Đã thu", "Collected"}},
    Row{"REFUNDED", ChipTone::neutral, {"Đã hoàn tiền", "Refunded"}},
    Row{"FAILED", ChipTone::destructive, {"Thất bại", "Failed"}},
};

constexpr TextPair unpaid{"Chưa thu", "Unpaid"};

template <std::size_t N>
const Row* find(const std::array<Row, N>& rows, const QString& status) {
  // QString::toUpper ignores the system locale, so "paid" matches PAID under any language setting.
  const QString upper = status.toUpper();
  for (const Row& row : rows) {
    // The address outlives the call because both tables have static storage; a temporary array
    // passed here would leave it dangling.
    if (upper == QLatin1String(row.word)) return &row;
  }
  return nullptr;
}

}  // namespace

StatusLabel orderStatusLabel(const QString& status, const AppLocalizations& l10n) {
  if (const Row* row = find(orderRows, status)) return {row->tone, l10n.text(row->text)};
  return {ChipTone::neutral, status};
}

StatusLabel paymentStatusLabel(const QString& status, const AppLocalizations& l10n) {
  if (const Row* row = find(paymentRows, status)) return {row->tone, l10n.text(row->text)};
  // An empty word ends here too, as does PENDING, which has no payment row.
  return {ChipTone::warning, l10n.text(unpaid)};
}

}  // namespace corvel
