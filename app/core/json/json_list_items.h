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
#include <optional>

namespace corvel {

// The items of the list that `text` holds as a whole, each the exact text of one item (the white
// space around it left out); none as above.
std::optional<QList<QByteArrayView>> jsonListItems(QByteArrayView text);

// The items of the list under `key` of the object that `text` holds (its last such key, the one
// the decoder keeps); the empty list when the key is missing or null; none as above, and when the
// key holds neither a list nor null.
std::optional<QList<QByteArrayView>> jsonListItemsAt(QByteArrayView text, QByteArrayView key);

}  // namespace corvel
