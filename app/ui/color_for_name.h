#pragma once
// A stable colour for a person's name, from an eight-colour palette.

#include <QColor>
#include <QString>

namespace corvel {

// The palette index of a name: a 31-bit hash of its trimmed, lower-cased UTF-16 units, modulo 8.
int colorIndexForName(const QString& name);
QColor colorForName(const QString& name);

}  // namespace corvel
