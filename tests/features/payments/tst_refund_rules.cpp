#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/payments/cashier_service.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::runTask;
using nlohmann::json;
using platform::http::HttpError;

namespace {

struct RefundRefusal {
  int status = 0;
  QString text;  // as the cashier reads it
};

}  // namespace

// What the service refuses to refund, as the cashier reads it, and a payment refunded in parts.
class RefundRulesTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  // The refusal of a refund of `amount` from p1; none when it went through.
  std::optional<RefundRefusal> refundFromP1(qint64 amount) {
    const std::shared_ptr<CashierService> cashier = fx->container->read(cashierServiceProvider);
    // Only an HttpError counts as a refusal; another exception leaves the helper instead of
    // passing for one.
    try {
      (void)runTask(cashier->refund(QStringLiteral("p1"), amount, QStringLiteral("x"), QString()));
    } catch (const HttpError& error) {
      return RefundRefusal{error.status(), errorMessage(error, AppLocalizationsEn())};
    }
    return std::nullopt;
  }

 private Q_SLOTS:
  void aPaymentIsRefundedInPartsUpToItsAmount() {
    // Replaces the whole list, so p1 is the sole payment and index 0 below is p1.
    fx->service().state().data()["payments"] = json::array({{{"id", "p1"},
                                                             {"order_id", "order-1041"},
                                                             {"method", "CASH"},
                                                             {"amount", 120000},
                                                             {"status", "PAID"},
                                                             {"created_at", "2025-03-01T08:15:00Z"}}});
    std::optional<RefundRefusal> refused = refundFromP1(0);
    QVERIFY(refused);
    QCOMPARE(refused->status, 400);
    QCOMPARE(refused->text, QStringLiteral("The refund amount must be greater than 0."));
    // One above the 120000 paid, with nothing refunded yet: the smallest amount over the limit.
    refused = refundFromP1(120001);
    QVERIFY(refused);
    QCOMPARE(refused->status, 409);
    QCOMPARE(refused->text, QStringLiteral("The refund cannot be more than the customer paid."));

    QVERIFY(!refundFromP1(100000));
    // 120000 − 100000 leaves 20000, which the text names. The refused attempt takes nothing from
    // it, as the exact 20000 still goes through next.
    refused = refundFromP1(30000);
    QVERIFY(refused);
    QCOMPARE(refused->status, 409);
    QCOMPARE(refused->text,
             QStringLiteral("This payment was partly refunded already — at most 20.000đ can still be refunded."));

    // 100000 + 20000 reaches the full amount, and that changes the status.
    QVERIFY(!refundFromP1(20000));
    QCOMPARE(fx->service().state().data()["payments"][0]["status"], "REFUNDED");
    refused = refundFromP1(1000);
    QVERIFY(refused);
    QCOMPARE(refused->text, QStringLiteral("This payment has not been collected, so there is nothing to refund."));
  }
};

CORVEL_TEST(RefundRulesTest);

#include "tst_refund_rules.moc"
