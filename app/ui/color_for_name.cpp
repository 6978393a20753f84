/*
 * Maps a name to a palette entry through its own hash, so the colour does not change between runs,
 * as it could with Qt's seeded qHash.
 */
#include "app/ui/color_for_name.h"

#include <array>
#include <cstdint>

namespace corvel {
namespace {

constexpr std::array<QRgb, 8> namePalette = {0xFF1F6F5C, 0xFF2A5D9F, 0xFF8A4B7A, 0xFF9A5B22,
                                             0xFF3F6B23, 0xFF7A3B3B, 0xFF4A4E8F, 0xFF196B76};

}  // namespace

int colorIndexForName(const QString& name) {
  std::int64_t hash = 0;
  for (const QChar unit : name.trimmed().toLower()) {
    // Masking at each step keeps the next product within 64 bits and the index non-negative: "A"
    // becomes 97, and 97 % 8 = 1.
    hash = (hash * 31 + unit.unicode()) & 0x7FFFFFFF;
  }
  return static_cast<int>(hash % static_cast<std::int64_t>(namePalette.size()));
}

QColor colorForName(const QString& name) { return QColor::fromRgb(namePalette[colorIndexForName(name)]); }

}  // namespace corvel
