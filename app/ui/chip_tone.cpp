/*
 * Maps each tone to its colours with two switches and derives the tint from the base colour. The
 * text colours are separate values, not computed from the base.
 */
#include "app/ui/chip_tone.h"

#include "app/ui/palette.h"

#include <cmath>

namespace corvel {

QColor toneBaseColor(ChipTone tone) {
  switch (tone) {
    case ChipTone::primary: return QColor::fromRgb(palette::accent);
    case ChipTone::success: return QColor::fromRgb(palette::success);
    case ChipTone::warning: return QColor::fromRgb(palette::warning);
    case ChipTone::destructive: return QColor::fromRgb(palette::danger);
    case ChipTone::neutral: return QColor::fromRgb(palette::mutedText);
    case ChipTone::info: return QColor::fromRgb(palette::info);
  }
  // Reached only by a value outside the enum, which is treated as neutral. The switch has no
  // default, so compilers can warn when a new tone is not handled.
  return QColor::fromRgb(palette::mutedText);
}

QColor toneTextColor(ChipTone tone) {
  switch (tone) {
    case ChipTone::primary: return QColor::fromRgb(palette::accentText);
    case ChipTone::success: return QColor::fromRgb(0xFF107D38);
    case ChipTone::warning: return QColor::fromRgb(0xFF936402);
    case ChipTone::destructive: return QColor::fromRgb(palette::dangerText);
    case ChipTone::neutral: return QColor::fromRgb(0xFF5D6C82);
    case ChipTone::info: return QColor::fromRgb(0xFF2460E5);
  }
  return QColor::fromRgb(0xFF5D6C82);
}

QColor toneTint(ChipTone tone) {
  const QColor base = toneBaseColor(tone);
  // Blends over white: 0 becomes 224 and 255 stays 255, so every tint is light.
  auto channel = [](int value) { return static_cast<int>(std::lround(value * 0.12 + 255 * 0.88)); };
  return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

}  // namespace corvel
