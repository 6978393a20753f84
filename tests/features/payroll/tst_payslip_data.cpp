#include "app/core/json/json_reader.h"
#include "app/features/payroll/payroll_providers.h"
#include "app/features/payroll/payslip.h"
#include "app/features/payroll/payslip_choice.h"
#include "app/features/payroll/payslip_format.h"
#include "app/features/payroll/payslip_repository.h"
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

namespace payslip_data_test {

// Sets the id alone, as the choice cases differ in nothing else.
Payslip payslipWith(const QString& id) {
  Payslip payslip;
  payslip.id = id;
  return payslip;
}

}  // namespace payslip_data_test

using namespace payslip_data_test;

// The payslip as the service sends it, and the texts made from it.
class PayslipDataTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsAPayslip() {
    // Numbers may come as decimals: 450.9 minutes are cut to 450, not rounded, and 150000.0 reads
    // as a whole amount. The keys left out here, such as the salary mode, test the defaults.
    const Payslip payslip =
        Payslip::fromJson({{"id", "p1"},
                           {"minutes_worked", 450.9},
                           {"net", 150000.0},
                           {"gross", 200000},
                           {"deductions", 50000},
                           {"lines", json::array({{{"label", "Phạt"}, {"kind", "DEDUCTION"}, {"amount", 50000}},
                                                  {{"label", "Lương"}, {"kind", nullptr}}})},
                           {"period_start", "2024-05-01"}});
    QCOMPARE(payslip.minutesWorked, qint64(450));
    QCOMPARE(payslip.net, qint64(150000));
    QCOMPARE(payslip.salaryMode, QStringLiteral("HOUR"));
    QCOMPARE(payslip.lines.size(), 2);
    QVERIFY(payslip.lines[0].isDeduction());
    // A null kind reads as an earning, and the missing amount of the same line as 0.
    QCOMPARE(payslip.lines[1].kind, QStringLiteral("EARNING"));
    QCOMPARE(payslip.lines[1].amount, qint64(0));
    // A missing date stays an empty string; the label code later treats that as no date.
    QCOMPARE(payslip.periodEnd, QString());
  }

  void monthAndYearFallBack_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("year");
    // With both pairs present the period keys win: 5/2024, not 3/2020.
    QTest::newRow("period keys") << json{{"period_month", 5}, {"period_year", 2024}, {"month", 3}, {"year", 2020}}
                                 << qint64(5) << qint64(2024);
    QTest::newRow("short keys") << json{{"month", 3}, {"year", 2023}} << qint64(3) << qint64(2023);
    // Null counts as missing, so the short keys step in.
    QTest::newRow("period keys null") << json{{"period_month", nullptr},
                                              {"period_year", nullptr},
                                              {"month", 3},
                                              {"year", 2023}}
                                      << qint64(3) << qint64(2023);
    // 0 stands for no month or year, and the period label relies on it.
    QTest::newRow("none") << json::object() << qint64(0) << qint64(0);
  }
  void monthAndYearFallBack() {
    QFETCH(json, value);
    QFETCH(qint64, month);
    QFETCH(qint64, year);
    const Payslip payslip = Payslip::fromJson(value);
    QCOMPARE(payslip.periodMonth, month);
    QCOMPARE(payslip.periodYear, year);
  }

  // Missing or null values get defaults, but a value of the wrong kind fails the read, even when
  // the text holds a number. The error names the model being read and the key.
  void aWrongKindFails_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::newRow("net a text") << json{{"net", "150000"}} << "Payslip"
                                << "net";
    QTest::newRow("gross a bool") << json{{"gross", true}} << "Payslip"
                                  << "gross";
    QTest::newRow("deductions a text") << json{{"deductions", "0"}} << "Payslip"
                                       << "deductions";
    QTest::newRow("month a text") << json{{"month", "3"}} << "Payslip"
                                  << "month";
    QTest::newRow("lines an object") << json{{"lines", json::object()}} << "Payslip"
                                     << "lines";
    // The element itself is wrong, so there is no key to name and the error carries an empty one.
    QTest::newRow("a line not an object") << json{{"lines", json::array({5})}} << "PayslipLine"
                                          << "";
    // The fault lies inside a line, so the error names PayslipLine and not the payslip around it.
    QTest::newRow("an amount a text") << json{{"lines", json::array({{{"amount", "5"}}})}} << "PayslipLine"
                                      << "amount";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, model);
    QFETCH(QString, key);
    verifyFormatError([&] { return Payslip::fromJson(value); }, model, key);
  }

  void workUnits_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    // 450 / 60 = 7.5. The 3 days are there to show that HOUR ignores them; the decimal mark
    // follows the language.
    QTest::newRow("450 minutes") << "HOUR" << qint64(450) << qint64(3) << "7.5 hours worked"
                                 << "7,5 giờ công";
    // 125 / 60 = 2.083, shown with one decimal as 2.1.
    QTest::newRow("125 minutes") << "HOUR" << qint64(125) << qint64(0) << "2.1 hours worked"
                                 << "2,1 giờ công";
    // 9 / 60 = 0.15 is a tie that must go up to 0.2. As a double 0.15 lies just below the tie, so
    // formatting the quotient directly with one decimal would give 0.1.
    QTest::newRow("9 minutes") << "HOUR" << qint64(9) << qint64(0) << "0.2 hours worked"
                               << "0,2 giờ công";
    QTest::newRow("no minutes") << "HOUR" << qint64(0) << qint64(0) << "0.0 hours worked"
                                << "0,0 giờ công";
    // A mode that is neither DAY nor MONTH falls back to hours: 60 minutes give 1.0 and the 5 days
    // are ignored.
    QTest::newRow("an unknown mode counts hours") << "WEEK" << qint64(60) << qint64(5) << "1.0 hours worked"
                                                  << "1,0 giờ công";
    // DAY and MONTH both count days, so the 450 minutes must not show up.
    QTest::newRow("DAY") << "DAY" << qint64(450) << qint64(22) << "22 days worked"
                         << "22 ngày công";
    QTest::newRow("MONTH") << "MONTH" << qint64(450) << qint64(22) << "22 days worked"
                           << "22 ngày công";
  }
  void workUnits() {
    QFETCH(QString, mode);
    QFETCH(qint64, minutes);
    QFETCH(qint64, days);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    Payslip payslip;
    payslip.salaryMode = mode;
    payslip.minutesWorked = minutes;
    payslip.daysWorked = days;
    QCOMPARE(payslipWorkUnitsText(AppLocalizationsEn(), payslip), en);
    QCOMPARE(payslipWorkUnitsText(AppLocalizationsVi(), payslip), vi);
  }

  // The label is tried in steps: two valid dates, then month and year, then the work units. The
  // start date drops the parts it shares with the end date: month and year in the first row, the
  // year alone in the second, nothing in the third.
  void periodLabel_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("year");
    QTest::addColumn<QString>("en");
    QTest::newRow("same month") << "2024-05-01"
                                << "2024-05-31" << qint64(0) << qint64(0) << "Period 01–31/05/2024";
    QTest::newRow("other month") << "2024-04-26"
                                 << "2024-05-25" << qint64(0) << qint64(0) << "Period 26/04–25/05/2024";
    QTest::newRow("other year") << "2023-12-26"
                                << "2024-01-25" << qint64(0) << qint64(0) << "Period 26/12/2023–25/01/2024";
    // Whatever follows the date is ignored, with either separator, and valid dates win over the
    // month and year given beside them.
    QTest::newRow("with times") << "2024-04-26T00:00:00Z"
                                << "2024-05-25 23:59:59" << qint64(5) << qint64(2024) << "Period 26/04–25/05/2024";
    QTest::newRow("no texts, month and year") << ""
                                              << "" << qint64(5) << qint64(2024) << "Period 05/2024";
    // "2024-5-1" has 8 characters where a date needs 10, so the dates are dropped although the end
    // is valid.
    QTest::newRow("a text shorter than a date") << "2024-5-1"
                                                << "2024-05-31" << qint64(5) << qint64(2024) << "Period 05/2024";
    // February has no 30th, so the dates fail; a year with month 0 is not enough either, which
    // leaves the work units.
    QTest::newRow("not a date") << "2024-02-30"
                                << "2024-03-25" << qint64(0) << qint64(2024) << "7.5 hours worked";
    QTest::newRow("nothing") << ""
                             << "" << qint64(0) << qint64(0) << "7.5 hours worked";
  }
  void periodLabel() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qint64, month);
    QFETCH(qint64, year);
    QFETCH(QString, en);
    Payslip payslip;
    // 450 minutes make the last fallback recognisable as 7.5 hours.
    payslip.minutesWorked = 450;
    payslip.periodStart = start;
    payslip.periodEnd = end;
    payslip.periodMonth = month;
    payslip.periodYear = year;
    QCOMPARE(payslipPeriodLabel(AppLocalizationsEn(), payslip), en);
    // The Vietnamese label is compared by its opening word alone: it must be a period in the same
    // cases as the English one, and work units in the others.
    QCOMPARE(payslipPeriodLabel(AppLocalizationsVi(), payslip).startsWith(QStringLiteral("Kỳ ")),
             en.startsWith(QStringLiteral("Period ")));
  }

  // A pick is a key, "id:" plus the id or "pos:" plus the index for a payslip without one. "shown"
  // and "others" are indexes into the list, and "latest" holds when index 0 is shown.
  void choice_data() {
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("picked");  // empty: none
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<qsizetype>>("others");
    QTest::addColumn<bool>("latest");
    const QStringList three{"a", "b", "c"};
    QTest::newRow("at first the latest") << three << "" << 0 << QList<qsizetype>{1, 2} << true;
    QTest::newRow("the third picked") << three << "id:c" << 2 << QList<qsizetype>{0, 1} << false;
    QTest::newRow("the first picked again") << three << "id:a" << 0 << QList<qsizetype>{1, 2} << true;
    // A pick that matches nothing falls back to the first payslip instead of showing none.
    QTest::newRow("the picked one gone") << QStringList{"a", "b"} << "id:c" << 0 << QList<qsizetype>{1} << true;
    // Index 2 repeats the id of index 0, so its key "id:a" would lead back to index 0; it could
    // not be reached and is left out.
    QTest::newRow("a repeated id is not listed")
        << QStringList{"a", "b", "a"} << "" << 0 << QList<qsizetype>{1} << true;
    // Empty ids are not repeats of each other: both entries stay, told apart by position.
    QTest::newRow("two without an id, the second picked")
        << QStringList{"a", "", ""} << "pos:2" << 2 << QList<qsizetype>{0, 1} << false;
    QTest::newRow("two without an id, the first shown")
        << QStringList{"", ""} << "" << 0 << QList<qsizetype>{1} << true;
    // Index 1 now has the key "id:b", so the old "pos:1" no longer matches and the first payslip
    // shows.
    QTest::newRow("a position that now holds an id")
        << QStringList{"a", "b"} << "pos:1" << 0 << QList<qsizetype>{1} << true;
  }
  void choice() {
    QFETCH(QStringList, ids);
    QFETCH(QString, picked);
    QFETCH(int, shown);
    QFETCH(QList<qsizetype>, others);
    QFETCH(bool, latest);
    QList<Payslip> payslips;
    for (const QString& id : ids) payslips.append(payslipWith(id));
    // The table writes no pick as an empty text; the function takes it as nullopt.
    const PayslipChoice choice =
        choosePayslip(payslips, picked.isEmpty() ? std::nullopt : std::optional<QString>(picked));
    QCOMPARE(choice.shown, qsizetype(shown));
    QCOMPARE(choice.others, others);
    QCOMPARE(choice.latest, latest);
    // Round trip: the key made for each listed payslip must choose that same index, or a click on
    // its row would open a different one.
    for (const qsizetype other : choice.others) {
      QCOMPARE(choosePayslip(payslips, payslipPickKey(payslips, other)).shown, other);
    }
  }

  void anEmptyListChoosesNothing() {
    const PayslipChoice choice = choosePayslip({}, QStringLiteral("id:a"));
    // -1 means there is nothing to show, even with a pick, so callers must test for it before
    // indexing.
    QCOMPARE(choice.shown, qsizetype(-1));
    QVERIFY(choice.others.isEmpty());
  }
};

// GET "/me/payslips" on the stand-in.
class PayslipRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void fetchReadsTheSeededPayslips() {
    const QList<Payslip> payslips = runTask(fx->container->read(payslipRepositoryProvider)->fetchPayslips());
    QCOMPARE(payslips.size(), 3);
    QCOMPARE(payslips[0].id, QStringLiteral("payslip-2026-11"));
    // The path is checked as well, since the right count alone would not tell which route was
    // asked.
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/me/payslips"));
  }

  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    // A null body reads as an empty list, not as a failure.
    QTest::newRow("null") << json() << 0;
    QTest::newRow("an empty list") << json::array() << 0;
    // Elements may lack an id or a net; those fields take their defaults.
    QTest::newRow("a list") << json::array({{{"net", 5}}, {{"id", "x"}}}) << 2;
    QTest::newRow("an object") << json{{"payslips", json::array()}} << -1;
    QTest::newRow("a text") << json("none") << -1;
    // One bad element fails the whole reply: the valid payslip before it is not returned alone.
    QTest::newRow("an element not an object") << json::array({{{"net", 5}}, 4}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    // The queued reply answers in place of the seeded payslips, so each row sets the whole body.
    fx->service().queueReplies("GET", QStringLiteral("/me/payslips"), {Reply::json(reply)});
    const std::shared_ptr<PayslipRepository> repository = fx->container->read(payslipRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchPayslips()); }, count);
  }
};

CORVEL_TEST(PayslipDataTest);
CORVEL_TEST(PayslipRepositoryTest);

#include "tst_payslip_data.moc"
