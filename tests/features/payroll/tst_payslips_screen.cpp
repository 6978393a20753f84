#include "app/features/payroll/other_periods_list.h"
#include "app/features/payroll/payroll_providers.h"
#include "app/features/payroll/payslip_breakdown.h"
#include "app/features/payroll/payslip_hero_card.h"
#include "app/features/payroll/payslips_screen.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/refresh_button.h"
#include "app/ui/states/page_state_stack.h"
#include "devservice/routes.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace payslips_screen_test {

PayslipsScreen* payslipsPage(ScreenFixture& app) { return app.find<PayslipsScreen>(QStringLiteral("payslips-screen")); }

// Tests for null first, so it can be polled before the route has built the screen.
bool showsPage(ScreenFixture& app) {
  PayslipsScreen* screen = payslipsPage(app);
  return screen && screen->page()->shown() == PageStateStack::Shown::page;
}

// Gives an empty text while there is no card, so a waiting comparison can call it at any time.
QString heroPeriod(ScreenFixture& app) {
  auto* hero = app.find<PayslipHeroCard>(QStringLiteral("payslip-hero"));
  return hero ? hero->periodText() : QString();
}

// The labels of the other periods, in order.
QStringList otherPeriodLabels(ScreenFixture& app) {
  QStringList labels;
  auto* list = app.find<OtherPeriodsList>(QStringLiteral("other-periods"));
  // A hidden list counts as empty, whatever rows it may still hold.
  if (!list || !list->isVisible()) return labels;
  // The cast is unchecked: it relies on the list holding nothing but OtherPeriodRow widgets.
  for (const QString& key : list->rows()->keys())
    labels.append(static_cast<OtherPeriodRow*>(list->rows()->childFor(key))->labelText());
  return labels;
}

// No dates are given, so the label comes from the month: payslipJson("c", 3) shows as "Period
// 03/2024". Distinct months tell the payslips apart on screen.
json payslipJson(const char* id, int month) {
  return json{{"id", id}, {"period_month", month}, {"period_year", 2024}, {"net", 1000 * month}};
}

// isVisible is also false when a parent is hidden, so a widget behind another page state counts as
// not shown.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

}  // namespace payslips_screen_test

using namespace payslips_screen_test;

// The payslips page on the stand-in.
class PayslipsScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this once before the first test, so the test CA is trusted before any fixture
  // exists.
  void initTestCase() { test::trustTestCa(); }

  void showsTheLatestAndSwitchesPeriods() {
    // The locale is fixed because the texts below are compared in English.
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    auto* hero = app.find<PayslipHeroCard>(QStringLiteral("payslip-hero"));
    // September and November of one year would print both months but one year; here October to
    // November 2026 does the same.
    QCOMPARE(hero->periodText(), QStringLiteral("Period 26/10–25/11/2026"));
    QCOMPARE(hero->netText(), QStringLiteral("4.915.000đ"));
    QCOMPARE(hero->captionText(), QStringLiteral("Net pay · 160.5 hours worked"));
    QVERIFY(isShown(app, QStringLiteral("locked-badge")));
    auto* deduction = app.find<PayslipLineRow>(QStringLiteral("payslip-line-2"));
    // The sign is a true minus, not a hyphen, and amounts group thousands with dots even in
    // English.
    QCOMPARE(deduction->amountText(), QStringLiteral("−200.000đ"));
    QCOMPARE(deduction->amountColor(), QColor::fromRgb(palette::dangerText));
    QCOMPARE(app.find<PayslipLineRow>(QStringLiteral("payslip-line-1"))->amountText(), QStringLiteral("300.000đ"));
    // This pointer is used again after both switches, so the list widget must be kept and updated,
    // not rebuilt, when the shown period changes.
    auto* list = app.find<OtherPeriodsList>(QStringLiteral("other-periods"));
    QCOMPARE(list->titleText(), QStringLiteral("Previous periods"));
    QCOMPARE(otherPeriodLabels(app),
             (QStringList{QStringLiteral("Period 26/09–25/10/2026"), QStringLiteral("Period 09/2026")}));
    QVERIFY(isShown(app, QStringLiteral("payslip-reference-note")));
    QVERIFY(!isShown(app, QStringLiteral("payslips-empty")));
    QCOMPARE(app.find<OtherPeriodRow>(QStringLiteral("other-period-id:payslip-2026-09"))->toolTip(),
             QStringLiteral("View this period"));

    // The third has no lines: its gross alone.
    QVERIFY(app.click(QStringLiteral("other-period-id:payslip-2026-09")));
    // The picked payslip leaves the list and the latest joins it, still in the order of the reply.
    // The title changes because not all the listed periods are earlier ones now.
    QTRY_COMPARE(heroPeriod(app), QStringLiteral("Period 09/2026"));
    QCOMPARE(list->titleText(), QStringLiteral("Other periods"));
    QCOMPARE(otherPeriodLabels(app),
             (QStringList{QStringLiteral("Period 26/10–25/11/2026"), QStringLiteral("Period 26/09–25/10/2026")}));
    auto* breakdown = app.find<PayslipBreakdown>(QStringLiteral("payslip-breakdown"));
    QCOMPARE(breakdown->rows()->count(), 1);
    auto* gross = static_cast<PayslipLineRow*>(breakdown->rows()->childFor(breakdown->rows()->keys().first()));
    QCOMPARE(gross->labelText(), QStringLiteral("Gross"));
    QCOMPARE(gross->amountText(), QStringLiteral("4.200.000đ"));

    QVERIFY(app.click(QStringLiteral("other-period-id:payslip-2026-11")));
    // Showing the latest again, through its own row, brings the first title back.
    QTRY_COMPARE(list->titleText(), QStringLiteral("Previous periods"));
  }

  // Years of payslips: the other periods build the rows in view, and the last one, made when it
  // comes into view, shows its period and picks its payslip.
  void aLongHistoryBuildsTheRowsInView() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    json all = json::array();
    for (int i = 0; i < 300; ++i) {
      // The last one, i = 299, has month 299 % 12 + 1 = 12 and year 2000 + 299 / 12 = 2024, which
      // is the label expected below.
      all.push_back(json{{"id", "p" + std::to_string(i)}, {"period_month", i % 12 + 1}, {"period_year", 2000 + i / 12},
                         {"net", 1000}});
    }
    app.standIn->queueReplies("GET", QStringLiteral("/me/payslips"), {Reply::json(all)});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    KeyedList* rows = app.find<OtherPeriodsList>(QStringLiteral("other-periods"))->rows();
    // 300 payslips less the one shown above the list.
    QTRY_COMPARE(rows->count(), qsizetype(299));
    // The bound is loose on purpose: the number of rows in view depends on the window, but it must
    // stay far from 299. The count is printed on failure.
    QVERIFY2(test::builtRows(*rows) < 100, qPrintable(QString::number(test::builtRows(*rows))));
    const QString last = QStringLiteral("other-period-id:p299");
    // The row has to be scrolled to first, as rows outside the view may not exist yet and could
    // not be clicked.
    auto* row = static_cast<OtherPeriodRow*>(test::scrollToRow(*rows, last));
    QVERIFY(row);
    QCOMPARE(row->labelText(), QStringLiteral("Period 12/2024"));
    // Checked again because scrolling to the end must not leave all the rows on the way built.
    QVERIFY(test::builtRows(*rows) < 100);
    QVERIFY(app.click(last));
    QTRY_COMPARE(heroPeriod(app), QStringLiteral("Period 12/2024"));
  }

  void anEmptyListShowsTheEmptyView_data() {
    QTest::addColumn<json>("reply");
    QTest::newRow("empty") << json::array();
    QTest::newRow("null") << json();
  }
  void anEmptyListShowsTheEmptyView() {
    QFETCH(json, reply);
    // No locale is set: this test looks at which widgets show, not at their texts.
    ScreenFixture app;
    app.standIn->queueReplies("GET", QStringLiteral("/me/payslips"), {Reply::json(reply)});
    app.go(QStringLiteral("/me/payslips"));
    // An empty list is a successful load, so the stack shows its normal page with the empty view
    // and the header inside it.
    QTRY_VERIFY(showsPage(app));
    QVERIFY(isShown(app, QStringLiteral("payslips-empty")));
    QVERIFY(isShown(app, QStringLiteral("payslips-header")));
    QVERIFY(!isShown(app, QStringLiteral("payslip-hero")));
    QVERIFY(!isShown(app, QStringLiteral("payslip-reference-note")));
  }

  void onePayslipHasNoOtherPeriods() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // Without dates or a month the label falls through to the hours, 450 / 60 = 7.5.
    app.standIn->queueReplies("GET", QStringLiteral("/me/payslips"),
                              {Reply::json(json::array({{{"id", "p"}, {"minutes_worked", 450}, {"net", 5}}}))});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    // The label is the work units: the caption does not repeat them.
    QCOMPARE(heroPeriod(app), QStringLiteral("7.5 hours worked"));
    QCOMPARE(app.find<PayslipHeroCard>(QStringLiteral("payslip-hero"))->captionText(), QStringLiteral("Net pay"));
    QVERIFY(!isShown(app, QStringLiteral("other-periods")));
    QVERIFY(isShown(app, QStringLiteral("payslip-reference-note")));
  }

  // The picked payslip stays through a reload; once it is gone the first one shows.
  void thePickSurvivesAReloadUntilItsPayslipIsGone() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    const json three = json::array({payslipJson("a", 1), payslipJson("b", 2), payslipJson("c", 3)});
    // One reply for each load: the first, a reload that still has c, and a reload without it.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/payslips"),
        {Reply::json(three), Reply::json(three), Reply::json(json::array({payslipJson("a", 1), payslipJson("b", 2)}))});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    QVERIFY(app.click(QStringLiteral("other-period-id:c")));
    QTRY_COMPARE(heroPeriod(app), QStringLiteral("Period 03/2024"));
    app.container->refresh(payslipsProvider);
    // The hero reads the same before and after this reload, so its text cannot tell when the
    // reload is done. The test waits for the second request, then for data, and compares after
    // that.
    QTRY_COMPARE(app.standIn->requestsTo("GET", QStringLiteral("/me/payslips")).size(), 2);
    app.settle();
    QTRY_VERIFY(app.container->read(payslipsProvider).isData());
    QCOMPARE(heroPeriod(app), QStringLiteral("Period 03/2024"));
    app.container->refresh(payslipsProvider);
    // The pick "id:c" matches nothing in the third reply, so the choice falls back to a, the
    // January payslip.
    QTRY_COMPARE(heroPeriod(app), QStringLiteral("Period 01/2024"));
    QCOMPARE(otherPeriodLabels(app), QStringList{QStringLiteral("Period 02/2024")});
  }

  // Two payslips without an id are each reachable.
  void payslipsWithoutAnIdArePickedByPosition() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies("GET", QStringLiteral("/me/payslips"),
                              {Reply::json(json::array({payslipJson("", 1), payslipJson("", 2)}))});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    QCOMPARE(otherPeriodLabels(app), QStringList{QStringLiteral("Period 02/2024")});
    // The key carries the index in the reply, counted from 0, so pos:1 is the February payslip.
    QVERIFY(app.click(QStringLiteral("other-period-pos:1")));
    QTRY_COMPARE(heroPeriod(app), QStringLiteral("Period 02/2024"));
    QCOMPARE(otherPeriodLabels(app), QStringList{QStringLiteral("Period 01/2024")});
  }

  // A failed reload after data gives the whole page to the error; Retry loads again from nothing.
  void aFailedReloadShowsTheErrorOverThePage() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // The second reply arrives normally but holds net as a text, so the load fails while being
    // read. The third has month 4, which tells the retried data from the first payslip of month 1.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/payslips"),
        {Reply::json(json::array({payslipJson("a", 1)})), Reply::json(json::array({{{"net", "150000"}}})),
         Reply::json(json::array({payslipJson("a", 4)}))});
    app.go(QStringLiteral("/me/payslips"));
    QTRY_VERIFY(showsPage(app));
    auto* refresh = payslipsPage(app)->findChild<RefreshButton*>();
    QVERIFY(refresh);
    QTest::mouseClick(refresh->tile(), Qt::LeftButton);
    // The error takes the place of the old data, so the hero is hidden and not left on screen with
    // outdated amounts.
    QTRY_VERIFY(payslipsPage(app)->page()->shown() == PageStateStack::Shown::error);
    QVERIFY(isShown(app, QStringLiteral("page-error")));
    QVERIFY(!isShown(app, QStringLiteral("payslip-hero")));
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    QTRY_VERIFY(showsPage(app));
    QCOMPARE(heroPeriod(app), QStringLiteral("Period 04/2024"));
  }

  void aFirstLoadShowsTheLoader() {
    ScreenFixture app;
    // Keeps the responder so the request stays unanswered until the test sends a reply. That holds
    // the page in its loading state for as long as the checks need.
    std::optional<devservice::Responder> held;
    app.standIn->routeAsync("GET", QStringLiteral("/me/payslips"),
                            [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    app.go(QStringLiteral("/me/payslips"));
    // A filled optional proves that the request has arrived, so the loader seen next belongs to a
    // load in progress.
    QTRY_VERIFY(held.has_value());
    QVERIFY(payslipsPage(app)->page()->shown() == PageStateStack::Shown::loader);
    QVERIFY(isShown(app, QStringLiteral("page-loader")));
    // An empty list is enough to end the load, as it also leads to the page state.
    held->send(Reply::json(json::array()));
    QTRY_VERIFY(showsPage(app));
  }
};

CORVEL_TEST(PayslipsScreenTest);

#include "tst_payslips_screen.moc"
