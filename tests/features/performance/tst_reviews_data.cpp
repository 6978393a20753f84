#include "app/core/json/json_reader.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/review.h"
#include "app/features/performance/review_repository.h"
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

// The staff member's reviews as the service sends them, on the stand-in.
class ReviewsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void readsAReview() {
    const Review review = Review::fromJson(
        {{"id", "r1"}, {"reviewer_name", "Lan"}, {"overall", 4}, {"published_at", "2024-05-01T08:00:00Z"}});
    QCOMPARE(review.overall, 4.0);
    QCOMPARE(review.reviewerName, QStringLiteral("Lan"));
    QVERIFY(review.publishedAt);
    // A text that is no time gives no time, and a missing overall gives 0; neither is an error,
    // unlike the wrong kinds in aWrongKindFails.
    const Review bare = Review::fromJson({{"published_at", "yesterday"}});
    QCOMPARE(bare.overall, 0.0);
    QCOMPARE(bare.publishedAt, std::nullopt);
  }

  void aWrongKindFails_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("overall a text") << json{{"overall", "4.5"}} << "overall";
    QTest::newRow("id a number") << json{{"id", 4}} << "id";
    QTest::newRow("comment a list") << json{{"comment", json::array()}} << "comment";
    QTest::newRow("published_at a number") << json{{"published_at", 5}} << "published_at";
  }
  void aWrongKindFails() {
    QFETCH(json, value);
    QFETCH(QString, key);
    verifyFormatError([&] { return Review::fromJson(value); }, QStringLiteral("Review"), key);
  }

  void fetchReviewsReadsTheStaffMembersList() {
    const QList<Review> reviews = runTask(fx->container->read(reviewRepositoryProvider)->fetchReviews());
    // QVERIFY leaves the slot when it fails, so reviews[0] below is not reached on an empty list.
    QVERIFY(!reviews.isEmpty());
    QVERIFY(reviews[0].overall > 0);
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/me/reviews"));
  }

  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("null") << json() << 0;
    QTest::newRow("a list") << json::array({{{"overall", 5}}}) << 1;
    // Reviews have to come as a bare list; the scorecard repository, by contrast, accepts its list
    // under a key.
    QTest::newRow("an object") << json{{"reviews", json::array()}} << -1;
    QTest::newRow("an element not an object") << json::array({4.5}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/me/reviews"), {Reply::json(reply)});
    const std::shared_ptr<ReviewRepository> repository = fx->container->read(reviewRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchReviews()); }, count);
  }
};

CORVEL_TEST(ReviewsTest);

#include "tst_reviews_data.moc"
