#pragma once
// The national ID as the profile shows it: without its spaces, every character but the last four
// hidden behind a bullet, in groups of four.

#include <QString>

namespace corvel {

// At most four characters (after the spaces are taken out) come back as they are.
QString maskNationalId(const QString& text);

}  // namespace corvel
