/*
 * Reads a lazily built list from outside through its keys and row widgets. Scrolling works by
 * repeated attempts: each one moves the bar to an estimate or to the row itself, and the event
 * loop then runs so that the list can build rows before the next look.
 */
#include "tests/support/keyed_list_probe.h"

#include "app/ui/lists/keyed_list.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace corvel::test {

int builtRows(const KeyedList& list) {
  int built = 0;
  for (const QString& key : list.keys()) built += list.childFor(key) ? 1 : 0;
  return built;
}

QWidget* scrollToRow(const KeyedList& list, const QString& key) {
  QScrollArea* area = nullptr;
  for (QWidget* up = list.parentWidget(); up && !area; up = up->parentWidget()) {
    area = qobject_cast<QScrollArea*>(up->parentWidget());
    // A scroll area has other child widgets than its viewport; only a list inside the viewport is
    // moved by the bar.
    if (area && area->viewport() != up) area = nullptr;
  }
  const qsizetype place = list.keys().indexOf(key);
  if (!area || place < 0) return nullptr;
  QScrollBar* bar = area->verticalScrollBar();
  const auto inView = [&] {
    QWidget* row = list.childFor(key);
    if (!row || !row->isVisible()) {
      // Where the row should be, as far as the heights known so far tell.
      const QPoint top = list.mapTo(area->widget(), QPoint(0, 0));
      // The first row gives 0 and the last 1; a single row takes 0, which avoids dividing by zero.
      // With 11 rows, place 5, a list 1000 high and a viewport of 200, the bar goes to the list's
      // top plus 400.
      const double share = list.count() > 1 ? double(place) / double(list.count() - 1) : 0;
      bar->setValue(top.y() + static_cast<int>(share * (list.height() - area->viewport()->height())));
      return false;
    }
    area->ensureWidgetVisible(row, 0, 0);
    const QRect shown(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
    // A row taller than the viewport can never fit inside it, so it is accepted as it is.
    return area->viewport()->rect().contains(shown) || row->height() > area->viewport()->height();
  };
  return QTest::qWaitFor(inView, 10000) ? list.childFor(key) : nullptr;
}

}  // namespace corvel::test
