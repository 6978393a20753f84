#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/core/json/json_reader.h"
#include "app/features/kitchen/dish_feedback_provider.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/dish_tags.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/review.h"
#include "app/features/performance/review_time_text.h"
#include "app/features/performance/reviews_providers.h"
#include "app/features/performance/star_row.h"
#include "app/root/root_init.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <ctime>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;

// Lets a ChipTone travel in a QVariant, which addColumn and QFETCH use for the tone column of the
// dish tags.
Q_DECLARE_METATYPE(ChipTone)

// The staff member's reviews and ratings, and the small views of one rating (the device at UTC+7,
// see CMake).
class RatingsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  // The init functions bind the four to the session resets and to the group of reviews.
  void theProvidersAreBound() {
    initRoot();
    const QStringList unbound = unboundSessionResets();
    const QList<platform::AnyProvider> reviews = providersForGroup(NhomDuLieu::danhGia);
    for (const platform::AnyProvider& provider :
         {platform::AnyProvider(reviewsProvider), platform::AnyProvider(customerRatingsProvider),
          platform::AnyProvider(myDishRatingsProvider), platform::AnyProvider(kitchenDishRatingsProvider)}) {
      QVERIFY2(!unbound.contains(provider.name()), qPrintable(provider.name()));
      QVERIFY2(reviews.contains(provider), qPrintable(provider.name()));
    }
  }

  // A score is cut down to a whole number, not rounded: 4.9 is read as 4. The weight is not among
  // the values compared but is still checked, so a text there fails the whole review.
  void aReviewReadsItsScores() {
    const Review review = Review::fromJson(
        {{"overall", 4.5}, {"scores", json::array({{{"criteria_name", "Tốc độ"}, {"score", 4.9}, {"weight", 0.5}}})}});
    QCOMPARE(review.scores, (QList<ReviewScore>{{QStringLiteral("Tốc độ"), 4}}));
    verifyFormatError(
        [] {
          return Review::fromJson({{"scores", json::array({4})}});
        },
        QStringLiteral("ReviewScore"), QString());
    verifyFormatError(
        [] {
          return Review::fromJson({{"scores", json::array({{{"weight", "1"}}})}});
        },
        QStringLiteral("ReviewScore"), QStringLiteral("weight"));
  }

  // The total comes from its own key and is not counted from the list: a total of 3 with no
  // ratings still makes the value non-empty. A null, a bare list or a text reads as no ratings
  // instead of failing.
  void customerRatingsReplies_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<int>("listed");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("empty");
    QTest::newRow("a list") << json::array() << 0 << qint64(0) << true;
    QTest::newRow("null") << json() << 0 << qint64(0) << true;
    QTest::newRow("a text") << json("none") << 0 << qint64(0) << true;
    QTest::newRow("a total with no list") << json{{"total", 3}} << 0 << qint64(3) << false;
    QTest::newRow("a number among the ratings is left out")
        << json{{"ratings", json::array({4, {{"score", 5}}})}, {"total", 1}} << 1 << qint64(1) << false;
  }
  void customerRatingsReplies() {
    QFETCH(json, body);
    QFETCH(int, listed);
    QFETCH(qint64, total);
    QFETCH(bool, empty);
    fx->service().queueReplies("GET", QStringLiteral("/me/customer-ratings"), {Reply::json(body)});
    const CustomerRatings ratings =
        runTask(fx->container->read(customerRatingRepositoryProvider)->fetchCustomerRatings());
    QCOMPARE(ratings.ratings.size(), listed);
    QCOMPARE(ratings.total, total);
    QCOMPARE(ratings.isEmpty(), empty);
  }

  void aCustomerRatingSkipsTagsThatAreNoTexts() {
    const CustomerRating rating = CustomerRating::fromJson(
        {{"tags", json::array({"FAST", 3, "FRIENDLY"})}, {"created_at", "2025-03-18T01:00:00Z"}});
    QCOMPARE(rating.tags, (QStringList{QStringLiteral("FAST"), QStringLiteral("FRIENDLY")}));
    // The instant comes in UTC and is turned to local time: 01:00 UTC is 08:00 at UTC+7.
    QCOMPARE(rating.createdAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(rating.createdAt->time(), QTime(8, 0));
    verifyFormatError(
        [] {
          return CustomerRatings::fromJson({{"average", "4"}});
        },
        QStringLiteral("CustomerRatings"), QStringLiteral("average"));
  }

  void myDishRatingsAskForTwenty() {
    const MyDishRatings mine = runTask(fx->container->future(myDishRatingsProvider));
    QVERIFY(!mine.ratings.isEmpty());
    QVERIFY(mine.ratings.size() <= 20);
    const auto sent = fx->service().requestsTo("GET", QStringLiteral("/me/dish-ratings"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].query.toString(), QStringLiteral("limit=20"));
  }

  void myDishRatingsReplies() {
    // The replies are handed out in the order given: the bare list answers the first fetch and
    // reads as empty, the object answers the second. Its tag 1 fails the reply, whereas such a tag
    // of a customer rating is skipped.
    fx->service().queueReplies(
        "GET", QStringLiteral("/me/dish-ratings"),
        {Reply::json(json::array()), Reply::json({{"ratings", json::array({{{"tags", {1}}}})}})});
    const std::shared_ptr<DishRatingRepository> repository = fx->container->read(dishRatingRepositoryProvider);
    QVERIFY(runTask(repository->fetchMyDishRatings()).isEmpty());
    verifyFormatError([&] { return runTask(repository->fetchMyDishRatings()); }, QStringLiteral("MyDishRating"),
                      QStringLiteral("tags"));
  }

  void theProvidersReadTheStandIn() {
    QVERIFY(!runTask(fx->container->future(reviewsProvider)).isEmpty());
    QCOMPARE(runTask(fx->container->future(customerRatingsProvider)).total, 3);
  }

  // The halves tell the rounding apart: to the nearest even number 2.5 would give 2, away from
  // zero it gives 3. Results are held between 0 and 5, so -1 fills no star and 7 fills five.
  void starsRoundHalfAwayFromZero_data() {
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("filled");
    QTest::newRow("4.5") << 4.5 << 5;
    QTest::newRow("4.49") << 4.49 << 4;
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("-1") << -1.0 << 0;
    QTest::newRow("7") << 7.0 << 5;
  }
  void starsRoundHalfAwayFromZero() {
    QFETCH(double, score);
    QFETCH(int, filled);
    QCOMPARE(filledStars(score), filled);
    const StarRow row(score, 16);
    // Five stars of 16 and four gaps of 4 make 96 by 16. The size is the same for each score of
    // the table, so unfilled stars take up room too.
    QCOMPARE(row.sizeHint(), QSize(5 * 16 + 4 * 4, 16));
  }

  // The test's clock stands at 23:59:59 on 18 March, so an age in hours would mislead: 00:00 that
  // day is nearly 24 hours back and still today, while 23:59 the day before is one minute older
  // and already yesterday.
  void theTimeOfARatingIsJudgedByItsLocalDate_data() {
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    const QDate today(2025, 3, 18);
    QTest::newRow("08:05 today") << QDateTime(today, QTime(8, 5)) << "08:05 today"
                                 << "08:05 hôm nay";
    QTest::newRow("23:59 yesterday") << QDateTime(today.addDays(-1), QTime(23, 59)) << "Yesterday"
                                     << "Hôm qua";
    QTest::newRow("the day before") << QDateTime(today.addDays(-2), QTime(12, 0)) << "16/03/2025"
                                    << "16/03/2025";
    QTest::newRow("tomorrow") << QDateTime(today.addDays(1), QTime(0, 1)) << "19/03/2025"
                              << "19/03/2025";
    QTest::newRow("UTC just before local midnight")
        << QDateTime(QDate(2025, 3, 18), QTime(16, 59), Qt::UTC) << "23:59 today"
        << "23:59 hôm nay";
    // 20:00 UTC on the 17th is 03:00 on the 18th at UTC+7, so it must read as today although its
    // UTC date is yesterday's.
    QTest::newRow("UTC of the day before, local today")
        << QDateTime(QDate(2025, 3, 17), QTime(20, 0), Qt::UTC) << "03:00 today"
        << "03:00 hôm nay";
    QTest::newRow("UTC just after local midnight")
        << QDateTime(QDate(2025, 3, 17), QTime(17, 0), Qt::UTC) << "00:00 today"
        << "00:00 hôm nay";
  }
  void theTimeOfARatingIsJudgedByItsLocalDate() {
    QFETCH(QDateTime, instant);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    const platform::ManualClock clock(QDateTime(QDate(2025, 3, 18), QTime(23, 59, 59)));
    QCOMPARE(reviewTimeText(AppLocalizationsEn(), instant, clock), en);
    QCOMPARE(reviewTimeText(AppLocalizationsVi(), instant, clock), vi);
  }

  // In Central European time the day after the change to summer time began 23 hours after the
  // midnight before it: yesterday is still the whole calendar day before today.
  void yesterdayIsTheCalendarDayAcrossASummerTimeChange_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("en");
    QTest::newRow("the short day, just after midnight")
        << QDate(2025, 3, 31) << QDate(2025, 3, 30) << QTime(0, 30) << "Yesterday";
    QTest::newRow("the short day, late") << QDate(2025, 3, 31) << QDate(2025, 3, 30) << QTime(23, 59) << "Yesterday";
    // Twenty-four hours before the test's clock, 00:15 on 31 March, it was 23:15 on the 29th, as
    // the 30th has 23 hours. 23:30 on the 29th is thus less than 24 hours old and must still get
    // its date.
    QTest::newRow("the day before it") << QDate(2025, 3, 31) << QDate(2025, 3, 29) << QTime(23, 30) << "29/03/2025";
    // The 26th has 25 hours, so 00:30 on it lies 24 hours and 45 minutes before 00:15 on the 27th
    // and must still be yesterday.
    QTest::newRow("the long day of autumn")
        << QDate(2025, 10, 27) << QDate(2025, 10, 26) << QTime(0, 30) << "Yesterday";
  }
  void yesterdayIsTheCalendarDayAcrossASummerTimeChange() {
    QFETCH(QDate, today);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QString, en);
    const QByteArray savedTz = qgetenv("TZ");
    // qgetenv is empty both for an unset TZ and for one set to nothing; this flag tells them
    // apart, so that the right state is restored.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // Central European time written out as a rule, with summer time from the last Sunday of March
    // to the last Sunday of October, so no zone name has to be looked up.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Makes the C library take up the changed TZ before the first local time is built from it.
    tzset();
    const platform::ManualClock clock(QDateTime(today, QTime(0, 15)));
    const QString text = reviewTimeText(AppLocalizationsEn(), QDateTime(day, time), clock);
    if (hadTz)
      qputenv("TZ", savedTz);
    else
      qunsetenv("TZ");
    tzset();
    // Compared only now: a failing QCOMPARE returns from the function at once, and any earlier
    // that would leave the changed zone to the tests that follow.
    QCOMPARE(text, en);
  }

  // Ten tags have a label of their own: praise has the tone success, a complaint about taste, heat
  // or size warning, and a wrong dish destructive.
  void dishTagsHaveTheirLabelAndTone_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<ChipTone>("tone");
    QTest::newRow("TASTY") << "TASTY"
                           << "Tasty"
                           << "Ngon" << ChipTone::success;
    QTest::newRow("GOOD_PORTION") << "GOOD_PORTION"
                                  << "Generous portion"
                                  << "Phần ăn đầy đặn" << ChipTone::success;
    QTest::newRow("NICE_LOOK") << "NICE_LOOK"
                               << "Nicely presented"
                               << "Trình bày đẹp" << ChipTone::success;
    QTest::newRow("RIGHT_TEMP") << "RIGHT_TEMP"
                                << "Right temperature"
                                << "Nóng/lạnh đúng" << ChipTone::success;
    QTest::newRow("TOO_SALTY") << "TOO_SALTY"
                               << "Too salty"
                               << "Mặn" << ChipTone::warning;
    QTest::newRow("TOO_SWEET") << "TOO_SWEET"
                               << "Too sweet"
                               << "Ngọt quá" << ChipTone::warning;
    QTest::newRow("BLAND") << "BLAND"
                           << "Bland"
                           << "Nhạt" << ChipTone::warning;
    QTest::newRow("NOT_HOT") << "NOT_HOT"
                             << "Not hot"
                             << "Nguội" << ChipTone::warning;
    QTest::newRow("SMALL_PORTION") << "SMALL_PORTION"
                                   << "Small portion"
                                   << "Ít" << ChipTone::warning;
    QTest::newRow("WRONG_OPTION") << "WRONG_OPTION"
                                  << "Wrong request/option"
                                  << "Làm sai yêu cầu/tuỳ chọn" << ChipTone::destructive;
    QTest::newRow("unlisted") << "COLD_DRINK"
                              << "Other reason"
                              << "Lý do khác" << ChipTone::neutral;
    // Tags are matched with their case: "tasty" is not TASTY and falls to the same neutral other
    // reason as an unlisted tag.
    QTest::newRow("another case") << "tasty"
                                  << "Other reason"
                                  << "Lý do khác" << ChipTone::neutral;
  }
  void dishTagsHaveTheirLabelAndTone() {
    QFETCH(QString, tag);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    QFETCH(ChipTone, tone);
    QCOMPARE(dishTagLabel(AppLocalizationsEn(), tag), en);
    QCOMPARE(dishTagLabel(AppLocalizationsVi(), tag), vi);
    QCOMPARE(dishTagTone(tag), tone);
  }
};

CORVEL_TEST(RatingsTest);

#include "tst_ratings.moc"
