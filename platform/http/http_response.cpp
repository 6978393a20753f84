/*
 * Turns the bytes of a reply into JSON in stages: white space alone gives null, a body that opens
 * with a bracket has its nesting measured before any value is built, invalid UTF-8 is replaced,
 * and what the parser then refuses comes back as text.
 */
#include "platform/http/http_response.h"

#include "platform/http/json_depth.h"

#include <QString>

namespace corvel::platform::http {

bool jsonNestsDeeperThan(const QByteArray& bytes, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : bytes) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // With limit 2, [[1]] passes, while [[[ returns true at its third bracket.
        if (++depth > limit) return true;
        break;
      case ']':
      case '}': --depth; break;
      default: break;
    }
  }
  return false;
}

nlohmann::json decodeBody(const QByteArray& bytes) {
  const QByteArray trimmed = bytes.trimmed();
  if (trimmed.isEmpty()) return nullptr;
  if ((trimmed.front() == '[' || trimmed.front() == '{') && jsonNestsDeeperThan(trimmed, maxReplyJsonDepth)) {
    throw UndecodableBody("the body nests deeper than " + std::to_string(maxReplyJsonDepth) + " levels");
  }
  // Invalid sequences become U+FFFD first, so a stray byte inside a string costs that character only.
  const QByteArray text = bytes.isValidUtf8() ? bytes : QString::fromUtf8(bytes).toUtf8();
  try {
    // This handler must stand before the one for its base class, or [1e400] would come back as
    // text.
    return nlohmann::json::parse(text.constBegin(), text.constEnd());
  } catch (const nlohmann::json::out_of_range& error) {
    throw UndecodableBody(std::string("the body holds a number out of range: ") + error.what());
  } catch (const nlohmann::json::exception&) {
    return text.toStdString();
  }
}

}  // namespace corvel::platform::http
