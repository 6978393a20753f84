#pragma once
// The text a widget shows: what its shown labels say, in the order they were made, joined by ", ".
// A part that carries an accessible name of its own (a status chip) gives that name; a part that
// is a button of its own is left out, as assistive technologies announce it by itself. It is what
// a pressable card or a button with a label inside is announced as when no name is set.

#include <QString>

class QWidget;

namespace corvel {

QString shownText(const QWidget* widget);

}  // namespace corvel
