/*
 * Checks the kitchen's dish ratings from the JSON reply up to the page that shows them. The first
 * class calls the parser, the repository, the provider and the text helpers directly, mostly
 * without a widget. The second opens the real page in a ScreenFixture, where World answers the
 * ratings route itself, so that a test can choose the older pages, hold one back or let it fail.
 * Both classes share firstPage as the reply to a request without a cursor. The screen tests wait
 * for its two cards before they act, because the page fills asynchronously.
 */
#include "app/core/json/json_reader.h"
#include "app/features/kitchen/dish_feedback.h"
#include "app/features/kitchen/dish_feedback_provider.h"
#include "app/features/kitchen/dish_feedback_screen.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_providers.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QWindow>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using corvel::test::verifyFormatError;
using nlohmann::json;

namespace {

const QString ratingsPath = QStringLiteral("/stores/store-demo/kitchen/dish-ratings");
// The colons and the plus sign of this time must be percent-encoded in a query, which makes it a
// useful cursor for the encoding checks.
const char olderCursor[] = "2025-03-18T10:00:00+07:00";

// Only the id differs between ratings. It ends up in the card's key, so "r3" is found as
// "phieu-mon-r3".
json feedRating(const char* id) {
  return {{"id", id},
          {"menu_item_id", "m1"},
          {"item_name", "Phở bò"},
          {"score", 4},
          {"created_at", "2025-03-18T03:00:00Z"}};
}

// The second stat has neither a menu_item_id nor an average, which gives the page a dish that
// cannot be selected. The first stat repeats the page's own count and average, 9 and 4.25.
json firstPage(const json& feed, const json& nextBefore) {
  json page{{"from", "2025-03-01"},
            {"to", "2025-03-18"},
            {"total_ratings", 9},
            {"average", 4.25},
            {"items", json::array({{{"menu_item_id", "m1"}, {"item_name", "Phở bò"}, {"count", 9}, {"average", 4.25}},
                                   {{"item_name", "Không rõ"}, {"count", 1}}})},
            {"feed", feed}};
  // On a last page the key is absent, not null.
  if (!nextBefore.is_null()) page["next_before"] = nextBefore;
  return page;
}

}  // namespace

// Reading the kitchen's pages of dish ratings and the texts the page makes of them.
class DishFeedbackReadsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void aWrongKindFailsThePage_data() {
    QTest::addColumn<json>("page");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::newRow("a number among the tags")
        << json{{"feed", json::array({{{"tags", json::array({"TASTY", 3})}}})}} << "DishRating"
        << "tags";
    QTest::newRow("a menu item id that is a number")
        << json{{"feed", json::array({{{"menu_item_id", 7}}})}} << "DishRating"
        << "menu_item_id";
    QTest::newRow("a text in the distribution")
        << json{{"items", json::array({{{"distribution", json::array({1, nullptr, "2"})}}})}} << "DishRatingStat"
        << "distribution";
    // The element itself has the wrong kind, so there is no key to name and the expected key is
    // empty.
    QTest::newRow("a stat that is no object") << json{{"items", json::array({3})}} << "DishRatingStat"
                                              << "";
    QTest::newRow("a cursor that is a number") << json{{"next_before", 5}} << "KitchenDishRatings"
                                               << "next_before";
    QTest::newRow("a total that is a text") << json{{"total_ratings", "9"}} << "KitchenDishRatings"
                                            << "total_ratings";
  }
  void aWrongKindFailsThePage() {
    QFETCH(json, page);
    QFETCH(QString, model);
    QFETCH(QString, key);
    // The parse runs inside the lambda, so that its error arises within verifyFormatError and not
    // while the arguments are being built.
    verifyFormatError([&] { return parseKitchenDishRatingsReply(page); }, model, key);
  }

  // The counterpart of the "text in the distribution" row: null and a fraction pass where "2"
  // fails. The reply has no feed, so one stat is enough to make the page count as not empty.
  void aDistributionOfNumbersAndNullsIsReadButNotKept() {
    const KitchenDishRatings page = parseKitchenDishRatingsReply(
        {{"items", json::array({{{"menu_item_id", "m1"}, {"distribution", json::array({1, nullptr, 2.5})}}})}});
    QCOMPARE(page.stats.size(), 1);
    QVERIFY(!page.isEmptyPage());
  }

  // A wrong kind inside an object is an error, but a body that is no object at all gives a default
  // page.
  void aBodyThatIsNoObjectIsTheEmptyPage_data() {
    QTest::addColumn<json>("body");
    QTest::newRow("a list") << json::array({1});
    QTest::newRow("null") << json();
    QTest::newRow("a text") << json("x");
  }
  void aBodyThatIsNoObjectIsTheEmptyPage() {
    QFETCH(json, body);
    fx->service().queueReplies("GET", ratingsPath, {Reply::json(body)});
    const KitchenDishRatings page = runTask(fx->container->future(kitchenDishRatingsProvider(QString())));
    QCOMPARE(page, KitchenDishRatings{});
    QVERIFY(page.isEmptyPage());
  }

  void theQueryLeavesOutWhatIsEmpty_data() {
    QTest::addColumn<QString>("dish");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("query");
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "limit=50";
    QTest::newRow("all")
        << "m 1"
        << "2025-03-01" << olderCursor
        << "limit=50&menu_item_id=m%201&from=2025-03-01&to=2025-03-18&before=2025-03-18T10%3A00%3A00%2B07%3A00";
  }
  void theQueryLeavesOutWhatIsEmpty() {
    QFETCH(QString, dish);
    QFETCH(QString, from);
    QFETCH(QString, before);
    QFETCH(QString, query);
    const std::shared_ptr<DishRatingRepository> repository = fx->container->read(dishRatingRepositoryProvider);
    // In the first row "from" goes in as an empty text and "to" as nullopt, so the row covers both
    // ways of having no value.
    const std::optional<QString> to = from.isEmpty() ? std::nullopt : std::optional(QStringLiteral("2025-03-18"));
    (void)runTask(repository->fetchKitchenDishRatings(QStringLiteral("store-demo"), dish, from, to, before));
    const auto sent = fx->service().requestsTo("GET", ratingsPath);
    QCOMPARE(sent.size(), 1);
    // FullyEncoded compares the escapes as well: the space of "m 1" is %20 and the plus of the
    // offset is %2B. A bare plus could be read as a space by a server.
    QCOMPARE(sent[0].query.toString(QUrl::FullyEncoded), query);
  }

  // Without a staff member the provider must answer by itself. The second check proves that it
  // does so without sending a request.
  void theProviderIsEmptyWithoutAStaffMember() {
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(kitchenDishRatingsProvider(QStringLiteral("m1")))), KitchenDishRatings{});
    QVERIFY(fx->service().requestsTo("GET", ratingsPath).isEmpty());
  }

  void theStandInPagesTheSeed() {
    const KitchenDishRatings page = runTask(fx->container->future(kitchenDishRatingsProvider(QString())));
    QVERIFY(!page.feed.isEmpty());
    QVERIFY(!page.stats.isEmpty());
    QCOMPARE(page.nextBefore, std::nullopt);
  }

  void theBadShareShowsAsAWholePercent_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("percent");
    QTest::newRow("0.004: none") << 0.004 << 0;
    QTest::newRow("0.006") << 0.006 << 1;
    // 0.125 is exact in binary, so the product is exactly 12.5 and the row really tests the tie:
    // 13, where rounding half to even would give 12.
    QTest::newRow("0.125: half away from zero") << 0.125 << 13;
  }
  void theBadShareShowsAsAWholePercent() {
    QFETCH(double, share);
    QFETCH(int, percent);
    QCOMPARE(lowSharePercent(share), percent);
  }

  void thePeriodLineShowsDatesAsDayAndMonth_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    const QString team = QStringLiteral(" · whole kitchen team · cooks are not named");
    QTest::newRow("ISO dates") << "2025-03-01"
                               << "2025-03-18T10:00:00+07:00"
                               << "01/03 – 18/03" + team;
    // A date that cannot be parsed is shown as it came, and the other end of the period is still
    // formatted.
    QTest::newRow("a from that does not parse") << "last week"
                                                << "2025-03-18"
                                                << "last week – 18/03" + team;
    QTest::newRow("both missing") << ""
                                  << ""
                                  << " – " + team;
  }
  void thePeriodLineShowsDatesAsDayAndMonth() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, text);
    QCOMPARE(dishFeedbackPeriodText(AppLocalizationsEn(), from, to), text);
  }

  // An empty id expects the page's totals, and "m1" the count and average of its stat. An id
  // without a stat expects default numbers, not a fall back to the page's totals.
  void theSummaryTakesTheSelectedDishsLine() {
    const KitchenDishRatings page = parseKitchenDishRatingsReply(firstPage(json::array(), json()));
    QCOMPARE(dishFeedbackNumbers(page, QString()), (DishFeedbackNumbers{4.25, 9}));
    QCOMPARE(dishFeedbackNumbers(page, QStringLiteral("m1")), (DishFeedbackNumbers{4.25, 9}));
    QCOMPARE(dishFeedbackNumbers(page, QStringLiteral("gone")), DishFeedbackNumbers{});
  }
};

// The dish feedback page on the stand-in: paging, and what drops a late page.
class DishFeedbackScreenTest : public QObject {
  Q_OBJECT

  struct World {
    // The route handler captures this, so a World must stay where it was built and is not to be
    // copied or moved.
    ScreenFixture app{ScreenOptions{.locale = QLocale(QLocale::English)}};
    std::optional<Responder> held;
    bool holdOlder = false;
    QList<json> olderPages;  // the answers to requests with "before", in order

    // The route is set before the page opens, so that the page's first request already gets
    // firstPage.
    World() {
      app.standIn->routeAsync(
          "GET", QStringLiteral("/stores/:storeId/kitchen/dish-ratings"),
          [this](const Request& request, Responder responder) {
            // A request with "before" asks for older ratings. Opening, refreshing and choosing a
            // dish come without it and get r1 and r2 again.
            if (request.query.hasQueryItem(QStringLiteral("before"))) {
              if (holdOlder) {
                // Keeping the responder lets a test answer long after this handler has returned.
                held = responder;
              } else if (!olderPages.isEmpty()) {
                responder.send(Reply::json(olderPages.takeFirst()));
              } else {
                // With nothing queued, loading more fails. The test of the failed load relies on
                // this default.
                responder.send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x")));
              }
              return;
            }
            responder.send(Reply::json(firstPage(json::array({feedRating("r1"), feedRating("r2")}), olderCursor)));
          });
      app.go(QStringLiteral("/kitchen/feedback"));
    }
    DishFeedbackScreen* screen() const { return app.find<DishFeedbackScreen>(QStringLiteral("dish-feedback-screen")); }
    SecondaryButton* loadMore() const { return app.find<SecondaryButton>(QStringLiteral("dish-feedback-load-more")); }
    // Dereferences the screen, so callers check screen() first, as in "w.screen() && w.cards() ==
    // 2".
    int cards() const { return int(screen()->findChildren<DishRatingCard*>().size()); }
    QList<Request> olderRequests() {
      QList<Request> older;
      for (const Request& request : app.standIn->requestsTo("GET", ratingsPath)) {
        if (request.query.hasQueryItem(QStringLiteral("before"))) older.push_back(request);
      }
      return older;
    }
  };

  // Gives null when no route is open or the top one shows something else, so a test can poll it
  // until the dialog appears.
  static ResultDialog* resultOnTop(ScreenFixture& f) {
    ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
    return route ? qobject_cast<ResultDialog*>(route->surface()) : nullptr;
  }

 private Q_SLOTS:
  // QtTest runs this once before the first test function, so the test CA is trusted before any
  // World is built.
  void initTestCase() { test::trustTestCa(); }

  // Two cards become three with r3, and the cursor moves to that reply's next_before. The reply
  // with r4 has no next_before, so the fourth card comes with an empty cursor and the button goes
  // away.
  void loadMoreAppendsAndMovesTheCursor() {
    World w;
    w.olderPages = {{{"feed", json::array({feedRating("r3")})}, {"next_before", "2025-03-17T09:00:00+07:00"}},
                    {{"feed", json::array({feedRating("r4")})}}};
    QTRY_VERIFY(w.screen() && w.cards() == 2);
    QVERIFY(w.loadMore()->isVisibleTo(w.screen()));
    QVERIFY(w.app.click(QStringLiteral("dish-feedback-load-more")));
    QTRY_COMPARE(w.cards(), 3);
    // FullyDecoded turns %2B back into a plus; the default decoding would leave it escaped and the
    // comparison would fail.
    QCOMPARE(w.olderRequests()[0].query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded),
             QString::fromLatin1(olderCursor));
    // The same start date as in firstPage, so that older ratings come from the period already on
    // screen.
    QCOMPARE(w.olderRequests()[0].query.queryItemValue(QStringLiteral("from")), QStringLiteral("2025-03-01"));
    QCOMPARE(w.screen()->cursor(), std::optional(QStringLiteral("2025-03-17T09:00:00+07:00")));
    QVERIFY(w.app.find(QStringLiteral("phieu-mon-r3")));
    // The button is disabled while a load runs, so the second click has to wait for it.
    QTRY_VERIFY(w.loadMore()->isEnabled());
    QVERIFY(w.app.click(QStringLiteral("dish-feedback-load-more")));
    QTRY_COMPARE(w.cards(), 4);
    QCOMPARE(w.screen()->cursor(), std::nullopt);
    QVERIFY(!w.loadMore()->isVisibleTo(w.screen()));
  }

  void aNewPageDropsTheLateOlderRatings_data() {
    QTest::addColumn<bool>("refresh");  // else another dish is selected
    QTest::newRow("a refresh") << true;
    QTest::newRow("a dish change") << false;
  }
  void aNewPageDropsTheLateOlderRatings() {
    QFETCH(bool, refresh);
    World w;
    w.holdOlder = true;
    QTRY_VERIFY(w.screen() && w.cards() == 2);
    QVERIFY(w.app.click(QStringLiteral("dish-feedback-load-more")));
    QTRY_VERIFY(w.held);
    QVERIFY(w.screen()->isLoadingMore());
    QVERIFY(!w.loadMore()->isEnabled());
    if (refresh) {
      w.app.find<RefreshButton>(QStringLiteral("dish-feedback-refresh"))->tile()->activate();
    } else {
      QVERIFY(w.app.click(QStringLiteral("dish-stat-m1")));
      QCOMPARE(w.screen()->selectedDishId(), QStringLiteral("m1"));
    }
    // Checked without waiting: loading ends as soon as the refresh or the choice starts, not when
    // a reply arrives.
    QVERIFY(!w.screen()->isLoadingMore());
    // The button comes back with the new first page, so the held reply is sure to arrive after it.
    QTRY_VERIFY(w.loadMore()->isVisibleTo(w.screen()) && w.loadMore()->isEnabled());
    w.held->send(Reply::json({{"feed", json::array({feedRating("late")})}}));
    // Wait until the reply is sent and let the page handle its events. Otherwise the checks below
    // could pass just because nothing had arrived yet.
    QTRY_VERIFY(!w.held->isOpen());
    QCoreApplication::processEvents();
    QVERIFY(!w.app.find(QStringLiteral("phieu-mon-late")));
    QCOMPARE(w.cards(), 2);
    // The late reply has no next_before. Had it been applied, there would be three cards and no
    // cursor.
    QCOMPARE(w.screen()->cursor(), std::optional(QString::fromLatin1(olderCursor)));
  }

  void aFailedLoadMoreKeepsTheListAndTheCursor() {
    World w;
    QTRY_VERIFY(w.screen() && w.cards() == 2);
    QVERIFY(w.app.click(QStringLiteral("dish-feedback-load-more")));
    QTRY_VERIFY(resultOnTop(w.app));
    QVERIFY(!resultOnTop(w.app)->isSuccess());
    QCOMPARE(w.cards(), 2);
    QCOMPARE(w.screen()->cursor(), std::optional(QString::fromLatin1(olderCursor)));
    QVERIFY(!w.screen()->isLoadingMore());
    // With the cursor kept and the button enabled, the same page can be asked for again.
    QVERIFY(w.loadMore()->isEnabled());
  }

  void aDishWithoutAnIdCannotBeSelected() {
    World w;
    QTRY_VERIFY(w.screen() && w.cards() == 2);
    // Without a menu_item_id the row is keyed by the dish's name, and it offers no action because
    // there is no id to select.
    auto* row = w.app.find<DishStatRow>(QStringLiteral("dish-stat-Không rõ"));
    QVERIFY(row);
    QVERIFY(!row->hasAction());
    QVERIFY(w.app.find<DishStatRow>(QStringLiteral("dish-stat-m1"))->hasAction());
  }

  void theWindowShownAgainRefreshes() {
    World w;
    QTRY_VERIFY(w.screen() && w.cards() == 2);
    const qsizetype before = w.app.standIn->requestsTo("GET", ratingsPath).size();
    // The signals are emitted by hand, so the test does not depend on a window system that really
    // minimizes. The handle is null until the native window exists.
    QWindow* window = w.app.window->windowHandle();
    QVERIFY(window);
    Q_EMIT window->visibilityChanged(QWindow::Windowed);  // a focus change alone is no return
    QCoreApplication::processEvents();
    QCOMPARE(w.app.standIn->requestsTo("GET", ratingsPath).size(), before);
    Q_EMIT window->visibilityChanged(QWindow::Minimized);
    Q_EMIT window->visibilityChanged(QWindow::Windowed);
    // Exactly one more request: minimizing alone sends none, and the return sends one.
    QTRY_COMPARE(w.app.standIn->requestsTo("GET", ratingsPath).size(), before + 1);
  }
};

CORVEL_TEST(DishFeedbackReadsTest);
CORVEL_TEST(DishFeedbackScreenTest);

#include "tst_dish_feedback.moc"
