#pragma once
// Lays out at once what waits to be laid out. Qt tells each level of nested layouts of its child's
// new size a turn of the event loop later, so a widget deep in a page settles over a turn a level
// and paints at each. These settle it in the turn that changed it:
// - settleLayoutsWithin: inside the widget, the innermost first, then the widget itself;
// - settleLayoutsAbove: the widget and its ancestors up to its window.

class QWidget;

namespace corvel {

void settleLayoutsWithin(QWidget* widget);
void settleLayoutsAbove(QWidget* widget);

}  // namespace corvel
