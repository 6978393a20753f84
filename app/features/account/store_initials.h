#pragma once
// The initials of a store's avatar: generic leading words ("Cà phê", "Nhà hàng", "Quán", "Coffee",
// …) are skipped while something meaningful follows them, then the first letters of the first
// two meaningful words are taken.

#include <QString>

namespace corvel {

// True when one of the word's UTF-16 units is an ASCII digit or a character with distinct lower
// and upper cases (marks, symbols, emoji and caseless scripts are not meaningful).
bool isMeaningfulWord(const QString& word);
// One or two upper-cased user-perceived characters; "?" for a name of white space only.
QString storeInitials(const QString& name);

}  // namespace corvel
