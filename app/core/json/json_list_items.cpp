#include "app/core/json/json_list_items.h"

#include "platform/http/http_response.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace corvel {
namespace {

// The longest run of integer digits taken here: a double holds up to about 1.8e308.
constexpr qsizetype maxIntegerDigits = 300;

bool isContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

unsigned codeUnitAt(const char* at) {
  unsigned unit = 0;
  for (int i = 0; i < 4; ++i) unit = unit * 16 + static_cast<unsigned>(hexValue(at[i]));
  return unit;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A strict reader of one JSON text that walks it once, remembering the spans of the items of the
// list it is asked for. Every step returns false at the first byte it does not take.
class Scanner {
 public:
  explicit Scanner(QByteArrayView text) : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {}

  // The whole text is one value; its tokens go to `tokens`.
  bool tokens(std::vector<JsonToken>& tokens) {
    if (static_cast<quint64>(end_ - begin_) > std::numeric_limits<quint32>::max()) return false;
    tokens_ = &tokens;
    skipSpace();
    if (!value()) return false;
    skipSpace();
    return at_ == end_;
  }

  // The whole text is a list; its items go to `items`.
  bool list(QList<QByteArrayView>& items) {
    skipSpace();
    if (!peek('[') || !array(&items)) return false;
    skipSpace();
    return at_ == end_;
  }

  // The whole text is an object; the items of its last `key` (a list or null) go to `items`.
  bool listAt(QByteArrayView key, QList<QByteArrayView>& items) {
    skipSpace();
    if (!peek('{')) return false;
    const bool read = sequence('}', [&] {
      const char* name = at_;
      bool escaped = false;
      // A key with an escape might read as `key`: the full reading tells.
      if (!string(&escaped) || escaped) return false;
      const bool isKey = QByteArrayView(name + 1, at_ - name - 2) == key;
      if (!colon()) return false;
      if (!isKey) return value();
      items.clear();
      return peek('[') ? array(&items) : literal("null");
    });
    if (!read) return false;
    skipSpace();
    return at_ == end_;
  }

 private:
  bool peek(char c) const { return at_ < end_ && *at_ == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++at_;
    return true;
  }
  void skipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool colon() {
    skipSpace();
    if (!take(':')) return false;
    skipSpace();
    return true;
  }

  // A list or an object from its opening bracket to `close`, one level deeper (within the
  // decoder's bound), each of its entries read by `entry`.
  template <typename Entry>
  bool sequence(char close, Entry entry) {
    ++at_;
    if (++depth_ > platform::http::maxReplyJsonDepth) return false;
    skipSpace();
    if (!take(close)) {
      for (;;) {
        if (!entry()) return false;
        skipSpace();
        if (take(close)) break;
        if (!take(',')) return false;
        skipSpace();
      }
    }
    --depth_;
    return true;
  }

  bool value() {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return token(JsonToken::object, [this] { return sequence('}', [this] { return text() && colon() && value(); }); });
      case '[': return token(JsonToken::list, [this] { return array(nullptr); });
      case '"': return text();
      case 't': return token(JsonToken::trueValue, [this] { return literal("true"); });
      case 'f': return token(JsonToken::falseValue, [this] { return literal("false"); });
      case 'n': return token(JsonToken::null, [this] { return literal("null"); });
      default: return token(JsonToken::number, [this] { return number(); });
    }
  }

  // One value read by `read`, kept as a token of `kind` when tokens are kept.
  template <typename Read>
  bool token(JsonToken::Kind kind, Read read) {
    if (!tokens_) return read();
    const std::size_t index = tokens_->size();
    const char* start = at_;
    tokens_->push_back(JsonToken{kind, false, static_cast<quint32>(start - begin_), 0, 0});
    if (!read()) return false;
    JsonToken& kept = (*tokens_)[index];
    kept.size = static_cast<quint32>(at_ - start);
    kept.next = static_cast<quint32>(tokens_->size());
    return true;
  }

  // A string as a value or a key; its token spans the bytes between the quotes.
  bool text() {
    bool escaped = false;
    if (!token(JsonToken::text, [this, &escaped] { return string(&escaped); })) return false;
    if (tokens_) {
      JsonToken& kept = tokens_->back();
      kept.start += 1;
      kept.size -= 2;
      kept.escaped = escaped;
    }
    return true;
  }

  bool literal(const char* word) {
    for (; *word; ++word, ++at_) {
      if (at_ == end_ || *at_ != *word) return false;
    }
    return true;
  }

  bool array(QList<QByteArrayView>* items) {
    return sequence(']', [this, items] {
      const char* start = at_;
      if (!value()) return false;
      if (items) items->push_back(QByteArrayView(start, at_ - start));
      return true;
    });
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)? — an exponent is left to the full reading.
  bool number() {
    take('-');
    const char* digits = at_;
    if (take('0')) {
    } else if (at_ < end_ && *at_ >= '1' && *at_ <= '9') {
      while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      if (at_ - digits > maxIntegerDigits) return false;
    } else {
      return false;
    }
    if (take('.')) {
      const char* fraction = at_;
      while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      if (at_ == fraction) return false;
    }
    return !(peek('e') || peek('E'));
  }

  // Four hex digits after "\u"; -1 when they are not.
  int codeUnit() {
    if (end_ - at_ < 4) return -1;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(at_[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    at_ += 4;
    return unit;
  }

  bool escape() {
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't': return true;
      case 'u': {
        const int unit = codeUnit();
        if (unit < 0) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        // A high surrogate must be followed by a low one.
        if (!take('\\') || !take('u')) return false;
        const int low = codeUnit();
        return low >= 0xDC00 && low <= 0xDFFF;
      }
      default: return false;
    }
  }

  // One UTF-8 sequence of more than one byte, as RFC 3629 allows it (no overlong forms, no
  // surrogates, nothing past U+10FFFF).
  bool multiByte() {
    const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(at_[i]); };
    const unsigned char lead = byte(0);
    const qsizetype left = end_ - at_;
    qsizetype length = 0;
    bool valid = false;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      valid = left >= 2 && isContinuation(byte(1));
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      valid = left >= 3 && isContinuation(byte(1), low, high) && isContinuation(byte(2));
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      valid = left >= 4 && isContinuation(byte(1), low, high) && isContinuation(byte(2)) && isContinuation(byte(3));
    }
    if (!valid) return false;
    at_ += length;
    return true;
  }

  // A string from its opening quote; `escaped`, when given, tells whether it held an escape.
  // Skips the ASCII bytes of a string that need no look of their own, eight at a time, up to the
  // first that does: a byte of 0x80 or above, one below 0x20, a quote or a backslash. (A test for a
  // byte below a bound can also flag the bytes after a flagged one, never one before it: the
  // lowest flag is the first such byte.)
  void skipPlainBytes() {
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    constexpr quint64 quotes = '"' * ones;
    constexpr quint64 backslashes = '\\' * ones;
    if constexpr (std::endian::native != std::endian::little) return;  // the lowest flag comes first
    while (end_ - at_ >= 8) {
      quint64 bytes;
      std::memcpy(&bytes, at_, sizeof bytes);
      const quint64 control = (bytes - 0x20 * ones) & ~bytes;
      const quint64 quote = ((bytes ^ quotes) - ones) & ~(bytes ^ quotes);
      const quint64 backslash = ((bytes ^ backslashes) - ones) & ~(bytes ^ backslashes);
      if (const quint64 flags = (bytes | control | quote | backslash) & highs; flags != 0) {
        at_ += std::countr_zero(flags) / 8;
        return;
      }
      at_ += 8;
    }
  }

  bool string(bool* escaped) {
    if (!take('"')) return false;
    while (at_ < end_) {
      skipPlainBytes();
      if (at_ == end_) break;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        ++at_;
        if (escaped) *escaped = true;
        if (!escape()) return false;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++at_;
      } else if (!multiByte()) {
        return false;
      }
    }
    return false;
  }

  const char* begin_;
  const char* at_;
  const char* end_;
  int depth_ = 0;
  std::vector<JsonToken>* tokens_ = nullptr;
};

}  // namespace

std::optional<QList<QByteArrayView>> jsonListItems(QByteArrayView text) {
  QList<QByteArrayView> items;
  if (!Scanner(text).list(items)) return std::nullopt;
  return items;
}

void decodeJsonEscapes(QByteArrayView raw, std::string& out) {
  out.clear();
  out.reserve(static_cast<std::size_t>(raw.size()));
  const char* at = raw.data();
  const char* const end = at + raw.size();
  while (at < end) {
    const char* plain = at;
    while (at < end && *at != '\\') ++at;
    out.append(plain, static_cast<std::size_t>(at - plain));
    if (at == end) break;
    const char escape = at[1];
    at += 2;
    switch (escape) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        char32_t code = codeUnitAt(at);
        at += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          code = 0x10000 + ((code - 0xD800) << 10) + (codeUnitAt(at + 2) - 0xDC00);
          at += 6;
        }
        appendUtf8(out, code);
        break;
      }
      default: out += escape; break;  // '"', '\\' and '/'
    }
  }
}

bool scanJsonTokens(QByteArrayView text, std::vector<JsonToken>& tokens) {
  tokens.clear();
  return Scanner(text).tokens(tokens);
}

std::optional<QList<QByteArrayView>> jsonListItemsAt(QByteArrayView text, QByteArrayView key) {
  QList<QByteArrayView> items;
  if (!Scanner(text).listAt(key, items)) return std::nullopt;
  return items;
}

}  // namespace corvel
