#include "app/core/errors/server_error.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/send_cart.h"
#include "app/features/tables/table_order_screen.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "platform/http/http_error.h"
#include "tests/features/cart/table_order_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using namespace corvel::test::order;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

// QTest keeps the values of a data row as QVariants, so a Reply must be a known metatype before it
// can fill the "failure" column and be fetched back.
Q_DECLARE_METATYPE(corvel::devservice::Reply)

namespace {

// The toasts are compared word for word in English, so the locale is fixed here rather than left
// to the fixture's default.
ScreenOptions englishScreen() { return ScreenOptions{.locale = QLocale(QLocale::English)}; }

// Five is the sum of the quantities, 2 + 3, not the number of cart lines, which is 2.
const QString sentFive = QStringLiteral("Sent 5 items to the kitchen");

}  // namespace

// Sending the cart against the stand-in: what reaches the service, the toast and where the screen
// goes.
class SendCartTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // QTest runs this once before the first test function, so the test CA is trusted before a
  // fixture sends its first request.
  void initTestCase() { test::trustTestCa(); }

  // Lines of 2 and 3; before the send that counts, the stand-in may record a first attempt
  // whose reply is lost (and then cancel that order), or answer with "replayed" as a text.
  void theOutcomeOfASend_data() {
    QTest::addColumn<bool>("lostFirstReply");
    QTest::addColumn<bool>("cancelledMeanwhile");
    QTest::addColumn<bool>("replayedAsText");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("ordersAdded");
    QTest::newRow("a new order counts items") << false << false << false << sentFive << true << 1;
    QTest::newRow("a lost reply, then the resend")
        << true << false << false
        << QStringLiteral(
               "These items were already sent to the kitchen on the previous attempt (unstable network) — not sent "
               "again.")
        << true << 1;
    // This row ends with an error toast and still leaves for "/orders": the resend got an answer,
    // but the order it refers to is cancelled.
    QTest::newRow("the earlier attempt was cancelled")
        << true << true << false
        << QStringLiteral(
               "The order from the previous attempt was cancelled — nothing new went to the kitchen. To order again, "
               "pick the items again.")
        << false << 1;
    QTest::newRow("replayed as a text is not replayed") << false << false << true << sentFive << true << 0;
  }
  void theOutcomeOfASend() {
    QFETCH(bool, lostFirstReply);
    QFETCH(bool, cancelledMeanwhile);
    QFETCH(bool, replayedAsText);
    QFETCH(QString, toast);
    QFETCH(bool, success);
    QFETCH(int, ordersAdded);
    ScreenFixture f(englishScreen());
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    addToCart(screen, QStringLiteral("dish-bac-xiu"), 2);
    addToCart(screen, QStringLiteral("dish-mooncake"), 3);
    // Taken before the first attempt, so that an order recorded behind a lost reply counts towards
    // ordersAdded.
    const int before = ordersOfSession(f);

    if (lostFirstReply) {
      // The order is recorded and then the reply is dropped, so the service has the order while
      // the screen sees a failure.
      f.standIn->dropAfterProcessing("POST", ordersPath);
      QVERIFY(f.click(QStringLiteral("order-send")));
      QTRY_VERIFY(!screen->sender()->sending());
      QCOMPARE(toastsShown(f).last()->bar()->severity(), InfoBarSeverity::error);
      QCOMPARE(f.topPage(), screen);
      // The cart must survive the failure whole, because the resend is recognised by the same id
      // with the same items.
      QCOMPARE(screen->cart()->cartItemCount(), 5);
      if (cancelledMeanwhile) {
        for (json& entry : f.standIn->state().data()["orders"]) {
          if (entry.value("client_order_id", "") == clientOrderIdsSent(f).first().toStdString())
            entry["status"] = "CANCELLED";
        }
      }
    }
    if (replayedAsText) {
      f.standIn->queueReplies(
          "POST", ordersPath,
          {Reply::json({{"order_id", "order-x"}, {"status", "PENDING"}, {"replayed", "true"}}, 201)});
    }
    QVERIFY(f.click(QStringLiteral("order-send")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    QCOMPARE(lastToast(f), toast);
    QCOMPARE(toastsShown(f).last()->bar()->severity(), success ? InfoBarSeverity::success : InfoBarSeverity::error);
    // With a lost reply the first attempt adds 1 and the resend adds 0, so the difference is 1 and
    // not 2.
    QCOMPARE(ordersOfSession(f) - before, ordersAdded);
    const QStringList ids = clientOrderIdsSent(f);
    QCOMPARE(ids.size(), lostFirstReply ? 2 : 1);
    // After a lost reply this compares two attempts; with a single send, first and last are the
    // same entry. The check for an empty id below keeps two missing ids from passing as equal.
    QCOMPARE(ids.first(), ids.last());
    QVERIFY(!ids.first().isEmpty());
  }

  // The id a send carries again after a failure: a new one after ORDER_KEY_CONFLICT, the same
  // after any other failure. The cart stays, the flag is cleared and the error is shown.
  void theIdAfterAFailure_data() {
    QTest::addColumn<Reply>("failure");
    QTest::addColumn<QString>("toastStart");
    QTest::addColumn<bool>("sameId");
    QTest::newRow("ORDER_KEY_CONFLICT") << Reply::error(409, QStringLiteral("ORDER_KEY_CONFLICT"),
                                                        QStringLiteral("key used"))
                                        << QStringLiteral("The cart changed since the last attempt.") << false;
    // An empty toastStart means that the wording is not checked for this row, only that the toast
    // is an error.
    QTest::newRow("no reply") << Reply::drop() << QString() << true;
    QTest::newRow("a server error") << Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom"))
                                    << QString() << true;
  }
  void theIdAfterAFailure() {
    QFETCH(Reply, failure);
    QFETCH(QString, toastStart);
    QFETCH(bool, sameId);
    ScreenFixture f(englishScreen());
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    addToCart(screen, QStringLiteral("dish-bac-xiu"), 2);
    const int before = ordersOfSession(f);
    f.standIn->queueReplies("POST", ordersPath, {failure});
    QVERIFY(f.click(QStringLiteral("order-send")));
    QTRY_VERIFY(!screen->sender()->sending());
    QCOMPARE(toastsShown(f).last()->bar()->severity(), InfoBarSeverity::error);
    if (!toastStart.isEmpty()) QVERIFY2(lastToast(f).startsWith(toastStart), qPrintable(lastToast(f)));
    QCOMPARE(f.topPage(), screen);
    QCOMPARE(screen->cart()->lines().size(), 1);
    // Unlike a reply dropped after processing, these failures leave no order behind, so the
    // successful second press accounts for the whole difference of 1.
    QCOMPARE(ordersOfSession(f), before);

    QVERIFY(f.click(QStringLiteral("order-send")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    const QStringList ids = clientOrderIdsSent(f);
    QCOMPARE(ids.size(), 2);
    // Comparing the equality itself with sameId lets one line demand equal ids in two rows and
    // different ids in the conflict row.
    QCOMPARE(ids.first() == ids.last(), sameId);
    QCOMPARE(ordersOfSession(f), before + 1);
  }

  // While a send waits for its reply, a second press and a second call send nothing.
  void twoPressesWhileSendingSendOnce() {
    ScreenFixture f(englishScreen());
    // Responders are parked here unanswered, which keeps the send in flight until the test
    // replies.
    QList<Responder> held;
    f.standIn->routeAsync("POST", QStringLiteral("/table-sessions/:sessionId/orders"),
                          [&held](const Request&, Responder responder) { held.append(responder); });
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    addToCart(screen, QStringLiteral("dish-bac-xiu"), 1);
    QVERIFY(f.click(QStringLiteral("order-send")));
    // Waiting for the request to arrive, not just for the click, makes sure the checks below run
    // in the middle of a send.
    QTRY_COMPARE(held.size(), 1);
    QVERIFY(screen->sender()->sending());
    QVERIFY(!f.find(QStringLiteral("order-send"))->isEnabled());
    QVERIFY(f.click(QStringLiteral("order-send")));
    // The direct call goes round the disabled button, so it tests the sender's own guard. It is
    // spawned and not awaited, as the first send is still open.
    platform::spawn(screen->sender()->sendCartToKitchen(), QStringLiteral("[test] "));
    // An unwanted second request needs time to arrive; counting straight after the call could pass
    // too early.
    f.settle();
    QCOMPARE(f.standIn->requestsTo("POST", ordersPath).size(), 1);
    held.first().send(Reply::json({{"order_id", "order-x"}, {"status", "PENDING"}, {"replayed", false}}, 201));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    QCOMPARE(lastToast(f), QStringLiteral("Sent 1 items to the kitchen"));
    QCOMPARE(f.standIn->requestsTo("POST", ordersPath).size(), 1);
  }

  // Back and a reply leave the screen: a pop over another page, "/tables" with nothing under it.
  void leavingTheScreen_data() {
    QTest::addColumn<QString>("under");
    QTest::addColumn<bool>("byReply");
    QTest::addColumn<QString>("location");
    QTest::newRow("back over a page") << QStringLiteral("/orders") << false << QStringLiteral("/orders");
    QTest::newRow("back with nothing under") << QString() << false << QStringLiteral("/tables");
    QTest::newRow("a reply with nothing under") << QString() << true << QStringLiteral("/tables");
  }
  void leavingTheScreen() {
    QFETCH(QString, under);
    QFETCH(bool, byReply);
    QFETCH(QString, location);
    ScreenFixture f(englishScreen());
    TableOrderScreen* screen = openOrderScreen(f, under);
    QVERIFY(screen);
    // Checks the starting point: if the router can pop, there must be a page underneath. Without
    // this, the "/tables" rows could start from the wrong stack and test something else.
    QVERIFY(!f.router->canPop() || !under.isEmpty());
    if (byReply) {
      addToCart(screen, QStringLiteral("dish-bac-xiu"), 1);
      QVERIFY(f.click(QStringLiteral("order-send")));
    } else {
      QVERIFY(f.click(QStringLiteral("order-back")));
    }
    QTRY_COMPARE(f.location(), location);
  }

  // The stand-in replays a seen id with the same items and refuses it with other items.
  void theStandInKeysOrdersByClientId() {
    // No screen is opened: the repository is called directly, so the ids and items are exactly
    // those written here.
    ScreenFixture f;
    const std::shared_ptr<TablesRepository> tables = f.container->read(tablesRepositoryProvider);
    const json items = json::array({{{"menu_item_id", "dish-bac-xiu"}, {"quantity", 2}}});
    const TableOrderResult first = test::runTask(tables->submitTableOrder(sessionId, QStringLiteral("k-1"), items));
    QVERIFY(!first.replayed);
    const TableOrderResult again = test::runTask(tables->submitTableOrder(sessionId, QStringLiteral("k-1"), items));
    QVERIFY(again.replayed);
    QCOMPARE(again.status, QStringLiteral("PENDING"));
    // The same dish and the same id "k-1", with quantity 3 instead of 2, so the quantity alone
    // makes the items differ.
    const json other = json::array({{{"menu_item_id", "dish-bac-xiu"}, {"quantity", 3}}});
    // The refusal surfaces as an exception from runTask. If nothing is thrown, QFAIL ends the
    // test, so a silent acceptance can't slip through.
    try {
      (void)test::runTask(tables->submitTableOrder(sessionId, QStringLiteral("k-1"), other));
      QFAIL("the other items were taken");
    } catch (const platform::http::HttpError& error) {
      QCOMPARE(errorCodeOf(error), QStringLiteral("ORDER_KEY_CONFLICT"));
    }
    // The kitchen reads the dish's name and price from the menu.
    const json& recorded = f.standIn->state().data()["orders"].back();
    QCOMPARE(recorded["items"][0].value("item_name", ""), std::string("Bạc xỉu"));
    // 2 × 32000 = 64000. The last order is still the first submission: had the refused one been
    // recorded, the total would be 3 × 32000 = 96000.
    QCOMPARE(recorded["total_amount"].get<qint64>(), 64000);
  }
};

CORVEL_TEST(SendCartTest);

#include "tst_send_cart.moc"
