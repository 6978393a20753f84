/*
 * Maps the role and reason codes of a rating to localized labels and chip tones. The label and the
 * tone of a reason come from one table through the same lookup, so they cannot disagree about
 * which codes are known.
 */
#include "app/features/performance/customer_rating_tags.h"

#include <array>

namespace corvel {
namespace {

struct CustomerTagEntry {
  const char* code;
  TextPair label;
  ChipTone tone;
};

// The array size must match the rows: an extra row does not compile, while a missing one would
// leave an entry with a null code.
constexpr std::array<CustomerTagEntry, 11> customerRatingTags{{
    {"FOOD_GOOD", {"Món ngon", "Great food"}, ChipTone::success},
    {"FAST_SERVICE", {"Phục vụ nhanh", "Fast service"}, ChipTone::success},
    {"FRIENDLY_STAFF", {"Nhân viên thân thiện", "Friendly staff"}, ChipTone::success},
    {"GOOD_PACKAGING", {"Đóng gói cẩn thận", "Well packaged"}, ChipTone::success},
    {"GOOD_VALUE", {"Giá hợp lý", "Good value"}, ChipTone::success},
    {"FOOD_COLD", {"Món nguội", "Food was cold"}, ChipTone::warning},
    {"SLOW_SERVICE", {"Chờ quá lâu", "Waited too long"}, ChipTone::warning},
    {"WRONG_ITEM", {"Giao sai món", "Wrong item"}, ChipTone::destructive},
    {"MISSING_ITEM", {"Thiếu món", "Missing item"}, ChipTone::destructive},
    {"BAD_PACKAGING", {"Đóng gói kém", "Poor packaging"}, ChipTone::warning},
    {"STAFF_ATTITUDE", {"Thái độ nhân viên", "Staff attitude"}, ChipTone::destructive},
}};

constexpr TextPair customerOtherReason{"Lý do khác", "Other reason"};

// Returns a pointer into the static table, or null for an unknown code, which both callers must
// handle. The comparison is case-sensitive: "FOOD_COLD" is found, "food_cold" is not.
const CustomerTagEntry* customerFindTag(const QString& tag) {
  for (const CustomerTagEntry& entry : customerRatingTags) {
    if (tag == QLatin1String(entry.code)) return &entry;
  }
  return nullptr;
}

}  // namespace

QString customerRoleLabel(const AppLocalizations& l10n, const QString& role) {
  static constexpr std::array<std::pair<const char*, TextPair>, 3> roles{{
      {"SERVER", {"Phục vụ", "Server"}},
      {"KITCHEN", {"Bếp", "Kitchen"}},
      {"CASHIER", {"Thu ngân", "Cashier"}},
  }};
  for (const auto& [code, label] : roles) {
    if (role == QLatin1String(code)) return l10n.text(label);
  }
  // The empty text tells the caller that there is nothing to show, unlike an unknown reason, which
  // gets a fallback label.
  return {};
}

QString customerRatingTagLabel(const AppLocalizations& l10n, const QString& tag) {
  const CustomerTagEntry* entry = customerFindTag(tag);
  return l10n.text(entry ? entry->label : customerOtherReason);
}

ChipTone customerRatingTagTone(const QString& tag) {
  const CustomerTagEntry* entry = customerFindTag(tag);
  // Neutral avoids presenting an unknown reason as praise or complaint.
  return entry ? entry->tone : ChipTone::neutral;
}

}  // namespace corvel
