#include "app/auth/auth_status.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::PageGoneCase;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace page_gone_test {

void seedDetailOrder(ScreenFixture& f) {
  f.standIn->state().data()["orders"].push_back(
      {{"id", "d1"},
       {"store_id", "store-demo"},
       {"order_number", 51},
       {"table_number", "4"},
       {"created_at", "2026-03-01T08:15:00Z"},
       {"status", "PENDING"},
       {"payment_status", "PENDING"},
       {"total_amount", 120000},
       {"items", json::array({{{"id", "i1"},
                               {"item_name", "Phở"},
                               {"status", "PENDING"},
                               {"item_price", 60000},
                               {"quantity", 2}}})}});
}

void seedCashPayment(ScreenFixture& f) {
  f.standIn->state().data()["payments"] = json::array({{{"id", "p1"},
                                                        {"order_id", "order-1041"},
                                                        {"method", "Cash"},
                                                        {"amount", 120000},
                                                        {"status", "PENDING"},
                                                        {"created_at", "2025-03-01T08:15:00Z"}}});
}

void seedWaitingDelivery(ScreenFixture& f) {
  // A delivery is a remote order of the store.
  f.standIn->state().data()["orders"] = json::array({{{"id", "o1"},
                                                      {"store_id", "store-demo"},
                                                      {"order_number", 7},
                                                      {"status", "READY"},
                                                      {"payment_status", "PAID"},
                                                      {"total_amount", 125000},
                                                      {"is_remote", true},
                                                      {"customer_name", "Hà"},
                                                      {"customer_phone", "0912"},
                                                      {"items", json::array()},
                                                      {"created_at", "2026-03-01T08:15:00Z"}}});
}

void seedKitchenOrder(ScreenFixture& f) {
  const QString created = QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODate);
  f.standIn->state().data()["orders"] = json::array(
      {{{"id", "k1"},
        {"store_id", "store-demo"},
        {"order_number", "k1"},
        {"status", "PREPARING"},
        {"table_number", "5"},
        {"created_at", created.toStdString()},
        {"items", json::array({{{"id", "k1-a"}, {"item_name", "Phở"}, {"status", "PREPARING"}, {"quantity", 1}}})}}});
}

void seedPendingLeave(ScreenFixture& f) {
  f.standIn->queueReplies("GET", QStringLiteral("/me/leave-requests"),
                          {Reply::json(json::array({{{"id", "1"}, {"status", "PENDING"}}}))});
}

const Reply refused = Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("refused"));

// The service asks the demo staff member to accept new terms: the router keeps them on "/consent".
void requireTerms(ScreenFixture& f) {
  for (json& staff : f.standIn->state().data()["staff"]) {
    if (staff.value("id", "") == test::StandIn::demoStaffId) staff["terms_required"] = true;
  }
  f.container->notifier(termsRequiredProvider).set(true);
  f.settle();
}

// A terms acceptance that lands after the sign-out: new tokens of the staff member signed out.
Reply acceptedTerms() {
  return Reply::json({{"access_token", "late-access"},
                      {"refresh_token", "late-refresh"},
                      {"staff", {{"id", "staff-demo"}, {"role", "owner"}, {"store_id", "store-demo"}}},
                      {"permissions", json::array({"orders"})}});
}

// The late acceptance signed nobody in again and stored nothing.
void stillSignedOut(ScreenFixture& f) {
  QCOMPARE(f.container->read(authStatusProvider), AuthStatus::unauthenticated);
  QVERIFY(!f.container->read(currentStaffProvider).signedIn());
  QCOMPARE(test::runTask(f.tokens->readAccessToken()), std::optional<QString>());
}

}  // namespace page_gone_test

using namespace page_gone_test;

// Every write a floor screen starts, with the page taken away while the service holds the reply: the
// reply then lands on nothing. A screen adds its writes here as rows (see tests/support/page_gone.h).
class PageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void aPageGoneMidRequestTouchesNothing_data() {
    QTest::addColumn<PageGoneCase>("pageCase");
    using Away = PageGoneCase::Away;

    const PageGoneCase detailStatus{.location = u"/orders/d1"_qs,
                                    .over = u"/orders"_qs,
                                    .prepare = seedDetailOrder,
                                    .presses = {u"order-status-button"_qs},
                                    .method = "PATCH",
                                    .pattern = u"/orders/:orderId/status"_qs};
    QTest::newRow("order detail: status, back") << detailStatus;
    PageGoneCase detailStatusElsewhere = detailStatus;
    detailStatusElsewhere.away = Away::elsewhere;
    QTest::newRow("order detail: status, elsewhere") << detailStatusElsewhere;
    PageGoneCase detailStatusRefused = detailStatus;
    detailStatusRefused.reply = refused;
    QTest::newRow("order detail: status refused") << detailStatusRefused;

    const PageGoneCase confirmCash{.location = u"/payments/p1/confirm?orderId=order-1041"_qs,
                                   .prepare = seedCashPayment,
                                   .presses = {u"payment-confirm-cash"_qs},
                                   .method = "PATCH",
                                   .pattern = u"/payments/:paymentId/confirm"_qs,
                                   // The confirmation opens on its own, over nothing to go back to.
                                   .away = Away::elsewhere};
    QTest::newRow("payment confirm: cash") << confirmCash;
    PageGoneCase confirmRefused = confirmCash;
    confirmRefused.reply = refused;
    QTest::newRow("payment confirm: cash refused") << confirmRefused;

    QTest::newRow("deliveries: claim") << PageGoneCase{.location = u"/me/deliveries"_qs,
                                                       .prepare = seedWaitingDelivery,
                                                       .presses = {u"delivery-claim"_qs},
                                                       .method = "POST",
                                                       .pattern = u"/stores/:storeId/deliveries/:orderId/claim"_qs};

    QTest::newRow("kitchen: done, sign-out") << PageGoneCase{.location = u"/kitchen"_qs,
                                                             .prepare = seedKitchenOrder,
                                                             .presses = {u"portion-done"_qs},
                                                             .method = "PATCH",
                                                             .pattern = u"/order-items/:itemId/status"_qs,
                                                             .away = Away::signOut};

    QTest::newRow("staff call: handled, sign-out")
        << PageGoneCase{.location = u"/tables"_qs,
                        .presses = {u"goi-nv-xu-ly-table-5"_qs},
                        .method = "POST",
                        .pattern = u"/stores/:storeId/staff-calls/:callId/handle"_qs,
                        .away = Away::signOut};

    QTest::newRow("leave: cancel") << PageGoneCase{.location = u"/me/leave"_qs,
                                                   .prepare = seedPendingLeave,
                                                   .presses = {u"leave-request-1"_qs, u"leave-cancel-confirm"_qs},
                                                   .method = "POST",
                                                   .pattern = u"/me/leave-requests/:id/cancel"_qs};

    // Built field by field: every field of the case is meant.
    PageGoneCase acceptTerms;
    acceptTerms.location = u"/consent"_qs;
    acceptTerms.prepare = requireTerms;
    acceptTerms.presses = {u"consent-terms"_qs, u"consent-privacy"_qs, u"consent-accept"_qs};
    acceptTerms.method = "POST";
    acceptTerms.pattern = u"/me/terms/accept"_qs;
    acceptTerms.away = Away::signOut;
    acceptTerms.reply = acceptedTerms();
    acceptTerms.afterwards = stillSignedOut;
    QTest::newRow("terms consent: accept, sign-out") << acceptTerms;

    PageGoneCase clockOut;
    clockOut.location = u"/me"_qs;
    clockOut.presses = {u"more-clock-out"_qs, u"clock-out-confirm"_qs};
    clockOut.method = "POST";
    clockOut.pattern = u"/attendance/clock-out"_qs;
    clockOut.away = Away::elsewhere;
    QTest::newRow("profile and more: clock out") << clockOut;
  }
  void aPageGoneMidRequestTouchesNothing() {
    QFETCH(PageGoneCase, pageCase);
    test::runPageGoneCase(pageCase);
  }
};

CORVEL_TEST(PageGoneTest);

#include "tst_page_gone.moc"
