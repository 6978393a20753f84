#include "app/core/json/json_reader.h"
#include "app/features/tables/table_status.h"
#include "app/features/tables/tables_repository.h"
#include "app/features/tables/tables_status_provider.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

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
    const TableStatus free = TableStatus::fromJson({{"id", "t1"}, {"table_number", 12}});
    QCOMPARE(free.tableId, QStringLiteral("t1"));
    QCOMPARE(free.tableNumber, QStringLiteral("12"));
    QCOMPARE(free.status, QStringLiteral("AVAILABLE"));
    QCOMPARE(free.sessionId, std::nullopt);
    QCOMPARE(free.unpaidAmount, 0);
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
    QTest::newRow("unpaid a decimal") << json{{"unpaid_amount", 1000.0}} << "unpaid_amount";
    QTest::newRow("session a number") << json{{"session_id", 3}} << "session_id";
    QTest::newRow("opened_at no time") << json{{"opened_at", "soon"}} << "opened_at";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, key);
    verifyFormatError([&] { return TableStatus::fromJson(value); }, QStringLiteral("TableStatus"), key);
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
    QTest::newRow("an object without tables") << json{{"rows", json::array({{{"id", "t1"}}})}} << 0;
    QTest::newRow("a text") << json("none") << 0;
    QTest::newRow("an element not an object") << json::array({5}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/tables/status"), {Reply::json(reply)});
    const std::shared_ptr<TablesRepository> repository = fx->container->read(tablesRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchTableStatuses(QStringLiteral("store-demo"))); }, count);
  }
};

CORVEL_TEST(TableStatusTest);
CORVEL_TEST(TablesRepositoryTest);

#include "tst_tables_data.moc"
