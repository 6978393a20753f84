#pragma once
// The longest text the JSON readers take from outside, in UTF-8 bytes; a longer one is cut there
// (on a character boundary), so a hostile name or note never reaches a layout whole.

#include <QtGlobal>

namespace corvel {

inline constexpr qsizetype maxJsonTextBytes = 16 * 1024;

}  // namespace corvel
