#pragma once
// The letter a dish without a photo shows in its square.

#include <QString>

namespace corvel {

// The first user-perceived character (grapheme cluster) of the trimmed name, upper-cased: an emoji
// with its modifiers or a letter with its combining marks stays whole. "?" for a name of only
// spaces.
QString dishInitial(const QString& name);

}  // namespace corvel
