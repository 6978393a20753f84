#include "app/auth/session_state.h"
#include "app/features/performance/customer_rating_card.h"
#include "app/features/performance/customer_rating_tags.h"
#include "app/features/performance/customer_ratings_view.h"
#include "app/features/performance/my_reviews_screen.h"
#include "app/features/performance/ratings_message_card.h"
#include "app/features/performance/ratings_summary_card.h"
#include "app/features/performance/review_card.h"
#include "app/features/performance/reviews_providers.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/primary_button.h"
#include "app/ui/states/page_state_stack.h"
#include "devservice/routes.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace my_reviews_test {

// Null until the page is open. Tests use the result unchecked only after showsReviews has held.
MyReviewsScreen* reviewsPage(ScreenFixture& app) {
  return app.find<MyReviewsScreen>(QStringLiteral("my-reviews-screen"));
}

// Copes with a missing page, so QTRY_VERIFY can poll it from the moment of navigation. It is false
// while the stack shows anything but the page, such as the error.
bool showsReviews(ScreenFixture& app) {
  MyReviewsScreen* screen = reviewsPage(app);
  return screen && screen->page()->shown() == PageStateStack::Shown::page;
}

// isVisibleTo looks only at what is hidden between the widget and the page, not at whether the
// window is on screen. A missing widget counts as not visible, so a negated check also passes when
// it was never built.
bool visibleIn(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && reviewsPage(app) && widget->isVisibleTo(reviewsPage(app));
}

// The home page asks for the reviews as it opens: replies for the page are queued after that.
void queueReviews(ScreenFixture& app, const QList<Reply>& replies) {
  // On failure QTRY_VERIFY leaves with a plain return, so this helper has to return void.
  QTRY_VERIFY(!app.standIn->requestsTo("GET", QStringLiteral("/me/reviews")).isEmpty());
  app.standIn->queueReplies("GET", QStringLiteral("/me/reviews"), replies);
}

// A missing label gives an empty text, so QTRY_COMPARE can poll for a label that is yet to be
// built.
QString labelOf(ScreenFixture& app, const char* key) {
  auto* label = app.find<QLabel>(QString::fromLatin1(key));
  return label ? label->text() : QString();
}

}  // namespace my_reviews_test

using namespace my_reviews_test;

// The labels of the customers' roles and reasons.
class CustomerRatingTagsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void roles() {
    const AppLocalizationsEn en;
    QCOMPARE(customerRoleLabel(en, QStringLiteral("SERVER")), QStringLiteral("Server"));
    QCOMPARE(customerRoleLabel(AppLocalizationsVi(), QStringLiteral("CASHIER")), QStringLiteral("Thu ngân"));
    // Role codes match in exact case, and an unknown one gives an empty text, which lets a card
    // leave the role out.
    QCOMPARE(customerRoleLabel(en, QStringLiteral("server")), QString());
    QCOMPARE(customerRoleLabel(en, QStringLiteral("DRIVER")), QString());
  }

  void tags_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("en");
    // The tone travels as an int, a type QtTest can store and print without further registration.
    QTest::addColumn<int>("tone");
    QTest::newRow("praise") << "FAST_SERVICE"
                            << "Fast service" << int(ChipTone::success);
    QTest::newRow("a complaint") << "SLOW_SERVICE"
                                 << "Waited too long" << int(ChipTone::warning);
    QTest::newRow("a fault") << "STAFF_ATTITUDE"
                             << "Staff attitude" << int(ChipTone::destructive);
    // Unlike a role, an unknown tag still gets a label, with the neutral tone.
    QTest::newRow("another") << "TASTY"
                             << "Other reason" << int(ChipTone::neutral);
  }
  void tags() {
    QFETCH(QString, tag);
    QFETCH(QString, en);
    QFETCH(int, tone);
    QCOMPARE(customerRatingTagLabel(AppLocalizationsEn(), tag), en);
    QCOMPARE(int(customerRatingTagTone(tag)), tone);
  }

  void theAverageCountsEveryReview() {
    QList<Review> reviews(3);
    reviews[0].overall = 5;
    reviews[1].overall = 4;
    reviews[2].overall = 0;
    // A review with 0 stars counts too: (5 + 4 + 0) / 3 is 3.0, while leaving it out would give
    // 4.5. An empty list gives 0.0 instead of a division by zero.
    QCOMPARE(reviewsAverage(reviews), 3.0);
    QCOMPARE(reviewsAverage({}), 0.0);
  }
};

// The "My reviews" page on the stand-in (the device at UTC+7).
class MyReviewsScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void showsTheSeededFeedback() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    QCOMPARE(reviewsPage(app)->reviewCards()->count(), 3);
    // The customers' ratings come with their own request and may arrive after the reviews, hence
    // the second wait.
    QTRY_VERIFY(app.find<CustomerRatingCard>(QStringLiteral("customer-rating-card")));
    QVERIFY(visibleIn(app, QStringLiteral("my-reviews-subtitle")));
    // Only the end is compared, since the part before the count comes from the seeded data.
    QVERIFY(labelOf(app, "my-reviews-subtitle").endsWith(QStringLiteral(" • 3 reviews")));
    QVERIFY(reviewsPage(app)->overviewBeside());
    QVERIFY(visibleIn(app, QStringLiteral("ratings-tabs")));
  }

  // The same three reviews average 3 in both rows; only the decimal sign follows the locale.
  void theAverageOfTheReviews_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("average");
    QTest::newRow("vi") << QLocale(QLocale::Vietnamese) << "3,0";
    QTest::newRow("en") << QLocale(QLocale::English) << "3.0";
  }
  void theAverageOfTheReviews() {
    QFETCH(QLocale, locale);
    QFETCH(QString, average);
    ScreenFixture app(ScreenOptions{.locale = locale});
    // Only the second review has a time. The first has nothing but its stars, which makes it the
    // bare card examined at the end.
    queueReviews(
        app, {Reply::json(json::array(
                 {{{"overall", 5}}, {{"overall", 4}, {"published_at", "2025-03-01T08:00:00Z"}}, {{"overall", 0}}}))});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    ReviewsSummaryCard* summary = reviewsPage(app)->summary();
    QCOMPARE(summary->averageText(), average);
    // The first review has no time: no subtitle and no month line, though a later one has one.
    QCOMPARE(summary->texts().size(), 1);
    QVERIFY(!visibleIn(app, QStringLiteral("my-reviews-subtitle")));
    // A review with nothing but its stars.
    auto* bare = static_cast<ReviewCard*>(reviewsPage(app)->reviewCards()->childFor(QStringLiteral("review-0")));
    QVERIFY(!bare->findChild<QLabel*>(QStringLiteral("review-comment")));
    QVERIFY(!bare->findChild<QLabel*>(QStringLiteral("review-reviewer")));
    QVERIFY(!bare->findChild<QWidget*>(QStringLiteral("tag-chips")));
  }

  void noReviewsKeepTheCustomersSection() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // A null body means no reviews, not a failure: the page shows its empty text and not the
    // error.
    queueReviews(app, {Reply::json(json())});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    QVERIFY(visibleIn(app, QStringLiteral("reviews-empty")));
    QVERIFY(!reviewsPage(app)->summary()->isVisibleTo(reviewsPage(app)));
    QVERIFY(!visibleIn(app, QStringLiteral("my-reviews-subtitle")));
    QVERIFY(visibleIn(app, QStringLiteral("customer-ratings")));
  }

  void tabsNeedTheKitchenPermission() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    QTRY_VERIFY(visibleIn(app, QStringLiteral("ratings-tab-dishes")));
    // The highlighted tab changes nothing.
    QVERIFY(qobject_cast<PrimaryButton*>(app.find(QStringLiteral("ratings-tab-service"))));
    QVERIFY(app.click(QStringLiteral("ratings-tab-service")));
    app.settle();
    QVERIFY(visibleIn(app, QStringLiteral("service-ratings")));
    QVERIFY(app.click(QStringLiteral("ratings-tab-dishes")));
    QTRY_VERIFY(visibleIn(app, QStringLiteral("my-dish-ratings")));
    QVERIFY(!visibleIn(app, QStringLiteral("service-ratings")));
    QTRY_VERIFY(qobject_cast<PrimaryButton*>(app.find(QStringLiteral("ratings-tab-dishes"))));

    // Without the permission only the service content shows, whatever was chosen.
    PermissionSet permissions = test::everyPermission;
    permissions.remove(QStringLiteral("kitchen"));
    test::setSignedInState(*app.container, *app.staff(), permissions);
    QTRY_VERIFY(visibleIn(app, QStringLiteral("service-ratings")));
    QVERIFY(!visibleIn(app, QStringLiteral("ratings-tabs")));
    QVERIFY(!visibleIn(app, QStringLiteral("my-dish-ratings")));
  }

  void aTotalWithoutRatingsShowsOnlyTheSummary() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // The reply is queued before the page opens, with no wait for an earlier request as
    // queueReviews needs.
    app.standIn->queueReplies("GET", QStringLiteral("/me/customer-ratings"),
                              {Reply::json(json{{"total", 5}, {"average", 4.2}, {"ratings", json::array()}})});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    auto* service = app.find<ServiceRatingsView>(QStringLiteral("service-ratings"));
    QTRY_VERIFY(service->shown() == RatingsSectionView::Shown::ratings);
    // The count comes from "total", which is 5 here, and not from the length of the list, which is
    // 0.
    QCOMPARE(service->summary()->texts(), (QStringList{"5 customer ratings", "all time"}));
    QCOMPARE(service->summary()->averageText(), QStringLiteral("4.2"));
    QVERIFY(!service->cards()->isVisibleTo(service));
  }

  void aRatingsFailureStaysInItsSection() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // The first reply has a text as its total and fails. The second answers the retry with a total
    // of 0, so the section goes from a message with an action to one without.
    app.standIn->queueReplies("GET", QStringLiteral("/me/customer-ratings"),
                              {Reply::json(json{{"total", "five"}}), Reply::json(json{{"total", 0}})});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    auto* service = app.find<ServiceRatingsView>(QStringLiteral("service-ratings"));
    QTRY_VERIFY(service->shown() == RatingsSectionView::Shown::message);
    QTRY_VERIFY(visibleIn(app, QStringLiteral("ratings-message-action")));
    // The failure must not reach the page's own state: the reviews stay on screen.
    QVERIFY(showsReviews(app));
    QVERIFY(app.click(QStringLiteral("ratings-message-action")));
    // Polled, because the message changes only once the retried request has been answered.
    QTRY_COMPARE(
        labelOf(app, "ratings-message-text"),
        QStringLiteral("No customer ratings yet. They appear as soon as a customer rates an order you worked on."));
    QVERIFY(!app.find(QStringLiteral("ratings-message-action")));
  }

  void aCustomerRatingCard() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/customer-ratings"),
        {Reply::json(json{{"total", 2},
                          {"ratings", json::array({{{"score", 5},
                                                    {"scope", "WHOLE"},
                                                    {"role", "KITCHEN"},
                                                    {"tags", json::array({"FOOD_GOOD", "WRONG_ITEM"})}},
                                                   {{"score", 3}, {"scope", "whole"}, {"role", "DRIVER"}}})}})});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    auto* service = app.find<ServiceRatingsView>(QStringLiteral("service-ratings"));
    QTRY_VERIFY(service->shown() == RatingsSectionView::Shown::ratings);
    // The ratings carry no id, so their cards are found by position.
    QWidget* first = service->cards()->childFor(QStringLiteral("customer-rating-0"));
    QWidget* second = service->cards()->childFor(QStringLiteral("customer-rating-1"));
    QVERIFY(first->findChild<StatusChip*>(QStringLiteral("customer-rating-whole")));
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("customer-rating-role"))->text(),
             QStringLiteral("Your role: Kitchen"));
    QCOMPARE(first->findChild<QWidget*>(QStringLiteral("tag-chips"))->findChildren<StatusChip*>().size(), 2);
    QVERIFY(!second->findChild<StatusChip*>(QStringLiteral("customer-rating-whole")));
    QVERIFY(!second->findChild<QLabel*>(QStringLiteral("customer-rating-role")));
  }

  // The section's width decides whether the summary sits above the cards or at their right.
  void theSummarySwitchesAt620() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    auto* service = app.find<ServiceRatingsView>(QStringLiteral("service-ratings"));
    QTRY_VERIFY(service->shown() == RatingsSectionView::Shown::ratings);
    app.settle();
    // The section spans the page's content: move the window by what the section lacks.
    for (int step = 0; step < 5 && service->width() != RatingsSectionView::rowFrom - 1; ++step) {
      app.resize(QSize(app.window->width() + RatingsSectionView::rowFrom - 1 - service->width(), 800));
      app.settle();
    }
    QCOMPARE(service->width(), RatingsSectionView::rowFrom - 1);
    QVERIFY(!service->summaryBeside());
    // One pixel more reaches rowFrom itself, which already belongs to the layout with the summary
    // beside the cards.
    app.resize(QSize(app.window->width() + 1, 800));
    QTRY_COMPARE(service->width(), RatingsSectionView::rowFrom);
    QVERIFY(service->summaryBeside());
  }

  void theSummaryCardPlacesItsTexts() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    // The card is on the stack and also a child of the window. Declared after app, it is destroyed
    // first and leaves its parent, so the window never deletes it.
    RatingsSummaryCard card(4.5, QStringLiteral("3 customer ratings"), app.window.get());
    // Shown before resizing, because Qt holds back the resize event of a hidden widget until it is
    // shown.
    card.show();
    // besideFrom applies to the width inside the padding, so the card needs the padding twice on
    // top of it. This is one pixel less, and the next size is the exact limit.
    card.resize(RatingsSummaryCard::besideFrom + 2 * RatingsSummaryCard::padding - 1, 200);
    QVERIFY(!card.textsBeside());
    card.resize(RatingsSummaryCard::besideFrom + 2 * RatingsSummaryCard::padding, 200);
    QVERIFY(card.textsBeside());
  }

  void aFailedReloadShowsTheErrorOverThePage() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // Three replies in the order of use: a list for opening, an object where a list is expected
    // for the failing refresh, and a new list for the retry.
    queueReviews(app, {Reply::json(json::array({{{"overall", 4}}})), Reply::json(json{{"reviews", 1}}),
                       Reply::json(json::array({{{"overall", 2}}}))});
    app.go(QStringLiteral("/me/reviews"));
    QTRY_VERIFY(showsReviews(app));
    app.container->refresh(reviewsProvider);
    // The error replaces reviews that had already loaded, rather than leaving the old ones on
    // screen.
    QTRY_VERIFY(reviewsPage(app)->page()->shown() == PageStateStack::Shown::error);
    // find also returns hidden widgets, so an empty result means that the customers' section is
    // gone and not just covered. It has to be there again after the retry.
    QTRY_VERIFY(!app.find(QStringLiteral("customer-ratings")));
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    QTRY_VERIFY(showsReviews(app));
    // The average of 2.0 can only come from the third reply, as the first one had 4 stars.
    QCOMPARE(reviewsPage(app)->summary()->averageText(), QStringLiteral("2.0"));
    QTRY_VERIFY(app.find(QStringLiteral("customer-ratings")));
  }
};

// Both classes use Q_OBJECT in a source file, so the moc output has to be included below, after
// their definitions.
CORVEL_TEST(CustomerRatingTagsTest);
CORVEL_TEST(MyReviewsScreenTest);

#include "tst_my_reviews.moc"
