/*
 * Checks the on-shift notification from its parts to the whole: the count of work chosen by a
 * staff member's permissions, the elapsed time, the controller in front of the foreground service,
 * the handler that redraws from saved data, and last the bridge that feeds the controller from the
 * live orders. The earlier tests take a fixed noon as the present. The bridge runs on a scheduler
 * that is also its clock, so its time moves only when the test advances it.
 */
#include "app/auth/auth_providers.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/shift_notification_bridge.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/shifts/shift_notification.h"
#include "devservice/routes.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace notification_test {

Order order(const QString& status, const QDateTime& created, QList<QPair<QString, int>> items = {},
            const QString& payment = QStringLiteral("PENDING")) {
  Order o;
  o.status = status;
  o.createdAt = created;
  o.paymentStatus = payment;
  for (const auto& [itemStatus, quantity] : items) {
    OrderItem item;
    item.status = itemStatus;
    item.quantity = quantity;
    o.items.append(item);
  }
  return o;
}

const QDateTime noon(QDate(2024, 6, 3), QTime(12, 0));

// Counts the stops the controller asks the foreground service for.
class CountingService final : public ShiftForegroundService {
 public:
  QCoro::Task<> stop() override {
    ++stops;
    co_return;
  }
  int stops = 0;
};

const AppLocalizations& english() { return lookupAppLocalizations(QLocale(QLocale::English)); }

}  // namespace notification_test

Q_DECLARE_METATYPE(QList<corvel::Order>)
Q_DECLARE_METATYPE(corvel::ShiftStat)

using namespace notification_test;

class ShiftNotificationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void workload_data() {
    QTest::addColumn<QList<Order>>("orders");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<ShiftStat>("expected");
    QTest::addColumn<QString>("text");
    const QDateTime tenAgo = noon.addSecs(-600);
    // One millisecond short of ten minutes, against tenAgo at exactly ten: the pair marks where a
    // pending order becomes overdue.
    const QDateTime almost = noon.addMSecs(-599999);
    // The kitchen counts quantities in the PREPARING order alone: 2 preparing, in lower case, and
    // 1 pending make 3, without the 5 that are ready. To collect are the two pending orders and
    // the preparing one; the completed one is paid, and the cancelled one does not count although
    // its payment is pending.
    const QList<Order> mixed{order("PENDING", tenAgo, {{"PENDING", 4}}), order("PENDING", almost),
                             order("PREPARING", tenAgo, {{"preparing", 2}, {"READY", 5}, {"PENDING", 1}}),
                             order("COMPLETED", tenAgo, {{"PENDING", 7}}, "PAID"), order("CANCELLED", tenAgo)};
    QTest::newRow("kitchen beats orders")
        << mixed << QStringList{"orders", "kitchen"} << ShiftStat{ShiftStatKind::kitchen, 3, 0} << "3 items to make";
    QTest::newRow("overdue at ten minutes, not before")
        << mixed << QStringList{"orders"} << ShiftStat{ShiftStatKind::orders, 2, 1} << "2 pending · 1 overdue";
    QTest::newRow("payments") << mixed << QStringList{"payments"} << ShiftStat{ShiftStatKind::payments, 3, 0}
                              << "3 to collect";
    QTest::newRow("no orders to do") << QList<Order>{order("READY", tenAgo)} << QStringList{"orders"}
                                     << ShiftStat{ShiftStatKind::orders, 0, 0} << "";
    QTest::newRow("no role") << mixed << QStringList{"menu"} << ShiftStat{} << "";
  }
  void workload() {
    QFETCH(QList<Order>, orders);
    QFETCH(QStringList, permissions);
    QFETCH(ShiftStat, expected);
    QFETCH(QString, text);
    const ShiftStat stat = shiftWorkloadStat(orders, PermissionSet(permissions.begin(), permissions.end()), noon);
    QCOMPARE(stat, expected);
    QCOMPARE(shiftWorkloadText(english(), stat), text);
  }

  void elapsedText_data() {
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("endLabel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("59m") << qint64(59) << ""
                         << "59m";
    QTest::newRow("1h 1m") << qint64(61) << "ends at 14:00"
                           << "1h 1m · ends at 14:00";
    QTest::newRow("in the future") << qint64(-5) << ""
                                   << "0m";
  }
  void elapsedText() {
    QFETCH(qint64, minutes);
    QFETCH(QString, endLabel);
    QFETCH(QString, expected);
    // The start is laid the given minutes before noon, so -5 puts it five minutes ahead; the
    // elapsed time then stops at 0m instead of going negative.
    QCOMPARE(shiftElapsedText(noon, noon.addSecs(-60 * minutes), endLabel, QString()), expected);
  }

  // An empty update asks for a stop even when nothing was shown before, but a second one in a row
  // does not: one stop after the first pair, two after the pair that follows the shift.
  void stopsOnce() {
    auto service = std::make_shared<CountingService>();
    ShiftNotificationController controller(service);
    const ShiftNotificationContent shift{noon, QStringLiteral("On shift"), {}, {}};
    test::runTask(controller.update({}));
    test::runTask(controller.update({}));
    QCOMPARE(service->stops, 1);
    test::runTask(controller.update(shift));
    QCOMPARE(controller.last(), std::optional(shift));
    test::runTask(controller.update({}));
    test::runTask(controller.update({}));
    QCOMPARE(service->stops, 2);
    QVERIFY(controller.started());
    test::runTask(controller.stop());
    QVERIFY(!controller.started());
    // stop() made the third request and ended the started state, which the empty updates had left
    // alone. After it an empty update counts as new again and makes the fourth.
    test::runTask(controller.update({}));
    QCOMPARE(service->stops, 4);
  }

  void taskRefreshNeedsTheStart() {
    // Records each shown notification as title|text, so that one list comparison covers both
    // parts. A key that was never saved gives an invalid QVariant.
    struct Saved final : ShiftForegroundService {
      QVariant savedData(const QString& key) const override { return values.value(key); }
      QCoro::Task<> updateNotification(QString title, QString text) override {
        shown << title + QLatin1Char('|') + text;
        co_return;
      }
      QVariantMap values;
      QStringList shown;
    };
    auto saved = std::make_shared<Saved>();
    platform::ManualClock clock(noon);
    ShiftTaskHandler handler(saved, clock);
    // Nothing is saved yet, so the start is unknown and the handler must show nothing at all.
    test::runTask(handler.onStart());
    QVERIFY(saved->shown.isEmpty());
    // Saved as milliseconds since the epoch. 3660 seconds before noon are 61 minutes, the 1h 1m
    // expected below.
    saved->values.insert(QString::fromLatin1(shiftSinceKey), noon.addSecs(-3660).toMSecsSinceEpoch());
    saved->values.insert(QString::fromLatin1(shiftStatKey), QStringLiteral("2 pending"));
    test::runTask(handler.onRepeatEvent());
    QCOMPARE(saved->shown, QStringList{"On shift|1h 1m · 2 pending"});
  }

  // The bridge on virtual time: its first update, a 30 s tick, a live-orders change and sign-out.
  void bridge() {
    // Declared before the fixture, whose overrides hold plain pointers to it, so that it is
    // destroyed after the fixture.
    platform::VirtualScheduler scheduler(QDateTime::currentDateTime());
    auto service = std::make_shared<CountingService>();
    ScreenOptions options;
    options.permissions = PermissionSet{QStringLiteral("orders")};
    options.locale = QLocale(QLocale::English);
    // One scheduler serves as timer here and as clock in the next override. With two of them the
    // ticks would come while the orders grew no older.
    options.overrides.push_back(
        sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
    options.overrides.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&scheduler)));
    options.overrides.push_back(
        shiftForegroundServiceProvider.overrideWithValue(std::shared_ptr<ShiftForegroundService>(service)));
    ScreenFixture app(options);
    platform::ProviderContainer& container = *app.container;
    // One pending order, four minutes old: the seed's first.
    nlohmann::json& orders = app.standIn->state().data()["orders"];
    // erase gives the next iterator, so only the other branch may step on; stepping after an erase
    // as well would pass over an order.
    for (auto it = orders.begin(); it != orders.end();) {
      if ((*it)["status"] == "PENDING" && (*it)["id"] != "order-1042") {
        it = orders.erase(it);
      } else {
        ++it;
      }
    }
    container.invalidate(liveOrdersProvider);
    (void)test::runTask(container.future(attendanceStatusProvider));
    QTRY_VERIFY(container.read(liveOrdersProvider).hasValue());
    const std::shared_ptr<ShiftNotificationController> controller = container.read(shiftNotificationProvider);

    auto* bridge = new ShiftNotificationBridge(new QWidget, app.window.get());
    QVERIFY(bridge->isRunning());
    // An advance by zero moves no time but runs what is due now, which brings on the bridge's
    // first update.
    scheduler.advance(std::chrono::milliseconds(0));
    QTRY_VERIFY(controller->last().has_value());
    QCOMPARE(controller->last()->title, QStringLiteral("On shift"));
    QCOMPARE(controller->last()->statText, QStringLiteral("1 pending"));

    // The pending order of the seed turns ten minutes old; only the ticks see it.
    for (int tick = 0; tick < 14; ++tick) scheduler.advance(std::chrono::seconds(30));
    // Fourteen ticks of 30 s are 7 minutes, which makes the four-minute-old order 11 minutes old,
    // past the limit of ten.
    QTRY_COMPARE(controller->last()->statText, QStringLiteral("1 pending · 1 overdue"));

    nlohmann::json fresh = app.standIn->state().data()["orders"][0];
    fresh["id"] = "order-2001";
    fresh["order_number"] = 2001;
    // Dated by the virtual clock, now 7 minutes past its start. By that clock the copy is brand
    // new, so it adds to the pending orders but not to the overdue ones.
    fresh["created_at"] = scheduler.now().toUTC().toString(Qt::ISODate).toStdString();
    devservice::addStoreOrder(app.standIn.service(), fresh);
    container.invalidate(liveOrdersProvider);
    // Virtual time stands still here, so the new text comes from the change of the orders and not
    // from a tick.
    QTRY_COMPARE(controller->last()->statText, QStringLiteral("2 pending · 1 overdue"));

    app.signOut();
    QTRY_VERIFY(!controller->last().has_value());
    // This shows that sign-out stops the controller: an empty update alone would clear last() but
    // leave it started, as stopsOnce shows.
    QVERIFY(!controller->started());
    QVERIFY(service->stops >= 1);
  }
};

CORVEL_TEST(ShiftNotificationTest);

#include "tst_shift_notification.moc"
