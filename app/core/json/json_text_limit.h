#pragma once
// The longest text the JSON readers take from outside, in UTF-8 bytes; a longer one is cut there
// (on a character boundary), so a hostile name or note never reaches a layout whole.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace corvel {

inline constexpr qsizetype maxJsonTextBytes = 16 * 1024;

// The JSON text `text` (which must be a text) as the readers take it: cut to maxJsonTextBytes.
QString boundedJsonText(const nlohmann::json& text);
// The same of a text's UTF-8 bytes.
QString boundedJsonText(QByteArrayView bytes);
// The same; a short text made so before on this thread (and not pushed out since) is that very
// text, shared rather than made anew.
QString sharedJsonText(QByteArrayView bytes);

}  // namespace corvel
