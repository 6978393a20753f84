#include "app/auth/no_store_joined_exception.h"
#include "app/features/inventory/format_quantity.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_providers.h"
#include "app/features/inventory/inventory_repository.h"
#include "app/features/inventory/stock_quantity.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/http/http_error.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <functional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using nlohmann::json;

using StockWrite = std::function<QCoro::Task<>(InventoryRepository&)>;
// Lets a whole call be a column of a data table, so that one test body can run every write. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(StockWrite)

namespace {

const QString demoStockPath = QStringLiteral("/stores/store-demo/inventory/items");

// Returns a copy of the first match, so the result stays valid when the list passed in is a
// temporary, as it is with currentItems(). An unknown id gives nullopt, which the delete test uses
// as its sign that the item is gone.
std::optional<InventoryItem> stockItemIn(const QList<InventoryItem>& items, const QString& id) {
  for (const InventoryItem& item : items) {
    if (item.id == id) return item;
  }
  return std::nullopt;
}

}  // namespace

// How quantities are written and read from the forms.
class StockQuantityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void formatQuantityWritesPlainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("12.0") << 12.0 << "12";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("0.75") << 0.75 << "0.75";
    QTest::newRow("2.5") << 2.5 << "2.5";
    // These two rows rule out Qt's default number format with six significant digits, which would
    // give "1e-05" here and "1.23457e+06" for the next one.
    QTest::newRow("no exponent") << 0.00001 << "0.00001";
    QTest::newRow("large whole") << 1234567.0 << "1234567";
    QTest::newRow("negative") << -5.0 << "-5";
  }
  void formatQuantityWritesPlainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, written);
    QCOMPARE(formatQuantity(value), written);
  }

  void parseQuantityText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "3" << true << true << 3.0;
    QTest::newRow("spaces around") << " 12 " << true << true << 12.0;
    QTest::newRow("decimal") << "2.5" << true << false << 2.5;
    // The written form decides what is whole, not the value: "0.0" equals zero yet counts as a
    // decimal because of its point, and so must not go out as a JSON integer.
    QTest::newRow("zero point zero") << "0.0" << true << false << 0.0;
    QTest::newRow("empty") << "" << false << false << 0.0;
    QTest::newRow("lone point") << "." << false << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << false << 0.0;
    QTest::newRow("letters") << "abc" << false << false << 0.0;
  }
  void parseQuantityText() {
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(bool, whole);
    QFETCH(double, value);
    // The qualification is needed: inside this class the plain name finds the test slot, which
    // takes no arguments and hides the free function.
    const std::optional<StockQuantity> parsed = corvel::parseQuantityText(text);
    QCOMPARE(parsed.has_value(), parses);
    // For rejected text the check ends here, so the whole and value columns of those rows are only
    // fillers.
    if (!parsed) return;
    QCOMPARE(parsed->isWhole(), whole);
    QCOMPARE(parsed->value(), value);
    QCOMPARE(parsed->toJson().is_number_integer(), whole);
  }

  void theDifferenceIsRoundedToTheWrittenDecimals_data() {
    QTest::addColumn<double>("counted");
    QTest::addColumn<double>("system");
    QTest::addColumn<QString>("written");
    // In doubles 0.1 - 0.3 is -0.19999999999999998, so a plain subtraction would show its binary
    // error to the user. The last row checks the same with the sign turned round.
    QTest::newRow("0.1 against 0.3") << 0.1 << 0.3 << "-0.2";
    QTest::newRow("0 against 5") << 0.0 << 5.0 << "-5";
    QTest::newRow("1.25 against 1") << 1.25 << 1.0 << "0.25";
    QTest::newRow("0.3 against 0.1") << 0.3 << 0.1 << "0.2";
  }
  void theDifferenceIsRoundedToTheWrittenDecimals() {
    QFETCH(double, counted);
    QFETCH(double, system);
    QFETCH(QString, written);
    QCOMPARE(formatQuantity(quantityDifference(counted, system)), written);
  }
};

// The writes of the repository and the notifier, on the stand-in.
class InventoryWritesTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<InventoryRepository> repository() { return fx->container->read(inventoryRepositoryProvider); }
  InventoryItemsNotifier& notifier() { return fx->container->notifier(inventoryItemsProvider); }

  // Tells three cases apart: no matching request gives the string "no request", a request with an
  // empty body gives null, and otherwise the parsed body is returned. A row that expects null
  // therefore still fails when nothing was sent.
  json lastBody(const QByteArray& method, const QString& path) {
    const QList<Request> sent = fx->service().requestsTo(method, path);
    if (sent.isEmpty()) return json("no request");
    return sent.last().body.isEmpty() ? json() : sent.last().json();
  }

  // Asks through the repository rather than the provider, so the answer shows the stock the
  // service has now and not a list loaded earlier.
  QList<InventoryItem> currentItems() { return runTask(repository()->fetchInventoryItems(QStringLiteral("store-demo"))); }

 private Q_SLOTS:
  void writeBodies_data() {
    QTest::addColumn<StockWrite>("write");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    const StockQuantity three = StockQuantity::whole(3);
    const StockQuantity half = StockQuantity::decimal(2.5);
    // The captures are copies because the row runs after this function has returned, when the
    // locals three and half no longer exist. One quantity is fractional and one whole, so the row
    // covers both JSON number types in a single body.
    QTest::newRow("create") << StockWrite([=](InventoryRepository& r) {
      return r.createInventoryItem(QStringLiteral("store-demo"), QStringLiteral("Bơ"), QStringLiteral("kg"), half,
                                   three);
    }) << QByteArray("POST") << demoStockPath
                            << json{{"name", "Bơ"}, {"unit", "kg"}, {"current_quantity", 2.5}, {"min_quantity", 3}};
    QTest::newRow("update") << StockWrite([=](InventoryRepository& r) {
      return r.updateInventoryItem(QStringLiteral("inv-rice"), QStringLiteral("Gạo"), QStringLiteral("kg"), three);
    }) << QByteArray("PATCH") << QStringLiteral("/inventory/items/inv-rice")
                            << json{{"name", "Gạo"}, {"unit", "kg"}, {"min_quantity", 3}};
    QTest::newRow("adjust with a key") << StockWrite([=](InventoryRepository& r) {
      return r.adjustInventoryItem(QStringLiteral("inv-rice"), QStringLiteral("IMPORT"), half, QStringLiteral("nhập"),
                                   QStringLiteral("key-1"));
    }) << QByteArray("POST") << QStringLiteral("/inventory/items/inv-rice/adjust")
                                       << json{{"type", "IMPORT"},
                                               {"quantity", 2.5},
                                               {"note", "nhập"},
                                               {"client_request_id", "key-1"}};
    // A null key leaves client_request_id out of the body altogether, while a null note is still
    // sent, as an empty string.
    QTest::newRow("adjust without a key, empty note") << StockWrite([=](InventoryRepository& r) {
      return r.adjustInventoryItem(QStringLiteral("inv-rice"), QStringLiteral("EXPORT"), three, QString(), QString());
    }) << QByteArray("POST") << QStringLiteral("/inventory/items/inv-rice/adjust")
                                                      << json{{"type", "EXPORT"}, {"quantity", 3}, {"note", ""}};
    // The expected body is null, meaning that the request goes out without one.
    QTest::newRow("delete") << StockWrite([](InventoryRepository& r) {
      return r.deleteInventoryItem(QStringLiteral("inv-beef"));
    }) << QByteArray("DELETE") << QStringLiteral("/inventory/items/inv-beef") << json();
  }
  void writeBodies() {
    QFETCH(StockWrite, write);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(json, body);
    // The shared pointer returned by repository() lives until the end of this full expression, so
    // the repository outlasts the task that runs on it.
    runTask(write(*repository()));
    const json sent = lastBody(method, path);
    QCOMPARE(sent, body);
    // A whole quantity goes as a JSON integer, a fractional one as a float.
    for (const char* key : {"quantity", "current_quantity", "min_quantity"}) {
      // The comparison above cannot see this, since nlohmann treats 3 and 3.0 as equal. Only keys
      // that the expected body has are checked, so the delete row, with its null body, skips the
      // loop's work.
      if (body.contains(key)) QCOMPARE(sent[key].is_number_integer(), body[key].is_number_integer());
    }
  }

  // An id from outside is one percent-encoded path segment.
  void theIdIsOnePathSegment() {
    // The reply is queued under the encoded path. Left raw, the slash in "a/b?c" would start
    // another segment and the question mark would start a query.
    fx->service().queueReplies("DELETE", QStringLiteral("/inventory/items/a%2Fb%3Fc"), {Reply::empty(204)});
    runTask(repository()->deleteInventoryItem(QStringLiteral("a/b?c")));
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/inventory/items/a%2Fb%3Fc"));
  }

  // IMPORT adds, EXPORT subtracts, STOCKTAKE sets; a repeated key changes nothing.
  void theStandInAdjustsTheStock() {
    const auto adjust = [this](const char* type, StockQuantity quantity, const QString& key) {
      runTask(repository()->adjustInventoryItem(QStringLiteral("inv-rice"), QString::fromLatin1(type), quantity,
                                                QString(), key));
      return stockItemIn(currentItems(), QStringLiteral("inv-rice"))->currentQuantity;
    };
    // The rice starts at 25, so importing 2.5 gives 27.5. The second call repeats the key k1 and
    // must leave 27.5, not 30; the export of 7 then gives 20.5, and the stocktake sets 0 whatever
    // was there before.
    QCOMPARE(adjust("IMPORT", StockQuantity::decimal(2.5), QStringLiteral("k1")), 27.5);
    QCOMPARE(adjust("IMPORT", StockQuantity::decimal(2.5), QStringLiteral("k1")), 27.5);
    QCOMPARE(adjust("EXPORT", StockQuantity::whole(7), QStringLiteral("k2")), 20.5);
    QCOMPARE(adjust("STOCKTAKE", StockQuantity::whole(0), QStringLiteral("k3")), 0.0);
  }

  // An item that a recipe uses is refused with 409 and stays; another goes.
  void deletingAnItemInARecipeIsRefused() {
    try {
      runTask(repository()->deleteInventoryItem(QStringLiteral("inv-coffee")));
      QFAIL("the delete went through");
    } catch (const platform::http::HttpError& error) {
      QCOMPARE(error.status(), 409);
    }
    QVERIFY(stockItemIn(currentItems(), QStringLiteral("inv-coffee")));
    runTask(repository()->deleteInventoryItem(QStringLiteral("inv-beef")));
    QVERIFY(!stockItemIn(currentItems(), QStringLiteral("inv-beef")));
  }

  // A write awaits its reload: the state holds the new list when it returns.
  void aWriteAwaitsTheReload() {
    (void)runTask(fx->container->future(inventoryItemsProvider));
    // The null unit arrives as an empty string and the default quantities as 0, as the body check
    // below shows.
    runTask(notifier().addInventoryItem(QStringLiteral("Bơ lạt"), QString(), StockQuantity(), StockQuantity()));
    // The stock group's refresh after the write may overtake the write's own reload; either way
    // the list that settles holds the write.
    (void)runTask(fx->container->future(inventoryItemsProvider));
    const platform::AsyncValue<QList<InventoryItem>> state = fx->container->read(inventoryItemsProvider);
    QVERIFY(state.isData());
    QVERIFY(std::any_of(state.value().begin(), state.value().end(),
                        [](const InventoryItem& item) { return item.name == QStringLiteral("Bơ lạt"); }));
    QCOMPARE(lastBody("POST", demoStockPath),
             (json{{"name", "Bơ lạt"}, {"unit", ""}, {"current_quantity", 0}, {"min_quantity", 0}}));

    // A stocktake goes through the same adjust path as an import or export, with the type telling
    // them apart, and the 5 replaces the stock instead of being added to it.
    runTask(notifier().recordStocktake(QStringLiteral("inv-rice"), StockQuantity::whole(5), QString(), QString()));
    (void)runTask(fx->container->future(inventoryItemsProvider));
    QCOMPARE(stockItemIn(fx->container->read(inventoryItemsProvider).value(), QStringLiteral("inv-rice"))->currentQuantity,
             5.0);
    QCOMPARE(lastBody("POST", QStringLiteral("/inventory/items/inv-rice/adjust"))["type"], json("STOCKTAKE"));
  }

  // A failed write reaches the caller and nothing reloads.
  void aFailedWriteDoesNotReload() {
    (void)runTask(fx->container->future(inventoryItemsProvider));
    // The first load has already sent a GET for this list. Without clearing it, the check below
    // that no reload went out would fail.
    fx->service().clearRequests();
    fx->service().queueReplies("POST", QStringLiteral("/inventory/items/inv-rice/adjust"),
                               {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(notifier().adjustStock(QStringLiteral("inv-rice"), QStringLiteral("IMPORT"),
                                                            StockQuantity::whole(1), QString(), QStringLiteral("k"))));
    QVERIFY(fx->service().requestsTo("GET", demoStockPath).isEmpty());
    QVERIFY(fx->container->read(inventoryItemsProvider).isData());
  }

  // Without a store the list fails with the no-store error and an add throws it before any
  // request; with nobody signed in an add and a reload do nothing at all.
  void withoutAStoreOrAStaffMember() {
    Staff staff = corvel::test::SignedInStandIn::demoStaff();
    staff.storeId = std::nullopt;
    fx->setCurrentStaff(staff);
    fx->service().clearRequests();
    platform::VirtualScheduler scheduler;
    fx->container->setScheduler(scheduler);
    // The callback does nothing because the test polls the state itself. The returned handle is
    // kept in a local so that the subscription lasts through both halves of the test.
    auto listening = fx->container->listen(inventoryItemsProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(inventoryItemsProvider).hasError());
    QVERIFY_THROWS_EXCEPTION(NoStoreJoinedException,
                             std::rethrow_exception(fx->container->read(inventoryItemsProvider).error()));
    // The exception alone would not show when it was thrown; the empty request list checked next
    // proves that it came before anything was sent.
    QVERIFY_THROWS_EXCEPTION(NoStoreJoinedException,
                             runTask(notifier().addInventoryItem(QStringLiteral("x"), {}, {}, {})));
    QVERIFY(fx->service().requests().isEmpty());

    // Signing out is a different case from having no store: the state leaves its error and becomes
    // data, and the same add that threw above now returns quietly.
    fx->setCurrentStaff(std::nullopt);
    QTRY_VERIFY(fx->container->read(inventoryItemsProvider).isData());
    runTask(notifier().addInventoryItem(QStringLiteral("x"), {}, {}, {}));
    runTask(notifier().reloadInventoryItems());
    QVERIFY(fx->container->read(inventoryItemsProvider).isData());
    QVERIFY(fx->service().requests().isEmpty());
  }

  // A reload passes through loading without the old list and ends in its error; it never throws.
  void aReloadShowsLoadingAndKeepsItsError() {
    (void)runTask(fx->container->future(inventoryItemsProvider));
    // A 400: a 500 of a read would be retried by the client on its own.
    fx->service().queueReplies("GET", demoStockPath, {Reply::error(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("x"))});
    // A QCoro task starts running as soon as it is called, so the state is already loading here.
    // It must be read before runTask, which lets the reload finish and replaces loading with the
    // error.
    QCoro::Task<> reload = notifier().reloadInventoryItems();
    const platform::AsyncValue<QList<InventoryItem>> during = fx->container->read(inventoryItemsProvider);
    QVERIFY(during.isLoading());
    QVERIFY(!during.hasValue());
    runTask(std::move(reload));
    QVERIFY(fx->container->read(inventoryItemsProvider).hasError());
  }

  // Loads answered out of order, or after a switch to another store: only the newest lands.
  void anOlderLoadNeverLands() {
    (void)runTask(fx->container->future(inventoryItemsProvider));
    // Holds the unanswered requests in order of arrival, so the test picks which one is answered
    // first. It is shared with the route's handler, which keeps its own reference. The route's
    // pattern covers any store id, so the request for the other store lands here too.
    auto held = std::make_shared<QList<Responder>>();
    fx->service().routeAsync("GET", QStringLiteral("/stores/:storeId/inventory/items"),
                             [held](const Request&, Responder responder) { held->push_back(responder); });
    QCoro::Task<> older = notifier().reloadInventoryItems();
    // Waiting for each request before starting the next fixes the indexes: 0 is the older reload
    // and 1 the newer.
    QTRY_COMPARE(held->size(), 1);
    QCoro::Task<> newer = notifier().reloadInventoryItems();
    QTRY_COMPARE(held->size(), 2);
    held->at(1).send(Reply::json({{"items", json::array({{{"id", "newer"}}})}}));
    runTask(std::move(newer));
    // The older answer comes last and its task still has to finish, but its list must be dropped:
    // the first id stays "newer".
    held->at(0).send(Reply::json({{"items", json::array({{{"id", "older"}}})}}));
    runTask(std::move(older));
    QCOMPARE(fx->container->read(inventoryItemsProvider).value().first().id, QStringLiteral("newer"));

    // A slow reload of this store, then the staff member moves to another store.
    QCoro::Task<> slow = notifier().reloadInventoryItems();
    QTRY_COMPARE(held->size(), 3);
    Staff elsewhere = corvel::test::SignedInStandIn::demoStaff();
    elsewhere.storeId = QStringLiteral("store-north");
    fx->setCurrentStaff(elsewhere);
    // No reload is called for the new store; the change of staff member alone brings this fourth
    // request, which is index 3, while the slow one for the old store still waits at index 2.
    QTRY_COMPARE(held->size(), 4);
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/store-north/inventory/items"));
    held->at(3).send(Reply::json({{"items", json::array({{{"id", "north"}}})}}));
    QTRY_VERIFY(fx->container->read(inventoryItemsProvider).isData());
    // The reload for the old store is answered only after the new store's list has landed, so
    // letting it through would show one store's stock under another.
    held->at(2).send(Reply::json({{"items", json::array({{{"id", "old-store"}}})}}));
    runTask(std::move(slow));
    QCOMPARE(fx->container->read(inventoryItemsProvider).value().first().id, QStringLiteral("north"));
  }
};

// Both classes use Q_OBJECT inside a source file, so the moc output has to be included at the end,
// after their definitions.
CORVEL_TEST(StockQuantityTest);
CORVEL_TEST(InventoryWritesTest);

#include "tst_inventory_writes.moc"
