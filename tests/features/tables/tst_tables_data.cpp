#include "app/core/json/json_reader.h"
#include "app/features/tables/session_orders.h"
#include "app/features/tables/table_status.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "app/features/tables/tables_status_provider.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include "platform/async/clock.h"

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

// One table of the board as the service sends it.
class TableStatusTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsTheFields() {
    // With no table_id the plain id is used, and the number 12 is taken as text. Fields that are
    // left out get defaults: status AVAILABLE, no session, nothing unpaid.
    const TableStatus free = TableStatus::fromJson({{"id", "t1"}, {"table_number", 12}});
    QCOMPARE(free.tableId, QStringLiteral("t1"));
    QCOMPARE(free.tableNumber, QStringLiteral("12"));
    QCOMPARE(free.status, QStringLiteral("AVAILABLE"));
    QCOMPARE(free.sessionId, std::nullopt);
    QCOMPARE(free.unpaidAmount, 0);
    // table_id wins here over id, and the id of 7 doesn't fail the parse although it isn't a text.
    const TableStatus busy = TableStatus::fromJson({{"table_id", "t2"},
                                                    {"id", 7},
                                                    {"table_number", "A3"},
                                                    {"status", "OCCUPIED"},
                                                    {"session_id", "s1"},
                                                    {"unpaid_amount", 95000},
                                                    {"guest_count", 2},
                                                    {"opened_at", "2024-05-01T08:00:00Z"},
                                                    {"paid_amount", 5000}});
    QCOMPARE(busy.tableId, QStringLiteral("t2"));
    QCOMPARE(busy.status, QStringLiteral("OCCUPIED"));
    QCOMPARE(busy.sessionId, std::optional<QString>(QStringLiteral("s1")));
    QCOMPARE(busy.unpaidAmount, 95000);
    QCOMPARE(busy.guestCount, 2);
    QCOMPARE(busy.paidAmount, 5000);
    QVERIFY(busy.openedAt);
  }

  void aWrongKindFails_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("status a number") << json{{"status", 1}} << "status";
    QTest::newRow("unpaid a text") << json{{"unpaid_amount", "1000"}} << "unpaid_amount";
    QTest::newRow("session a number") << json{{"session_id", 3}} << "session_id";
    QTest::newRow("opened_at a number") << json{{"opened_at", 5}} << "opened_at";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, key);
    // The parse is passed as a function, so that it throws inside the helper and not in the test.
    verifyFormatError([&] { return TableStatus::fromJson(value); }, QStringLiteral("TableStatus"), key);
  }

  void edgesOfTheBoardsFields_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("tableNumber");
    QTest::addColumn<bool>("occupied");
    QTest::addColumn<qint64>("unpaid");
    QTest::addColumn<bool>("hasOpenedAt");
    QTest::newRow("a number as the table number") << json{{"table_number", 12}} << "12" << false << qint64(0) << false;
    QTest::newRow("no status is free") << json{{"table_number", "A"}} << "A" << false << qint64(0) << false;
    // OCCUPIED is matched by case, so occupied counts as free. A null table number reads as empty,
    // like a missing one.
    QTest::newRow("occupied in lower case is free")
        << json{{"status", "occupied"}, {"table_number", nullptr}} << "" << false << qint64(0) << false;
    // Cut, not rounded: 1500.7 gives 1500, where rounding would give 1501.
    QTest::newRow("in use, a decimal amount cut to whole")
        << json{{"status", "OCCUPIED"}, {"unpaid_amount", 1500.7}} << "" << true << qint64(1500) << false;
    // A text that can't be read as a date just leaves the time out; a number under the same key
    // fails, as aWrongKindFails checks.
    QTest::newRow("a time that is no date") << json{{"opened_at", "soon"}} << "" << false << qint64(0) << false;
    QTest::newRow("a time") << json{{"opened_at", "2024-05-01T08:00:00Z"}} << "" << false << qint64(0) << true;
  }
  void edgesOfTheBoardsFields() {
    QFETCH(json, value);
    QFETCH(QString, tableNumber);
    QFETCH(bool, occupied);
    QFETCH(qint64, unpaid);
    QFETCH(bool, hasOpenedAt);
    const TableStatus table = TableStatus::fromJson(value);
    QCOMPARE(table.tableNumber, tableNumber);
    QCOMPARE(table.isOccupied(), occupied);
    QCOMPARE(table.unpaidAmount, unpaid);
    QCOMPARE(table.openedAt.has_value(), hasOpenedAt);
  }

  void minutesOpenByTheDeviceClock_data() {
    QTest::addColumn<json>("openedAt");
    QTest::addColumn<int>("minutes");  // -1: none
    // A start 30 seconds ahead of the clock, as when two clocks differ, gives 0 and not a negative
    // count.
    QTest::newRow("30 s in the future") << json("2025-01-06T08:00:30") << 0;
    // Only whole minutes count: 59 minutes 59 seconds is 59, and one second more makes 60.
    QTest::newRow("59:59 ago") << json("2025-01-06T07:00:01") << 59;
    QTest::newRow("an hour ago") << json("2025-01-06T07:00:00") << 60;
    QTest::newRow("no date") << json("soon") << -1;
    QTest::newRow("none") << json() << -1;
  }
  void minutesOpenByTheDeviceClock() {
    QFETCH(json, openedAt);
    QFETCH(int, minutes);
    // The clock stands still at 08:00 local time. The rows' times carry no zone, so the result
    // doesn't hang on the machine's own zone.
    const platform::ManualClock clock(QDateTime(QDate(2025, 1, 6), QTime(8, 0)));
    const std::optional<qint64> open = minutesOpen(TableStatus::fromJson({{"opened_at", openedAt}}), clock);
    // No count is mapped to -1, which can't be mistaken for a real one because times ahead of the
    // clock give 0.
    QCOMPARE(open.value_or(-1), qint64(minutes));
  }
};

namespace {

// A list in braces whose items are all pairs starting with a string becomes a JSON object; an
// array has to be asked for with json::array, hence the default for lines.
json sessionOrderJson(const char* id, const char* status, json discounts, json lines = json::array()) {
  return {{"id", id}, {"status", status}, {"lines", std::move(lines)}, {"discounts", std::move(discounts)}};
}

}  // namespace

// The orders of a session and the reply to a taken table.
class SessionOrdersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Labels are trimmed before they are summed, so " Happy hour " and "Happy hour" give 10000 +
  // 2000 = 12000. The 9000 of o2 is left out because that order is cancelled, and Free because its
  // sum is 0. A discount with neither event name nor voucher code keeps its 100 under an empty
  // label. The result follows the order in which the labels first appear.
  void discountsSumPerLabelInTheirOrder() {
    const json summary = {
        {"orders", json::array({sessionOrderJson("o1", "SERVED",
                                                 json::array({{{"event_name", " Happy hour "}, {"amount", 10000}},
                                                              {{"voucher_code", "VIP"}, {"amount", 5000}},
                                                              {{"event_name", "Happy hour"}, {"amount", 2000}},
                                                              {{"event_name", "Free"}, {"amount", 0}}})),
                                sessionOrderJson("o2", "CANCELLED",
                                                 json::array({{{"event_name", "Happy hour"}, {"amount", 9000}}}),
                                                 json::array({{{"name", "Trà"}, {"quantity", 1}}})),
                                sessionOrderJson("o3", "PENDING", json::array({{{"amount", 100}}}),
                                                 json::array({{{"name", "Phở"}, {"quantity", 2}}}))})}};
    const SessionOrdersSummary parsed = SessionOrdersSummary::fromJson(summary);
    const QList<QPair<QString, qint64>> expected{{"Happy hour", 12000}, {"VIP", 5000}, {"", 100}};
    QCOMPARE(sessionDiscountTotals(parsed), expected);
    // Lines follow the same rule: Trà belongs to the cancelled o2, so only Phở of o3 remains.
    const QList<SessionOrderLine> lines = activeSessionLines(parsed);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().name, QStringLiteral("Phở"));
  }

  void onlyCancelledOrdersLeaveNoLines() {
    const SessionOrdersSummary summary = SessionOrdersSummary::fromJson(
        {{"orders",
          json::array({sessionOrderJson("o1", "CANCELLED", json::array(), json::array({{{"name", "x"}}}))})}});
    QVERIFY(activeSessionLines(summary).isEmpty());
    QVERIFY(sessionDiscountTotals(summary).isEmpty());
  }

  // The parse starts at the summary, yet the error names the model that holds the bad field:
  // SessionOrder, OrderDiscount or SessionOrderLine for nested ones. One bad field in a nested
  // item is enough to fail the whole summary.
  void aWrongKindFailsTheWholeSummary_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::newRow("subtotal a text") << json{{"orders", json::array({{{"subtotal", "1"}}})}} << "SessionOrder"
                                     << "subtotal";
    QTest::newRow("discount_amount a text")
        << json{{"orders", json::array({{{"discount_amount", "1"}}})}} << "SessionOrder"
        << "discount_amount";
    QTest::newRow("event_type a number") << json{{"orders",
                                                  json::array({{{"discounts", json::array({{{"event_type", 1}}})}}})}}
                                         << "OrderDiscount"
                                         << "event_type";
    QTest::newRow("a line's name a number")
        << json{{"orders", json::array({{{"lines", json::array({{{"name", 1}}})}}})}} << "SessionOrderLine"
        << "name";
    QTest::newRow("a total a text") << json{{"total_amount", "9"}} << "SessionOrdersSummary"
                                    << "total_amount";
  }
  void aWrongKindFailsTheWholeSummary() {
    QFETCH(json, body);
    QFETCH(QString, model);
    QFETCH(QString, key);
    verifyFormatError([&] { return SessionOrdersSummary::fromJson(body); }, model, key);
  }

  void aConflictOfAnyShape_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<qint64>("guests");
    QTest::addColumn<bool>("hasTime");
    QTest::newRow("guests and a time") << json{{"guest_count", 3}, {"opened_at", "2024-05-01T08:00:00Z"}} << qint64(3)
                                       << true;
    // A body that is no object yields the defaults, 0 guests and no time, without an error.
    QTest::newRow("a list") << json::array({1, 2}) << qint64(0) << false;
    // Only the bad field is lost: the count of 2 is kept although the time can't be used.
    QTest::newRow("a number as the time") << json{{"guest_count", 2}, {"opened_at", 5}} << qint64(2) << false;
    QTest::newRow("null") << json() << qint64(0) << false;
  }
  void aConflictOfAnyShape() {
    QFETCH(json, body);
    QFETCH(qint64, guests);
    QFETCH(bool, hasTime);
    const OpenSessionConflict conflict = OpenSessionConflict::fromJson(body);
    QCOMPARE(conflict.guestCount, guests);
    QCOMPARE(conflict.openedAt.has_value(), hasTime);
  }
};

// The board on the stand-in.
class TablesRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void theProviderLoadsTheStoresBoard() {
    const QList<TableStatus> tables = runTask(fx->container->future(tablesStatusProvider));
    QVERIFY(std::any_of(tables.begin(), tables.end(),
                        [](const TableStatus& table) { return table.status == QLatin1String("OCCUPIED"); }));
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/store-demo/tables/status"));
  }

  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("an object's tables") << json{{"tables", json::array({{{"id", "t1"}}})}} << 1;
    QTest::newRow("a bare list") << json::array({{{"id", "t1"}}, {{"id", "t2"}}}) << 2;
    // An object with other keys and a bare text both count as an empty board, not as a failure.
    QTest::newRow("an object without tables") << json{{"rows", json::array({{{"id", "t1"}}})}} << 0;
    QTest::newRow("a text") << json("none") << 0;
    // Inside a list there is no such leniency: one element that isn't an object fails the whole
    // fetch.
    QTest::newRow("an element not an object") << json::array({5}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/tables/status"), {Reply::json(reply)});
    const std::shared_ptr<TablesRepository> repository = fx->container->read(tablesRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchTableStatuses(QStringLiteral("store-demo"))); }, count);
  }

  void theEmptySessionHasNoOrdersAndSendsNothing() {
    // Signing in may have sent requests already, so the count is compared with this one and not
    // with 0.
    const qsizetype before = fx->service().requests().size();
    QCOMPARE(runTask(fx->container->future(sessionOrdersProvider(QString()))), emptySessionOrdersSummary);
    QCOMPARE(fx->service().requests().size(), before);
  }

  void aSessionsOrdersComeFromItsPathSegment() {
    const SessionOrdersSummary summary =
        runTask(fx->container->future(sessionOrdersProvider(QStringLiteral("session-3"))));
    QCOMPARE(summary.orders.size(), 1);
    QCOMPARE(summary.unpaidAmount, 95000);
    // The slash in the id must travel as %2F, or a/b would become two path segments.
    fx->service().queueReplies("GET", QStringLiteral("/table-sessions/a%2Fb/orders"), {Reply::json(json::array())});
    const std::shared_ptr<TablesRepository> repository = fx->container->read(tablesRepositoryProvider);
    // The list queued at the encoded path isn't a summary, so the format error shows two things at
    // once: the encoded path was the one asked for, and a list is refused.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, runTask(repository->fetchSessionOrders(QStringLiteral("a/b"))));
  }
};

CORVEL_TEST(TableStatusTest);
CORVEL_TEST(SessionOrdersTest);
CORVEL_TEST(TablesRepositoryTest);

#include "tst_tables_data.moc"
