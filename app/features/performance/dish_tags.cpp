/*
 * Maps dish tag codes to a bilingual label and a chip tone through one constant table. Both public
 * functions use the same lookup and supply their own fallback when it finds nothing, so a new tag
 * needs only a new row.
 */
#include "app/features/performance/dish_tags.h"

#include <array>

namespace corvel {
namespace {

struct DishTagEntry {
  const char* code;
  TextPair label;
  ChipTone tone;
};

// Each row holds the code, the Vietnamese and English labels, and the tone. Codes must stay
// distinct, since the search stops at the first match.
constexpr std::array<DishTagEntry, 10> dishDishTags{{
    {"TASTY", {"Ngon", "Tasty"}, ChipTone::success},
    {"GOOD_PORTION", {"Phần ăn đầy đặn", "Generous portion"}, ChipTone::success},
    {"NICE_LOOK", {"Trình bày đẹp", "Nicely presented"}, ChipTone::success},
    {"RIGHT_TEMP", {"Nóng/lạnh đúng", "Right temperature"}, ChipTone::success},
    {"TOO_SALTY", {"Mặn", "Too salty"}, ChipTone::warning},
    {"TOO_SWEET", {"Ngọt quá", "Too sweet"}, ChipTone::warning},
    {"BLAND", {"Nhạt", "Bland"}, ChipTone::warning},
    {"NOT_HOT", {"Nguội", "Not hot"}, ChipTone::warning},
    {"SMALL_PORTION", {"Ít", "Small portion"}, ChipTone::warning},
    {"WRONG_OPTION", {"Làm sai yêu cầu/tuỳ chọn", "Wrong request/option"}, ChipTone::destructive},
}};

constexpr TextPair dishOtherReason{"Lý do khác", "Other reason"};

// The match is exact and case-sensitive: "BLAND" finds its row, while "bland" gives null and so
// "Other reason" in neutral.
const DishTagEntry* dishFindTag(const QString& tag) {
  for (const DishTagEntry& entry : dishDishTags) {
    if (tag == QLatin1String(entry.code)) return &entry;
  }
  return nullptr;
}

}  // namespace

QString dishTagLabel(const AppLocalizations& l10n, const QString& tag) {
  const DishTagEntry* entry = dishFindTag(tag);
  return l10n.text(entry ? entry->label : dishOtherReason);
}

ChipTone dishTagTone(const QString& tag) {
  const DishTagEntry* entry = dishFindTag(tag);
  return entry ? entry->tone : ChipTone::neutral;
}

}  // namespace corvel
