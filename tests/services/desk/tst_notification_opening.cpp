/*
 * Tests which providers a route refreshes and what opening a notification then does. The refresh
 * table calls the free function directly. The opening table sends message data through a
 * PushService whose callbacks and invalidation function write to one list in a Recorder, so a
 * comparison checks order as well as content. Qt Test runs a slot once for each row of the slot
 * with the same name plus "_data".
 */
#include "app/services/push_service.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

namespace {

using MessageData = QMap<QString, QString>;

// Everything the opening does, in order.
struct Recorder {
  // Must be declared before the service, whose callbacks write here: members are destroyed in
  // reverse order, so the list outlives them.
  QStringList log;
  PushService service;

  // The callbacks capture this, so a copied or moved Recorder would still log into the old object.
  // Keep it as a local of the test that uses it.
  Recorder() : service(PushServiceParts{.refreshSystemStatus = [this] { log << QStringLiteral("notices"); }}) {
    service.setTapCallbacks([this](const QString& id) { log << "order " + id; },
                            [this](const QString& route) { log << "route " + route; });
  }
  // The returned function also points at this Recorder and must not outlive it.
  InvalidateNamedProvider invalidate() {
    return [this](const QString& provider) { log << "invalidate " + provider; };
  }
};

}  // namespace

class NotificationOpeningTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void refreshForRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("invalidated");
    QTest::newRow("home") << "/home" << QStringList{"attendanceStatusProvider"};
    QTest::newRow("leave") << "/me/leave" << QStringList{"leaveRequestsProvider", "leaveBalancesProvider"};
    QTest::newRow("attendance") << "/me/attendance"
                                << QStringList{"attendanceHistoryProvider", "attendanceStatusProvider"};
    QTest::newRow("payslips") << "/me/payslips" << QStringList{"payslipsProvider"};
    QTest::newRow("reviews") << "/me/reviews" << QStringList{"reviewsProvider"};
    QTest::newRow("tickets") << "/me/tickets" << QStringList{"ticketsProvider"};
    QTest::newRow("deliveries") << "/me/deliveries" << QStringList{"deliveriesProvider"};
    QTest::newRow("tasks") << "/me/tasks" << QStringList{"taskBoardProvider"};
    QTest::newRow("support") << "/me/support" << QStringList{"supportInboxProvider"};
    QTest::newRow("inventory") << "/inventory" << QStringList{};
    // Matching is on the whole string: a trailing slash here and a query in the next row both find
    // no provider, although "/me/leave" and "/home" have some.
    QTest::newRow("not exactly a route") << "/me/leave/" << QStringList{};
    QTest::newRow("with a query") << "/home?cho_lam=s1" << QStringList{};
  }
  void refreshForRoute() {
    QFETCH(QString, route);
    QFETCH(QStringList, invalidated);
    QStringList names;
    // Qualified because the slot of the same name hides the free function inside this class.
    corvel::refreshForRoute(route, [&names](const QString& name) { names << name; });
    QCOMPARE(names, invalidated);
  }

  void openFromNotification_data() {
    QTest::addColumn<MessageData>("data");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("leave decision: refreshed, then opened")
        << MessageData{{"type", "LEAVE_DECISION"}}
        << QStringList{"invalidate leaveRequestsProvider", "invalidate leaveBalancesProvider", "route /me/leave"};
    // "/home?cho_lam=s7" itself would refresh nothing, as the route table shows. The expected
    // invalidation therefore needs the refresh to use plain "/home", before the workplace is
    // added.
    QTest::newRow("shift reminder: to its workplace")
        << MessageData{{"type", "SHIFT_START_REMINDER"}, {"store_id", "s7"}}
        << QStringList{"invalidate attendanceStatusProvider", "route /home?cho_lam=s7"};
    QTest::newRow("a route without providers")
        << MessageData{{"type", "INVENTORY_LOW"}} << QStringList{"route /inventory"};
    QTest::newRow("support reply for workers") << MessageData{{"type", "SUPPORT_REPLY"}, {"support_scope", "worker"}}
                                               << QStringList{"invalidate supportInboxProvider", "route /me/support"};
    // A known type with no route for this scope doesn't fall back to the order: id 5 stays
    // unopened.
    QTest::newRow("support reply of another scope")
        << MessageData{{"type", "SUPPORT_REPLY"}, {"support_scope", "store"}, {"order_id", "5"}} << QStringList{};
    QTest::newRow("staff call") << MessageData{{"type", "STAFF_CALL"}, {"ref_id", "t4"}}
                                << QStringList{"route /tables"};
    QTest::newRow("no type, an order id") << MessageData{{"order_id", "123"}} << QStringList{"order 123"};
    QTest::newRow("new order, only a ref id")
        << MessageData{{"type", "NEW_ORDER"}, {"ref_id", "9"}} << QStringList{"order 9"};
    // A present order_id wins even when empty, so 9 is not tried and no order opens.
    QTest::newRow("an empty order id, the ref id not read")
        << MessageData{{"type", "OVERDUE_ORDER"}, {"order_id", ""}, {"ref_id", "9"}} << QStringList{};
    QTest::newRow("order without ids") << MessageData{{"type", "NEW_ORDER"}} << QStringList{};
    QTest::newRow("system notice") << MessageData{{"type", "SYSTEM_NOTICE"}, {"order_id", "1"}}
                                   << QStringList{"notices"};
    // An unknown type differs from a missing one: the order id is ignored here, while the row
    // without a type opens order 123.
    QTest::newRow("unknown type") << MessageData{{"type", "SOMETHING"}, {"order_id", "1"}} << QStringList{};
  }
  void openFromNotification() {
    QFETCH(MessageData, data);
    QFETCH(QStringList, log);
    Recorder recorder;
    recorder.service.openFromNotification(data, recorder.invalidate());
    QCOMPARE(recorder.log, log);
  }

  // Without callbacks the data is still refreshed and nothing fails.
  void withoutTapCallbacksOnlyTheRefreshRuns() {
    Recorder recorder;
    // Replaces the callbacks set by the Recorder's constructor, so a route or order that still got
    // through would not reach the old ones.
    recorder.service.setTapCallbacks({}, {});
    recorder.service.openFromNotification({{"type", "LEAVE_DECISION"}}, recorder.invalidate());
    recorder.service.openFromNotification({{"order_id", "1"}}, recorder.invalidate());
    // The outer parentheses keep the macro from splitting the braced list at its comma. The order
    // message adds no entry, having no provider to refresh.
    QCOMPARE(recorder.log, (QStringList{"invalidate leaveRequestsProvider", "invalidate leaveBalancesProvider"}));
  }
};
CORVEL_TEST(NotificationOpeningTest);

#include "tst_notification_opening.moc"
