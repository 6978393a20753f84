/*
 * Tests a list widget that matches its rows to keys, so that a row's widget, with its focus, text
 * and running animation, survives when items come, go or move. The first tests build short lists
 * whole and check which widgets are kept and where they lie. Later ones use buildOnlyInView()
 * inside a scroll area, where rows are built as they come into view, and check scrolling, moving,
 * Tab order, painting and lists nested in rows. Rows enter through setItems() or setKeyedValues(),
 * which take the keys, a function that makes a row and, where needed, one that refreshes it.
 * Layout and building partly happen in later events, so many checks retry until the list has
 * settled.
 */
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>
#include <stdexcept>

using namespace corvel;

namespace {

struct Row {
  QString id;
  QString label;
};

// A row: a line edit showing its label, inside a fade-in.
QWidget* makeRow(const Row& row, int index) {
  auto* edit = new QLineEdit(row.label);
  edit->setObjectName(row.id);
  return new StaggeredFadeIn(index, edit);
}

// Refreshes a kept row. The label goes into the placeholder, not the text, so a refresh can be
// seen without overwriting what the user typed. The casts rely on rows made by makeRow().
void updateRow(QWidget* child, const Row& row, int index) {
  auto* item = static_cast<StaggeredFadeIn*>(child);
  item->setIndex(index);
  static_cast<QLineEdit*>(item->content())->setPlaceholderText(row.label);
}

void show(KeyedList& list, const QList<Row>& rows) {
  setKeyedValues(
      list, rows, [](const Row& row) { return row.id; }, makeRow, updateRow);
}

// Gives null when the key has no child, so a test can tell a missing row from a built one.
QLineEdit* editOf(const KeyedList& list, const QString& key) {
  auto* item = static_cast<StaggeredFadeIn*>(list.childFor(key));
  return item ? static_cast<QLineEdit*>(item->content()) : nullptr;
}

// Reads the order from where the children lie rather than from the key list, so it shows whether
// the layout has caught up. It compares y alone, which suits a single column, and needs a built
// child for each key.
QStringList shownOrder(const KeyedList& list) {
  QList<QWidget*> children;
  for (const QString& key : list.keys()) children.append(list.childFor(key));
  std::sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  QStringList order;
  for (QWidget* child : children) order.append(static_cast<StaggeredFadeIn*>(child)->content()->objectName());
  return order;
}

// A list of `count` labelled rows of 30 px that builds only what is in view, in a scroll area of
// 300 × 400.
struct LongList {
  QScrollArea area;
  // setWidget() hands the list to the scroll area, which deletes it; hence the plain pointer.
  KeyedList* list = new KeyedList;
  QStringList labels;

  // The mode, columns and spacing are set before the rows, so the first setItems() already builds
  // for the view. With 30 px rows and 2 px between lines, a line takes 32 px.
  LongList(int count, int columns, bool editable = false) : editable_(editable) {
    list->buildOnlyInView();
    list->setColumns(columns);
    list->setSpacing(4, 2);
    area.setWidget(list);
    area.setWidgetResizable(true);
    area.resize(300, 400);
    for (int i = 0; i < count; ++i) labels.append(QStringLiteral("row %1").arg(i));
    show();
    area.show();
  }

  // Sends the current labels to the list. A test can change labels and call this again; the keys
  // are the positions as text, so existing rows are matched and refreshed.
  void show() {
    QStringList keys;
    for (int i = 0; i < labels.size(); ++i) keys.append(QString::number(i));
    // The functions hold their own copy because the list calls them later as well, when scrolling
    // brings a row into view. A changed label therefore reaches the list only through another
    // show().
    const QStringList shown = labels;
    const bool editable = editable_;
    list->setItems(
        keys,
        [shown, editable](int index) -> QWidget* {
          QWidget* row = editable ? static_cast<QWidget*>(new QLineEdit(shown[index]))
                                  : static_cast<QWidget*>(new QLabel(shown[index]));
          row->setObjectName(QString::number(index));
          row->setFixedHeight(30);
          return row;
        },
        [shown](QWidget* child, int index) {
          // Only labels are refreshed; a line edit keeps its text.
          if (auto* label = qobject_cast<QLabel*>(child)) label->setText(shown[index]);
        });
  }

  QString textOf(const QString& key) const {
    QWidget* row = list->childFor(key);
    if (auto* label = qobject_cast<QLabel*>(row)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(row)) return edit->text();
    return {};
  }
  // Whether the row is built and wholly inside the scroll area's viewport.
  bool inView(const QString& key) const {
    QWidget* row = list->childFor(key);
    if (!row || !row->isVisible()) return false;
    // Compares in viewport coordinates, so a row cut off at the top or bottom edge does not count
    // as in view.
    const QRect place(row->mapTo(area.viewport(), QPoint(0, 0)), row->size());
    return area.viewport()->rect().contains(place);
  }
  // Counts the visible direct children, leaving out rows that the list keeps hidden as well as
  // widgets inside the rows.
  int built() const {
    int count = 0;
    for (QWidget* child : list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) count += child->isVisible() ? 1 : 0;
    return count;
  }
  // The end can move as rows are built and measured, so callers repeat this inside QTRY_VERIFY
  // until the last row is in view.
  void scrollToEnd() {
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->maximum());
  }

 private:
  bool editable_;
};

// A list that builds only what is in view, in the scroll area of 300 × 400, for lists in its rows.
KeyedList* outerListIn(QScrollArea& area) {
  auto* outer = new KeyedList;
  outer->buildOnlyInView();
  area.setWidget(outer);
  area.setWidgetResizable(true);
  area.resize(300, 400);
  return outer;
}

// isVisibleTo() ignores whether the window itself is on screen and leaves out labels hidden by
// themselves or by a parent below the window.
int shownLabels(const QWidget& window) {
  int count = 0;
  for (const QLabel* label : window.findChildren<QLabel*>()) count += label->isVisibleTo(&window) ? 1 : 0;
  return count;
}

// Counts resize events over the widgets it is installed on. Returning false lets the event go on
// to the widget, so watching changes nothing.
struct ResizeCounter : QObject {
  int resizes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) ++resizes;
    return false;
  }
};

// Counts the paint events of each widget it watches.
struct PaintCounter : QObject {
  QHash<QObject*, int> paints;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched];
    return false;
  }
};

// What the window shows now (its backing store), against what it shows painted afresh.
bool showsWhatItPaints(QWidget& window) {
  // Both pictures are brought to one pixel format first; otherwise equal content in different
  // formats could compare as different. A null picture, when the screen can't be grabbed, counts
  // as a failure.
  const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return !shown.isNull() && shown == painted;
}

}  // namespace

class KeyedListTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void keepsChildrenWhenItemsComeAndGo_data() {
    QTest::addColumn<QStringList>("next");
    QTest::newRow("inserted before") << QStringList{"x", "a", "y", "b", "c"};
    QTest::newRow("removed before") << QStringList{"b", "c"};
    QTest::newRow("moved to the front") << QStringList{"c", "a", "b"};
    QTest::newRow("same keys again") << QStringList{"a", "b", "c"};
  }
  void keepsChildrenWhenItemsComeAndGo() {
    QFETCH(QStringList, next);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new KeyedList;
    layout->addWidget(list);
    show(*list, {{"a", "A"}, {"b", "B"}, {"c", "C"}});
    window.resize(300, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The user types into b and leaves the focus there; b's entry is still running.
    QLineEdit* b = editOf(*list, "b");
    QPointer<QWidget> bItem = list->childFor("b");
    QPointer<QWidget> aItem = list->childFor("a");
    b->activateWindow();
    b->setFocus();
    QTest::keyClicks(b, "typed");
    b->setCursorPosition(2);
    MotionController* entry = static_cast<StaggeredFadeIn*>(bItem.data())->controller();
    QVERIFY(entry);
    entry->pause();
    // Stops b's entry at a known point. If the row were rebuilt or its entry restarted, the
    // controller, its state or the 100 ms would differ below.
    entry->setCurrentTime(100);

    QList<Row> rows;
    // The keys stay and the labels change, "B" to "B2", so the second show() has to refresh rows
    // it already has.
    for (const QString& key : next) rows.append({key, key.toUpper() + QStringLiteral("2")});
    show(*list, rows);

    QCOMPARE(list->keys(), next);
    QCOMPARE(list->childFor("b"), bItem.data());
    // The edit began as "B" and the keys were typed after it. The refresh must leave this text and
    // the cursor at 2 alone.
    QCOMPARE(b->text(), QStringLiteral("Btyped"));
    QCOMPARE(b->cursorPosition(), 2);
    QCOMPARE(b->placeholderText(), QStringLiteral("B2"));  // refreshed with the new value
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(static_cast<StaggeredFadeIn*>(bItem.data())->controller(), entry);
    QCOMPARE(entry->state(), QAbstractAnimation::Paused);
    QCOMPARE(entry->currentTime(), 100);
    // The index follows the new order: with "x" and "y" inserted, b goes from 1 to 3.
    QCOMPARE(static_cast<StaggeredFadeIn*>(bItem.data())->index(), static_cast<int>(next.indexOf("b")));
    if (next.contains("a")) {
      QCOMPARE(list->childFor("a"), aItem.data());
    } else {
      QVERIFY(!list->childFor("a"));
      QTRY_VERIFY(aItem.isNull());  // dropped, after the current event
    }
    // The children get their places in a later layout pass, hence the retry.
    QTRY_COMPARE(shownOrder(*list), next);
  }

  void keepsTheScrollPosition() {
    QScrollArea area;
    auto* list = new KeyedList;
    area.setWidget(list);
    area.setWidgetResizable(true);
    area.resize(200, 150);
    QList<Row> rows;
    for (int i = 0; i < 40; ++i) rows.append({QString::number(i), QStringLiteral("row %1").arg(i)});
    show(*list, rows);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Until the layout has made the content tall enough, the bar would cut a value of 200 down to
    // its maximum.
    QTRY_VERIFY(area.verticalScrollBar()->maximum() > 200);
    area.verticalScrollBar()->setValue(200);

    // One row changes above the view's end and one is added at the bottom; neither may move the
    // scroll bar.
    rows[10].label = QStringLiteral("changed");
    rows.append({QStringLiteral("40"), QStringLiteral("row 40")});
    show(*list, rows);
    QTest::qWait(0);
    QCOMPARE(area.verticalScrollBar()->value(), 200);
  }

  void aKeyCountsOnce() {
    KeyedList list;
    int made = 0;
    list.setItems({"a", "b", "a"}, [&made](int) {
      ++made;
      return new QWidget;
    });
    // The second "a" is dropped: the first keeps its place, and no widget is made for the repeat.
    QCOMPARE(list.keys(), QStringList({"a", "b"}));
    QCOMPARE(made, 2);
  }

  void aFailedMakeChangesNothing() {
    KeyedList list;
    list.setItems({"a"}, [](int) { return new QWidget; });
    QPointer<QWidget> a = list.childFor("a");
    try {
      list.setItems({"b", "c"}, [](int index) -> QWidget* {
        // "b" has been made when "c" fails, so the list has a half-finished set on its hands. It
        // must drop that set and keep "a" with the same widget.
        if (index == 1) throw std::runtime_error("no");
        return new QWidget;
      });
      QFAIL("no exception");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(list.keys(), QStringList({"a"}));
    QCOMPARE(list.childFor("a"), a.data());
    QVERIFY(!list.childFor("b"));
  }

  void anItemMayRemoveItselfFromItsOwnSignal() {
    KeyedList list;
    list.show();
    const auto make = [&list](int index) -> QWidget* {
      auto* button = new QPushButton(QString::number(index));
      // The click replaces the list's items while the button is still inside its own signal.
      // Deleting the button at once would pull it away under the running code, so the list has to
      // put the deletion off.
      QObject::connect(button, &QPushButton::clicked, &list,
                       [&list] { list.setItems({"other"}, [](int) { return new QPushButton; }); });
      return button;
    };
    list.setItems({"self"}, make);
    QPointer<QPushButton> self = static_cast<QPushButton*>(list.childFor("self"));
    QTest::mouseClick(self, Qt::LeftButton);  // the button is still alive while it finishes its click
    QCOMPARE(list.keys(), QStringList({"other"}));
    QTRY_VERIFY(self.isNull());
  }

  // A row that comes shows before the list has grown for it: the rows keep their heights and
  // only those below it move.
  void aNewRowResizesNoOtherRow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new KeyedList;
    list->setSpacing(0, 2);
    layout->addWidget(list);
    layout->addStretch(1);
    const auto make = [](int) {
      auto* row = new QLineEdit;
      row->setFixedHeight(30);
      return row;
    };
    QStringList keys;
    for (int i = 0; i < 40; ++i) keys.append(QString::number(i));
    list->setItems(keys, make);
    window.resize(300, 2000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 40 rows of 30 px with 2 px between them give a step of 32, so row 39 starts at 1248.
    QCOMPARE(list->childFor("39")->y(), 39 * 32);

    ResizeCounter counter;
    for (const QString& key : keys) list->childFor(key)->installEventFilter(&counter);
    keys.insert(10, QStringLiteral("new"));
    list->setItems(keys, make);
    // Runs the layout now instead of waiting for its event, so the positions below are the ones
    // after the insertion.
    window.layout()->activate();
    QCOMPARE(counter.resizes, 0);
    QCOMPARE(list->childFor("9")->y(), 9 * 32);
    QCOMPARE(list->childFor("new")->y(), 10 * 32);
    // "39" is now the 41st row, one step lower at 1280. "9" lies above the insertion and keeps its
    // 288.
    QCOMPARE(list->childFor("39")->y(), 40 * 32);
    QCOMPARE(list->childFor("39")->height(), 30);
    // 41 rows and the 40 gaps between them: 41 × 30 + 40 × 2 = 1310, which is 41 × 32 - 2.
    QVERIFY(list->height() >= 41 * 32 - 2);

    // Given less than its rows' height, the list keeps each row at its own.
    list->resize(300, 100);
    list->layout()->activate();
    QCOMPARE(list->childFor("39")->height(), 30);
    QCOMPARE(list->childFor("39")->y(), 40 * 32);
  }

  void aWrappingRowTakesItsHeightForTheWidth() {
    KeyedList list;
    list.setSpacing(0, 4);
    list.setItems({"a", "b"}, [](int) {
      auto* label = new QLabel(QStringLiteral("Bàn 12 gọi thêm hai ly cà phê sữa đá và một đĩa bánh mì"));
      label->setWordWrap(true);
      return label;
    });
    QVERIFY(list.hasHeightForWidth());
    QVERIFY(list.heightForWidth(80) > list.heightForWidth(800));
    list.resize(120, list.heightForWidth(120));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    auto* a = static_cast<QLabel*>(list.childFor("a"));
    // The row takes the height its text needs at 120 px, and the next row starts 4 px below it,
    // not at a height fixed by the unwrapped text.
    QCOMPARE(a->height(), a->heightForWidth(120));
    QCOMPARE(list.childFor("b")->y(), a->height() + 4);
  }

  // 5 000 rows build about a screen of widgets, and the last row shows right at the end.
  void buildsOnlyTheRowsInView_data() {
    QTest::addColumn<int>("columns");
    QTest::newRow("a column") << 1;
    QTest::newRow("a grid of three") << 3;
  }
  void buildsOnlyTheRowsInView() {
    QFETCH(int, columns);
    LongList rows(5000, columns);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("0")));
    QCOMPARE(rows.textOf(QStringLiteral("0")), QStringLiteral("row 0"));
    // The viewport holds 13 lines of 32 px; a screen above and below makes about three times that.
    QVERIFY2(rows.built() <= 3 * 14 * columns + 2 * columns, qPrintable(QString::number(rows.built())));
    // The bar must cover the unbuilt rows too: over 150000 px in one column, and over 1666 × 30 =
    // 49980 in three.
    QVERIFY(rows.area.verticalScrollBar()->maximum() > 5000 / columns * 30);

    // Scrolls again on each try, since building the rows near the end can change the list's height
    // and so the end itself.
    QTRY_VERIFY((rows.scrollToEnd(), rows.inView(QStringLiteral("4999"))));
    QCOMPARE(rows.textOf(QStringLiteral("4999")), QStringLiteral("row 4999"));
    QVERIFY(!rows.list->childFor(QStringLiteral("0")));
    QVERIFY(rows.built() <= 3 * 14 * columns + 2 * columns);
    // 4998 is 3 × 1666, so it starts the last line, with 4999 beside it and 4997 closing the line
    // above.
    if (columns == 3) {
      const QWidget* last = rows.list->childFor(QStringLiteral("4999"));
      const QWidget* lineStart = rows.list->childFor(QStringLiteral("4998"));
      QCOMPARE(last->y(), lineStart->y());
      QVERIFY(last->x() > lineStart->x());
      QCOMPARE(lineStart->x(), 0);
      QVERIFY(lineStart->y() > rows.list->childFor(QStringLiteral("4997"))->y());
    }
  }

  // A row that changes while out of view shows its new value when it is back: a row kept since it
  // left, and one built anew.
  void aRowChangedOutOfViewShowsItsNewValue_data() {
    QTest::addColumn<int>("scrollTo");
    // Row 2 ends at 94 px. Scrolling to 1400 leaves it a few screens away, where its widget is
    // kept for reuse; at 100000 it is far enough off to be built anew.
    QTest::newRow("just out of view") << 1400;
    QTest::newRow("far away") << 100000;
  }
  void aRowChangedOutOfViewShowsItsNewValue() {
    QFETCH(int, scrollTo);
    LongList rows(5000, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("2")));
    QPointer<QWidget> before = rows.list->childFor(QStringLiteral("2"));
    rows.area.verticalScrollBar()->setValue(scrollTo);
    QTRY_VERIFY(!rows.list->childFor(QStringLiteral("2")));

    rows.labels[2] = QStringLiteral("changed");
    // Row 2 has no child in the list at this point, so the new label must be remembered and
    // applied when the row returns.
    rows.show();
    rows.area.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(rows.inView(QStringLiteral("2")));
    QCOMPARE(rows.textOf(QStringLiteral("2")), QStringLiteral("changed"));
    QCOMPARE(rows.textOf(QStringLiteral("3")), QStringLiteral("row 3"));
    if (scrollTo < 2000) QCOMPARE(rows.list->childFor(QStringLiteral("2")), before.data());  // the same widget, back
  }

  // A row moved by the list keeps what makes it, whether it was built or not.
  void aMovedRowKeepsItsContent_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("a row in view, to the end") << 1 << 4999;
    QTest::newRow("a row far away, to the top") << 4000 << 0;
  }
  void aMovedRowKeepsItsContent() {
    QFETCH(int, from);
    QFETCH(int, to);
    LongList rows(5000, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("0")));
    const QString moved = QString::number(from);
    rows.list->moveItem(from, to);
    QCOMPARE(rows.list->count(), qsizetype(5000));
    // Moving changes the order of the keys, not the keys: after moveItem(4000, 0) the key "4000"
    // stands first.
    QCOMPARE(rows.list->keys().at(to), moved);
    if (to == 0) {
      QTRY_VERIFY(rows.inView(moved));
      QVERIFY(rows.list->childFor(moved)->y() < rows.list->childFor(QStringLiteral("0"))->y());
    } else {
      // The rows below close up; the moved one shows at the end.
      QTRY_VERIFY(rows.list->childFor(QStringLiteral("2")) &&
                  rows.list->childFor(QStringLiteral("2"))->y() < rows.list->childFor(QStringLiteral("3"))->y() &&
                  rows.list->childFor(QStringLiteral("2"))->y() == rows.list->childFor(QStringLiteral("0"))->y() + 32);
      QTRY_VERIFY((rows.scrollToEnd(), rows.inView(moved)));
    }
    // The row must be made from its old index even when it is built after the move: "4000" at the
    // top still reads "row 4000", not "row 0".
    QCOMPARE(rows.textOf(moved), QStringLiteral("row ") + moved);
  }

  // Tab goes from the first row to the last, each reached in its turn and brought into view.
  void tabGoesThroughEveryRow() {
    // Line edits instead of labels, because Tab stops at them. 150 rows are far more than are
    // built at once.
    LongList rows(150, 1, true);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("0")));
    QWidget* first = rows.list->childFor(QStringLiteral("0"));
    first->activateWindow();
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    for (int i = 1; i < 150; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      // The next row has to be built and in the focus chain before Tab is pressed; otherwise the
      // focus would skip it or leave the list.
      QCOMPARE(focus->objectName(), QString::number(i));
      QVERIFY2(rows.inView(QString::number(i)), qPrintable(QString::number(i)));
    }
    // And back up, over rows built again as they come.
    for (int i = 148; i >= 100; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString::number(i));
    }
  }

  // Tab goes through the rows of lists inside rows in their rows' order, also where a row was moved
  // after it was built and the outer list orders its rows' widgets again after that.
  void tabFollowsTheRowsOfAListInsideARow() {
    QScrollArea area;
    KeyedList* outer = outerListIn(area);
    const auto makeCard = [](int index) -> QWidget* {
      const QString card = QStringLiteral("c%1").arg(index);
      auto* inner = new KeyedList;
      inner->setObjectName(card);
      inner->buildOnlyInView();
      const QStringList keys{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
      inner->setItems(keys, [card](int row) -> QWidget* {
        auto* edit = new QLineEdit;
        edit->setObjectName(card + QLatin1Char(':') + QString::number(row));
        edit->setFixedHeight(30);
        return edit;
      });
      return inner;
    };
    QStringList cards{QStringLiteral("c0"), QStringLiteral("c1")};
    outer->setItems(cards, makeCard);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const auto innerOf = [outer](const char* card) { return static_cast<KeyedList*>(outer->childFor(QLatin1String(card))); };
    QTRY_VERIFY(innerOf("c1") && innerOf("c1")->childFor(QStringLiteral("3")));
    QTRY_VERIFY(innerOf("c0")->childFor(QStringLiteral("3")));
    // The last row of the first card goes first; then the outer list builds a new card.
    innerOf("c0")->moveItem(3, 0);
    cards.append(QStringLiteral("c2"));
    // c0 and c1 keep their keys and so their widgets, the moved row included; c2 is the one new
    // card. Placing it makes the outer list order its rows again, which must not undo the order
    // inside c0.
    outer->setItems(cards, makeCard);
    QTRY_VERIFY(innerOf("c2") && innerOf("c2")->childFor(QStringLiteral("3")));

    QWidget* first = innerOf("c0")->childFor(QStringLiteral("3"));
    first->activateWindow();
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    const QStringList expected{QStringLiteral("c0:3"), QStringLiteral("c0:0"), QStringLiteral("c0:1"),
                               QStringLiteral("c0:2"), QStringLiteral("c1:0"), QStringLiteral("c1:1"),
                               QStringLiteral("c1:2"), QStringLiteral("c1:3"), QStringLiteral("c2:0"),
                               QStringLiteral("c2:1"), QStringLiteral("c2:2"), QStringLiteral("c2:3")};
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // A lost focus is noted as an empty name, so the comparison below shows where the chain
      // broke.
      visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(visited, expected);
  }

  // A row that grows moves the rows below it; none of them is built again or resized.
  void aTallerRowMovesTheRowsBelow() {
    LongList rows(5000, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("5")));
    QList<QPointer<QWidget>> shown;
    QList<int> tops;
    ResizeCounter counter;
    for (int i = 0; i < 12; ++i) {
      shown.append(rows.list->childFor(QString::number(i)));
      tops.append(shown.last()->y());
      // Row 3 is left out because its own resize is wanted; the count is for the others.
      if (i != 3) shown.last()->installEventFilter(&counter);
    }
    // From 30 to 80 px, so the rows below move down by 50 while rows 0 to 3 keep their tops.
    shown[3]->setFixedHeight(80);
    QTRY_COMPARE(shown[4]->y(), tops[4] + 50);
    for (int i = 0; i < 12; ++i) {
      // The same widgets must still be there: a rebuilt row could have the right place and yet
      // have lost its state.
      QCOMPARE(rows.list->childFor(QString::number(i)), shown[i].data());
      QCOMPARE(shown[i]->y(), i <= 3 ? tops[i] : tops[i] + 50);
    }
    QCOMPARE(counter.resizes, 0);
  }

  void aRowThatChangesHeightRepaintsNoRowAboveIt_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");
    QTest::newRow("column, taller") << 1 << 80;
    QTest::newRow("column, shorter") << 1 << 12;
    QTest::newRow("grid, taller line") << 2 << 80;
  }

  // The list grows or shrinks with a row: the row and those it moves repaint, the rows above it
  // do not, and the window shows what painting it afresh would.
  void aRowThatChangesHeightRepaintsNoRowAboveIt() {
    QFETCH(int, columns);
    QFETCH(int, height);
    LongList rows(200, columns);
    QVERIFY(QTest::qWaitForWindowExposed(&rows.area));
    QTRY_VERIFY(rows.inView(QStringLiteral("5")));
    // The first cell of the fourth line: 3 in one column, 6 in two. The cell below it is 4 or 8,
    // and the cells before it fill the lines above.
    const int changed = 3 * columns;
    QWidget* row = rows.list->childFor(QString::number(changed));
    QWidget* below = rows.list->childFor(QString::number(changed + columns));
    const int top = below->y();
    const int listHeight = rows.list->height();
    // Everything painted: what paints next is the change's.
    rows.area.repaint();
    PaintCounter counter;
    QList<QWidget*> above;
    for (int i = 0; i < changed; ++i) {
      above.append(rows.list->childFor(QString::number(i)));
      above.last()->installEventFilter(&counter);
    }
    row->installEventFilter(&counter);

    row->setFixedHeight(height);
    // The rows start at 30 px, so 80 moves the next line down by 50 and 12 moves it up by 18. The
    // list's height changes by the same amount.
    QTRY_COMPARE(below->y(), top + height - 30);
    QTRY_COMPARE(rows.list->height(), listHeight + height - 30);
    // The repaint the layout asked for is a posted event.
    for (int turn = 0; turn < 2; ++turn) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    QVERIFY(counter.paints.value(row) > 0);
    // A widget that got no paint event has no entry, and value() then gives 0.
    for (QWidget* unchanged : std::as_const(above)) QCOMPARE(counter.paints.value(unchanged), 0);
    QVERIFY(showsWhatItPaints(rows.area));
  }

  // A list in each row of a list, both building what is in view: the inner rows far down are built
  // when scrolled to, and only those.
  void aListInsideARowBuildsWhatIsInView() {
    QScrollArea area;
    KeyedList* outer = outerListIn(area);
    QStringList cards;
    for (int i = 0; i < 40; ++i) cards.append(QStringLiteral("card%1").arg(i));
    outer->setItems(cards, [cards](int index) -> QWidget* {
      auto* inner = new KeyedList;
      inner->setObjectName(cards[index]);
      inner->buildOnlyInView();
      QStringList keys;
      // A card of 100 labels at 20 px is at least 2000 px tall, so a single one outgrows the 400
      // px view and the inner list has to judge for itself what is in view.
      for (int i = 0; i < 100; ++i) keys.append(QString::number(i));
      const QString card = cards[index];
      inner->setItems(keys, [card](int row) -> QWidget* {
        auto* label = new QLabel(card + QLatin1Char(':') + QString::number(row));
        label->setFixedHeight(20);
        return label;
      });
      return inner;
    });
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_VERIFY(outer->childFor(QStringLiteral("card0")));
    QTRY_VERIFY(static_cast<KeyedList*>(outer->childFor(QStringLiteral("card0")))->childFor(QStringLiteral("10")));
    // The cards hold 4000 labels together; staying under 200 shows that neither level builds
    // everything.
    QVERIFY(shownLabels(area) < 200);
    QVERIFY(!outer->childFor(QStringLiteral("card5")));

    QScrollBar* bar = area.verticalScrollBar();
    // Both levels must catch up: the outer list builds card39, then its inner list builds row 99.
    // The scroll is repeated because the end moves as cards get their real height.
    QTRY_VERIFY((bar->setValue(bar->maximum()), outer->childFor(QStringLiteral("card39")) &&
                                                    static_cast<KeyedList*>(outer->childFor(QStringLiteral("card39")))
                                                        ->childFor(QStringLiteral("99"))));
    auto* last = static_cast<QLabel*>(
        static_cast<KeyedList*>(outer->childFor(QStringLiteral("card39")))->childFor(QStringLiteral("99")));
    QCOMPARE(last->text(), QStringLiteral("card39:99"));
    // Being built is not enough: the last label must also lie wholly inside the viewport.
    QTRY_VERIFY(area.viewport()->rect().contains(QRect(last->mapTo(area.viewport(), QPoint(0, 0)), last->size())));
    QVERIFY(shownLabels(area) < 200);
  }

  void gridFillsRowByRow() {
    KeyedList list;
    list.setColumns(3);
    list.setItems({"0", "1", "2", "3", "4"}, [](int) {
      auto* w = new QWidget;
      w->setMinimumSize(20, 20);
      return w;
    });
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.childFor("1")->y(), list.childFor("0")->y());
    QVERIFY(list.childFor("1")->x() > list.childFor("0")->x());
    // Five cells in three columns: 0, 1 and 2 fill the first line, and 3 starts the second, under
    // 0.
    QVERIFY(list.childFor("3")->y() > list.childFor("0")->y());
    QCOMPARE(list.childFor("3")->x(), list.childFor("0")->x());
  }

  // The columns of a grid share the line as a grid layout with columns of one stretch shares it:
  // the pixels the gaps leave that do not divide go to the columns in turn, none to the right edge,
  // and a column that no row reaches takes its share without a gap.
  void gridSharesItsLineAsAGridLayout_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inView");  // only the rows in view built
    // The cases run with the whole list built and again with rows built in view, since both ways
    // must give the same columns.
    for (const bool inView : {false, true}) {
      const char* how = inView ? ", built in view" : "";
      // Two gaps of 16 leave 956 of 988 px: three columns of 318 and two pixels over.
      QTest::addRow("three with two pixels over%s", how) << 3 << 988 << 16 << 6 << inView;
      QTest::addRow("three with one over%s", how) << 3 << 301 << 0 << 6 << inView;
      // One gap of 12 leaves 289 px, so one column gets 145 and the other 144.
      QTest::addRow("two with one over%s", how) << 2 << 301 << 12 << 4 << inView;
      QTest::addRow("four with three over%s", how) << 4 << 803 << 10 << 8 << inView;
      QTest::addRow("three, even%s", how) << 3 << 300 << 0 << 6 << inView;
      // The single cell leaves the second column empty, so no gap is taken off and the 662 px
      // split into 331 each.
      QTest::addRow("one row in two columns%s", how) << 2 << 662 << 8 << 1 << inView;
      QTest::addRow("two rows in four columns%s", how) << 4 << 803 << 10 << 2 << inView;
    }
  }
  void gridSharesItsLineAsAGridLayout() {
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(int, spacing);
    QFETCH(int, rows);
    QFETCH(bool, inView);
    const auto cell = [] {
      auto* w = new QWidget;
      w->setMinimumSize(20, 20);
      return w;
    };
    QStringList keys;
    for (int i = 0; i < rows; ++i) keys << QString::number(i);
    KeyedList list;
    if (inView) list.buildOnlyInView();
    list.setColumns(columns);
    list.setSpacing(spacing, spacing);
    list.setItems(keys, [&cell](int) { return cell(); });
    list.resize(width, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // A real grid layout with the same cells, width and spacing supplies the expected values, so
    // the test needs no rounding rule of its own.
    QWidget reference;
    auto* grid = new QGridLayout(&reference);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    QList<QWidget*> cells;
    for (int i = 0; i < rows; ++i) {
      cells << cell();
      grid->addWidget(cells.last(), i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    reference.resize(width, 400);
    // The reference window isn't shown, so its layout has to be run by hand before the cells have
    // their places.
    grid->activate();
    for (int i = 0; i < rows; ++i) {
      const QWidget* placed = list.childFor(QString::number(i));
      // Only the horizontal place and width are compared; how the two share the height is not part
      // of this test.
      QCOMPARE(placed->x(), cells[i]->x());
      QCOMPARE(placed->width(), cells[i]->width());
    }
  }
};
CORVEL_TEST(KeyedListTest);

#include "tst_keyed_list.moc"
