#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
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

void updateRow(QWidget* child, const Row& row, int index) {
  auto* item = static_cast<StaggeredFadeIn*>(child);
  item->setIndex(index);
  static_cast<QLineEdit*>(item->content())->setPlaceholderText(row.label);
}

void show(KeyedList& list, const QList<Row>& rows) {
  setKeyedValues(
      list, rows, [](const Row& row) { return row.id; }, makeRow, updateRow);
}

QLineEdit* editOf(const KeyedList& list, const QString& key) {
  auto* item = static_cast<StaggeredFadeIn*>(list.childFor(key));
  return item ? static_cast<QLineEdit*>(item->content()) : nullptr;
}

QStringList shownOrder(const KeyedList& list) {
  QList<QWidget*> children;
  for (const QString& key : list.keys()) children.append(list.childFor(key));
  std::sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  QStringList order;
  for (QWidget* child : children) order.append(static_cast<StaggeredFadeIn*>(child)->content()->objectName());
  return order;
}

struct ResizeCounter : QObject {
  int resizes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) ++resizes;
    return false;
  }
};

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
    entry->setCurrentTime(100);

    QList<Row> rows;
    for (const QString& key : next) rows.append({key, key.toUpper() + QStringLiteral("2")});
    show(*list, rows);

    QCOMPARE(list->keys(), next);
    QCOMPARE(list->childFor("b"), bItem.data());
    QCOMPARE(b->text(), QStringLiteral("Btyped"));
    QCOMPARE(b->cursorPosition(), 2);
    QCOMPARE(b->placeholderText(), QStringLiteral("B2"));  // refreshed with the new value
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(static_cast<StaggeredFadeIn*>(bItem.data())->controller(), entry);
    QCOMPARE(entry->state(), QAbstractAnimation::Paused);
    QCOMPARE(entry->currentTime(), 100);
    QCOMPARE(static_cast<StaggeredFadeIn*>(bItem.data())->index(), static_cast<int>(next.indexOf("b")));
    if (next.contains("a")) {
      QCOMPARE(list->childFor("a"), aItem.data());
    } else {
      QVERIFY(!list->childFor("a"));
      QTRY_VERIFY(aItem.isNull());  // dropped, after the current event
    }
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
    QTRY_VERIFY(area.verticalScrollBar()->maximum() > 200);
    area.verticalScrollBar()->setValue(200);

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
    QCOMPARE(list.keys(), QStringList({"a", "b"}));
    QCOMPARE(made, 2);
  }

  void aFailedMakeChangesNothing() {
    KeyedList list;
    list.setItems({"a"}, [](int) { return new QWidget; });
    QPointer<QWidget> a = list.childFor("a");
    try {
      list.setItems({"b", "c"}, [](int index) -> QWidget* {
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
    QCOMPARE(list->childFor("39")->y(), 39 * 32);

    ResizeCounter counter;
    for (const QString& key : keys) list->childFor(key)->installEventFilter(&counter);
    keys.insert(10, QStringLiteral("new"));
    list->setItems(keys, make);
    window.layout()->activate();
    QCOMPARE(counter.resizes, 0);
    QCOMPARE(list->childFor("9")->y(), 9 * 32);
    QCOMPARE(list->childFor("new")->y(), 10 * 32);
    QCOMPARE(list->childFor("39")->y(), 40 * 32);
    QCOMPARE(list->childFor("39")->height(), 30);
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
    QCOMPARE(a->height(), a->heightForWidth(120));
    QCOMPARE(list.childFor("b")->y(), a->height() + 4);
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
    QVERIFY(list.childFor("3")->y() > list.childFor("0")->y());
    QCOMPARE(list.childFor("3")->x(), list.childFor("0")->x());
  }
};
CORVEL_TEST(KeyedListTest);

#include "tst_keyed_list.moc"
