#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_action_button.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/orders/order_detail_screen.h"
#include "app/features/orders/order_item_line.h"
#include "app/services/store_events.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/pill_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "devservice/routes.h"
#include "tests/support/event_loop_probe.h"
#include "tests/support/json_metatype.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace order_detail_screen_test {

// The total of 180000 is i1 at 2 × 60000 plus i2 at 60000 once; i2 leaves its quantity out. Cases
// that set a subtotal or a discount count on this total. One pending and one ready line give a
// line with a menu and one without.
json detailOrder(const char* status, const char* payment) {
  return {
      {"id", "d1"},
      {"store_id", "store-demo"},
      {"order_number", 51},
      {"table_number", "4"},
      {"session_id", "s4"},
      {"created_at", "2026-03-01T08:15:00Z"},
      {"status", status},
      {"payment_status", payment},
      {"total_amount", 180000},
      {"items",
       json::array({{{"id", "i1"}, {"item_name", "Phở"}, {"status", "PENDING"}, {"item_price", 60000}, {"quantity", 2}},
                    {{"id", "i2"}, {"item_name", "Trà"}, {"status", "READY"}, {"item_price", 60000}}})}};
}

// Puts the order into the service's state before the page opens, so that the page's fetch finds
// it. The fixture is returned with the page possibly still loading, so callers wait for what they
// need. The locale is English, which the expected button texts rely on.
std::unique_ptr<ScreenFixture> openDetail(json order, PermissionSet permissions = test::everyPermission,
                                          QSize size = {1280, 800}) {
  auto f = std::make_unique<ScreenFixture>(
      ScreenOptions{.permissions = permissions, .size = size, .locale = QLocale(QLocale::English), .overrides = {}});
  f->standIn->state().data()["orders"].push_back(std::move(order));
  if (f->staff() && !permissions.contains(QStringLiteral("orders"))) {
    // The route is for staff with "orders"; the screen itself still follows the permissions it is given.
    auto* screen = new OrderDetailScreen(QStringLiteral("d1"), f->window.get());
    // No route places this screen, so it is sized to the window and raised above the window's
    // other children by hand. The window is its parent and deletes it.
    screen->setGeometry(f->window->rect());
    screen->show();
    screen->raise();
    return f;
  }
  f->go(QStringLiteral("/orders/d1"));
  return f;
}

bool shownIn(ScreenFixture& f, const char* key) {
  QWidget* widget = f.find(QString::fromLatin1(key));
  // isVisibleTo asks whether the widget would show along with the window, so a hidden parent in
  // between counts as hidden.
  return widget && widget->isVisibleTo(f.window.get());
}

QString textOf(ScreenFixture& f, const char* key) {
  auto* label = f.find<QLabel>(QString::fromLatin1(key));
  // A missing label and an empty one read the same, which lets a row expect an empty string for a
  // part that is not shown.
  return label ? label->text() : QString();
}

QString statusButtonText(ScreenFixture& f) {
  auto* button = f.find<PillButton>(u"order-status-button"_qs);
  return button ? button->text() : QString();
}

const AppLocalizations& english() { return lookupAppLocalizations(QLocale(QLocale::English)); }

}  // namespace order_detail_screen_test

using namespace order_detail_screen_test;

// The order detail screen: what it shows for an order and the actions it offers.
class OrderDetailScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void actionsFollowTheOrderAndThePermissions_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QString>("statusButton");
    QTest::addColumn<bool>("collect");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("received");
    QTest::addColumn<bool>("nothing");
    QTest::addColumn<bool>("infoTable");
    // In each row this is the opposite of infoTable. Where there is nothing to press, the wide
    // page shows the table and the narrow page drops its bar.
    QTest::addColumn<bool>("narrowBar");
    const QStringList both{u"orders"_qs, u"payments"_qs};
    QTest::newRow("pending, unpaid") << u"PENDING"_qs << u"PENDING"_qs << both << u"Start Preparing"_qs << true << true
                                     << false << false << false << true;
    // A paid order can still have a step left: Complete is offered beside the note that the
    // payment was received, while collecting is not.
    QTest::newRow("ready, paid") << u"READY"_qs << u"PAID"_qs << both << u"Complete"_qs << false << false << true
                                 << false << false << true;
    QTest::newRow("completed, paid") << u"COMPLETED"_qs << u"PAID"_qs << both << QString() << false << false << true
                                     << false << true << false;
    QTest::newRow("cancelled") << u"CANCELLED"_qs << u"PENDING"_qs << both << QString() << false << false << false
                               << true << true << false;
    // The order is unpaid, yet without "payments" there is no button to collect.
    QTest::newRow("preparing, orders only") << u"PREPARING"_qs << u"PENDING"_qs << QStringList{u"orders"_qs}
                                            << u"Mark Ready"_qs << false << false << false << false << false << true;
    // A completed order can still be collected while it is unpaid, and "payments" alone is enough
    // for that.
    QTest::newRow("completed unpaid, payments only") << u"COMPLETED"_qs << u"PENDING"_qs << QStringList{u"payments"_qs}
                                                     << QString() << true << false << false << false << false << true;
    QTest::newRow("pending, no permission") << u"PENDING"_qs << u"PENDING"_qs << QStringList{} << QString() << false
                                            << false << false << true << true << false;
  }
  void actionsFollowTheOrderAndThePermissions() {
    QFETCH(QString, status);
    QFETCH(QString, payment);
    QFETCH(QStringList, permissions);
    QFETCH(QString, statusButton);
    auto f = openDetail(detailOrder(status.toLatin1().constData(), payment.toLatin1().constData()),
                        PermissionSet(permissions.begin(), permissions.end()));
    // The wide page shows the bar in every row, even with no action in it, so it serves as the
    // sign that the page is ready.
    QTRY_VERIFY(shownIn(*f, "order-action-bar"));
    auto* button = f->find<PillButton>(u"order-status-button"_qs);
    // A missing button counts as an empty text, which is what the rows without a next step expect.
    QCOMPARE(button ? button->text() : QString(), statusButton);
    QTEST(shownIn(*f, "order-collect-cash"), "collect");
    QTEST(shownIn(*f, "order-cancel"), "cancel");
    QTEST(shownIn(*f, "payment-received-note"), "received");
    QTEST(shownIn(*f, "order-no-actions"), "nothing");
    QTEST(shownIn(*f, "order-info-table"), "infoTable");

    f->resize({390, 800});
    // Waits for the side column to go before looking at the bar: until then the wide layout's bar
    // could answer for the narrow one.
    QTRY_VERIFY(!f->find(u"order-detail-side"_qs));
    QTRY_VERIFY(shownIn(*f, "order-detail-content"));
    QTEST(shownIn(*f, "order-action-bar"), "narrowBar");
  }

  void twoColumnsFrom720_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoColumns");
    // The widths on either side of the limit: 719 gives one column, 720 gives two.
    QTest::newRow("719") << 719 << false;
    QTest::newRow("720") << 720 << true;
  }
  void twoColumnsFrom720() {
    QFETCH(int, width);
    auto f = openDetail(detailOrder("COMPLETED", "PAID"), test::everyPermission, {width, 800});
    QTRY_VERIFY(shownIn(*f, "order-detail-content"));
    QTEST(shownIn(*f, "order-detail-side"), "twoColumns");
  }

  // The side column's two buttons share its width: their labels are drawn whole, in both
  // languages, smaller when they must be.
  void theActionLabelsFitTheSideColumn_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("width");
    QTest::newRow("Vietnamese, 1280") << QLocale(QLocale::Vietnamese) << 1280;
    QTest::newRow("Vietnamese, 720") << QLocale(QLocale::Vietnamese) << 720;
    QTest::newRow("English, 1280") << QLocale(QLocale::English) << 1280;
  }
  void theActionLabelsFitTheSideColumn() {
    QFETCH(QLocale, locale);
    QFETCH(int, width);
    // Built here and not with openDetail, which fixes the locale to English.
    auto f = std::make_unique<ScreenFixture>(
        ScreenOptions{.permissions = test::everyPermission, .size = {width, 800}, .locale = locale, .overrides = {}});
    f->standIn->state().data()["orders"].push_back(detailOrder("PENDING", "PENDING"));
    f->go(QStringLiteral("/orders/d1"));
    QTRY_VERIFY(shownIn(*f, "order-collect-cash"));
    // The sizes are read below, so the layout has to be finished first.
    f->settle();
    QWidget* side = f->find(u"order-detail-side"_qs);
    QVERIFY(side);
    for (const char* key : {"order-collect-cash", "order-cancel"}) {
      auto* button = f->find<OrderActionButton>(QString::fromLatin1(key));
      QVERIFY(button);
      const ShrinkToFitLabel* label = button->labelView();
      QVERIFY(label->isVisible());
      // The label's rectangle in the side column's coordinates; one that reaches past the column's
      // edge would be cut off when drawn.
      const QRect drawn(label->mapTo(side, QPoint(0, 0)), label->size());
      QVERIFY2(side->rect().contains(drawn), key);
      // The whole text at the scale it is drawn at.
      const qreal natural = QFontMetricsF(label->font()).horizontalAdvance(label->text());
      // The drawn width must fit, with half a pixel for rounding. A text 120 wide in a label 100
      // wide needs a scale of at most 100.5 / 120, about 0.84.
      QVERIFY2(natural * label->scaleForWidth(label->width()) <= label->width() + 0.5, key);
      // Fitting by shrinking has a floor: at a scale of 0.8 or less the text counts as too small.
      QVERIFY2(label->scaleForWidth(label->width()) > 0.8, key);
    }
  }

  void theCancellationReason_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chip");
    QTest::addColumn<bool>("noReason");
    // A code the app does not know gets no chip, but the text that came with it is still shown.
    QTest::newRow("an unknown code with a text") << u"SOMETHING_NEW"_qs << u"Khách đổi ý"_qs << false << false;
    QTest::newRow("no code, no text") << QString() << QString() << false << true;
  }
  void theCancellationReason() {
    QFETCH(QString, code);
    QFETCH(QString, text);
    json order = detailOrder("CANCELLED", "PENDING");
    // Without a reason both fields go out as empty strings, not as missing keys, and the page has
    // to take those as no reason.
    order["cancel_reason_code"] = code.toStdString();
    order["cancel_reason"] = text.toStdString();
    auto f = openDetail(std::move(order));
    QTRY_VERIFY(shownIn(*f, "cancellation-reason-card"));
    QTEST(shownIn(*f, "cancellation-reason-chip"), "chip");
    QTEST(shownIn(*f, "cancellation-no-reason"), "noReason");
    QCOMPARE(textOf(*f, "cancellation-reason-text"), text);
  }

  void theZaloBlock_data() {
    QTest::addColumn<json>("zaloId");
    QTest::addColumn<json>("session");
    QTest::addColumn<QString>("shown");
    QTest::newRow("verified") << json("zl-9") << json("s4") << u"zalo-verified"_qs;
    QTest::newRow("not verified") << json("") << json("s4") << u"zalo-unverified"_qs;
    // The column holds JSON so that this row can send a null session; with no session and no id
    // neither block appears.
    QTest::newRow("no session") << json("") << json() << QString();
  }
  void theZaloBlock() {
    QFETCH(json, zaloId);
    QFETCH(json, session);
    QFETCH(QString, shown);
    json order = detailOrder("COMPLETED", "PAID");
    order["zalo_verified_id"] = zaloId;
    // The name is sent in every row, so the rows also show that a name without an id does not
    // count as verified.
    order["zalo_verified_name"] = "Minh";
    order["session_id"] = session;
    auto f = openDetail(std::move(order));
    QTRY_VERIFY(shownIn(*f, "order-detail-content"));
    // Both keys are checked each time: the expected one must show and the other must not, and an
    // empty expectation means neither.
    for (const char* key : {"zalo-verified", "zalo-unverified"}) {
      QCOMPARE(shownIn(*f, key), shown == QLatin1String(key));
    }
    if (shown == u"zalo-verified"_qs) {
      QVERIFY(f->click(u"zalo-copy"_qs));
      // The button copies the id, not the name.
      QCOMPARE(QApplication::clipboard()->text(), u"zl-9"_qs);
    }
  }

  void theTotals_data() {
    QTest::addColumn<int>("subtotal");
    QTest::addColumn<int>("discount");
    QTest::addColumn<QString>("subtotalShown");
    QTest::addColumn<QString>("discountShown");
    // 200000 less 20000 is the fixture's total of 180000. The sign is U+2212, not a hyphen, and
    // the thousands are parted by dots in English too.
    QTest::newRow("a discount") << 200000 << 20000 << u"200.000đ"_qs << u"\u221220.000đ"_qs;
    // With nothing taken off, the subtotal would repeat the total, so both lines read as empty.
    QTest::newRow("subtotal equal to the total") << 180000 << 0 << QString() << QString();
  }
  void theTotals() {
    QFETCH(int, subtotal);
    QFETCH(int, discount);
    json order = detailOrder("COMPLETED", "PAID");
    order["subtotal"] = subtotal;
    order["discount_amount"] = discount;
    auto f = openDetail(std::move(order));
    QTRY_VERIFY(shownIn(*f, "order-totals-card"));
    QTEST(textOf(*f, "order-subtotal"), "subtotalShown");
    QTEST(textOf(*f, "order-discount"), "discountShown");
    QCOMPARE(textOf(*f, "order-total"), u"180.000đ"_qs);
  }

  void itemMenusOfferTheNextStatuses() {
    // The forward step comes before CANCELLED. The cases that trigger a menu's first action rely
    // on this order.
    QCOMPARE(nextItemStatuses(u"PENDING"_qs), (QStringList{u"PREPARING"_qs, u"CANCELLED"_qs}));
    QCOMPARE(nextItemStatuses(u"PREPARING"_qs), (QStringList{u"READY"_qs, u"CANCELLED"_qs}));
    QVERIFY(nextItemStatuses(u"READY"_qs).isEmpty());
    auto f = openDetail(detailOrder("PREPARING", "PENDING"));
    QTRY_VERIFY(shownIn(*f, "order-item:i1"));
    auto* pending = f->find(u"order-item:i1"_qs)->findChild<PillButton*>(u"order-item-menu"_qs);
    auto* ready = f->find(u"order-item:i2"_qs)->findChild<PillButton*>(u"order-item-menu"_qs);
    QVERIFY(pending->isVisibleTo(f->window.get()));
    QVERIFY(!ready->isVisibleTo(f->window.get()));
    // A line without next statuses hides its menu button, yet the button has the same width as a
    // shown one.
    QCOMPARE(ready->width(), pending->width());
    QTest::mouseClick(pending, Qt::LeftButton, {}, pending->rect().center());
    QMenu* menu = nullptr;
    // The menu is created by the click as a child of the button, so the lookup is repeated until
    // it is there.
    QTRY_VERIFY((menu = pending->findChild<QMenu*>()));
    QCOMPARE(menu->actions().size(), 2);
    menu->actions().first()->trigger();
    const auto sent = f->standIn.waitForRequests("PATCH", u"/order-items/i1/status"_qs);
    QCOMPARE(sent.first().jsonText("status"), std::optional<QString>(u"PREPARING"_qs));
  }

  void theCourierText() {
    Order order;
    order.orderNumber = u"51"_qs;
    order.isRemote = true;
    order.customerPhone = u"0912"_qs;
    // Without coordinates the text ends at the phone number; the map query comes once both are
    // set.
    QCOMPARE(courierShareText(order, english()), u"Order #51\nPhone: 0912"_qs);
    order.customerLat = 10.5;
    order.customerLng = 106;
    // A whole number keeps one decimal: 106 is written as 106.0.
    QVERIFY(courierShareText(order, english()).endsWith(u"query=10.5,106.0"_qs));

    json remote = detailOrder("READY", "PAID");
    remote["is_remote"] = true;
    remote["customer_phone"] = "0912";
    auto f = openDetail(std::move(remote));
    QTRY_VERIFY(shownIn(*f, "order-detail-share"));
    // A remote order has the share button, and the customer widget is not shown.
    QVERIFY(!shownIn(*f, "order-detail-customer"));
    QVERIFY(f->click(u"order-detail-share"_qs));
    // The fixture records what is shared. The text is the one courierShareText gave above for the
    // same number and phone.
    QCOMPARE(f->platform.sharing().shared, QStringList{u"Order #51\nPhone: 0912"_qs});
  }

  void aRefusedStatusChangeShowsAToast() {
    auto f = openDetail(detailOrder("PENDING", "PENDING"));
    (void)test::runTask(f->container->future(attendanceStatusProvider));
    // The attendance status has been loaded before the click, because off shift the click opens an
    // overlay and sends nothing.
    QTRY_VERIFY(shownIn(*f, "order-status-button"));
    f->standIn->queueReplies("PATCH", u"/orders/d1/status"_qs,
                             {Reply::error(409, u"ORDER_ALREADY_CANCELLED"_qs, u"cancelled"_qs)});
    QVERIFY(f->click(u"order-status-button"_qs));
    QTRY_VERIFY(f->window->findChild<Toast*>());
    // The text follows from the error code; the service's own message, "cancelled", is not what
    // the toast shows.
    QCOMPARE(f->window->findChild<Toast*>()->bar()->title(),
             u"Someone else has just cancelled this order. Please refresh the screen."_qs);
    // After the refusal the busy state has to end and the button has to come back, so that staff
    // can try again.
    QTRY_VERIFY(shownIn(*f, "order-status-button"));
    QVERIFY(!f->find(u"order-action-busy"_qs));
    // One request: the refused write is not repeated by itself.
    QCOMPARE(f->standIn->requestsTo("PATCH", u"/orders/d1/status"_qs).size(), 1);
  }

  // A status change that goes through keeps the page: the same scroll area at the same place,
  // with the new status.
  void aSuccessfulActionKeepsTheOrderAndItsScrollPosition() {
    json order = detailOrder("PENDING", "PENDING");
    // Adds 37 lines to the two of the fixture. With a window 500 high, that makes the page long
    // enough to scroll by more than 200.
    for (int i = 3; i < 40; ++i) {
      order["items"].push_back({{"id", "i" + std::to_string(i)},
                                {"item_name", "Cơm " + std::to_string(i)},
                                {"status", "PENDING"},
                                {"item_price", 10000}});
    }
    auto f = openDetail(order, test::everyPermission, {1280, 500});
    (void)test::runTask(f->container->future(attendanceStatusProvider));
    QTRY_VERIFY(shownIn(*f, "order-status-button"));
    // The pointer turns null when the widget is deleted, so the check after the write shows
    // whether the page was rebuilt.
    const QPointer<QScrollArea> scroll = f->find<QScrollArea>(u"order-detail-scroll"_qs);
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 200);
    scroll->verticalScrollBar()->setValue(200);
    QVERIFY(f->click(u"order-status-button"_qs));
    // While the write runs the bar shows its busy state, without the button.
    QTRY_COMPARE(statusButtonText(*f), u"Mark Ready"_qs);
    // Lets late rebuilds and layout happen before the position is compared; otherwise a jump could
    // come after the check.
    f->settle();
    QVERIFY(scroll);
    // The lookup must give the same widget too, since a second scroll area could have been put
    // beside a surviving one.
    QCOMPARE(f->find<QScrollArea>(u"order-detail-scroll"_qs), scroll.data());
    QCOMPARE(scroll->verticalScrollBar()->value(), 200);
  }

  // An event about the order reaches the page in place: the line with an open menu is the same
  // widget and its menu stays open, until the line's own status leaves the menu's choices.
  void anEventKeepsAnOpenItemMenu_data() {
    QTest::addColumn<QString>("type");
    // Holds what differs between the rows; the event's type and order id are added in the test.
    QTest::addColumn<json>("fields");
    QTest::addColumn<bool>("menuStays");
    QTest::newRow("the payment") << u"PAYMENT_STATUS_UPDATED"_qs << json{{"payment_status", "PAID"}} << true;
    QTest::newRow("another line") << u"ORDER_ITEM_STATUS_UPDATED"_qs
                                  << json{{"order_item_id", "i2"}, {"status", "COMPLETED"}} << true;
    // READY has no next statuses, so the open menu has nothing left to offer and must close.
    QTest::newRow("the line itself") << u"ORDER_ITEM_STATUS_UPDATED"_qs
                                     << json{{"order_item_id", "i1"}, {"status", "READY"}} << false;
  }
  void anEventKeepsAnOpenItemMenu() {
    QFETCH(QString, type);
    QFETCH(json, fields);
    QFETCH(bool, menuStays);
    auto f = openDetail(detailOrder("PREPARING", "PENDING"));
    QTRY_VERIFY(shownIn(*f, "order-item:i1"));
    const QPointer<QWidget> line = f->find(u"order-item:i1"_qs);
    auto* more = line->findChild<PillButton*>(u"order-item-menu"_qs);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    QPointer<QMenu> menu;
    QTRY_VERIFY((menu = more->findChild<QMenu*>()) && menu->isVisible());
    json event = fields;
    event["type"] = type.toStdString();
    event["order_id"] = "d1";
    // Takes the path of a store event from the notifier on, without a socket.
    f->container->notifier(orderDetailProvider(u"d1"_qs)).applyOrderDetailEvent(WsEvent{parseWsEventType(type), event});
    f->settle();
    // Compared as pointers: a new line widget with the same name would have taken the open menu
    // away with the old one.
    QCOMPARE(f->find(u"order-item:i1"_qs), line.data());
    if (menuStays) {
      QVERIFY(menu && menu->isVisible());
    } else {
      // The menu may be deleted or just hidden; either counts as closed.
      QTRY_VERIFY(!menu || !menu->isVisible());
      QVERIFY(!more->isVisible());
    }
  }

  // An order of hundreds of lines makes the lines in view; the last, made when it comes into view,
  // shows its item, and a status picked from its menu comes back on that line, the list kept.
  void aLongOrderMakesTheLinesInView() {
    json order = detailOrder("PREPARING", "PENDING");
    // Drops the fixture's two lines so that index, id and name agree from i0 to i299.
    order["items"] = json::array();
    for (int i = 0; i < 300; ++i) {
      order["items"].push_back({{"id", "i" + std::to_string(i)},
                                {"item_name", "Cơm " + std::to_string(i)},
                                {"status", "PENDING"},
                                {"item_price", 10000 + i}});
    }
    auto f = openDetail(order);
    (void)test::runTask(f->container->future(attendanceStatusProvider));
    QTRY_VERIFY(shownIn(*f, "order-item:i0"));
    auto* lines = f->find<KeyedList>(u"order-item-lines"_qs);
    QCOMPARE(lines->count(), qsizetype(300));
    // The list counts all 300 lines but has built widgets for fewer than 100 of them.
    QVERIFY2(test::builtRows(*lines) < 100, qPrintable(QString::number(test::builtRows(*lines))));
    const QPointer<OrderItemLine> last = qobject_cast<OrderItemLine*>(test::scrollToRow(*lines, u"i299"_qs));
    QVERIFY(last);
    QCOMPARE(last->item().name, u"Cơm 299"_qs);
    QCOMPARE(last->item().price, 10299);
    // Checked again at the bottom: rows built on the way down must not pile up.
    QVERIFY(test::builtRows(*lines) < 100);
    // Kept for the end of the test, where the status change must not have moved the list.
    const int scrolled = f->find<QScrollArea>(u"order-detail-scroll"_qs)->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    auto* more = last->findChild<PillButton*>(u"order-item-menu"_qs);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = more->findChild<QMenu*>()));
    menu->actions().first()->trigger();
    QVERIFY(!f->standIn.waitForRequests("PATCH", u"/order-items/i299/status"_qs).isEmpty());
    // The pointer is tested first because the line may have been replaced; the comparison then
    // fails on an empty text and does not read a deleted widget.
    QTRY_COMPARE(last ? last->item().status : QString(), u"PREPARING"_qs);
    f->settle();
    // The list's own entry for i299 must still be the widget that was clicked.
    QCOMPARE(lines->childFor(u"i299"_qs), last.data());
    QVERIFY(last->isVisibleTo(f->window.get()));
    QCOMPARE(f->find<QScrollArea>(u"order-detail-scroll"_qs)->verticalScrollBar()->value(), scrolled);
  }

  // An order of 20 000 lines is fetched, read and shown, and its last line comes when the list is
  // scrolled down to it, while the window keeps answering. A finished order is fetched by the detail
  // alone; an active one also comes with the live list. The stand-in shares this thread: it writes
  // its replies out aside and sends them a piece at a time, so what it does there stays short.
  void aLongOrderShowsItsLinesAsTheListIsScrolled_data() {
    QTest::addColumn<bool>("active");
    QTest::newRow("finished") << false;
    QTest::newRow("active, in the live list") << true;
  }
  void aLongOrderShowsItsLinesAsTheListIsScrolled() {
    QFETCH(bool, active);
    // Both orders share the id d1; the status decides whether the live list holds it too.
    json order = active ? detailOrder("PREPARING", "PENDING") : detailOrder("COMPLETED", "PAID");
    constexpr int lines = 20000;
    order["items"] = json::array();
    for (int i = 0; i < lines; ++i) {
      order["items"].push_back({{"id", "i" + std::to_string(i)},
                                {"item_name", "Cơm tấm sườn bì chả " + std::to_string(i)},
                                {"status", "PENDING"},
                                {"item_price", 45000},
                                {"quantity", 1},
                                {"options", json::array({{{"name", "Thêm trứng"}}})},
                                {"note", "Ít cơm"}});
    }
    // Opened step by step and not with openDetail, so that the probe can start between the setup
    // and the navigation.
    auto f = std::make_unique<ScreenFixture>(ScreenOptions{
        .permissions = test::everyPermission, .size = {1280, 800}, .locale = QLocale(QLocale::English), .overrides = {}});
    f->standIn->state().data()["orders"].push_back(std::move(order));
    f->settle();
    // Starts after the big order has been built and stored, so that work does not count as a gap.
    test::EventLoopProbe probe;
    f->go(QStringLiteral("/orders/d1"));
    if (active) {
      // Read beside the detail's own fetch of the same order, under the sanitizers: give it time.
      test::runTask(f->container->notifier(liveOrdersProvider).reloadLiveOrders(), std::chrono::seconds(60));
      const OrderList live = test::runTask(f->container->future(liveOrdersProvider));
      const auto held = std::find_if(live.begin(), live.end(), [](const Order& o) { return o.id == u"d1"_qs; });
      QVERIFY(held != live.end());
      // The live list must carry the order with its 20000 lines, not a shortened copy.
      QCOMPARE(held->items.size(), lines);
    }
    // The whole load may take up to a minute; how long the window may stall at a time is limited
    // separately at the end.
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(*f, "order-item:i0"), 60000);
    QTRY_VERIFY(shownIn(*f, "order-total"));
    auto* lineList = f->find<KeyedList>(u"order-item-lines"_qs);
    QVERIFY(lineList);
    QCOMPARE(lineList->count(), qsizetype(lines));
    auto* last = qobject_cast<OrderItemLine*>(test::scrollToRow(*lineList, u"i19999"_qs));
    QVERIFY(last);
    QCOMPARE(last->item().name, u"Cơm tấm sườn bì chả 19999"_qs);
    // The limit does not grow with the order: fewer than 200 built rows for 20000 lines, even
    // after the jump to the last one.
    QVERIFY2(test::builtRows(*lineList) < 200, qPrintable(QString::number(test::builtRows(*lineList))));
    // The longest single pause of the event loop must stay under a second. Long work is fine when
    // it is cut into pieces or done on another thread.
    QVERIFY2(probe.longestGap() < std::chrono::seconds(1),
             qPrintable(QString::number(probe.longestGap().count())));
  }

  // Saves pictures to look at and compares none. Two languages at three widths give six files, and
  // without the folder variable the case is skipped.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    json order = detailOrder("PREPARING", "PENDING");
    order["note"] = "Ít cay";
    order["discount_amount"] = 10000;
    // 190000 less the discount of 10000 gives the fixture's total of 180000, so the totals in the
    // pictures add up.
    order["subtotal"] = 190000;
    order["items"][0]["note"] = "Không hành";
    order["items"][0]["options"] = json::array({{{"name", "Size L"}}});
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        auto f = std::make_unique<ScreenFixture>(ScreenOptions{
            .permissions = test::everyPermission, .size = {width, 900}, .locale = locale, .overrides = {}});
        // Copied, not moved: the next rounds of the loops need the same order.
        f->standIn->state().data()["orders"].push_back(order);
        f->go(QStringLiteral("/orders/d1"));
        QTRY_VERIFY(shownIn(*f, "order-item:i2"));
        f->settle();
        // The names carry language and width, such as order-detail-vi-800.png, so a second run
        // overwrites the same files.
        f->window->grab().save(QStringLiteral("%1/order-detail-%2-%3.png").arg(folder, locale.bcp47Name()).arg(width));
      }
    }
  }

  void offShiftNothingIsSent() {
    auto f = openDetail(detailOrder("PENDING", "PENDING"));
    // Ends the open shifts by giving a clock-out time to the records that lack one; records
    // already closed keep theirs.
    for (json& record : f->standIn->state().data()["attendance_records"]) {
      if (!record.contains("clock_out_at")) record["clock_out_at"] = "2026-03-01T09:00:00Z";
    }
    // Confirms that the app sees the shift as ended before the click, so the missing request below
    // can be put down to that.
    QVERIFY(!test::runTask(f->container->future(attendanceStatusProvider)).onShift);
    QTRY_VERIFY(shownIn(*f, "order-status-button"));
    QVERIFY(f->click(u"order-status-button"_qs));
    // The click has to open something on the overlay, so it is answered and not silently ignored.
    QTRY_VERIFY(OverlayHost::of(f->window.get())->topRoute());
    // Gives a request time to arrive; checked at once, the empty list would prove little.
    f->settle();
    QVERIFY(f->standIn->requestsTo("PATCH", u"/orders/d1/status"_qs).isEmpty());
  }
};

CORVEL_TEST(OrderDetailScreenTest);

#include "tst_order_detail_screen.moc"
