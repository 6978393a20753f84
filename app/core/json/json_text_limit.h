#pragma once
// The longest text the JSON readers take from outside, in UTF-8 bytes; a longer one is cut there
// (on a character boundary), so a hostile name or note never reaches a layout whole.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace corvel {

inline constexpr qsizetype maxJsonTextBytes = 16 * 1024;

// The JSON text `text` (which must be a text) as the readers take it: cut to maxJsonTextBytes.
QString boundedJsonText(const nlohmann::json& text);

}  // namespace corvel
