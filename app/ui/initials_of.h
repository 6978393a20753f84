#pragma once
// The one or two letters that stand for a person in an avatar.

#include <QString>

namespace corvel {

// "?" for a name without letters; the first character (a whole grapheme cluster) of a single word;
// for several words the first character of the last word followed by that of the first, upper-cased:
// "Nguyễn Văn An" gives "AN".
QString initialsOf(const QString& name);

}  // namespace corvel
