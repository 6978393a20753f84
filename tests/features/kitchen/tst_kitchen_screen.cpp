#include "app/auth/auth_providers.h"
#include "app/core/startup/device_clock.h"
#include "app/features/kitchen/kitchen_screen.h"
#include "app/features/kitchen/pending_dish_preview.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_age_chip.h"
#include "app/services/store_events.h"
#include "app/ui/chips/animated_chip_swap.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/pill_button.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/painted_region.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace kitchen_screen_test {

// Items carry neither options nor a note, so equal names end up on the same card.
json kitchenItem(const char* id, const char* name, const char* status = "PENDING", int quantity = 1) {
  return {{"id", id}, {"item_name", name}, {"status", status}, {"quantity", quantity}};
}

json kitchenOrder(const char* id, const char* status, json items, const char* table = "5") {
  // Two minutes old: well short of the ten minutes at which a ticket counts as waiting too long.
  const QString created = QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODate);
  return {{"id", id},
          {"store_id", "store-demo"},
          {"order_number", id},
          {"status", status},
          {"table_number", table},
          {"created_at", created.toStdString()},
          {"items", std::move(items)}};
}

std::unique_ptr<ScreenFixture> openKitchen(json orders, std::vector<platform::Override> overrides = {}) {
  auto f = std::make_unique<ScreenFixture>(
      ScreenOptions{.locale = QLocale(QLocale::English), .overrides = std::move(overrides)});
  // The state must be filled before the screen opens, so that the orders are there when it loads.
  f->standIn->state().data()["orders"] = std::move(orders);
  f->go(QStringLiteral("/kitchen"));
  return f;
}

KitchenScreen* kitchen(ScreenFixture& f) { return f.find<KitchenScreen>(QStringLiteral("kitchen-screen")); }

// The keys of the cards on the board, in order.
QStringList cardKeys(ScreenFixture& f) {
  QStringList keys;
  for (const KitchenTicketCard* card : f.window->findChildren<KitchenTicketCard*>()) {
    // Asks whether the card would show if the window did, which leaves out cards that are hidden
    // but not yet deleted.
    if (card->isVisibleTo(f.window.get())) keys << card->objectName();
  }
  return keys;
}

// Finds a visible card by the title it shows and gives null if there is none, so it can be polled
// while a card is still on its way. If two cards had the same title the first found would win; the
// tests use distinct names.
KitchenTicketCard* cardNamed(ScreenFixture& f, const QString& name) {
  for (KitchenTicketCard* card : f.window->findChildren<KitchenTicketCard*>()) {
    const auto* title = card->findChild<QLabel*>(QStringLiteral("kitchen-ticket-name"));
    if (title && title->text() == name && card->isVisibleTo(f.window.get())) return card;
  }
  return nullptr;
}

// The store's word that a line has a new status, as the socket hands it to the live orders.
void sendItemStatus(ScreenFixture& f, const char* orderId, const char* itemId, const char* status) {
  const json event = {
      {"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", orderId}, {"order_item_id", itemId}, {"status", status}};
  // Starts the work without waiting for it. The caller has to wait for the effect on the screen.
  platform::spawn(f.container->notifier(liveOrdersProvider)
                      .applyOrderEvent(WsEvent{parseWsEventType(QStringLiteral("ORDER_ITEM_STATUS_UPDATED")), event}),
                  QStringLiteral("[test] "));
}

// Runs the event loop one turn at a time until the condition holds; false when it does not
// within many turns.
bool turnUntil(const std::function<bool()>& done) {
  // The condition is checked before each turn and control returns as soon as it holds, so the
  // caller sees the window as that very turn left it. The limit ends the loop when the condition
  // is not met, and the last check covers the final turn.
  constexpr int turns = 500;
  for (int turn = 0; turn < turns; ++turn) {
    if (done()) return true;
    QCoreApplication::processEvents();
  }
  return done();
}

// Where the widget is in its window, and its size.
QRect placeInWindow(const QWidget* widget) {
  return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// The card's widget in the board's list (the frame that plays its entry and exit around it).
QWidget* boardItemOf(KitchenTicketCard* card) {
  // Climbs until the parent is a KeyedList. The list of rows inside the card is not met, since the
  // climb starts at the card and goes outward. Without such a parent it ends at the topmost
  // widget.
  QWidget* item = card;
  while (item->parentWidget() && !qobject_cast<KeyedList*>(item->parentWidget())) item = item->parentWidget();
  return item;
}

// Counts hidden cards too, unlike cardNamed. It gives null while a second card still exists, so
// waiting for it also waits for a leaving card to be gone.
KitchenTicketCard* onlyCard(ScreenFixture& f) {
  const QList<KitchenTicketCard*> cards = f.window->findChildren<KitchenTicketCard*>();
  return cards.size() == 1 ? cards.first() : nullptr;
}

QStringList portionKeys(KitchenTicketCard* card) {
  QStringList keys;
  for (const PortionRow* row : card->findChildren<PortionRow*>()) {
    if (row->isVisibleTo(card)) keys << row->objectName();
  }
  // Sorted, so comparisons do not depend on the order in which the rows are found. Rows that are
  // not built, as on a long card, are missing here.
  keys.sort();
  return keys;
}

// Searches below the header only. A missing header or badge gives an empty string, which lets a
// waiting comparison go on trying.
QString cardTotal(KitchenTicketCard* card) {
  auto* header = card->findChild<QWidget*>(QStringLiteral("kitchen-ticket-header"));
  auto* badge = header ? header->findChild<StatusChip*>(QStringLiteral("quantity-badge")) : nullptr;
  return badge ? badge->label() : QString();
}

bool toastSays(ScreenFixture& f, const QString& text) {
  for (const Toast* toast : f.window->findChildren<Toast*>()) {
    for (const QLabel* label : toast->findChildren<QLabel*>()) {
      if (label->text() == text) return true;
    }
  }
  return false;
}

// False both when the widget does not exist and when it is hidden; the tests treat the two alike.
bool shown(ScreenFixture& f, const char* key) {
  QWidget* widget = f.find(QString::fromLatin1(key));
  return widget && widget->isVisibleTo(f.window.get());
}

// Holds the replies to the item status writes until the test sends them.
struct HeldWrites {
  // Writes not yet answered stay in waiting, while count goes up with each write that arrives and
  // so reveals a second one.
  QList<Responder> waiting;
  int count = 0;
};

void holdItemWrites(ScreenFixture& f, const std::shared_ptr<HeldWrites>& held) {
  // The handler holds its own share of held, so the record stays valid for as long as the route
  // does.
  f.standIn->routeAsync("PATCH", QStringLiteral("/order-items/:itemId/status"),
                        [held](const Request&, Responder responder) {
                          ++held->count;
                          held->waiting.push_back(responder);
                        });
}

}  // namespace kitchen_screen_test

using namespace kitchen_screen_test;

// The age of a ticket and when it turns red.
class TicketAgeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Under a minute the bucket is the age in seconds; from a minute on it is 60 plus the whole
  // minutes. So 60 s gives 61, 599 s gives 60 + 9 = 69 and 600 s gives 70, and the two ranges
  // cannot collide. A negative age counts as 0. Waiting too long begins at exactly 600 s.
  void buckets_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("bucket");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("-5 s, clock skew") << -5 << 0 << false;
    QTest::newRow("59 s") << 59 << 59 << false;
    QTest::newRow("60 s") << 60 << 61 << false;
    QTest::newRow("9:59") << 599 << 69 << false;
    QTest::newRow("10:00") << 600 << 70 << true;
  }
  void buckets() {
    QFETCH(int, seconds);
    // A fixed start, with the present given as an argument, keeps the result free of the real
    // clock.
    const QDateTime oldest(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    QTEST(ticketAgeBucket(oldest, oldest.addSecs(seconds)), "bucket");
    QTEST(isWaitingTooLong(oldest, oldest.addSecs(seconds)), "tooLong");
  }
};

// The board on the stand-in: marking portions ready, and its empty states.
class KitchenScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs once before the other tests, so the test certificate authority is trusted before a
  // fixture first connects.
  void initTestCase() { test::trustTestCa(); }

  // A dish of hundreds of portions builds the rows in view; the last one shows when scrolled to.
  void aLongCardBuildsThePortionsInView() {
    json orders = json::array();
    // One portion of the same dish from each of 300 orders, which makes a single card with 300
    // rows. The tables repeat from 1 to 40.
    for (int i = 0; i < 300; ++i) {
      const std::string id = "o" + std::to_string(i);
      const std::string item = "i" + std::to_string(i);
      const std::string table = std::to_string(i % 40 + 1);
      orders.push_back(
          kitchenOrder(id.c_str(), "PREPARING", json::array({kitchenItem(item.c_str(), "Pho")}), table.c_str()));
    }
    auto f = openKitchen(orders);
    QTRY_VERIFY(onlyCard(*f));
    KitchenTicketCard* card = onlyCard(*f);
    auto* rows = card->findChild<KeyedList*>(QStringLiteral("kitchen-ticket-rows"));
    QVERIFY(rows);
    // The list knows all 300 keys although it has built only some of the rows; portionRow gives
    // null for the rest.
    QTRY_COMPARE(rows->count(), qsizetype(300));
    const QString first = rows->keys().first();
    const QString last = rows->keys().last();
    QTRY_VERIFY(card->portionRow(first) && card->portionRow(first)->isVisibleTo(f->window.get()));
    // A loose upper limit: the number in view depends on the window's height, but it must stay far
    // below 300.
    QVERIFY2(portionKeys(card).size() < 60, qPrintable(QString::number(portionKeys(card).size())));
    QVERIFY(!card->portionRow(last));

    QScrollBar* bar = f->find<QAbstractScrollArea>(QStringLiteral("kitchen-scroll"))->verticalScrollBar();
    // Scrolls to the end again on each attempt, because the maximum may still grow while rows are
    // built. The extra parentheses keep the comma expression a single macro argument.
    QTRY_VERIFY((bar->setValue(bar->maximum()),
                 card->portionRow(last) && card->portionRow(last)->isVisibleTo(f->window.get())));
    // The first row may have been deleted or merely hidden; either is accepted.
    QVERIFY(!card->portionRow(first) || !card->portionRow(first)->isVisibleTo(f->window.get()));
    QVERIFY(portionKeys(card).size() < 60);
  }

  // A portion's new status repaints its chip, not its row, its card or the board.
  void aPortionsStatusRepaintsItsChip() {
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}), "5"),
                                      kitchenOrder("k2", "PREPARING", json::array({kitchenItem("i2", "Phở")}), "5")}));
    QTRY_VERIFY(onlyCard(*f));
    KitchenTicketCard* card = onlyCard(*f);
    QTRY_VERIFY(card->portionRow("i1") && card->portionRow("i1")->isVisible());
    PortionRow* row = card->portionRow("i1");
    // Picks the badge by status and visibility, since a row may hold more than one while its chip
    // changes over. A null result means that status is not showing.
    const auto badgeShowing = [row](const char* status) -> StatusBadge* {
      for (StatusBadge* badge : row->findChildren<StatusBadge*>()) {
        if (badge->status() == QLatin1String(status) && badge->isVisible()) return badge;
      }
      return nullptr;
    };
    QVERIFY(badgeShowing("PENDING"));
    // Entry animations would paint far more than the chip, so they must be over before the
    // recording starts.
    QTRY_VERIFY(test::entriesDone(f->window.get()));
    f->settle();

    test::PaintedRegion painted(f->window.get());
    // Taken before the event, because afterwards this badge may be gone or have another size.
    const QRect before = painted.placeOf(badgeShowing("PENDING"));
    const json event = {
        {"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", "k1"}, {"order_item_id", "i1"}, {"status", "PREPARING"}};
    platform::spawn(f->container->notifier(liveOrdersProvider)
                        .applyOrderEvent(WsEvent{parseWsEventType(QStringLiteral("ORDER_ITEM_STATUS_UPDATED")), event}),
                    QStringLiteral("[test] "));
    StatusBadge* badge = nullptr;
    // Keeps the badge it finds for the checks below and waits until the chip has finished
    // switching, so that its final place is measured.
    QTRY_VERIFY((badge = badgeShowing("PREPARING")) && !badge->swap()->isSwitching());
    f->settle();
    QCOMPARE(onlyCard(*f), card);
    QCOMPARE(card->portionRow("i1"), row);
    // Without this the test would pass when nothing was painted at all.
    QVERIFY(!painted.region().isEmpty());
    // On the board: the chip where it was and where it is now (a longer word takes more room).
    const QRect board = painted.placeOf(f->find<QAbstractScrollArea>(QStringLiteral("kitchen-scroll"))->viewport());
    // Adding regions joins them and subtracting cuts out: allowed are the chip's old place, its
    // new place and the whole window outside the board's viewport.
    const QRegion allowed = QRegion(before) + painted.placeOf(badge) + (QRegion(f->window->rect()) - board);
    QVERIFY2(painted.outside(allowed).isEmpty(), qPrintable(painted.paintersOutside(allowed)));
  }

  void aCardThatChangesHeightRepaintsNoCardAboveIt_data() {
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("status");
    QTest::newRow("a portion leaves its card") << QStringLiteral("p1") << QStringLiteral("READY");
    QTest::newRow("a portion joins its card") << QStringLiteral("p3") << QStringLiteral("PREPARING");
  }
  // The board grows or shrinks with a card: the card and what it moves repaint, not the cards
  // above it, and the window shows what painting it afresh would.
  void aCardThatChangesHeightRepaintsNoCardAboveIt() {
    QFETCH(QString, itemId);
    QFETCH(QString, status);
    // The card opens with two rows, as p3 is already READY. One row of the table takes p1 away and
    // the other brings p3 in, so the card shrinks in one case and grows in the other.
    json items = json::array({kitchenItem("p1", "Phở"), kitchenItem("p2", "Phở"), kitchenItem("p3", "Phở", "READY")});
    int id = 0;
    // Nine cards, three lines that run past the board's bottom: its scroll bar is there already.
    for (const char* dish : {"Bún", "Cơm", "Gỏi", "Hủ tiếu", "Mì", "Nem", "Trà", "Xôi"}) {
      // Eight dishes with two portions each, ids d1 to d16; with Phở that makes nine cards.
      for (int portion = 0; portion < 2; ++portion) items.push_back(kitchenItem(("d" + std::to_string(++id)).c_str(), dish));
    }
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", items, "5")}));
    QTRY_VERIFY(cardNamed(*f, "Phở") && cardNamed(*f, "Phở")->portionRow("p1"));
    QTRY_VERIFY(test::entriesDone(f->window.get()));
    f->settle();
    KitchenTicketCard* card = cardNamed(*f, "Phở");
    test::PaintedRegion painted(f->window.get());
    // The card's top edge before the change. From there down the board may repaint; above it
    // nothing may.
    const int top = painted.placeOf(boardItemOf(card)).top();
    // Makes sure there is a card fully above the one that changes. Otherwise the test would prove
    // nothing.
    QVERIFY(painted.placeOf(boardItemOf(cardNamed(*f, "Bún"))).bottom() < top);

    sendItemStatus(*f, "k1", itemId.toLatin1().constData(), status.toLatin1().constData());
    // For READY the row has to disappear, for the other status it has to appear; one comparison
    // waits for both cases.
    QTRY_COMPARE(card->portionRow(itemId) != nullptr, status != QLatin1String("READY"));
    f->settle();
    QVERIFY(!painted.region().isEmpty());
    const QRect board = painted.placeOf(f->find<QAbstractScrollArea>(QStringLiteral("kitchen-scroll"))->viewport());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: from top 100 to bottom
    // 399 there are 300 rows.
    const QRegion allowed = (QRegion(f->window->rect()) - board) + QRect(board.left(), top, board.width(), board.bottom() - top + 1);
    QVERIFY2(painted.outside(allowed).isEmpty(), qPrintable(painted.paintersOutside(allowed)));
    // Takes the pixels as they stand on the screen, while grab() on the next line paints the
    // window anew. A spot that should have been repainted but was not makes the two differ. Both
    // get the same format so that only the picture counts.
    const QImage shown =
        f->window->screen()->grabWindow(f->window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, f->window->grab().toImage().convertToFormat(QImage::Format_RGB32));
  }

  // The board's builder touches only the lines an event changes: the other cards, and the other
  // rows of the card it changes, keep their widgets.
  void anEventLeavesTheOtherCardsAlone_data() {
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("changedDish");
    const auto row = [](const char* name, const char* order, const char* item, const char* status, const char* dish) {
      QTest::newRow(name) << QString::fromUtf8(order) << QString::fromUtf8(item) << QString::fromUtf8(status)
                          << QString::fromUtf8(dish);
    };
    // Phở keeps its card, since i3 from the other order is still on it.
    row("a portion done", "k1", "i1", "READY", "Phở");
    row("a portion's new status", "k2", "i3", "PREPARING", "Phở");
    // At the start i4 is READY, so there is no card for Trà until this event brings one.
    row("a portion back to cook, a dish of its own", "k2", "i4", "PREPARING", "Trà");
  }
  void anEventLeavesTheOtherCardsAlone() {
    QFETCH(QString, orderId);
    QFETCH(QString, itemId);
    QFETCH(QString, status);
    QFETCH(QString, changedDish);
    auto f = openKitchen(json::array(
        {kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở"), kitchenItem("i2", "Bún")}), "5"),
         kitchenOrder("k2", "PREPARING", json::array({kitchenItem("i3", "Phở"), kitchenItem("i4", "Trà", "READY")}),
                      "7")}));
    QTRY_VERIFY(cardNamed(*f, "Phở") && cardNamed(*f, "Bún"));
    QTRY_VERIFY(cardNamed(*f, "Phở")->portionRow("i3") && cardNamed(*f, "Bún")->portionRow("i2"));
    f->settle();
    // QPointer turns null when its widget is deleted. A bare pointer could match a new widget that
    // happens to be created at the same address.
    struct Shown {
      QPointer<KitchenTicketCard> card;
      QHash<QString, QPointer<PortionRow>> rows;
    };
    QHash<QString, Shown> before;
    for (const char* dish : {"Phở", "Bún"}) {
      KitchenTicketCard* card = cardNamed(*f, QString::fromUtf8(dish));
      Shown& shown = before[QString::fromUtf8(dish)];
      shown.card = card;
      // Each id is tried on both cards; portionRow gives null where it does not belong, so only a
      // card's own rows are recorded.
      for (const char* id : {"i1", "i2", "i3"}) {
        if (PortionRow* row = card->portionRow(QString::fromLatin1(id))) shown.rows.insert(QString::fromLatin1(id), row);
      }
    }

    sendItemStatus(*f, orderId.toLatin1().constData(), itemId.toLatin1().constData(), status.toLatin1().constData());
    // Empty while the card, the row or its badge is missing. This lets one comparison wait for a
    // new status and also, with READY, for the row to go.
    const auto shownStatus = [&]() -> QString {
      KitchenTicketCard* card = cardNamed(*f, changedDish);
      PortionRow* row = card ? card->portionRow(itemId) : nullptr;
      const auto* badge = row ? row->findChild<StatusBadge*>() : nullptr;
      return badge ? badge->status() : QString();
    };
    QTRY_COMPARE(shownStatus(), status == QLatin1String("READY") ? QString() : status);
    f->settle();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
      QCOMPARE(cardNamed(*f, it.key()), it.value().card.data());
      for (auto row = it.value().rows.constBegin(); row != it.value().rows.constEnd(); ++row) {
        // The portion the event is about may be gone, so it is left out. The other rows must still
        // be the same widgets, and the card too.
        if (row.key() == itemId) continue;
        QVERIFY2(row.value() && it.value().card->portionRow(row.key()) == row.value(), qPrintable(row.key()));
      }
    }
  }

  // A card that an event changes or brings takes its size, and the board its height, in the turn
  // of the event loop that shows it: nothing moves on the turns after.
  void aChangedCardTakesItsSizeAtOnce_data() {
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("dish");
    // Both portions of the second order start READY. Setting i2 to PREPARING adds a row to the
    // existing card, while i3 needs a new card.
    QTest::newRow("a portion joins its dish's card") << QStringLiteral("i2") << QStringLiteral("Phở");
    QTest::newRow("a new dish's card") << QStringLiteral("i3") << QStringLiteral("Bún chả");
  }
  void aChangedCardTakesItsSizeAtOnce() {
    QFETCH(QString, itemId);
    QFETCH(QString, dish);
    auto f = openKitchen(json::array(
        {kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}), "5"),
         kitchenOrder("k2", "PREPARING",
                      json::array({kitchenItem("i2", "Phở", "READY"), kitchenItem("i3", "Bún chả", "READY")}), "7")}));
    QTRY_VERIFY(cardNamed(*f, "Phở") && cardNamed(*f, "Phở")->portionRow("i1"));
    QTRY_VERIFY(test::entriesDone(f->window.get()));
    f->settle();

    sendItemStatus(*f, "k2", itemId.toLatin1().constData(), "PREPARING");
    const auto rowShows = [&] {
      KitchenTicketCard* card = cardNamed(*f, dish);
      PortionRow* row = card ? card->portionRow(itemId) : nullptr;
      return row && row->isVisible();
    };
    // QTRY_VERIFY waits between its checks, and later turns could correct the layout before
    // anything is measured. Here the measuring follows in the very turn that shows the row.
    QVERIFY(turnUntil(rowShows));
    KitchenTicketCard* card = cardNamed(*f, dish);
    QWidget* lanes = f->find(QStringLiteral("kitchen-lanes"));
    // These three places are read before settling and compared after it; a difference means
    // something moved late.
    const QRect item = placeInWindow(boardItemOf(card));
    const QRect row = placeInWindow(card->portionRow(itemId));
    const QRect board = placeInWindow(lanes);
    f->settle();
    QCOMPARE(cardNamed(*f, dish), card);
    QCOMPARE(placeInWindow(boardItemOf(card)), item);
    QCOMPARE(placeInWindow(card->portionRow(itemId)), row);
    QCOMPARE(placeInWindow(lanes), board);
    // The row must fit inside the frame around its card, so a frame that is still growing would
    // fail.
    QVERIFY(item.contains(row));
  }

  // The card's age ticks on its own chip: the place tags beside it stay as they were.
  void anAgeTickChangesOnlyTheAgeChip() {
    // Starts at the real time because kitchenOrder stamps orders by the real clock, which makes
    // the ticket about two minutes old. It is declared before the fixture and so destroyed after
    // it, as the fixture's overrides point to it.
    platform::VirtualScheduler time(QDateTime::currentDateTimeUtc());
    // Scheduler and clock are the same object, so the timers that fire and the time that is read
    // move together.
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}), "5")}),
                         {sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&time)),
                          deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&time))});
    QTRY_VERIFY(onlyCard(*f) && onlyCard(*f)->isVisible());
    f->settle();
    KitchenTicketCard* card = onlyCard(*f);
    const auto ageText = [card] {
      for (const StatusChip* chip : card->findChildren<StatusChip*>(QStringLiteral("kitchen-ticket-age"))) {
        if (chip->isVisibleTo(card)) return chip->label();
      }
      return QString();
    };
    const QString age = ageText();
    QVERIFY(!age.isEmpty());
    // Held through QPointer so that a tag that is deleted and made again is noticed further down.
    const QPointer<StatusChip> tag = card->findChild<StatusChip*>(QStringLiteral("kitchen-place-tag"));
    QVERIFY(tag);
    const QPointer<StatusChip> chip = card->findChild<StatusChip*>(QStringLiteral("kitchen-ticket-age"));
    QVERIFY(chip);
    QTRY_VERIFY(test::entriesDone(f->window.get()));
    f->settle();
    test::PaintedRegion painted(f->window.get());
    const QRect before = painted.placeOf(chip);

    // From a minute on the age counts whole minutes, so one more minute must change the text,
    // whatever the seconds were.
    time.advance(std::chrono::minutes(1));
    f->settle();
    QTRY_VERIFY(ageText() != age);
    f->settle();
    QVERIFY(tag);
    QVERIFY(tag->isVisibleTo(card));
    // Exactly one tag: a second one would mean that the tags were swapped rather than left alone.
    QCOMPARE(card->findChildren<StatusChip*>(QStringLiteral("kitchen-place-tag")).size(), 1);
    // The same chip shows the new age, and on the board only the chip repaints (and the portions'
    // own age chips, which tick on the same minute).
    QVERIFY(chip);
    QCOMPARE(chip->label(), ageText());
    // Still a single age chip, so the new text was set on the old widget and not on one that
    // replaces it.
    QCOMPARE(card->findChildren<StatusChip*>(QStringLiteral("kitchen-ticket-age")).size(), 1);
    const QRect board = painted.placeOf(f->find<QAbstractScrollArea>(QStringLiteral("kitchen-scroll"))->viewport());
    QRegion allowed = QRegion(before) + painted.placeOf(chip) + (QRegion(f->window->rect()) - board);
    // The rows' own age chips tick at the same moment, so their places are added before the check.
    for (const OrderAgeChip* portionAge : card->findChildren<OrderAgeChip*>()) allowed += painted.placeOf(portionAge);
    QVERIFY2(painted.outside(allowed).isEmpty(), qPrintable(painted.paintersOutside(allowed)));
  }

  // A portion done counts down on the card's badge and on the screen's chip, each the widget it
  // was.
  void aPortionDoneCountsDownInPlace() {
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}), "5"),
                                      kitchenOrder("k2", "PREPARING", json::array({kitchenItem("i2", "Phở", "PENDING", 2)}), "7")}));
    // One portion and a row of two: the badge counts 1 + 2 = 3 dishes, not two rows.
    QTRY_VERIFY(onlyCard(*f) && cardTotal(onlyCard(*f)) == QStringLiteral("×3"));
    KitchenTicketCard* card = onlyCard(*f);
    const QPointer<StatusChip> badge =
        card->findChild<QWidget*>(QStringLiteral("kitchen-ticket-header"))->findChild<StatusChip*>(QStringLiteral("quantity-badge"));
    const QPointer<StatusChip> items = f->find<StatusChip>(QStringLiteral("kitchen-items-chip"));
    QVERIFY(badge && items);
    // Only the leading figure is checked; the words after it are left open.
    QVERIFY(items->label().startsWith(QLatin1Char('3')));

    sendItemStatus(*f, "k1", "i1", "READY");
    // The finished portion had quantity 1, so 3 becomes 2.
    QTRY_COMPARE(cardTotal(card), QStringLiteral("×2"));
    QTRY_VERIFY(items && items->label().startsWith(QLatin1Char('2')));
    QCOMPARE(onlyCard(*f), card);
    QVERIFY(badge);
    // The screen's chip must be the same widget as before the event; only its label may change.
    QCOMPARE(f->find<StatusChip>(QStringLiteral("kitchen-items-chip")), items.data());
  }

  void onePortionTakesTheWholeCard() {
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}))}));
    QTRY_VERIFY(onlyCard(*f));
    QVERIFY(f->click(QStringLiteral("kitchen-done-first")));
    // Waits until the write has reached the service, then checks that it asked for READY.
    const auto sent = f->standIn.waitForRequests("PATCH", QStringLiteral("/order-items/i1/status"));
    QCOMPARE(sent.first().jsonText("status"), std::optional<QString>(QStringLiteral("READY")));
    QTRY_VERIFY(cardKeys(*f).isEmpty());
    QTRY_VERIFY(toastSays(*f, QStringLiteral("Marked ready: Phở")));
    // The portion is busy until its write is over. After that no local status may remain, or it
    // would go on covering what the store says.
    QTRY_VERIFY(kitchen(*f)->busyItemIds().isEmpty());
    QVERIFY(kitchen(*f)->localItemStatuses().isEmpty());
    QTRY_VERIFY(shown(*f, "kitchen-empty"));
  }

  void ofThreePortionsOnlyTheRowGoes() {
    auto f =
        openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")})),
                                 kitchenOrder("k2", "PREPARING", json::array({kitchenItem("i2", "Phở", "PENDING", 2)})),
                                 kitchenOrder("k3", "PREPARING", json::array({kitchenItem("i3", "Phở")}))}));
    QTRY_VERIFY(onlyCard(*f));
    KitchenTicketCard* card = onlyCard(*f);
    QTRY_COMPARE(portionKeys(card), (QStringList{"i1", "i2", "i3"}));
    // The quantities add up to 1 + 2 + 1 = 4.
    QCOMPARE(cardTotal(card), QStringLiteral("×4"));
    QVERIFY(f->click(QStringLiteral("kitchen-done-first")));
    QTRY_VERIFY(kitchen(*f)->busyItemIds().isEmpty());
    QCOMPARE(onlyCard(*f), card);
    QTRY_COMPARE(portionKeys(card).size(), 2);
    QStringList written;
    for (const char* id : {"i1", "i2", "i3"}) {
      const auto sent =
          f->standIn->requestsTo("PATCH", QStringLiteral("/order-items/%1/status").arg(QString::fromLatin1(id)));
      // One entry for each request, not for each id, so a portion written twice would show as
      // well.
      for (qsizetype i = 0; i < sent.size(); ++i) written << QString::fromLatin1(id);
    }
    QCOMPARE(written.size(), 1);
    QVERIFY(!portionKeys(card).contains(written.first()));
    // The card counts what is left: the row of two portions takes two with it.
    QTRY_COMPARE(cardTotal(card), written.first() == QStringLiteral("i2") ? QStringLiteral("×2") : QStringLiteral("×3"));
  }

  void aBusyPortionIgnoresASecondTapAndKeepsItsPin() {
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")})),
                                      kitchenOrder("k2", "PREPARING", json::array({kitchenItem("i2", "Phở")}))}));
    auto held = std::make_shared<HeldWrites>();
    // The route must be in place before the click, so that this write stays open and the portion
    // stays busy.
    holdItemWrites(*f, held);
    QTRY_VERIFY(onlyCard(*f));
    QVERIFY(f->click(QStringLiteral("kitchen-done-first")));
    QTRY_COMPARE(held->count, 1);
    const QString busy = *kitchen(*f)->busyItemIds().begin();
    // While the write is in flight the portion is pinned locally to the status it had, which keeps
    // its row on the card.
    QCOMPARE(kitchen(*f)->localItemStatuses().value(busy), QStringLiteral("PENDING"));
    auto* doneFirst = f->find<PillButton>(QStringLiteral("kitchen-done-first"));
    QVERIFY(!doneFirst->isEnabled());
    // The button is disabled, so a click could not show what a second tap does. This hand-made
    // line lets the test call markPortionReady directly for the same portion.
    KitchenDishLine line;
    line.key = QStringLiteral("x");
    line.portions = {KitchenPortion{.itemId = busy}};
    platform::spawn(kitchen(*f)->markPortionReady(line, line.portions.first()), QStringLiteral("[test] "));
    f->settle();
    // The second call sent nothing: there is still one write.
    QCOMPARE(held->count, 1);

    // The store says READY while the write is in flight: the pin keeps the row.
    json event = {{"type", "ORDER_ITEM_STATUS_UPDATED"},
                  {"order_id", busy == QStringLiteral("i1") ? "k1" : "k2"},
                  {"order_item_id", busy.toStdString()},
                  {"status", "READY"}};
    platform::spawn(f->container->notifier(liveOrdersProvider)
                        .applyOrderEvent(WsEvent{parseWsEventType(QStringLiteral("ORDER_ITEM_STATUS_UPDATED")), event}),
                    QStringLiteral("[test] "));
    f->settle();
    // Both rows remain, because the local pin outranks the READY that the event brought.
    QTRY_COMPARE(portionKeys(onlyCard(*f)), (QStringList{"i1", "i2"}));

    // The service records the write as it answers.
    for (json& order : f->standIn->state().data()["orders"]) {
      for (json& item : order["items"]) {
        if (item["id"] == busy.toStdString()) item["status"] = "READY";
      }
    }
    held->waiting.first().send(Reply::json({{"success", true}}));
    QTRY_VERIFY(kitchen(*f)->busyItemIds().isEmpty());
    // With the write over the pin is gone, the store's READY counts and the row leaves.
    QTRY_COMPARE(portionKeys(onlyCard(*f)).size(), 1);
  }

  void aFailedWriteLeavesThePortion() {
    auto f = openKitchen(json::array({kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i1", "Phở")}))}));
    // Queued before the click, so the write meets a 409 instead of succeeding.
    f->standIn->queueReplies("PATCH", QStringLiteral("/order-items/i1/status"),
                             {Reply::error(409, QStringLiteral("ORDER_ALREADY_CANCELLED"), QStringLiteral("no"))});
    QTRY_VERIFY(onlyCard(*f));
    QVERIFY(f->click(QStringLiteral("kitchen-done-first")));
    QTRY_VERIFY(!f->window->findChildren<Toast*>().isEmpty());
    QTRY_VERIFY(kitchen(*f)->busyItemIds().isEmpty());
    // A pin left behind after a failure would hide later statuses from the store, so the local
    // statuses must be empty here too.
    QVERIFY(kitchen(*f)->localItemStatuses().isEmpty());
    QVERIFY(onlyCard(*f));
    QCOMPARE(portionKeys(onlyCard(*f)), QStringList{QStringLiteral("i1")});
    // The card stays at its full height: no exit collapsed it.
    KitchenTicketCard* card = onlyCard(*f);
    ExitCollapse* exit = nullptr;
    // Climbs from the card to the nearest ExitCollapse, the frame that would have shrunk had the
    // exit been played.
    for (QWidget* up = card->parentWidget(); up && !exit; up = up->parentWidget()) exit = qobject_cast<ExitCollapse*>(up);
    QVERIFY(exit);
    f->settle();
    QVERIFY(exit->isVisible());
    QVERIFY(card->height() > 0);
    // The frame must be at least as tall as the smallest height the card asks for. Checking the
    // card alone would miss a collapsed frame around a card of normal height.
    QVERIFY(exit->height() >= card->minimumSizeHint().height());
    // The button works again, so the cook can retry.
    QVERIFY(f->find<PillButton>(QStringLiteral("kitchen-done-first"))->isEnabled());
  }

  void emptyStates_data() {
    QTest::addColumn<json>("orders");
    QTest::addColumn<bool>("lanes");
    QTest::addColumn<bool>("banner");
    // An empty title means that no title is expected on the screen.
    QTest::addColumn<QString>("emptyTitle");
    QTest::addColumn<bool>("toAccept");
    QTest::newRow("only waiting") << json::array(
                                         {kitchenOrder("w1", "PENDING", json::array({kitchenItem("i1", "Trà")}))})
                                  << false << false << QStringLiteral("Waiting for staff to accept an order") << true;
    // The banner belongs to a board that has lines as well; with waiting orders alone the empty
    // state's title tells of them instead.
    QTest::newRow("lines and waiting")
        << json::array({kitchenOrder("w1", "PENDING", json::array({kitchenItem("i1", "Trà")})),
                        kitchenOrder("k1", "PREPARING", json::array({kitchenItem("i2", "Phở")}))})
        << true << true << QString() << true;
    // The order is PENDING but its only item is READY, so it does not count as waiting: there is
    // no preview and the title is the one for nothing to make.
    QTest::newRow("a pending order with nothing open")
        << json::array({kitchenOrder("w1", "PENDING", json::array({kitchenItem("i1", "Trà", "READY")}))}) << false
        << false << QStringLiteral("Nothing left to make") << false;
  }
  void emptyStates() {
    QFETCH(json, orders);
    QFETCH(QString, emptyTitle);
    auto f = openKitchen(orders);
    // Until one of the two shows, the screen is still loading and the checks below would read
    // false for everything.
    QTRY_VERIFY(shown(*f, "kitchen-lanes") || shown(*f, "kitchen-empty"));
    QTEST(shown(*f, "kitchen-lanes"), "lanes");
    QTEST(shown(*f, "kitchen-waiting-banner"), "banner");
    QCOMPARE(
        shown(*f, "kitchen-empty-title") ? f->find<QLabel>(QStringLiteral("kitchen-empty-title"))->text() : QString(),
        emptyTitle);
    bool toAccept = false;
    for (const PendingDishPreview* preview : f->window->findChildren<PendingDishPreview*>()) {
      // One visible preview is enough. Hidden ones do not count, so a preview that exists but is
      // not shown gives false.
      toAccept = toAccept || preview->isVisibleTo(f->window.get());
    }
    QTEST(toAccept, "toAccept");
  }
};

CORVEL_TEST(TicketAgeTest);
CORVEL_TEST(KitchenScreenTest);

#include "tst_kitchen_screen.moc"
