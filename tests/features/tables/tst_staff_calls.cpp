#include "app/auth/session_state.h"
#include "app/features/tables/staff_call.h"
#include "app/features/tables/staff_calls_provider.h"
#include "app/services/store_events.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using nlohmann::json;

namespace {

// With no calledAt the key is left out altogether, which is how a row gets a call without a time.
json callJson(const char* callId, const char* tableId, const char* calledAt = nullptr) {
  json call = {{"call_id", callId}, {"table_id", tableId}};
  if (calledAt) call["called_at"] = calledAt;
  return call;
}

QStringList callIds(const QList<StaffCall>& calls) {
  QStringList ids;
  for (const StaffCall& call : calls) ids.push_back(call.callId);
  return ids;
}

// Only for items that are valid calls: the parse result is dereferenced without a check.
QList<StaffCall> callsOf(const json& items) {
  QList<StaffCall> calls;
  for (const json& item : items) calls.push_back(*StaffCall::tryParse(item));
  return calls;
}

QCoro::Task<> noStaffCallWait() { co_return; }

}  // namespace

// A staff call read from the service and changed by the store's events.
class StaffCallTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void tryParse_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("tableName");
    QTest::newRow("both ids") << json{{"call_id", "c"}, {"table_id", "t"}, {"reason", "PAYMENT"}} << true << "PAYMENT"
                              << "";
    // Only the two ids are required. A name or reason of the wrong kind doesn't reject the call:
    // the name becomes empty and the reason HELP.
    QTest::newRow("a name that is no text, no reason")
        << json{{"call_id", "c"}, {"table_id", "t"}, {"table_name", 4}, {"reason", 1}} << true << "HELP"
        << "";
    QTest::newRow("an empty call id") << json{{"call_id", ""}, {"table_id", "t"}} << false << ""
                                      << "";
    QTest::newRow("a numeric table id") << json{{"call_id", "c"}, {"table_id", 3}} << false << ""
                                        << "";
    QTest::newRow("a list") << json::array() << false << ""
                            << "";
  }
  void tryParse() {
    QFETCH(json, value);
    QFETCH(bool, parsed);
    QFETCH(QString, reason);
    QFETCH(QString, tableName);
    const std::optional<StaffCall> call = StaffCall::tryParse(value);
    QCOMPARE(call.has_value(), parsed);
    // A rejected row has no call to compare, so its last two columns are fillers.
    if (!call) return;
    QCOMPARE(call->reason, reason);
    QCOMPARE(call->tableName, tableName);
  }

  void events_data() {
    QTest::addColumn<json>("data");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a new call goes last")
        << json{{"type", "STAFF_CALL"}, {"call_id", "c3"}, {"table_id", "t2"}} << QStringList{"c1", "c2", "c3"};
    // Same id but another table: the match is on the call id alone, and the held c1 stays.
    QTest::newRow("a repeated call id adds nothing")
        << json{{"type", "STAFF_CALL"}, {"call_id", "c1"}, {"table_id", "t9"}} << QStringList{"c1", "c2"};
    QTest::newRow("a call without a table id")
        << json{{"type", "STAFF_CALL"}, {"call_id", "c3"}} << QStringList{"c1", "c2"};
    // The event names a table and not a call, so c1 and c2, both at t1, go together.
    QTest::newRow("handled for t1 removes both")
        << json{{"type", "STAFF_CALL_HANDLED"}, {"table_id", "t1"}} << QStringList{};
    QTest::newRow("handled without a table")
        << json{{"type", "STAFF_CALL_HANDLED"}, {"table_id", ""}} << QStringList{"c1", "c2"};
    QTest::newRow("another type") << json{{"type", "NEW_ORDER"}, {"table_id", "t1"}} << QStringList{"c1", "c2"};
  }
  void events() {
    QFETCH(json, data);
    QFETCH(QStringList, expected);
    const QList<StaffCall> held = callsOf(json::array({callJson("c1", "t1"), callJson("c2", "t1")}));
    QCOMPARE(callIds(applyStaffCallEvent(held, data)), expected);
  }

  void oneRowPerTableOldestFirst() {
    // t1 called at 09:00 and 09:10, and the later one stands for the table. Then the rows go by
    // time: t3 has none and comes first, t2 at 09:05 follows, and t1-late at 09:10 is last.
    const QList<StaffCall> calls = callsOf(
        json::array({callJson("t1-early", "t1", "2025-01-06T09:00:00Z"), callJson("t2", "t2", "2025-01-06T09:05:00Z"),
                     callJson("t1-late", "t1", "2025-01-06T09:10:00Z"), callJson("t3", "t3")}));
    QCOMPARE(callIds(latestCallPerTable(calls)), (QStringList{"t3", "t2", "t1-late"}));
  }
};

// The store's open calls on the stand-in.
class StaffCallsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString listPath = QStringLiteral("/stores/store-demo/staff-calls");

  qsizetype listRequests() const { return fx->service().requestsTo("GET", listPath).size(); }
  // Reads the value at once, so the list must have loaded before.
  QList<StaffCall> listed() { return fx->container->read(staffCallsProvider).value(); }
  void mayServeTables() { fx->container->notifier(permissionsProvider).set(PermissionSet{QStringLiteral("tables")}); }

 private Q_SLOTS:
  void theReplyKeepsOnlyCalls() {
    mayServeTables();
    // The second item lacks a table id and the third is a number; both are dropped without failing
    // the load.
    fx->service().queueReplies(
        "GET", listPath, {Reply::json({{"items", json::array({callJson("c1", "t1"), json{{"call_id", "x"}}, 5})}})});
    QCOMPARE(callIds(runTask(fx->container->future(staffCallsProvider))), QStringList{"c1"});
  }

  void withoutThePermissionNothingIsAsked() {
    fx->container->notifier(permissionsProvider).set(PermissionSet{QStringLiteral("kitchen")});
    QCOMPARE(runTask(fx->container->future(staffCallsProvider)), QList<StaffCall>{});
    QCOMPARE(listRequests(), 0);
  }

  void handledDropsTheTableAfterItsExit_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("handled");
    QTest::newRow("answered") << 200 << "" << true;
    // The service no longer knows the call, which comes to the same as handling it, so the table
    // still goes.
    QTest::newRow("already gone") << 404 << "STAFF_CALL_NOT_FOUND" << true;
    QTest::newRow("refused") << 500 << "INTERNAL" << false;
  }
  void handledDropsTheTableAfterItsExit() {
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(bool, handled);
    mayServeTables();
    fx->service().queueReplies(
        "GET", listPath,
        {Reply::json({{"items", json::array({callJson("c1", "t1"), callJson("c2", "t1"), callJson("c3", "t2")})}})});
    // Held to the end of the test, so that the provider has a listener throughout.
    auto keep = fx->container->listen(staffCallsProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(staffCallsProvider).isData());
    const QString handlePath = QStringLiteral("/stores/store-demo/staff-calls/c1/handle");
    fx->service().queueReplies(
        "POST", handlePath,
        {code.isEmpty() ? Reply::json(json::object(), status) : Reply::error(status, code, QStringLiteral("x"))});
    QStringList atExit;
    // Runs as a plain function that hands back a task, so the list is noted at the moment of the
    // call.
    const auto beforeRemove = [&]() -> QCoro::Task<> {
      atExit = callIds(listed());
      return noStaffCallWait();
    };
    const StaffCall call = listed().first();
    if (handled) {
      runTask(fx->container->notifier(staffCallsProvider).markStaffCallHandled(call, beforeRemove));
      // All three are still listed while the exit runs: removal comes after it.
      QCOMPARE(atExit, (QStringList{"c1", "c2", "c3"}));
      QCOMPARE(callIds(listed()), QStringList{"c3"});
    } else {
      QVERIFY_THROWS_EXCEPTION(
          std::exception,
          runTask(fx->container->notifier(staffCallsProvider).markStaffCallHandled(call, beforeRemove)));
      // On a refusal the exit must not even start, and the list stays whole.
      QVERIFY(atExit.isEmpty());
      QCOMPARE(callIds(listed()), (QStringList{"c1", "c2", "c3"}));
    }
  }

  void aReconnectFetchesOnce() {
    mayServeTables();
    auto keep = fx->container->listen(staffCallsProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(staffCallsProvider).isData());
    QCOMPARE(listRequests(), 1);
    fx->container->notifier(storeSocketStateProvider).set(WsConnectionState::connected);
    QTRY_COMPARE(listRequests(), 2);
    // The reload has to end before the state is set again, or a second load could hide behind it.
    QTRY_VERIFY(fx->container->read(staffCallsProvider).isData());
    fx->container->notifier(storeSocketStateProvider).set(WsConnectionState::connected);
    // The state was already connected, so nothing should follow. The events are run to give an
    // unwanted load the chance to show up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(listRequests(), 2);
  }
};

CORVEL_TEST(StaffCallTest);
CORVEL_TEST(StaffCallsTest);

#include "tst_staff_calls.moc"
