#pragma once
// The items of a JSON list found in its text, without building a document of it: a reply of
// thousands of models can then be read one item at a time, and an item whose text is as before
// need not be read again.
//
// The text is checked as strictly as the reply decoder (decodeBody) reads it, byte for byte:
// strings, escapes, UTF-8, numbers, nesting. What the check does not take plainly gives none, and
// the caller reads the body the full way, which gives its exact result or error: text that is no
// JSON, another shape, nesting deeper than the decoder's bound, a number with an exponent or of
// more than 300 digits (which could lie beyond a double), a byte-order mark, and, in a key of the
// outer object, an escape.

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

namespace corvel {

// The items of the list that `text` holds as a whole, each the exact text of one item (the white
// space around it left out); none as above.
std::optional<QList<QByteArrayView>> jsonListItems(QByteArrayView text);

// The items of the list under `key` of the object that `text` holds (its last such key, the one
// the decoder keeps); the empty list when the key is missing or null; none as above, and when the
// key holds neither a list nor null.
std::optional<QList<QByteArrayView>> jsonListItemsAt(QByteArrayView text, QByteArrayView key);

// One value of a text the same check took, in the order the text holds them: an object's keys
// are text tokens, each before its value's tokens.
struct JsonToken {
  enum Kind : quint8 { null, falseValue, trueValue, number, text, list, object };
  Kind kind;
  bool escaped;  // a text that holds an escape
  quint32 start;  // where its bytes start in the text (a text's after its opening quote)
  quint32 size;   // how many bytes it spans (a text's between its quotes)
  quint32 next;   // the index of the token after it and all it holds
};

// The tokens of the one value that `text` holds as a whole; false, as above, when the check does
// not take it plainly (nesting is bounded from the value itself).
bool scanJsonTokens(QByteArrayView text, std::vector<JsonToken>& tokens);

// The bytes of a text token (between its quotes) with its escapes decoded, as the decoder holds
// them; the check has taken them, so every escape is whole and every surrogate paired.
void decodeJsonEscapes(QByteArrayView raw, std::string& out);

}  // namespace corvel
