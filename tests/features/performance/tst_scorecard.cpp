#include "app/core/json/json_reader.h"
#include "app/core/startup/device_clock.h"
#include "app/features/performance/criterion_tile.h"
#include "app/features/performance/overall_score_card.h"
#include "app/features/performance/past_period_tile.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/performance_repository.h"
#include "app/features/performance/performance_screen.h"
#include "app/features/performance/scorecard_format.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/elided_label.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/states/page_state_stack.h"
#include "devservice/routes.h"
#include "platform/async/clock.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

namespace scorecard_test {

// Sets the period start alone, which is enough for the label functions; the other fields keep
// their defaults.
PerformanceResult resultFrom(const QString& periodFrom) {
  PerformanceResult result;
  result.periodFrom = periodFrom;
  return result;
}

// The members are given by position, so a change in the order of PerformanceMetric's fields has to
// be followed here.
PerformanceMetric metric(const char* key, double score, bool available) {
  return PerformanceMetric{QString::fromLatin1(key), score, available, {}};
}

// A small scorecard as the service would send it. Rank, total, published_at and metrics are left
// out, and a test that needs one adds it to the returned object.
json resultJson(const char* id, const char* periodFrom, double overall) {
  return json{{"id", id}, {"period_from", periodFrom}, {"overall", overall}};
}

PerformanceScreen* scorecardPage(ScreenFixture& app) {
  return app.find<PerformanceScreen>(QStringLiteral("performance-screen"));
}

// False while the page does not exist yet, so it can be polled from the moment of navigation. It
// is true for the empty state too, since that is shown inside the page and not as a state of the
// stack.
bool showsScorecards(ScreenFixture& app) {
  PerformanceScreen* screen = scorecardPage(app);
  return screen && screen->page()->shown() == PageStateStack::Shown::page;
}

// Gives an empty text while there is no card, which lets QTRY_COMPARE poll it during loading or a
// switch of month.
QString overallTitle(ScreenFixture& app) {
  auto* card = app.find<OverallScoreCard>(QStringLiteral("overall-score-card"));
  return card ? card->titleText() : QString();
}

// The labels in the list's own order, or none when the list is hidden within the page. Each key
// needs a built tile, because childFor's result is used unchecked; use it for short histories, not
// for the 300 months below.
QStringList pastLabels(ScreenFixture& app) {
  QStringList labels;
  KeyedList* past = scorecardPage(app)->pastPeriods();
  if (!past->isVisibleTo(scorecardPage(app))) return labels;
  for (const QString& key : past->keys()) labels.append(static_cast<PastPeriodTile*>(past->childFor(key))->labelText());
  return labels;
}

// Reads the tiles in the order shown, which makes last() the criterion that was placed at the end.
// As in pastLabels, each key needs a built tile.
QStringList criterionLabels(ScreenFixture& app) {
  QStringList labels;
  KeyedList* grid = scorecardPage(app)->criteria();
  for (const QString& key : grid->keys()) labels.append(static_cast<CriterionTile*>(grid->childFor(key))->labelText());
  return labels;
}

}  // namespace scorecard_test

using namespace scorecard_test;

// The scorecards as the service sends them, and what the page derives from them.
class ScorecardDataTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void periodMonthOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month");  // 0: none
    QTest::addColumn<int>("year");
    QTest::newRow("a date") << "2025-03-01" << 3 << 2025;
    // The day may be left out: "2025-03" gives the same month as "2025-03-01".
    QTest::newRow("a month") << "2025-03" << 3 << 2025;
    QTest::newRow("December") << "2024-12-31" << 12 << 2024;
    QTest::newRow("month 13") << "2025-13-01" << 0 << 0;
    QTest::newRow("month 0") << "2025-00-01" << 0 << 0;
    QTest::newRow("a year") << "2025" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("a month name") << "March" << 0 << 0;
    // QString::toInt would accept "+3" and " 3" as 3, so a reader that relied on it alone would
    // let these rows through.
    QTest::newRow("a sign") << "2025-+3" << 0 << 0;
    QTest::newRow("a space") << "2025- 3" << 0 << 0;
    QTest::newRow("a leading sign on the year") << "+2025-03" << 0 << 0;
  }
  void periodMonthOf() {
    QFETCH(QString, text);
    QFETCH(int, month);
    QFETCH(int, year);
    // The qualifier is needed: inside the class the slot of the same name hides the free function.
    const std::optional<PeriodMonth> found = corvel::periodMonthOf(text);
    // A month of 0 in the row stands for no result, and the year is then not compared.
    QCOMPARE(found.has_value(), month > 0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    if (found) QCOMPARE(*found, (PeriodMonth{month, year}));
  }

  void labelsByYear_data() {
    QTest::addColumn<QString>("periodFrom");
    QTest::addColumn<QString>("chipEn");
    QTest::addColumn<QString>("chipVi");
    QTest::addColumn<QString>("titleEn");
    QTest::addColumn<QString>("tileVi");
    // The chip drops the year when it is the year of today, here 2025, while the title and the
    // tile keep it.
    QTest::newRow("this year") << "2025-03-01"
                               << "Month 3"
                               << "Tháng 3"
                               << "Overall score for 3/2025"
                               << "Tháng 3/2025";
    // Another year than today's puts the year on the chip: "12/2024" in English, and the same text
    // as the tile in Vietnamese.
    QTest::newRow("last year") << "2024-12-01"
                               << "12/2024"
                               << "Tháng 12/2024"
                               << "Overall score for 12/2024"
                               << "Tháng 12/2024";
    // Without a readable month each label falls back in its own way: the chip to a general word,
    // the title to its form without a month, and the tile to the raw text.
    QTest::newRow("no month") << "March"
                              << "Performance"
                              << "Hiệu suất"
                              << "Overall score"
                              << "March";
  }
  void labelsByYear() {
    QFETCH(QString, periodFrom);
    QFETCH(QString, chipEn);
    QFETCH(QString, chipVi);
    QFETCH(QString, titleEn);
    QFETCH(QString, tileVi);
    const PerformanceResult result = resultFrom(periodFrom);
    // A fixed day, so that "this year" and "last year" in the rows do not depend on when the test
    // runs.
    const QDate today(2025, 6, 1);
    QCOMPARE(scorecardMonthLabel(AppLocalizationsEn(), result, today), chipEn);
    QCOMPARE(scorecardMonthLabel(AppLocalizationsVi(), result, today), chipVi);
    QCOMPARE(overallScoreTitle(AppLocalizationsEn(), result), titleEn);
    QCOMPARE(pastPeriodLabel(AppLocalizationsVi(), result), tileVi);
  }

  void criteria() {
    const AppLocalizationsEn en;
    QCOMPARE(performanceCriterionLabel(en, QStringLiteral("PREP_TIME")), QStringLiteral("Prep time"));
    QCOMPARE(performanceCriterionLabel(en, QStringLiteral("ATTENDANCE")), QStringLiteral("Attendance"));
    // The keys are matched by exact case, so the lower-case form counts as unknown and gets the
    // general label.
    QCOMPARE(performanceCriterionLabel(en, QStringLiteral("prep_time")), QStringLiteral("Other criterion"));
    QCOMPARE(performanceCriterionLabel(AppLocalizationsVi(), QStringLiteral("PUNCTUAL")), QStringLiteral("Đúng giờ"));
    // Criteria with data go first and those without go last, each group in its incoming order: A
    // and C have none, so A, B, C, D becomes B, D, A, C.
    const QList<PerformanceMetric> ordered =
        orderedCriteria({metric("A", 1, false), metric("B", 2, true), metric("C", 3, false), metric("D", 4, true)});
    QStringList keys;
    for (const PerformanceMetric& m : ordered) keys.append(m.key);
    QCOMPARE(keys, (QStringList{"B", "D", "A", "C"}));
  }

  void barFraction_data() {
    QTest::addColumn<double>("score");
    QTest::addColumn<bool>("available");
    QTest::addColumn<double>("fraction");
    // The bar is the score out of 5, held between 0 and 1: 2.5 gives 0.5, 7 would give 1.4 and is
    // cut to 1, and -1 is raised to 0.
    QTest::newRow("7 fills the bar") << 7.0 << true << 1.0;
    QTest::newRow("a negative score leaves it empty") << -1.0 << true << 0.0;
    QTest::newRow("half") << 2.5 << true << 0.5;
    // Without data the score is ignored: 4 would otherwise fill 0.8 of the bar.
    QTest::newRow("unavailable") << 4.0 << false << 0.0;
  }
  void barFraction() {
    QFETCH(double, score);
    QFETCH(bool, available);
    QFETCH(double, fraction);
    QCOMPARE(scoreBarFraction(metric("X", score, available)), fraction);
  }

  void readsAResult() {
    const PerformanceResult result = PerformanceResult::fromJson(
        {{"id", "r"},
         {"period_from", "2025-03-01"},
         {"period_to", "2025-03-31"},
         {"coverage", 0.5},
         {"overall", 4},
         {"rank", 2.9},
         {"total", 12},
         {"published_at", "not a time"},
         {"metrics", json::array({{{"key", "ACCURACY"}, {"score", 4.5}, {"available", true}}, 3, "x"})}});
    QCOMPARE(result.overall, 4.0);
    // A fraction is cut off, not rounded: 2.9 becomes 2.
    QCOMPARE(result.rank, qint64(2));
    QCOMPARE(result.total, qint64(12));
    QCOMPARE(result.publishedAt, std::nullopt);
    // The number and the text in the metrics list are skipped, which leaves the one object.
    QCOMPARE(result.metrics.size(), 1);
    QVERIFY(result.metrics[0].available);
    // A metric that does not say whether it has data counts as having none.
    QVERIFY(!PerformanceMetric::fromJson(json::object()).available);
  }

  void aWrongKindFails_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::newRow("overall a text") << json{{"overall", "4"}} << "PerformanceResult"
                                    << "overall";
    QTest::newRow("period_to a number") << json{{"period_to", 3}} << "PerformanceResult"
                                        << "period_to";
    QTest::newRow("coverage a text") << json{{"coverage", "all"}} << "PerformanceResult"
                                     << "coverage";
    QTest::newRow("rank a text") << json{{"rank", "1"}} << "PerformanceResult"
                                 << "rank";
    // The error names the model that holds the bad field, not the outer result. The number 1 is
    // not taken for true.
    QTest::newRow("available a number") << json{{"metrics", json::array({{{"available", 1}}})}} << "PerformanceMetric"
                                        << "available";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, model);
    QFETCH(QString, key);
    // The read goes in as a lambda so that it runs inside the check, which can then compare the
    // failure with the model and key of the row.
    verifyFormatError([&] { return PerformanceResult::fromJson(value); }, model, key);
  }

  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("an empty list") << json::array() << 0;
    // An object is accepted here, and a missing or null list under results counts as empty; a list
    // of another kind, as two rows further down, fails.
    QTest::newRow("an object without results") << json::object() << 0;
    QTest::newRow("results null") << json{{"results", nullptr}} << 0;
    QTest::newRow("null") << json() << 0;
    QTest::newRow("a text") << json("none") << -1;
    QTest::newRow("results a text") << json{{"results", "none"}} << -1;
    // An element that is not an object is skipped, so one of the two is left. A review list with
    // such an element fails instead.
    QTest::newRow("a number among objects") << json::array({resultJson("a", "2025-03-01", 4), 5}) << 1;
    QTest::newRow("under results") << json{{"results", json::array({resultJson("a", "2025-03-01", 4)})}} << 1;
    // Skipping covers whole elements only: an object with a field of the wrong kind fails the
    // entire list.
    QTest::newRow("an overall that is a text") << json::array({{{"overall", "4"}}}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    // Queued before the fetch, so the row's reply stands in for the seeded scorecards.
    fx->service().queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(reply)});
    const std::shared_ptr<PerformanceRepository> repository = fx->container->read(performanceRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchPerformanceResults()); }, count);
  }

  void fetchReadsTheSeededScorecards() {
    const QList<PerformanceResult> results =
        runTask(fx->container->read(performanceRepositoryProvider)->fetchPerformanceResults());
    // Has to come before results[0] is used: a failed compare leaves the slot, so an empty list is
    // not indexed.
    QCOMPARE(results.size(), 2);
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/me/performance"));
    QVERIFY(std::any_of(results[0].metrics.begin(), results[0].metrics.end(),
                        [](const PerformanceMetric& m) { return !m.available; }));
    QVERIFY(results[0].rank > 0);
  }
};

// The scorecard page on the stand-in.
class ScorecardScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the other slots, so the test CA is set up before the first
  // ScreenFixture is made.
  void initTestCase() { test::trustTestCa(); }

  void rankChip_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("chip");  // empty: none
    // The chip needs both a rank and a total above 0; either one at 0 hides it.
    QTest::newRow("3 of 0") << 3 << 0 << "";
    QTest::newRow("0 of 12") << 0 << 12 << "";
    QTest::newRow("1 of 12") << 1 << 12 << "Top 1/12";
  }
  void rankChip() {
    QFETCH(int, rank);
    QFETCH(int, total);
    QFETCH(QString, chip);
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    json result = resultJson("a", "2025-03-01", 4.25);
    result["rank"] = rank;
    result["total"] = total;
    // Queued before navigation, because opening the page is what fetches the scorecards.
    app.standIn->queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(json::array({result}))});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    auto* card = app.find<OverallScoreCard>(QStringLiteral("overall-score-card"));
    // isVisibleTo(card) asks whether the chip itself is hidden within the card, whatever the state
    // of the window around it.
    QCOMPARE(card->rankChip()->isVisibleTo(card), !chip.isEmpty());
    if (!chip.isEmpty()) {
      QCOMPARE(card->rankChip()->text(), chip);
      // The fixed text fits because 1 of 12 is the one row that shows a chip; another such row
      // would need its own tooltip.
      QCOMPARE(card->rankChip()->toolTip(), QStringLiteral("Ranked 1 of 12 with a published score this period"));
    }
    // 4.25 is shown with one decimal, and the half goes up to 4.3.
    QCOMPARE(card->scoreText(), QStringLiteral("4.3"));
    // The reply has no published_at, so the note carries no date; chipByTheDeviceClock checks the
    // form with one.
    QCOMPARE(card->noteText(), QStringLiteral("This score is final"));
  }

  // The seed: the latest month with a rank and a criterion without data, and one month before it.
  void showsTheSeededMonthsAndSwitches() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    PerformanceScreen* screen = scorecardPage(app);
    QCOMPARE(overallTitle(app), QStringLiteral("Overall score for 11/2026"));
    // The criterion without data stands last, as orderedCriteria places it, so the last key leads
    // to its tile.
    QCOMPARE(criterionLabels(app).last(), QStringLiteral("Customer rating"));
    auto* missing = static_cast<CriterionTile*>(screen->criteria()->childFor(screen->criteria()->keys().last()));
    QCOMPARE(missing->valueText(), QStringLiteral("Not enough data"));
    // The tile says in words that data is missing, keeps its bar empty and hides the detail, so
    // that no score seems to be given.
    QCOMPARE(missing->bar()->fraction(), 0.0);
    QVERIFY(!missing->detail()->isVisibleTo(missing));
    QVERIFY(app.find(QStringLiteral("criteria-missing-note"))->isVisibleTo(screen));
    QCOMPARE(app.find<QWidget>(QStringLiteral("past-periods-title"))->property("text").toString(),
             QStringLiteral("Past months"));
    // The month on display is left out of the list, so two seeded months leave one tile.
    QCOMPARE(pastLabels(app), QStringList{QStringLiteral("10/2026")});
    QVERIFY(screen->periodChip());

    // A tile's key is "past-period-" followed by the scorecard's id, here perf-2026-10.
    QVERIFY(app.click(QStringLiteral("past-period-perf-2026-10")));
    QTRY_COMPARE(overallTitle(app), QStringLiteral("Overall score for 10/2026"));
    // The heading changes because the list now holds November, which is later than the month on
    // display and so not a past one.
    QCOMPARE(app.find<QWidget>(QStringLiteral("past-periods-title"))->property("text").toString(),
             QStringLiteral("Other months"));
    QCOMPARE(pastLabels(app), QStringList{QStringLiteral("11/2026")});
    // The note follows the chosen month: it goes away with the criterion that had no data.
    QVERIFY(!app.find(QStringLiteral("criteria-missing-note"))->isVisibleTo(screen));
  }

  void chipByTheDeviceClock_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("chip");
    // The scorecard is for March 2025 in both rows. A clock in 2025 gives the short chip, and one
    // in 2026 adds the year.
    QTest::newRow("the same year") << QDateTime(QDate(2025, 6, 1), QTime(12, 0)) << "Month 3";
    QTest::newRow("the next year") << QDateTime(QDate(2026, 1, 2), QTime(12, 0)) << "3/2025";
  }
  void chipByTheDeviceClock() {
    QFETCH(QDateTime, now);
    QFETCH(QString, chip);
    // Declared before the fixture so that it outlives it: the override hands the app a pointer to
    // this clock.
    const platform::ManualClock clock(now);
    ScreenOptions options{.locale = QLocale(QLocale::English)};
    // The override has to be in the options before the fixture is built from them. The cast passes
    // the clock as its base type.
    options.overrides.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock)));
    ScreenFixture app(options);
    json result = resultJson("a", "2025-03-01", 4);
    result["published_at"] = "2025-03-31T20:00:00Z";
    app.standIn->queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(json::array({result}))});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    QCOMPARE(scorecardPage(app)->periodChip()->label(), chip);
    // 20:00 UTC on the last day of March is the first of April at UTC+7.
    QCOMPARE(app.find<OverallScoreCard>(QStringLiteral("overall-score-card"))->noteText(),
             QStringLiteral("Auto-published 01/04 · this score is final"));
  }

  // Five criteria two a row: three rows, the last with an empty cell; one a row when narrow.
  void theGridKeepsEmptyCells() {
    // The window is wide enough for two columns; the narrow layout is reached by the resize at the
    // end.
    ScreenFixture app(ScreenOptions{.size = QSize(1700, 900), .locale = QLocale(QLocale::English)});
    json result = resultJson("a", "2025-03-01", 4);
    json metrics = json::array();
    // All five have data, so none is moved to the end and the keys keep this order.
    for (const char* key : {"PREP_TIME", "ACCURACY", "THROUGHPUT", "REVENUE", "PUNCTUAL"})
      metrics.push_back({{"key", key}, {"score", 3}, {"available", true}});
    result["metrics"] = metrics;
    app.standIn->queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(json::array({result}))});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    KeyedList* grid = scorecardPage(app)->criteria();
    QTRY_COMPARE(grid->columns(), 2);
    // The column count can change before the tiles have their final places, so the layout is left
    // to settle before widths and positions are read.
    app.settle();
    QWidget* first = grid->childFor(grid->keys().first());
    QWidget* last = grid->childFor(grid->keys().last());
    // The fifth tile is alone in its row and must not stretch over the empty cell beside it.
    QCOMPARE(last->width(), first->width());
    // Two a row puts indexes 0 and 1, then 2 and 3, then 4, so the last tile must lie below the
    // one at index 2.
    QVERIFY(last->y() > grid->childFor(grid->keys()[2])->y());
    // Nothing else to switch to: the side column stays, empty.
    QVERIFY(pastLabels(app).isEmpty());
    app.resize(QSize(390, 800));
    QTRY_COMPARE(grid->columns(), 1);
  }

  // Years of months: the past months build the tiles in view; the last, made when it comes into
  // view, shows its month and switches to it.
  void aLongHistoryBuildsThePastMonthsInView() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    json results = json::array();
    for (int i = 0; i < 300; ++i) {
      const std::string id = "r" + std::to_string(i);
      // Goes back one month at a time from December 2026. The last, i = 299, is 24 years and 11
      // months earlier: January 2002.
      const std::string from = QDate(2026, 12, 1).addMonths(-i).toString(Qt::ISODate).toStdString();
      results.push_back(resultJson(id.c_str(), from.c_str(), 4));
    }
    app.standIn->queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(results)});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    KeyedList* past = scorecardPage(app)->pastPeriods();
    // One less than the 300 sent, because the latest month is on display and not in the list.
    QTRY_COMPARE(past->count(), qsizetype(299));
    // The bound is far below 299, so it fails if tiles are made for the whole history; on failure
    // the message gives the number built.
    QVERIFY2(test::builtRows(*past) < 100, qPrintable(QString::number(test::builtRows(*past))));
    auto* last = static_cast<PastPeriodTile*>(test::scrollToRow(*past, QStringLiteral("past-period-r299")));
    QVERIFY(last);
    QCOMPARE(last->labelText(), QStringLiteral("1/2002"));
    // Checked again after the jump to the end, which must not leave all the tiles on the way
    // built.
    QVERIFY(test::builtRows(*past) < 100);
    QVERIFY(app.click(QStringLiteral("past-period-r299")));
    QTRY_COMPARE(overallTitle(app), QStringLiteral("Overall score for 1/2002"));
  }

  void theChosenMonthFallsBackWhenItIsGone() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    const json two = json::array({resultJson("a", "2025-03-01", 4), resultJson("b", "2025-02-01", 3)});
    // The replies are used in order: the first for opening the page, the second for the refresh.
    // The second no longer has b, the month chosen in between.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/performance"),
        {Reply::json(two),
         Reply::json(json::array({resultJson("a", "2025-03-01", 4), resultJson("c", "2025-01-01", 3)}))});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    QVERIFY(app.click(QStringLiteral("past-period-b")));
    QTRY_COMPARE(overallTitle(app), QStringLiteral("Overall score for 2/2025"));
    app.container->refresh(performanceResultsProvider);
    // With b gone the page returns to the latest month instead of staying on a scorecard that the
    // service no longer sends.
    QTRY_COMPARE(overallTitle(app), QStringLiteral("Overall score for 3/2025"));
    // The heading goes back as well, since the one other month is again earlier than the month on
    // display.
    QCOMPARE(app.find<QWidget>(QStringLiteral("past-periods-title"))->property("text").toString(),
             QStringLiteral("Past months"));
    QCOMPARE(pastLabels(app), QStringList{QStringLiteral("1/2025")});
  }

  void noResultsShowTheEmptyState() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // Null results are a valid empty reply, not a failure, so the page state is reached and not
    // the error state.
    app.standIn->queueReplies("GET", QStringLiteral("/me/performance"), {Reply::json(json{{"results", nullptr}})});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    QVERIFY(app.find(QStringLiteral("performance-empty"))->isVisibleTo(scorecardPage(app)));
    // Without a scorecard there is no month to put on the chip, so the page has none.
    QVERIFY(!scorecardPage(app)->periodChip());
  }

  void aFailedReloadShowsTheErrorOverThePage() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // Three replies in order: a good one for opening, a text that cannot be read for the refresh,
    // and a good one for the retry.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/performance"),
        {Reply::json(json::array({resultJson("a", "2025-03-01", 4)})), Reply::json(json("broken")),
         Reply::json(json::array({resultJson("a", "2025-04-01", 4)}))});
    app.go(QStringLiteral("/me/performance"));
    QTRY_VERIFY(showsScorecards(app));
    app.container->refresh(performanceResultsProvider);
    // The earlier scorecard does not keep the page up: a failed refresh switches the stack to its
    // error state.
    QTRY_VERIFY(scorecardPage(app)->page()->shown() == PageStateStack::Shown::error);
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    QTRY_VERIFY(showsScorecards(app));
    // April came with the third reply alone, so this title shows that the retry fetched again and
    // did not bring back March.
    QCOMPARE(overallTitle(app), QStringLiteral("Overall score for 4/2025"));
  }
};

CORVEL_TEST(ScorecardDataTest);
CORVEL_TEST(ScorecardScreenTest);

#include "tst_scorecard.moc"
