/*
 * Checks the home dashboard's figures and small texts by calling the app's functions with
 * hand-built orders, tables, stock items and attendance records. The builders in the unnamed
 * namespace fill in just the fields a case needs, so a table row can state its input in one line.
 * Most tests come in pairs: a slot ending in _data declares typed columns and rows, and the slot
 * of the same name runs once per row and fetches the columns by name. Two tests need surroundings
 * as well as values: one runs the root initialisation before it looks at the bindings, the other
 * installs a hand-set clock and widget scopes before it creates the header.
 */
#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/attendance/home_summary.h"
#include "app/features/home/home_format.h"
#include "app/features/home/home_greeting_header.h"
#include "app/features/home/home_providers.h"
#include "app/features/shifts/home_today_shift_provider.h"
#include "app/root/root_init.h"
#include "platform/async/clock.h"
#include "platform/reactive/consumer.h"
#include "tests/support/json_metatype.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using nlohmann::json;

// Makes the two types usable as test columns in minutesWorked. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<corvel::ClockRecord>)
Q_DECLARE_METATYPE(QList<corvel::AttendanceRecord>)

namespace {

// A fixed day keeps the results independent of the date on which the tests run.
const QDate workDay(2026, 12, 16);

// A local time on the work day. Clock-ins, clock-outs and the current time given to
// minutesWorkedToday are built here, so their differences depend on the times alone.
QDateTime at(int hour, int minute, int second = 0) { return QDateTime(workDay, QTime(hour, minute, second)); }

// Without a payment value the payment_status key is left out altogether instead of being sent as
// null, which is the case the "without a payment status" row needs.
json order(const char* status, std::optional<const char*> payment, json items = json::array()) {
  json value{{"id", "o"}, {"status", status}, {"items", std::move(items)}, {"created_at", "2026-12-16T08:00:00Z"}};
  if (payment) value["payment_status"] = *payment;
  return value;
}

json item(qint64 quantity, const char* status) { return {{"id", "i"}, {"quantity", quantity}, {"status", status}}; }

// The orders go through Order::fromJson, so the rows also depend on the parser accepting an order
// with no more than the fields set above.
QList<Order> ordersOf(const json& list) {
  QList<Order> orders;
  for (const json& value : list) orders.push_back(Order::fromJson(value));
  return orders;
}

// The fixed id "open" matters: a history record with the same id stands for this same shift, and
// one row of minutesWorked relies on that match.
ClockRecord openSince(const QDateTime& clockIn) {
  ClockRecord record;
  record.id = QStringLiteral("open");
  record.clockInAt = clockIn;
  return record;
}

// The minutes are given separately and need not agree with the clock times. Closed at 07:00 after
// the fixed 06:00 start, a record spans 60 minutes but may carry 120, which shows which of the two
// is added up.
AttendanceRecord record(const char* id, std::optional<QDateTime> clockOut, qint64 minutes) {
  AttendanceRecord value;
  value.id = QString::fromLatin1(id);
  value.clockInAt = at(6, 0);
  value.clockOutAt = std::move(clockOut);
  value.minutesWorked = minutes;
  return value;
}

InventoryItem stockItem(std::optional<QString> level, double current, double minimum) {
  InventoryItem value;
  value.level = std::move(level);
  value.currentQuantity = current;
  value.minQuantity = minimum;
  return value;
}

}  // namespace

// The dashboard's counts and small texts, as pure functions of their inputs.
class HomeValuesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // An order is unpaid when its payment is pending or absent and it is not cancelled. Items count
  // by quantity, not by line, while they are pending or being prepared in an order that is still
  // open.
  void ordersAreCounted_data() {
    QTest::addColumn<json>("orders");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("unpaid");
    QTest::addColumn<int>("itemsToCook");
    // Shared by the first two rows, so the order's status is the one thing that differs between
    // them.
    const json pendingAndReady = json::array({item(3, "PENDING"), item(2, "READY")});
    QTest::newRow("an open order's pending item counts, its ready one does not")
        << json::array({order("PREPARING", "PENDING", pendingAndReady)}) << 0 << 1 << 3;
    QTest::newRow("the same order cancelled adds nothing")
        << json::array({order("CANCELLED", "PENDING", pendingAndReady)}) << 0 << 0 << 0;
    // Only the 4 preparing items count: the cancelled one drops out by its own status, and the 5
    // pending ones drop out because their order is completed.
    QTest::newRow("preparing items count, a completed order's items do not")
        << json::array({order("PENDING", "PENDING", json::array({item(4, "PREPARING"), item(1, "CANCELLED")})),
                        order("COMPLETED", "PAID", json::array({item(5, "PENDING")}))})
        << 1 << 1 << 4;
    QTest::newRow("paid and cancelled is not unpaid") << json::array({order("CANCELLED", "PAID")}) << 0 << 0 << 0;
    QTest::newRow("pending without a payment status is pending and unpaid")
        << json::array({order("PENDING", std::nullopt)}) << 1 << 1 << 0;
    QTest::newRow("paid and ready is neither") << json::array({order("READY", "PAID")}) << 0 << 0 << 0;
  }
  void ordersAreCounted() {
    QFETCH(json, orders);
    QFETCH(int, pending);
    QFETCH(int, unpaid);
    QFETCH(int, itemsToCook);
    const HomeSummary summary = summarizeHome(ordersOf(orders), {}, {});
    QCOMPARE(summary.pendingOrders, pending);
    QCOMPARE(summary.unpaidOrders, unpaid);
    // The count is a qint64, so the table's int is widened to match it.
    QCOMPARE(summary.itemsToCook, qint64(itemsToCook));
  }

  // Only OCCUPIED takes a table out of the free count, so the reserved table and the one with its
  // default status give 2 of 3. In the stock list the LOW item counts despite 9 over a minimum of
  // 1, the second item does not, and 0 of 0 does, which gives 2.
  void tablesAreFreeUnlessOccupiedAndLowStockIsCounted() {
    QList<TableStatus> tables(3);
    tables[0].status = QStringLiteral("OCCUPIED");
    tables[1].status = QStringLiteral("RESERVED");
    const HomeSummary summary = summarizeHome(
        {}, tables, {stockItem(QStringLiteral("LOW"), 9, 1), stockItem(std::nullopt, 9, 1), stockItem({}, 0, 0)});
    QCOMPARE(summary.freeTables, 2);
    QCOMPARE(summary.totalTables, 3);
    QCOMPARE(summary.lowStockItems, 2);
    // Empty lists give the same summary as a default-constructed one, with no special case for a
    // caller to handle.
    QCOMPARE(summarizeHome({}, {}, {}), HomeSummary{});
  }

  // A level, when there is one, decides alone and the quantities are ignored. Without a level an
  // item is low when its quantity is at or below the minimum, so 0 of 0 is low.
  void lowStock_data() {
    QTest::addColumn<QString>("level");  // a null text: no level
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("low");
    QTest::newRow("no level, 0 of 0") << QString() << 0.0 << 0.0 << true;
    QTest::newRow("no level, below the minimum") << QString() << 1.5 << 2.0 << true;
    QTest::newRow("no level, above the minimum") << QString() << 2.5 << 2.0 << false;
    QTest::newRow("OUT whatever the quantity") << "OUT" << 50.0 << 1.0 << true;
    QTest::newRow("CRITICAL") << "CRITICAL" << 50.0 << 1.0 << true;
    QTest::newRow("LOW") << "LOW" << 50.0 << 1.0 << true;
    QTest::newRow("OVERSTOCK though below the minimum") << "OVERSTOCK" << 0.0 << 5.0 << false;
    QTest::newRow("another level") << "NORMAL" << 0.0 << 0.0 << false;
  }
  void lowStock() {
    QFETCH(QString, level);
    QFETCH(double, current);
    QFETCH(double, minimum);
    QFETCH(bool, low);
    // The test is isNull, not isEmpty: only the null text of the first rows stands for a missing
    // level.
    QCOMPARE(isLowStock(stockItem(level.isNull() ? std::nullopt : std::optional(level), current, minimum)), low);
  }

  // Minutes are padded to two digits only after an hour figure: 605 is 10 hours and 5 minutes,
  // hence 10h05, while 45 stays 45m. Zero and negative values give a dash.
  void workedTime_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("nothing") << 0 << "—"
                             << "—";
    QTest::newRow("negative") << -5 << "—"
                              << "—";
    QTest::newRow("under an hour") << 45 << "45p"
                                   << "45m";
    QTest::newRow("one hour") << 60 << "1g00"
                              << "1h00";
    QTest::newRow("hours and minutes") << 135 << "2g15"
                                       << "2h15";
    QTest::newRow("a long day") << 605 << "10g05"
                                << "10h05";
  }
  void workedTime() {
    QFETCH(int, minutes);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QCOMPARE(workedTimeText(AppLocalizationsVi(), minutes), vi);
    QCOMPARE(workedTimeText(AppLocalizationsEn(), minutes), en);
  }

  // The init function binds all five to the session resets and the loaded three to their groups.
  void theProvidersAreBound() {
    // The bindings are made by this call, so it has to come before the lists are read.
    initRoot();
    const QStringList unbound = unboundSessionResets();
    for (const char* name : {"homeTodayShiftProvider", "homeOrdersTodayProvider", "averageReviewScoreProvider",
                             "homeSummaryProvider", "homeMinutesWorkedProvider"}) {
      // The name is passed as the failure message, since the loop would otherwise not tell which
      // provider is unbound.
      QVERIFY2(!unbound.contains(QString::fromLatin1(name)), name);
    }
    QVERIFY(providersForGroup(NhomDuLieu::ca).contains(platform::AnyProvider(homeTodayShiftProvider)));
    QVERIFY(providersForGroup(NhomDuLieu::don).contains(platform::AnyProvider(homeOrdersTodayProvider)));
    QVERIFY(providersForGroup(NhomDuLieu::danhGia).contains(platform::AnyProvider(averageReviewScoreProvider)));
  }

  // The header reads the hour from the app's clock.
  void theGreetingFollowsTheHour_data() {
    // The rows sit on both sides of the two changes, at 11:00 and 18:00, and at both ends of the
    // day.
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    QTest::newRow("00:00") << QTime(0, 0) << "Good morning,"
                           << "Chào buổi sáng,";
    QTest::newRow("10:59") << QTime(10, 59) << "Good morning,"
                           << "Chào buổi sáng,";
    QTest::newRow("11:00") << QTime(11, 0) << "Good afternoon,"
                           << "Chào buổi chiều,";
    QTest::newRow("17:59") << QTime(17, 59) << "Good afternoon,"
                           << "Chào buổi chiều,";
    QTest::newRow("18:00") << QTime(18, 0) << "Good evening,"
                           << "Chào buổi tối,";
    QTest::newRow("23:59") << QTime(23, 59) << "Good evening,"
                           << "Chào buổi tối,";
  }
  void theGreetingFollowsTheHour() {
    QFETCH(QTime, time);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    // The clock is installed before the header exists, so the header never sees the real time.
    // Locals are destroyed in reverse order, so the root widget goes before the container and the
    // clock it was set up with.
    platform::ManualClock clock(QDateTime(workDay, time));
    platform::ScopedAppClock scoped(clock);
    platform::ProviderContainer container;
    QWidget root;
    platform::setProviderScope(&root, container);
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* header = new HomeGreetingHeader(QStringLiteral("Lan"), &root);
    QCOMPARE(header->greetingText(), en);
    // The same header is asked again after the language changes, so it must not keep the text it
    // was built with.
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    QCOMPARE(header->greetingText(), vi);
  }

  // Now is 10:30 on the work day.
  void minutesWorked_data() {
    // The total is the whole minutes from the open record's clock-in until now, plus the stored
    // minutes of closed history records. From 08:00 to 10:30 is 150, and a closed record of 120
    // makes 270.
    QTest::addColumn<std::optional<ClockRecord>>("open");
    QTest::addColumn<QList<AttendanceRecord>>("history");
    QTest::addColumn<int>("minutes");
    const std::optional<ClockRecord> since8 = openSince(at(8, 0));
    QTest::newRow("clocked in at 08:00 after a closed record of 120")
        << since8 << QList<AttendanceRecord>{record("earlier", at(7, 0), 120)} << 270;
    // Carries the id of the open record, so its 60 minutes must be left out; adding them would
    // give 330 instead of 270.
    AttendanceRecord listedOpen = record("open", at(9, 0), 60);
    QTest::newRow("the open record in the history counts from its clock-in only")
        << since8 << QList<AttendanceRecord>{listedOpen, record("earlier", at(7, 0), 120)} << 270;
    QTest::newRow("a record without a clock-out adds nothing")
        << std::optional<ClockRecord>() << QList<AttendanceRecord>{record("other", std::nullopt, 90)} << 0;
    // Negative minutes are skipped, not subtracted: a plain sum of -5, 0 and 30 would be 25.
    QTest::newRow("records of 0 or less add nothing")
        << std::optional<ClockRecord>()
        << QList<AttendanceRecord>{record("a", at(7, 0), -5), record("b", at(7, 0), 0), record("c", at(7, 0), 30)}
        << 30;
    QTest::newRow("a clock-in after now adds nothing")
        << std::optional<ClockRecord>(openSince(at(11, 0))) << QList<AttendanceRecord>{} << 0;
    // From 08:00:30 to 10:30:00 is 149 and a half minutes, which is cut to 149 and not rounded to
    // 150.
    QTest::newRow("a part of a minute is cut")
        << std::optional<ClockRecord>(openSince(at(8, 0, 30))) << QList<AttendanceRecord>{} << 149;
    // With no start to count from, the open record adds nothing, and the history still gives its
    // 20 minutes.
    ClockRecord noClockIn = openSince(at(8, 0));
    noClockIn.clockInAt.reset();
    QTest::newRow("an open record without a clock-in")
        << std::optional<ClockRecord>(noClockIn) << QList<AttendanceRecord>{record("earlier", at(7, 0), 20)} << 20;
  }
  void minutesWorked() {
    QFETCH(std::optional<ClockRecord>, open);
    QFETCH(QList<AttendanceRecord>, history);
    QFETCH(int, minutes);
    QCOMPARE(minutesWorkedToday(open, history, at(10, 30)), minutes);
  }
};

CORVEL_TEST(HomeValuesTest);
#include "tst_home_values.moc"
