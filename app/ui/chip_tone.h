#pragma once
// The tones of chips and badges: a base colour, a text colour and the tint they fill with.

#include <QColor>

namespace corvel {

enum class ChipTone { primary, success, warning, destructive, neutral, info };

QColor toneBaseColor(ChipTone tone);
QColor toneTextColor(ChipTone tone);
// The base colour at 12% over white, as an opaque colour (about #E1EFF0 for `primary`).
QColor toneTint(ChipTone tone);

}  // namespace corvel
