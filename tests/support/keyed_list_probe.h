#pragma once
// Looks into a keyed list that builds only the rows in view: how many rows it has built, and the
// widget of a row once the scroll area around the list has brought it into view.

#include <QString>

class QWidget;

namespace corvel {
class KeyedList;
}

namespace corvel::test {

int builtRows(const KeyedList& list);
// Scrolls the scroll area around the list to the row of the key until the row is built and
// wholly in view; its widget, or null when it does not come.
QWidget* scrollToRow(const KeyedList& list, const QString& key);

}  // namespace corvel::test
