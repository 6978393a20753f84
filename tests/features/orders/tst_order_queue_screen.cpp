#include "app/auth/auth_providers.h"
#include "app/auth/session_state.h"
#include "app/core/data_groups/data_group_refresher.h"
#include "app/core/format/duration_format.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_gate.h"
#include "app/features/orders/cancel_order_sheet.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/new_order_alert_overlay.h"
#include "app/features/orders/order_age_chip.h"
#include "app/features/orders/order_queue_screen.h"
#include "app/features/orders/table_orders_card.h"
#include "app/features/payments/cash_payment_dialog.h"
#include "app/services/store_events.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/animated_chip_swap.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "devservice/routes.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/event_tally.h"
#include "tests/support/json_metatype.h"
#include "tests/support/painted_region.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace queue_screen_tests {

// A scheduler that counts the timers set on it, over another that runs them.
class CountingScheduler final : public platform::Scheduler {
 public:
  // Only a reference is kept, so the inner scheduler has to outlive this one.
  explicit CountingScheduler(platform::Scheduler& inner) : inner_(inner) {}
  // Timers are counted when they are set, not when they fire. A ticker that sets its next one-shot
  // at each wake is counted once a wake.
  platform::TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override {
    ++timersSet;
    return inner_.singleShot(delay, std::move(callback));
  }
  // A periodic timer is counted once however often it fires, so a ticker built on one would stay
  // under the lowest number of wakes the age test accepts.
  platform::TimerHandle periodic(std::chrono::milliseconds period, std::function<void()> callback) override {
    ++timersSet;
    return inner_.periodic(period, std::move(callback));
  }
  // Open to the test, which puts it back to zero once the set-up is over.
  int timersSet = 0;

 private:
  platform::Scheduler& inner_;
};

// Whether an age chip shows the age at `now` of an order created at `created`, after its prefix.
bool showsAgeOf(const OrderAgeChip* chip, const QString& prefix, const QDateTime& created, const QDateTime& now) {
  // The expected text is made in the chip's own language and compared whole, so a wrong prefix,
  // unit or number fails alike.
  return chip->text() == prefix + orderAgeText(l10nOf(chip), created, now);
}

// The store events of the test: what it adds reaches every listener.
std::optional<platform::EventSink<WsEvent>>& queueEvents() {
  // Empty until the store events provider is first built. After that it holds the sink of the
  // latest fixture, since each new one overwrites it.
  static std::optional<platform::EventSink<WsEvent>> sink;
  return sink;
}
void captureQueueEvents(platform::Ref, platform::EventSink<WsEvent> sink) { queueEvents() = std::move(sink); }
void sendNewOrder(const QString& orderId) {
  // A failed check here marks the test as failed but returns only from this helper, so the calling
  // test still runs on to its next check.
  QVERIFY(queueEvents());
  queueEvents()->add(WsEvent{WsEventType::newOrder, json{{"type", "NEW_ORDER"}, {"order_id", orderId.toStdString()}}});
}

// Counts attendance loads, so that a test can tell that a pull left them alone.
int attendanceLoads = 0;
// Read when the attendance loads, so a test that wants to be off shift sets it before building its
// fixture. init() puts it back to true.
bool onShiftNow = true;
QCoro::Task<AttendanceStatus> testAttendance(platform::Ref) {
  ++attendanceLoads;
  co_return AttendanceStatus{.onShift = onShiftNow};
}

// The live orders of the tests on fakes.
QList<Order> fakeOrders;
bool fakeFails = false;
int fakeLoads = 0;
QCoro::Task<QList<Order>> loadFakeOrders(platform::Ref) {
  // Counted before the failure is thrown, so failed loads count as well.
  ++fakeLoads;
  if (fakeFails) throw std::runtime_error("offline");
  co_return QList<Order>(fakeOrders);  // a copy: the promise would move from the list
}

// The table is set even when the text is empty, which gives a present but empty number. The
// creation time is the real current time, so a chip on it starts at an age of about zero.
Order fakeOrder(const QString& id, const QString& table, const QString& status) {
  Order order;
  order.id = id;
  order.orderNumber = id;
  order.tableNumber = table;
  order.status = status;
  order.totalAmount = 10000;
  order.createdAt = QDateTime::currentDateTime();
  return order;
}

std::vector<platform::Override> overrides(bool fakeLiveOrders) {
  std::vector<platform::Override> all;
  all.push_back(storeEventsProvider.overrideWith(captureQueueEvents));
  all.push_back(attendanceStatusProvider.overrideWith(testAttendance));
  if (fakeLiveOrders) {
    // Only the load function is fake. The notifier around it is the app's own, so store events
    // still change the list the way they do in the app.
    all.push_back(liveOrdersProvider.overrideWith([] { return std::make_unique<LiveOrdersNotifier>(loadFakeOrders); }));
  }
  return all;
}

json tableOrder(const char* id, const char* table, const char* status = "PENDING", qint64 total = 10000) {
  return {{"id", id},
          {"store_id", "store-demo"},
          {"order_number", id},
          {"table_number", table},
          {"status", status},
          {"payment_status", "PENDING"},
          {"total_amount", total},
          {"is_remote", false},
          {"items", json::array()},
          {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}};
}

// 300 tables, one or two orders each.
QList<Order> longQueue() {
  QList<Order> orders;
  for (int i = 0; i < 300; ++i) {
    orders.append(fakeOrder(QStringLiteral("o%1").arg(i), QString::number(i + 1), i % 3 ? "PENDING" : "PREPARING"));
    // Every fourth table gets a second order right after its first, which makes 375 orders but
    // still 300 blocks.
    if (i % 4 == 0) orders.append(fakeOrder(QStringLiteral("p%1").arg(i), QString::number(i + 1), "READY"));
  }
  return orders;
}

int builtCards(const ScreenFixture& f) {
  int built = 0;
  for (const TableOrdersCard* card : f.window->findChildren<TableOrdersCard*>()) {
    // isVisibleTo asks whether a card is hidden by itself or by a parent, not whether it is
    // scrolled into view. Cards set aside and hidden therefore do not count.
    built += card->isVisibleTo(f.window.get()) ? 1 : 0;
  }
  return built;
}

QAbstractScrollArea* scrollOf(const OrderQueueScreen& screen) {
  // Walks up from the grid to the nearest scroll area. The callers use the result without a check,
  // so the grid has to sit inside one.
  for (QWidget* up = screen.grid()->parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
  }
  return nullptr;
}

// Signed out, in English, with the device clock and the session's timers on `clock`.
std::unique_ptr<ScreenFixture> onVirtualTime(platform::VirtualScheduler& clock) {
  // Clock and scheduler have to be the same object. With time from one and timers from another, a
  // chip would wake at moments that do not match the age it works out. The fixture keeps a plain
  // pointer to it, so the caller declares the clock first.
  std::vector<platform::Override> extra;
  extra.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock)));
  extra.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&clock)));
  return std::make_unique<ScreenFixture>(
      ScreenOptions{.signedIn = false, .locale = QLocale(QLocale::English), .overrides = std::move(extra)});
}

void reloadLive(ScreenFixture& f) { runTask(f.container->notifier(liveOrdersProvider).reloadLiveOrders()); }

// A pull well past the trigger distance, by mouse.
void pull(RefreshableScroll* scroll) {
  QWidget* viewport = scroll->view()->viewport();
  const QPoint start(40, 20);
  // Ten pixels past the trigger distance, so that rounding it down to whole pixels cannot leave
  // the pull short.
  const QPoint end = start + QPoint(0, int(scroll->triggerDistance()) + 10);
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  // A move has no button of its own, but the left one has to be among those held down, or the move
  // would not look like a drag. Building the event by hand puts it there.
  QMouseEvent move(QEvent::MouseMove, QPointF(end), viewport->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

// A widget that was not built and one that is hidden both count as not shown, so a test need not
// know which of the two the screen does.
bool shown(ScreenFixture& f, const char* key) {
  QWidget* widget = f.find(QString::fromLatin1(key));
  return widget && widget->isVisible();
}

// A missing label gives an empty text, so the compare fails with a readable message instead of
// using a null pointer.
QString labelText(ScreenFixture& f, const char* key) {
  auto* label = f.find<PlainLabel>(QString::fromLatin1(key));
  return label ? label->text() : QString();
}

template <typename T>
T* surfaceOnTop(ScreenFixture& f) {
  // Nothing is returned while the top route is still opening or shows a snapshot, since its
  // surface is not ready for clicks then. That is why callers poll for it. Another kind of surface
  // on top gives null as well.
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<T*>(route->surface());
}

QStringList toastMessages(ScreenFixture& f) {
  QStringList messages;
  for (Toast* toast : f.window->findChildren<Toast*>()) {
    const QString message = toast->bar()->message();
    // A toast without a message is listed by its title. Every toast in the window is in the list,
    // so comparing the whole list also shows that no further one came up.
    messages.append(message.isEmpty() ? toast->bar()->title() : message);
  }
  return messages;
}

// The alert over the shell on show (a shell left behind may linger until it is deleted).
NewOrderAlertOverlay* alertOverlay(ScreenFixture& f) {
  for (auto* overlay : f.window->findChildren<NewOrderAlertOverlay*>()) {
    if (overlay->isVisible()) return overlay;
  }
  return nullptr;
}

// A card is shown and its entry has ended (the live card shows only then).
bool alertSettled(NewOrderAlertOverlay* overlay) { return overlay->card() && !overlay->switcher()->isSwitching(); }

// Counts all loads since the fixture started, some of which the app makes by itself, so tests
// remember a number and look at the difference.
qsizetype liveLoads(ScreenFixture& f) {
  return f.standIn->requestsTo("GET", QStringLiteral("/stores/store-demo/orders/pending")).size();
}

// The order queue, the table cards and the new-order alert, on fakes and on the stand-in.
class OrderQueueScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScreenFixture> onFakes(QList<Order> orders, QSize size = {1280, 800},
                                         const QLocale& locale = QLocale(QLocale::English),
                                         std::vector<platform::Override> more = {}) {
    // Set before the fixture is built, because the provider reads the list when it loads. The
    // failure flag is cleared here, as a test before this one may have left it on.
    fakeOrders = std::move(orders);
    fakeFails = false;
    std::vector<platform::Override> all = overrides(true);
    for (platform::Override& extra : more) all.push_back(std::move(extra));
    auto f = std::make_unique<ScreenFixture>(ScreenOptions{.size = size, .locale = locale, .overrides = std::move(all)});
    f->go(QStringLiteral("/orders"));
    return f;
  }

  std::unique_ptr<ScreenFixture> onStandIn(const json& orders, PermissionSet permissions = test::everyPermission,
                                           std::vector<platform::Override> more = {}) {
    std::vector<platform::Override> all = overrides(false);
    for (platform::Override& extra : more) all.push_back(std::move(extra));
    auto f = std::make_unique<ScreenFixture>(ScreenOptions{
        .permissions = std::move(permissions), .locale = QLocale(QLocale::English), .overrides = std::move(all)});
    if (!orders.is_null()) f->standIn->state().data()["orders"] = orders;
    // The orders were swapped after the fixture was built, and the app may have loaded the earlier
    // ones already. Without a reload here the screen could open on those.
    reloadLive(*f);
    f->go(QStringLiteral("/orders"));
    return f;
  }

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }
  // Runs before each test function and each data row. fakeOrders and fakeFails are not reset here:
  // onFakes does that, and a test that builds its fixture itself has to set them.
  void init() {
    onShiftNow = true;
    attendanceLoads = 0;
    fakeLoads = 0;
  }

  void withoutOrdersTheEmptyViewAndAPullReloadsOnlyTheOrders() {
    auto f = onFakes({});
    QTRY_VERIFY(shown(*f, "order-queue-empty"));
    QCOMPARE(labelText(*f, "order-queue-empty-title"), QStringLiteral("No pending orders"));
    QVERIFY(!shown(*f, "order-queue-chips"));
    // An empty queue and an empty filter are different views. With no orders at all the filter
    // chips go as well.
    QVERIFY(!shown(*f, "order-queue-filter-empty"));
    // Both numbers are taken once the empty view is up, so the loads made by opening the screen do
    // not count.
    const int loads = fakeLoads;
    const int attendance = attendanceLoads;
    pull(f->find<OrderQueueScreen>(QStringLiteral("order-queue-screen"))->refreshableScroll());
    QTRY_COMPARE(fakeLoads, loads + 1);
    // The pull has already led to its one load of the orders by now. An unchanged attendance count
    // shows that it did not reload everything.
    QCOMPARE(attendanceLoads, attendance);
  }

  void chipsCountTheWholeListAndFilter() {
    // One order is pending in lower case and the other is ready. That gives 2, 1 and 0 on the
    // chips, because a ready order is counted under "All" only.
    auto f = onFakes({fakeOrder("a", "1", "pending"), fakeOrder("b", "2", "READY")});
    auto* screen = f->find<OrderQueueScreen>(QStringLiteral("order-queue-screen"));
    QTRY_VERIFY(shown(*f, "khoi:1"));
    QCOMPARE(f->find<QueueFilterChip>(QStringLiteral("queue-chip-all"))->text(), QStringLiteral("All · 2"));
    QCOMPARE(f->find<QueueFilterChip>(QStringLiteral("queue-chip-pending"))->text(), QStringLiteral("To accept · 1"));
    QCOMPARE(f->find<QueueFilterChip>(QStringLiteral("queue-chip-preparing"))->text(),
             QStringLiteral("In progress · 0"));
    QVERIFY(f->click(QStringLiteral("queue-chip-preparing")));
    QCOMPARE(screen->filter(), QueueFilter::preparing);
    // The list has orders but none in this filter, so the filter's own message takes the place of
    // the grid.
    QVERIFY(shown(*f, "order-queue-filter-empty"));
    QCOMPARE(labelText(*f, "order-queue-filter-empty"), QStringLiteral("No orders in this filter"));
    QVERIFY(!shown(*f, "order-queue-grid"));
    QVERIFY(f->click(QStringLiteral("queue-chip-pending")));
    QCOMPARE(screen->grid()->keys(), QStringList{"khoi:1"});
    // The counts stay those of the whole list.
    QCOMPARE(f->find<QueueFilterChip>(QStringLiteral("queue-chip-all"))->text(), QStringLiteral("All · 2"));
    // Each opening starts at all.
    f->go(QStringLiteral("/home"));
    f->go(QStringLiteral("/orders"));
    OrderQueueScreen* again = nullptr;
    // Leaving and coming back must build a new page. The wait goes on until the top page is a
    // different object, since the check of its filter would mean nothing on the old one.
    QTRY_VERIFY((again = qobject_cast<OrderQueueScreen*>(f->topPage())) && again != screen);
    QCOMPARE(again->filter(), QueueFilter::all);
  }

  void aFailedRebuildOverAListShowsTheStaleBanner() {
    auto f = onFakes({fakeOrder("a", "1", "PENDING")});
    QTRY_VERIFY(shown(*f, "khoi:1"));
    // The pointer is kept to show that the failed load leaves this very card in place, rather than
    // building one like it.
    QWidget* card = f->find(QStringLiteral("khoi:1"));
    QVERIFY(!f->find<StaleDataBanner>(QStringLiteral("stale-banner"))->isVisible());
    fakeFails = true;
    // The list is already loaded when this load fails, so the screen goes on showing it and adds
    // the banner.
    f->container->refresh(liveOrdersProvider);
    QTRY_VERIFY(f->find<StaleDataBanner>(QStringLiteral("stale-banner"))->isVisible());
    QCOMPARE(f->find(QStringLiteral("khoi:1")), card);  // the list and its cards stay
  }

  void aFailureWithoutAListShowsItsMessageAndRetry() {
    // onFakes would clear this flag, so the fixture is built by hand here to make the very first
    // load fail.
    fakeFails = true;
    auto f = std::make_unique<ScreenFixture>(
        ScreenOptions{.locale = QLocale(QLocale::English), .overrides = overrides(true)});
    f->go(QStringLiteral("/orders"));
    QTRY_VERIFY(shown(*f, "async-state-action"));
    // With no earlier list to fall back on, the error view stands in for the data instead of
    // adding a banner to it.
    QVERIFY(!shown(*f, "order-queue-data"));
    fakeFails = false;
    fakeOrders = {fakeOrder("a", "1", "PENDING")};
    QVERIFY(f->click(QStringLiteral("async-state-action")));
    QTRY_VERIFY(shown(*f, "khoi:1"));
  }

  void aTappedOrderOpensItsDetailAsOneSegment() {
    // The slash in the id has to be encoded as %2F in the location. Left as it is, it would split
    // the id into two path segments and no longer name one order.
    auto f = onFakes({fakeOrder("a/b", "1", "PENDING")});
    QTRY_VERIFY(shown(*f, "dong:a/b"));
    QVERIFY(f->click(QStringLiteral("dong:a/b")));
    QTRY_COMPARE(f->location(), QStringLiteral("/orders/a%2Fb"));
  }

  void theAgeTurnsBoldRedAtTenMinutes() {
    platform::VirtualScheduler scheduler;
    std::vector<platform::Override> extra;
    extra.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&scheduler)));
    extra.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
    // Signed out, and with clock and timers on the virtual scheduler, so that time moves only when
    // the test moves it.
    ScreenFixture f(ScreenOptions{.signedIn = false, .overrides = std::move(extra)});
    auto* chip =
        new OrderAgeChip(scheduler.now().addSecs(-(9 * 60 + 59)), appFont(12), QStringLiteral("· "), f.window.get());
    chip->show();
    QVERIFY(!chip->isOverdue());
    QCOMPARE(chip->font().weight(), QFont::Medium);
    // The chip starts at 9 min 59 s, which is 599 seconds. This one second makes it 600, the first
    // moment at which it is overdue.
    scheduler.advance(std::chrono::seconds(1));
    QVERIFY(chip->isOverdue());
    QCOMPARE(chip->font().weight(), QFont::Bold);
    QVERIFY(chip->text().startsWith(QStringLiteral("· ")));
    // Deleting the last chip has to take its timer along. The check counts every timer on the
    // virtual clock, so one left by anything else in the window would fail it too.
    delete chip;
    QCOMPARE(scheduler.pendingTimers(), 0);  // the shared ticker stops with its last chip
  }

  // The age chips wake when a text on screen changes: each second in an order's first minute, each
  // minute after it (one wake for the chips whose minutes change at the same second, one for each
  // second at which one does), and never for a chip that is not shown.
  void theAgeWakesOnlyWhenItsTextChanges_data() {
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<int>("chips");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("mostWakes");
    QTest::addColumn<int>("fewestWakes");
    // In three minutes a chip five minutes old changes its text three times. The bounds of 2 and 4
    // leave room for one wake more or less at the ends.
    QTest::newRow("minutes: once a minute") << 5 * 60 << 1 << true << 4 << 2;
    // Twenty chips three seconds apart change at twenty different seconds of each minute, so three
    // minutes take about 60 wakes. A ticker waking every second would set about 180 timers and go
    // over 64.
    QTest::newRow("twenty chips' minutes: once a minute each") << 5 * 60 << 20 << true << 64 << 40;
    // A new order changes its text each second up to one minute, hence at least 59 wakes. After
    // that the changes come once a minute.
    QTest::newRow("first minute: each second") << 0 << 1 << true << 200 << 59;
    // A hidden chip needs no wakes at all; the upper bound leaves room for a single timer.
    QTest::newRow("not shown: never") << 5 * 60 << 1 << false << 1 << 0;
  }
  void theAgeWakesOnlyWhenItsTextChanges() {
    QFETCH(int, ageSeconds);
    QFETCH(int, chips);
    QFETCH(bool, shown);
    QFETCH(int, mostWakes);
    QFETCH(int, fewestWakes);
    platform::VirtualScheduler clock;
    // The timers go through the counter to the virtual clock, while the time is read from that
    // clock directly. Both are declared before the fixture and so outlive it.
    CountingScheduler scheduler(clock);
    std::vector<platform::Override> extra;
    extra.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock)));
    extra.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
    ScreenFixture f(ScreenOptions{.signedIn = false, .overrides = std::move(extra)});
    auto* box = new QWidget(f.window.get());
    auto* column = new QVBoxLayout(box);
    QList<OrderAgeChip*> ages;
    QList<QDateTime> created;
    // Orders three seconds apart: each chip's minute ends at another second.
    for (int i = 0; i < chips; ++i) {
      created.append(clock.now().addSecs(-ageSeconds - 3 * i));
      ages.append(new OrderAgeChip(created.last(), appFont(12), QString(), box));
      column->addWidget(ages.last());
    }
    box->setGeometry(0, 0, 200, 24 * chips);
    // Hiding the box hides each chip in it, which is how the row of the chip that is not shown is
    // made.
    box->setVisible(shown);
    QCoreApplication::processEvents();
    const QString before = ages.first()->text();
    // The timers set while the chips were built and first shown are not ticks, so counting starts
    // here.
    scheduler.timersSet = 0;
    // Three minutes, a second at a time.
    for (int second = 0; second < 180; ++second) {
      // Going a second at a time and handling events in between lets each wake set its next timer
      // before the clock moves on.
      clock.advance(std::chrono::seconds(1));
      QCoreApplication::processEvents();
    }
    QVERIFY2(scheduler.timersSet <= mostWakes && scheduler.timersSet >= fewestWakes,
             qPrintable(QString::number(scheduler.timersSet)));
    if (shown) QVERIFY(ages.first()->text() != before);
    // The row that stayed hidden is shown now. Its chip did not wake for three minutes and has to
    // work out its age anew on being shown.
    box->show();
    f.settle();
    for (int i = 0; i < chips; ++i) {
      QVERIFY2(showsAgeOf(ages.at(i), QString(), created.at(i), clock.now()), qPrintable(ages.at(i)->text()));
    }
    delete box;
  }

  // Only the ages in view of their scroll area tick: one scrolled out keeps its text, and shows
  // its age as soon as it is scrolled back, while the one that left the view stops.
  void anAgeOutOfViewWaitsUntilItIsScrolledBack() {
    platform::VirtualScheduler clock;
    const std::unique_ptr<ScreenFixture> fixture = onVirtualTime(clock);
    ScreenFixture& f = *fixture;
    auto* area = new QScrollArea(f.window.get());
    area->setGeometry(0, 0, 300, 120);
    auto* content = new QWidget(area);  // in the window's scopes from the start
    content->resize(280, 2000);
    // 57 seconds old, so five seconds take a chip past the minute, to 62, where the text changes
    // from "57s" to "1 min".
    const QDateTime created = clock.now().addSecs(-57);
    auto* top = new OrderAgeChip(created, appFont(12), QString(), content);
    top->setGeometry(0, 10, 200, 20);
    // At 1900 in an area 120 high, this chip is far out of view, though it is not hidden as a
    // widget. Visibility alone would not tell the two chips apart.
    auto* bottom = new OrderAgeChip(created, appFont(12), QString(), content);
    bottom->setGeometry(0, 1900, 200, 20);
    area->setWidget(content);
    area->show();
    f.settle();
    const auto ageNow = [&clock, &created](const OrderAgeChip* chip) {
      return orderAgeText(l10nOf(chip), created, clock.now());
    };
    QCOMPARE(bottom->text(), QStringLiteral("57s"));

    for (int second = 0; second < 5; ++second) {
      clock.advance(std::chrono::seconds(1));
      QCoreApplication::processEvents();
    }
    QCOMPARE(top->text(), QStringLiteral("1 min"));
    QCOMPARE(bottom->text(), QStringLiteral("57s"));

    // The clock stands still here, so the new text comes from the scrolling itself and not from a
    // tick.
    area->ensureWidgetVisible(bottom);
    QTRY_COMPARE(bottom->text(), ageNow(bottom));
    const QString left = top->text();
    // Bottom goes from 62 to 122 seconds and reads "2 min". Top has been scrolled out by now and
    // has to keep the text it had.
    clock.advance(std::chrono::seconds(60));
    QCoreApplication::processEvents();
    QCOMPARE(bottom->text(), ageNow(bottom));
    QCOMPARE(bottom->text(), QStringLiteral("2 min"));
    QCOMPARE(top->text(), left);
  }

  // A tick that changes a digit repaints the age where it is: its row is not laid out again. A
  // new number of digits or a new unit moves what follows, and is laid out.
  void anAgeTickLaysOutOnlyForANewLength_data() {
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("laysOut");
    // From 11 to 18 seconds there are two digits all along, so each tick only repaints. From 2 to
    // 8 minutes it is one digit all along.
    QTest::newRow("11s to 18s") << 11 << 7 << false;
    QTest::newRow("2 min to 8 min") << 2 * 60 << 6 * 60 << false;
    // The tenth second adds a digit, and the row below changes the unit. Both change the text's
    // length and so move whatever follows the chip.
    QTest::newRow("9s to 10s") << 9 << 1 << true;
    QTest::newRow("59s to 1 min") << 59 << 1 << true;
  }
  void anAgeTickLaysOutOnlyForANewLength() {
    QFETCH(int, ageSeconds);
    QFETCH(int, seconds);
    QFETCH(bool, laysOut);
    platform::VirtualScheduler clock;
    const std::unique_ptr<ScreenFixture> fixture = onVirtualTime(clock);
    ScreenFixture& f = *fixture;
    auto* row = new QWidget(f.window.get());
    auto* layout = new QHBoxLayout(row);
    const QDateTime created = clock.now().addSecs(-ageSeconds);
    auto* chip = new OrderAgeChip(created, appFont(12.5, 500), QStringLiteral("· "), row);
    layout->addWidget(chip);
    // The stretch takes up the spare width, so the chip is no wider than it asks to be and a
    // longer text really needs a new layout.
    layout->addStretch(1);
    row->setGeometry(0, 0, 300, 40);
    row->show();
    f.settle();
    // The layout requests are watched on the row, which owns the layout, and the paints on the
    // chip. The filters go on after the first settling, so the initial layout and paint are not
    // counted.
    test::EventTally layouts(QEvent::LayoutRequest);
    test::EventTally paints(QEvent::Paint);
    row->installEventFilter(&layouts);
    chip->installEventFilter(&paints);

    for (int second = 0; second < seconds; ++second) {
      clock.advance(std::chrono::seconds(1));
      QCoreApplication::processEvents();
    }
    // Waiting for a paint first shows that the tick reached the screen. Without it, no layout
    // request could just mean that nothing had happened.
    QTRY_VERIFY(paints.count > 0);
    f.settle();
    QCOMPARE(chip->text(), QStringLiteral("· ") + orderAgeText(l10nOf(chip), created, clock.now()));
    QCOMPARE(layouts.count > 0, laysOut);
    // A chip that skips the layout still has to be wide enough for its text, or the new digits
    // would be cut off.
    QVERIFY(chip->width() >= QFontMetrics(chip->font()).horizontalAdvance(chip->text()));
  }

  // Chips of every age, changing at different seconds, each show their age and tone right at the
  // second it changes, while others come and go: one is deleted on the way, one hidden and shown
  // again, one built late.
  void agesOfManyChipsAreRightAtEverySecond() {
    platform::VirtualScheduler clock;
    const std::unique_ptr<ScreenFixture> fixture = onVirtualTime(clock);
    ScreenFixture& f = *fixture;
    auto* box = new QWidget(f.window.get());
    auto* column = new QVBoxLayout(box);
    struct Aged {
      // The pointer turns null when the chip is deleted on the way, and the loop below relies on
      // that to pass over it.
      QPointer<OrderAgeChip> chip;
      QDateTime created;
    };
    QList<Aged> chips;
    const auto addChip = [&](int ageMs) {
      const QDateTime created = clock.now().addMSecs(-ageMs);
      auto* chip = new OrderAgeChip(created, appFont(12), QStringLiteral("· "), box);
      column->addWidget(chip);
      chip->show();
      chips.append({chip, created});
    };
    // The ages lie around the points where a text changes. 59'999 ms turns into a minute within
    // the first step, and 9 min 57 s is overdue from second 3 on. Those with a part of a second
    // change between two steps of the clock.
    for (const int ageMs : {0, 400, 17'000, 58'500, 59'999, 61'000, 150'250, 9 * 60'000 + 57'000, 3'600'000})
      addChip(ageMs);
    box->setGeometry(0, 0, 300, 400);
    box->show();
    f.settle();
    // The chip that starts at 17 seconds. It is hidden from second 10 to 40 and has to come back
    // at 57 seconds, not at the 27 it had when it went.
    OrderAgeChip* hidden = chips.at(2).chip;
    for (int second = 1; second <= 130; ++second) {
      clock.advance(std::chrono::milliseconds(1000));
      // This is the chip that started at 59'999 ms. The others have to go on ticking although one
      // of their number is gone.
      if (second == 5) delete chips.at(4).chip;
      if (second == 10) hidden->hide();
      if (second == 40) {
        hidden->show();
        f.settle();
      }
      // A chip built while the ticker runs must be taken in: its minute ends at other moments than
      // those the ticker is already waiting for.
      if (second == 70) addChip(30'500);
      QCoreApplication::processEvents();
      for (const Aged& aged : std::as_const(chips)) {
        if (!aged.chip || !aged.chip->isVisible()) continue;
        QVERIFY2(showsAgeOf(aged.chip, QStringLiteral("· "), aged.created, clock.now()),
                 qPrintable(aged.chip->text() + QStringLiteral(" at ") + QString::number(second)));
        // The tone is checked to the millisecond against the chip's own limit, in each step, so
        // turning a second early or late would be noticed.
        QCOMPARE(aged.chip->isOverdue(), aged.created.msecsTo(clock.now()) >= OrderAgeChip::overdueAfterMs);
      }
    }
  }

  // A new language changes the text of every chip, the one hidden meanwhile when it shows again,
  // and the ticks after it keep the new language.
  void aLanguageChangeChangesEveryAge() {
    platform::VirtualScheduler clock;
    const std::unique_ptr<ScreenFixture> fixture = onVirtualTime(clock);
    ScreenFixture& f = *fixture;
    auto* box = new QWidget(f.window.get());
    auto* column = new QVBoxLayout(box);
    QList<OrderAgeChip*> chips;
    QList<QDateTime> created;
    // One age in seconds, one in minutes and one over an hour, so the change of language is seen
    // on differently worded texts.
    for (const int ageSeconds : {5, 5 * 60, 75 * 60}) {
      created.append(clock.now().addSecs(-ageSeconds));
      chips.append(new OrderAgeChip(created.last(), appFont(12), QString(), box));
      column->addWidget(chips.last());
    }
    box->setGeometry(0, 0, 300, 200);
    box->show();
    f.settle();
    const auto vietnamese = [&](int i) {
      return orderAgeText(lookupAppLocalizations(QLocale(QLocale::Vietnamese)), created.at(i), clock.now());
    };
    // Hidden before the language changes, so it has to pick up the new language on being shown
    // again. The first check leaves it out.
    chips.last()->hide();
    const QString english = chips.first()->text();
    setLocalizationScope(f.window.get(), QLocale(QLocale::Vietnamese));
    QCoreApplication::processEvents();
    QVERIFY(chips.first()->text() != english);
    for (int i = 0; i < chips.size() - 1; ++i) QCOMPARE(chips.at(i)->text(), vietnamese(i));
    // After 61 seconds each of the three has a new text, the first having gone from seconds to
    // minutes. The chips shown all along get it from ticks, the last one from being shown.
    clock.advance(std::chrono::seconds(61));
    chips.last()->show();
    f.settle();
    for (int i = 0; i < chips.size(); ++i) QCOMPARE(chips.at(i)->text(), vietnamese(i));
  }

  // A queue of hundreds of tables builds the cards in view; the last one shows right at the end.
  void aLongQueueBuildsTheCardsInView() {
    auto f = onFakes(longQueue(), {800, 800});
    auto* screen = qobject_cast<OrderQueueScreen*>(f->topPage());
    QVERIFY(screen);
    // The grid knows all 300 blocks at once, though only those near the view have a card built.
    // The 375 orders make fewer blocks, as some tables have two.
    QTRY_COMPARE(screen->grid()->count(), qsizetype(300));
    QTRY_VERIFY(builtCards(*f) > 0);
    QVERIFY2(builtCards(*f) < 60, qPrintable(QString::number(builtCards(*f))));
    QScrollBar* bar = scrollOf(*screen)->verticalScrollBar();
    const QString last = screen->grid()->keys().last();
    // The bar is set to its end anew in each try, as the end may move while cards are built and
    // take on their real heights.
    QTRY_VERIFY((bar->setValue(bar->maximum()), screen->grid()->childFor(last) &&
                                                    screen->grid()->childFor(last)->isVisibleTo(f->window.get())));
    auto* card = static_cast<TableOrdersCard*>(screen->grid()->childFor(last));
    QVERIFY(!card->orders().isEmpty());
    const QString rowKey = QStringLiteral("dong:") + card->orders().at(0).id;
    QTRY_VERIFY(card->findChild<QWidget*>(rowKey) && card->findChild<QWidget*>(rowKey)->isVisibleTo(f->window.get()));
    // Checked again at the end of the list: the cards passed on the way down must not pile up.
    QVERIFY(builtCards(*f) < 60);
  }

  // A card that new first orders sent out of view comes back as the card it was, given its
  // block's orders, not built again: a busy store moves every table's card to the top in turn.
  void aCardOutOfViewAndBackIsTheSameCard() {
    QList<Order> orders;
    for (int table = 1; table <= 60; ++table) {
      orders.append(fakeOrder(QStringLiteral("o%1").arg(table), QString::number(table), "PENDING"));
    }
    auto f = onFakes(orders, {800, 800});
    auto* screen = qobject_cast<OrderQueueScreen*>(f->topPage());
    QVERIFY(screen);
    const QString firstKey = QStringLiteral("khoi:1");
    QTRY_VERIFY(screen->grid()->childFor(firstKey));
    // A guarded pointer: if the card were deleted and another built in its place, this would turn
    // null, so the check at the end cannot pass by chance.
    const QPointer<QWidget> first = screen->grid()->childFor(firstKey);
    // Turn by turn the last block goes first, until table 1's is first again.
    for (qsizetype turn = 0; turn < orders.size(); ++turn) {
      // With 60 tables, the first turn brings table 60 to the front and the sixtieth brings table
      // 1 back there, with the list in its starting order again.
      fakeOrders.prepend(fakeOrders.takeLast());
      reloadLive(*f);
      // Waiting in each turn makes the screen go through every order of the list. Reloading 60
      // times without it could leave only the last list to be shown, the same as the first.
      QTRY_COMPARE(screen->grid()->keys().first(), QStringLiteral("khoi:") + *fakeOrders.first().tableNumber);
    }
    QCOMPARE(screen->grid()->keys().first(), firstKey);
    QTRY_VERIFY(screen->grid()->childFor(firstKey) && screen->grid()->childFor(firstKey)->isVisibleTo(f->window.get()));
    QVERIFY(first);
    QCOMPARE(screen->grid()->childFor(firstKey), first.data());
    // Being the same card is not enough: it must also hold its own block's order after the others
    // have passed.
    QCOMPARE(static_cast<TableOrdersCard*>(first.data())->orders().at(0).id, QStringLiteral("o1"));
  }

  // A store event repaints the chips it changes, never the card around them or the page.
  void anEventRepaintsWhatItChanged_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<json>("event");
    QTest::addColumn<QString>("status");  // of the order's row after the event
    QTest::addColumn<bool>("chipsMayPaint");
    QTest::newRow("an order's status")
        << "ORDER_STATUS_UPDATED" << json{{"order_id", "b"}, {"status", "READY"}, {"item_status", "READY"}}
        << "READY" << true;
    // The event changes one line of order b, which the queue does not show. The order's own status
    // stays PREPARING, so nothing at all may be painted in the list.
    QTest::newRow("a line's status, shown nowhere")
        << "ORDER_ITEM_STATUS_UPDATED" << json{{"order_id", "b"}, {"order_item_id", "b1"}, {"status", "READY"}}
        << "PREPARING" << false;
  }
  void anEventRepaintsWhatItChanged() {
    QFETCH(QString, type);
    QFETCH(json, event);
    QFETCH(QString, status);
    QFETCH(bool, chipsMayPaint);
    // Table 1 stays pending and its next step stays the same whatever b does.
    QList<Order> orders{fakeOrder("a", "1", "PENDING"), fakeOrder("b", "1", "PREPARING"),
                        fakeOrder("c", "2", "PENDING"), fakeOrder("d", "3", "READY")};
    OrderItem line;
    // The same id as in the event of the second row, so that the event finds a line to change.
    line.id = QStringLiteral("b1");
    line.name = QStringLiteral("Phở");
    line.status = QStringLiteral("PREPARING");
    orders[1].items = {line};
    // The ages stand still: a tick of theirs during a slow run is no paint of the event's.
    platform::VirtualScheduler still;
    std::vector<platform::Override> stillTime;
    stillTime.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&still)));
    stillTime.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&still)));
    auto f = onFakes(orders, {1280, 800}, QLocale(QLocale::English), std::move(stillTime));
    auto* screen = qobject_cast<OrderQueueScreen*>(f->topPage());
    QVERIFY(screen);
    QWidget* row = nullptr;
    QTRY_VERIFY((row = f->window->findChild<QWidget*>(QStringLiteral("dong:b"))) && row->isVisible());
    auto* badge = row->findChild<StatusBadge*>(QStringLiteral("order-row-status"));
    QVERIFY(badge);
    // Entry animations paint by themselves, so recording must not start before they have ended.
    QTRY_VERIFY(test::entriesDone(f->window.get()));
    // The pages the way here went through go now, not within the event's paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f->settle();

    // Records from here on, which is why the pages left behind and the entries had to be finished
    // first.
    test::PaintedRegion painted(f->window.get());
    // Where the chip was before the event. Its old place has to be repainted too when a new word
    // changes its width.
    const QRect before = painted.placeOf(badge);
    event["type"] = type.toStdString();
    queueEvents()->add(WsEvent{parseWsEventType(type), event});
    // Reads order b from the provider's list and not from the screen. If b were missing, an empty
    // order would come back.
    const auto orderB = [&f] {
      for (const Order& order : f->container->read(liveOrdersProvider).value()) {
        if (order.id == QLatin1String("b")) return order;
      }
      return Order();
    };
    // In the second row nothing on screen tells that the event was handled; only the order in the
    // list does. Without this wait the test could pass before the event had any effect.
    QTRY_VERIFY(orderB() != orders.at(1));
    QTRY_COMPARE(badge->status(), status);
    QTRY_VERIFY(!badge->swap()->isSwitching());
    f->settle();

    // In the list of cards: the chip where it was and where it is now (a longer word moves its
    // left edge); the filter chips count the orders by status.
    const QRect list = painted.placeOf(scrollOf(*screen)->viewport());
    // Inside the list only the chip's old and new place may be painted. Outside the list
    // everything is allowed here, since the filter chips may change with the counts.
    const QRegion allowed = QRegion(before) + painted.placeOf(badge) + (QRegion(f->window->rect()) - list);
    QVERIFY2(painted.outside(allowed).isEmpty(), qPrintable(painted.paintersOutside(allowed)));
    // Works in both directions: a new status has to paint something in the list, and a line's
    // status nothing.
    QCOMPARE((painted.region() & list).isEmpty(), !chipsMayPaint);
    if (!chipsMayPaint) {
      // The order's status did not change in this row, so the counts stay, and the filter chips
      // have no reason to be painted either.
      const QRect chips = painted.placeOf(f->find(QStringLiteral("order-queue-chips")));
      QVERIFY2((painted.region() & chips).isEmpty(), qPrintable(test::describeRegion(painted.region() & chips)));
    }
  }

  // Checks almost nothing but writes pictures to look at, six in all for two languages and three
  // widths. It is skipped unless the folder is named in the environment.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        auto f = onFakes(longQueue(), {width, 900}, locale);
        auto* screen = qobject_cast<OrderQueueScreen*>(f->topPage());
        QVERIFY(screen);
        QTRY_VERIFY(builtCards(*f) > 0);
        // Deep in the list, where the cards are built as they come.
        QScrollBar* bar = scrollOf(*screen)->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY(builtCards(*f) > 0);
        f->settle();
        f->window->grab().save(QStringLiteral("%1/queue-long-%2-%3.png").arg(folder, locale.bcp47Name()).arg(width));
      }
    }
  }

  // The rows show which permission brings which button: "orders" the step for the whole table,
  // "payments" paying and cancelling. The paid pill asks for neither.
  void theCardsButtonsFollowPermissionsAndBlock_data() {
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<QString>("table");  // empty: the counter
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("shownButtons");
    QTest::newRow("every permission, unpaid") << PermissionSet{"orders", "payments"} << "4"
                                              << "PENDING"
                                              << "whole-table-button pay-all-button cancel-table-button";
    QTest::newRow("no payments: the step only") << PermissionSet{"orders"} << "4"
                                                << "PENDING"
                                                << "whole-table-button";
    QTest::newRow("no orders: pay and cancel") << PermissionSet{"payments"} << "4"
                                               << "PENDING"
                                               << "pay-all-button cancel-table-button";
    QTest::newRow("paid without payments: the pill") << PermissionSet{"tables"} << "4"
                                                     << "PAID"
                                                     << "paid-pill";
    // Once paid, there is nothing left to pay or to cancel, so the pill replaces both buttons
    // while the step stays.
    QTest::newRow("paid with every permission") << PermissionSet{"orders", "payments"} << "4"
                                                << "PAID"
                                                << "whole-table-button paid-pill";
    // A channel block gathers orders that do not belong together, so it gets no button for all of
    // them, whatever the permissions.
    QTest::newRow("a counter block: none") << PermissionSet{"orders", "payments"} << ""
                                           << "PENDING"
                                           << "";
  }
  void theCardsButtonsFollowPermissionsAndBlock() {
    QFETCH(PermissionSet, permissions);
    QFETCH(QString, table);
    QFETCH(QString, payment);
    QFETCH(QString, shownButtons);
    ScreenFixture f(ScreenOptions{.permissions = permissions, .locale = QLocale(QLocale::English)});
    Order order = fakeOrder(QStringLiteral("a"), table, QStringLiteral("PENDING"));
    order.paymentStatus = payment;
    // Either a table or a channel is given, the same rule that the queue's groups keep.
    const std::optional<QString> tableNumber = table.isEmpty() ? std::nullopt : std::optional(table);
    const std::optional<QString> channel =
        table.isEmpty() ? std::optional(QStringLiteral("At the counter")) : std::nullopt;
    auto* card = new TableOrdersCard(tableNumber, channel, {order}, {}, f.window.get());
    card->resize(400, 300);
    QStringList visible;
    for (const char* key : {"whole-table-button", "pay-all-button", "paid-pill", "cancel-table-button"}) {
      // The card itself is not shown in this test, so isVisible() would be false for each button.
      // Asked relative to the card, a button answers for itself. All four have to exist as widgets
      // even when hidden, or the call would go through a null pointer.
      if (card->findChild<QWidget*>(QString::fromLatin1(key))->isVisibleTo(card))
        visible.append(QString::fromLatin1(key));
    }
    QCOMPARE(visible.join(QLatin1Char(' ')), shownButtons);
    if (shownButtons.contains(QLatin1String("whole-table"))) {
      QCOMPARE(card->findChild<PrimaryButton*>(QStringLiteral("whole-table-button"))->text(),
               QStringLiteral("Accept whole table"));
    }
    delete card;
  }

  void theHeaderGoesNarrowOnASmallCard() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    auto* card =
        new TableOrdersCard(QStringLiteral("12"), std::nullopt, {fakeOrder("a", "12", "PENDING")}, {}, f.window.get());
    // The same card is made wide and then small, which shows that the header decides anew on each
    // resize and not only when it is built.
    card->resize(700, 300);
    card->show();
    QTRY_VERIFY(!card->header()->isNarrow());
    card->resize(260, 300);
    QTRY_VERIFY(card->header()->isNarrow());
    delete card;
  }

  // A repaint of part of a card (an age chip's tick, a corner) paints there what the whole card
  // painted anew does.
  void aCardPaintedInPartLooksAsPaintedWhole_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("under an age chip") << "age";
    QTest::newRow("over a round corner") << "corner";
    QTest::newRow("along the outline") << "edge";
  }
  void aCardPaintedInPartLooksAsPaintedWhole() {
    QFETCH(QString, part);
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    auto* card = new TableOrdersCard(QStringLiteral("12"), std::nullopt,
                                     {fakeOrder("a", "12", "PENDING"), fakeOrder("b", "12", "PENDING")}, {},
                                     f.window.get());
    card->resize(420, 400);
    card->show();
    f.settle();
    QWidget* age = nullptr;
    QTRY_VERIFY((age = card->findChild<OrderAgeChip*>()) && age->isVisible());
    const QRect ageRect(age->mapTo(card, QPoint()), age->size());
    // The three places are the age chip's own rectangle, a 24 pixel square at the top left corner,
    // and a strip of 12 pixels along the left side at the height of the chip.
    const QRect place = part == QLatin1String("age")      ? ageRect
                        : part == QLatin1String("corner") ? QRect(0, 0, 24, 24)
                                                          : QRect(0, ageRect.top(), 12, ageRect.height());
    // Renders the card alone, without its child widgets, onto a transparent image. What the card
    // leaves unpainted stays transparent and so shows up as a difference.
    const auto painted = [card](const QRegion& region) {
      QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      // The region's corner goes to the offset: the same place as in the card.
      card->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawWindowBackground);
      return image;
    };
    // The same cut-out is compared from both renderings. A card that draws only part of its corner
    // or outline when asked for a part would differ here.
    QCOMPARE(painted(QRegion(place)).copy(place), painted(QRegion(card->rect())).copy(place));
    delete card;
  }

  void theWholeTableStepStopsAtTheFailedOrder() {
    auto f = onStandIn(json::array({tableOrder("t1", "7"), tableOrder("t2", "7"), tableOrder("t3", "7")}));
    TableOrdersCard* card = nullptr;
    QTRY_VERIFY((card = f->find<TableOrdersCard>(QStringLiteral("khoi:7"))));
    // Count from here once the second load, which the app starts by itself as it opens, has
    // reached the stand-in too: it may come after the test's own load has filled the card.
    QTRY_VERIFY(liveLoads(*f) >= 2);
    const QString pattern = QStringLiteral("/orders/:orderId/status");
    // The second status write fails, whichever order it is for. The writes go in the order of the
    // list, so it is t2's.
    devservice::failNthWrite(f->standIn.service(), "PATCH", pattern, 2,
                             Reply::error(422, QStringLiteral("ORDER_LOCKED"), QStringLiteral("The order is locked")));
    const qsizetype loads = liveLoads(*f);
    QVERIFY(f->click(QStringLiteral("whole-table-button")));
    // Checked right after the click, without waiting: the card has to be busy at once, before the
    // first reply, so that a second tap finds it so.
    QVERIFY(card->busy());
    QTRY_VERIFY(!card->busy());
    f->settle();
    // The completed write of t1 marks the orders stale once; the card itself does not reload.
    QTRY_COMPARE(liveLoads(*f), loads + 1);
    // A wait for a number is over as soon as it is reached. Settling and comparing again is what
    // would catch a second reload coming later.
    f->settle();
    QCOMPARE(liveLoads(*f), loads + 1);
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/orders/t1/status")).size(), 1);
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/orders/t2/status")).size(), 1);
    // The step ends at the failure, so t3 is not even asked for, while t1 keeps the status it was
    // given.
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/orders/t3/status")).size(), 0);
    QCOMPARE(toastMessages(*f), QStringList{"The order is locked"});
  }

  void payAllRetriesOnlyWhatIsLeftThenShowsPaid() {
    auto f = onStandIn(json::array({tableOrder("t1", "7", "READY", 10000), tableOrder("t2", "7", "READY", 20000),
                                    tableOrder("t3", "7", "READY", 30000)}));
    TableOrdersCard* card = nullptr;
    QTRY_VERIFY((card = f->find<TableOrdersCard>(QStringLiteral("khoi:7"))));
    // 10.000 + 20.000 + 30.000 for the three unpaid orders.
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("pay-all-amount"))->text(), QStringLiteral("60.000đ"));
    // The second payment fails, so t1 is paid by then and t2 and t3 are left for the next try.
    devservice::failNthWrite(f->standIn.service(), "POST", QStringLiteral("/payments"), 2,
                             Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Till offline")));
    QVERIFY(f->click(QStringLiteral("pay-all-button")));
    CashPaymentDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = surfaceOnTop<CashPaymentDialog>(*f)));
    QVERIFY(f->click(QStringLiteral("cash-payment-confirm")));
    // The dialog stays open with its error and can confirm again. The card must not look paid
    // after only part of the money is in.
    QTRY_VERIFY(dialog->error().has_value());
    QVERIFY(!card->justPaid());
    // A new order at another table meanwhile: this card and its dialog stay.
    f->standIn->state().data()["orders"].push_back(tableOrder("n1", "9"));
    sendNewOrder(QStringLiteral("n1"));
    QTRY_VERIFY(f->find(QStringLiteral("khoi:9")));
    // The same pointers as before the reload: a new list must not replace a card whose dialog is
    // open, or the second try would lose what it had already collected.
    QCOMPARE(f->find<TableOrdersCard>(QStringLiteral("khoi:7")), card);
    QCOMPARE(surfaceOnTop<CashPaymentDialog>(*f), dialog);
    QVERIFY(f->click(QStringLiteral("cash-payment-confirm")));
    QTRY_VERIFY(card->justPaid());
    QTRY_COMPARE(toastMessages(*f), QStringList{"Cash payment recorded"});
    // Four requests for three orders. Had the second try started over, t1 would have been sent
    // again and there would be five.
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/payments")).size(), 4);  // t1, t2 failed, t2, t3
    // Counts the payments the service has recorded, not the requests. Each order must have exactly
    // one, which also shows that the failed request left none.
    QMap<std::string, int> perOrder;
    for (const json& payment : f->standIn->state().data()["payments"]) ++perOrder[payment.value("order_id", "")];
    QCOMPARE(perOrder.value("t1"), 1);
    QCOMPARE(perOrder.value("t2"), 1);
    QCOMPARE(perOrder.value("t3"), 1);
    QTRY_VERIFY(card->findChild<QWidget*>(QStringLiteral("paid-check")));
  }

  // A list that holds an order twice: the card asks for and collects each order once.
  void anOrderTwiceInTheListIsCountedOnce() {
    auto f = onStandIn(json::array({tableOrder("t1", "7", "READY", 10000), tableOrder("t1", "7", "READY", 10000),
                                    tableOrder("t2", "7", "READY", 20000)}));
    TableOrdersCard* card = nullptr;
    QTRY_VERIFY((card = f->find<TableOrdersCard>(QStringLiteral("khoi:7"))));
    // 10.000 for t1 once and 20.000 for t2. Counting t1 twice would ask for 40.000.
    QTRY_COMPARE(card->findChild<QLabel*>(QStringLiteral("pay-all-amount"))->text(), QStringLiteral("30.000đ"));
    QVERIFY(f->click(QStringLiteral("pay-all-button")));
    QTRY_VERIFY(surfaceOnTop<CashPaymentDialog>(*f));
    QVERIFY(f->click(QStringLiteral("cash-payment-confirm")));
    QTRY_VERIFY(card->justPaid());
    QList<std::pair<QString, qint64>> sent;
    for (const Request& request : f->standIn->requestsTo("POST", QStringLiteral("/payments"))) {
      sent.push_back({request.jsonText("order_id").value_or(QString()), request.json().value("amount", qint64(0))});
    }
    // Compares the order ids, the amounts and their sequence in one go, so a second payment for t1
    // would fail the test as well.
    QCOMPARE(sent, (QList<std::pair<QString, qint64>>{{u"t1"_qs, 10000}, {u"t2"_qs, 20000}}));
  }

  void theTableCancelRetriesOnlyWhatIsLeftAndReloads() {
    // A paid order at the same table. It is on the card but is not open for cancelling, so no
    // request for it may go out.
    json paid = tableOrder("t4", "7", "READY");
    paid["payment_status"] = "PAID";
    // The writes' data groups reload nothing here: the reload counted below is the card's own.
    std::vector<platform::Override> quietGroups;
    // The refresher gets a function that does nothing, so a reload that still happens cannot have
    // come from the writes.
    quietGroups.push_back(dataGroupRefresherProvider.overrideWithValue(
        std::make_shared<DataGroupRefresher>([](const platform::AnyProvider&) {}, platform::systemScheduler())));
    auto f = onStandIn(
        json::array({tableOrder("t1", "7"), tableOrder("t2", "7", "PREPARING"), tableOrder("t3", "7", "READY"), paid}),
        test::everyPermission, std::move(quietGroups));
    // Guarded, because cancelling may take the table out of the list and its card with it. The
    // wait below accepts a card that is gone as well as one no longer busy.
    QPointer<TableOrdersCard> card;
    QTRY_VERIFY((card = f->find<TableOrdersCard>(QStringLiteral("khoi:7"))));
    devservice::failNthWrite(f->standIn.service(), "POST", QStringLiteral("/orders/:orderId/cancel"), 2,
                             Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Kitchen offline")));
    QVERIFY(f->click(QStringLiteral("cancel-table-button")));
    CancelOrderSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = surfaceOnTop<CancelOrderSheet>(*f)));
    // The card is busy for as long as the sheet is open, not only while requests are running.
    QVERIFY(card->busy());
    QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("cancel-order-title"))->text() ==
            QStringLiteral("Cancel the table's orders?"));
    sheet->selectCancelReason(OrderCancelReasonCode::customerRequest);
    QVERIFY(f->click(QStringLiteral("cancel-order-submit")));
    QTRY_VERIFY(sheet->error().has_value());
    // A new order at another table meanwhile: the sheet and busy stay.
    f->standIn->state().data()["orders"].push_back(tableOrder("n1", "9"));
    sendNewOrder(QStringLiteral("n1"));
    QTRY_VERIFY(f->find(QStringLiteral("khoi:9")));
    QCOMPARE(surfaceOnTop<CancelOrderSheet>(*f), sheet);
    QVERIFY(card->busy());
    // Taken after the event's own reload has brought in table 9, so that only loads from here on
    // count.
    const qsizetype loads = liveLoads(*f);
    QVERIFY(f->click(QStringLiteral("cancel-order-submit")));
    QTRY_VERIFY(!surfaceOnTop<CancelOrderSheet>(*f));
    QTRY_VERIFY(!card || !card->busy());
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/orders/t1/cancel")).size(), 1);
    // Two requests for t2, one failed and one good, and one each for t1 and t3: the second try
    // picks up where the first one stopped.
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/orders/t2/cancel")).size(), 2);
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/orders/t3/cancel")).size(), 1);
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/orders/t4/cancel")).size(), 0);
    for (const QString id : {"t1", "t2", "t3"}) {
      const QList<devservice::Request> sent =
          f->standIn->requestsTo("POST", QStringLiteral("/orders/") + id + "/cancel");
      // The body holds the reason's code and nothing more. The last request is the one looked at,
      // which for t2 is the repeated one.
      QCOMPARE(json::parse(sent.last().body.toStdString()), (json{{"reason_code", "CUSTOMER_REQUEST"}}));
    }
    // Compared without waiting: by the time the card is no longer busy, its reload has already
    // reached the service.
    QVERIFY(liveLoads(*f) > loads);
    QTRY_COMPARE(toastMessages(*f), QStringList{"Table orders cancelled"});
  }

  void theSheetClosedWithoutCancellingStillReloads() {
    auto f = onStandIn(json::array({tableOrder("t1", "7")}));
    TableOrdersCard* card = nullptr;
    QTRY_VERIFY((card = f->find<TableOrdersCard>(QStringLiteral("khoi:7"))));
    QVERIFY(f->click(QStringLiteral("cancel-table-button")));
    QTRY_VERIFY(surfaceOnTop<CancelOrderSheet>(*f));
    // Remembered while the sheet is open, so that the load which follows closing it can be told
    // from the earlier ones.
    const qsizetype loads = liveLoads(*f);
    QVERIFY(f->click(QStringLiteral("cancel-order-back")));
    QTRY_VERIFY(!card->busy());
    QVERIFY(liveLoads(*f) > loads);
    // The reload happens whether or not something was cancelled, but only a cancellation is
    // announced.
    QVERIFY(toastMessages(*f).isEmpty());
  }

  void aNewOrderEventShowsTheAlertAndAcceptClearsIt() {
    auto f = onStandIn(json());
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    QVERIFY(overlay);
    sendNewOrder(QStringLiteral("order-1042"));
    // Waits until the entry has ended, since only then is the live card there to be clicked.
    QTRY_VERIFY(alertSettled(overlay));
    QVERIFY(overlay->switcher()->isVisible());
    QCOMPARE(overlay->card()->findChild<ElidedLabel*>(QStringLiteral("new-order-alert-title"))->text(),
             QStringLiteral("New order · Table 3"));
    QVERIFY(f->click(QStringLiteral("new-order-alert-accept")));
    QTRY_VERIFY(!overlay->card());
    const QList<devservice::Request> sent =
        f->standIn->requestsTo("PATCH", QStringLiteral("/orders/order-1042/status"));
    QCOMPARE(sent.size(), 1);
    // Accepting is the ordinary status write to PREPARING, with nothing else in the body.
    QCOMPARE(json::parse(sent.first().body.toStdString()), (json{{"status", "PREPARING"}}));
    // The card being gone is not enough. The id has to be cleared too, or the next load of the
    // list could bring the alert back.
    QCOMPARE(overlay->alertOrderId(), std::nullopt);
  }

  void aFailedAcceptShowsTheDialogAndTheCardStays() {
    auto f = onStandIn(json());
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    // Queued before the event, so the reply is in place by the time the card can be accepted.
    f->standIn->queueReplies("PATCH", QStringLiteral("/orders/order-1042/status"),
                             {Reply::error(409, QStringLiteral("ORDER_TAKEN"), QStringLiteral("Taken by another"))});
    sendNewOrder(QStringLiteral("order-1042"));
    QTRY_VERIFY(alertSettled(overlay));
    QVERIFY(f->click(QStringLiteral("new-order-alert-accept")));
    QTRY_VERIFY(surfaceOnTop<ResultDialog>(*f));
    QVERIFY(!surfaceOnTop<ResultDialog>(*f)->isSuccess());
    // The alert stays on its order. Its card is shown from the loaded live orders, so it may be
    // away for as long as a reload that the write started runs, and comes back with the list.
    QCOMPARE(overlay->alertOrderId(), std::optional<QString>(QStringLiteral("order-1042")));
    // The accept is over although it failed, so the buttons can be used again once the card is
    // back.
    QVERIFY(!overlay->accepting());
    QTRY_VERIFY(overlay->card());
    QVERIFY(overlay->card()->acceptButton()->isEnabled());
  }

  void offShiftAcceptSendsNothing() {
    // Set ahead of the fixture, which loads the attendance as it starts.
    onShiftNow = false;
    auto f = onStandIn(json());
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    sendNewOrder(QStringLiteral("order-1042"));
    QTRY_VERIFY(alertSettled(overlay));
    QVERIFY(f->click(QStringLiteral("new-order-alert-accept")));
    // Something comes up over the page in answer to the tap. Only after that and the settling does
    // it mean anything that no request was sent.
    QTRY_VERIFY(OverlayHost::of(f->window.get())->topRoute());
    f->settle();
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/orders/order-1042/status")).size(), 0);
    QVERIFY(overlay->card());
    // The queue below shows the not-clocked-in view in place of the orders.
    QVERIFY(qobject_cast<OrderQueueScreen*>(f->topPage())->findChild<ClockInGate*>()->isBlocking());
  }

  void aNewerAlertDuringAcceptKeepsItsCard() {
    auto f = onStandIn(json());
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    auto held = std::make_shared<std::optional<devservice::Responder>>();
    f->standIn->routeAsync("PATCH", QStringLiteral("/orders/:orderId/status"),
                           [held](const devservice::Request&, devservice::Responder responder) { *held = responder; });
    sendNewOrder(QStringLiteral("order-1042"));
    QTRY_VERIFY(alertSettled(overlay));
    QVERIFY(f->click(QStringLiteral("new-order-alert-accept")));
    // The request has arrived and is unanswered, so the accept is certain to be under way when the
    // second event comes.
    QTRY_VERIFY(held->has_value());
    QVERIFY(overlay->accepting());
    // The alert cannot be put off while it is being accepted.
    QVERIFY(!overlay->card()->laterButton()->isEnabled());
    sendNewOrder(QStringLiteral("order-1043"));
    QTRY_COMPARE(overlay->alertOrderId(), std::optional(QStringLiteral("order-1043")));
    (*held)->send(Reply::json({{"success", true}}));
    QTRY_VERIFY(!overlay->accepting());
    // The reply belongs to the earlier order. Finishing that accept must clear the alert only if
    // it is still on the same order, and here it has moved on.
    QCOMPARE(overlay->alertOrderId(), std::optional(QStringLiteral("order-1043")));
    QTRY_VERIFY(overlay->card() && overlay->card()->order().id == QLatin1String("order-1043"));
  }

  void withoutTheOrdersPermissionNoCard() {
    // A permission that has nothing to do with orders. The overlay is still there over the shell,
    // but it must not take up the event.
    auto f = onStandIn(json(), {"tables"});
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    QVERIFY(overlay);
    sendNewOrder(QStringLiteral("order-1042"));
    // There is nothing to wait for when nothing should happen, so the app is given time to settle
    // before the absence is checked.
    f->settle();
    QVERIFY(!overlay->card());
    QVERIFY(!overlay->switcher()->isVisible());
    QCOMPARE(overlay->alertOrderId(), std::nullopt);
  }

  void laterAndOpenPutTheAlertAway() {
    auto f = onStandIn(json());
    NewOrderAlertOverlay* overlay = nullptr;
    QTRY_VERIFY((overlay = alertOverlay(*f)));
    sendNewOrder(QStringLiteral("order-1042"));
    QTRY_VERIFY(alertSettled(overlay));
    // Putting the alert off takes the card away but leaves the overlay listening, as the next
    // event shows.
    QVERIFY(f->click(QStringLiteral("new-order-alert-later")));
    QTRY_VERIFY(!overlay->card());
    f->standIn->state().data()["orders"].push_back(tableOrder("n1", "9"));
    sendNewOrder(QStringLiteral("n1"));
    QTRY_VERIFY(alertSettled(overlay));
    QCOMPARE(overlay->card()->findChild<ElidedLabel*>(QStringLiteral("new-order-alert-age"))->text(),
             QStringLiteral("Just now"));
    // The order was made without items, so the summary is the total alone, with no dash in front.
    QCOMPARE(overlay->card()->findChild<ElidedLabel*>(QStringLiteral("new-order-alert-summary"))->text(),
             QStringLiteral("10.000đ"));
    // Opening goes to the order's page and puts the alert away as well, so the card does not stay
    // over the page it led to.
    overlay->open();
    QTRY_VERIFY(!overlay->card());
    QTRY_COMPARE(f->location(), QStringLiteral("/orders/n1"));
  }
};

CORVEL_TEST(OrderQueueScreenTest);

}  // namespace queue_screen_tests

#include "tst_order_queue_screen.moc"
