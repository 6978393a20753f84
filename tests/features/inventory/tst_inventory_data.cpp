#include "app/core/json/json_reader.h"
#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_providers.h"
#include "app/features/inventory/inventory_repository.h"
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

// One stock item as the service sends it.
class InventoryItemTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsTheFields() {
    // The id alone makes a valid item: missing quantities read as 0 and a missing level stays
    // empty, which isLowStock treats differently from any level text.
    const InventoryItem bare = InventoryItem::fromJson({{"id", "i1"}});
    QCOMPARE(bare.currentQuantity, 0.0);
    QCOMPARE(bare.minQuantity, 0.0);
    QCOMPARE(bare.level, std::nullopt);
    const InventoryItem item = InventoryItem::fromJson({{"id", "i2"},
                                                        {"name", "Sữa"},
                                                        {"unit", "hộp"},
                                                        {"current_quantity", 2.5},
                                                        {"min_quantity", 10},
                                                        {"level", "LOW"},
                                                        {"days_left", 1},
                                                        {"status", "ACTIVE"},
                                                        {"daily_rate", 0.5}});
    QCOMPARE(item.currentQuantity, 2.5);
    QCOMPARE(item.minQuantity, 10.0);
    QCOMPARE(item.level, std::optional<QString>(QStringLiteral("LOW")));
    // The reply holds the integer 1 and the field is a double, so whole numbers are accepted where
    // fractions are allowed.
    QCOMPARE(item.daysLeft, std::optional<double>(1.0));
  }

  // The id must be there and be a text. The other keys may be missing, but a value of the wrong
  // kind is an error and is not converted: the text "3" is no quantity.
  void aWrongKindFails_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("no id") << json{{"name", "x"}} << "id";
    QTest::newRow("id a number") << json{{"id", 1}} << "id";
    QTest::newRow("quantity a text") << json{{"id", "i"}, {"current_quantity", "3"}} << "current_quantity";
    QTest::newRow("minimum a bool") << json{{"id", "i"}, {"min_quantity", true}} << "min_quantity";
    QTest::newRow("level a number") << json{{"id", "i"}, {"level", 2}} << "level";
    QTest::newRow("status a number") << json{{"id", "i"}, {"status", 2}} << "status";
    QTest::newRow("daily_rate a text") << json{{"id", "i"}, {"daily_rate", "fast"}} << "daily_rate";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, key);
    // The parse is passed as a function so that it runs inside the check, which expects an error
    // naming both the type and the offending key.
    verifyFormatError([&] { return InventoryItem::fromJson(value); }, QStringLiteral("InventoryItem"), key);
  }
};

// The stock items on the stand-in.
class InventoryRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void theProviderLoadsTheStoresItems() {
    const QList<InventoryItem> items = runTask(fx->container->future(inventoryItemsProvider));
    QVERIFY(std::any_of(items.begin(), items.end(),
                        [](const InventoryItem& item) { return item.level == QStringLiteral("LOW"); }));
    // The store id in the path is not given by the test; it comes from the signed-in staff member.
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/store-demo/inventory/items"));
  }

  void emptyWithoutAStaffMember() {
    // The staff member is removed before the provider is first read. The result is then an empty
    // list, not an error, and no request may go out, since there is no store to ask for.
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(inventoryItemsProvider)), QList<InventoryItem>{});
    QVERIFY(fx->service().requests().isEmpty());
  }

  // A missing or null items key means an empty list. A bare array instead of the object fails, and
  // one bad item fails the whole reply instead of being dropped.
  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("items") << json{{"items", json::array({{{"id", "i1"}}})}} << 1;
    QTest::newRow("no items") << json::object() << 0;
    QTest::newRow("null items") << json{{"items", nullptr}} << 0;
    QTest::newRow("a list") << json::array({{{"id", "i1"}}}) << -1;
    QTest::newRow("an item without id") << json{{"items", json::array({{{"name", "x"}}})}} << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    // The reply is queued for the exact path that the fetch below uses, so it must be in place
    // first.
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/inventory/items"), {Reply::json(reply)});
    // Asks the repository directly, so a failed read reaches the check without the provider in
    // between.
    const std::shared_ptr<InventoryRepository> repository = fx->container->read(inventoryRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchInventoryItems(QStringLiteral("store-demo"))); }, count);
  }
};

CORVEL_TEST(InventoryItemTest);
CORVEL_TEST(InventoryRepositoryTest);

#include "tst_inventory_data.moc"
