/*
 * Computes the dashboard's numbers in two layers: plain functions do the sums, and provider
 * builders feed them with watched or fetched data. The minutes and the orders both ask for a range
 * of one day taken from the app's clock, while the review score fetches the reviews itself. The
 * two loaders call keepForSession() first, as their providers are declared autoDispose.
 */
#include "app/features/home/home_providers.h"

#include "app/core/format/date_format.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/core/startup/app_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/review_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// The key of a range of one day: the day, "|" and the day.
QString oneDayRange(const QDateTime& now) {
  const QString today = formatIsoDate(now);
  return today + QLatin1Char('|') + today;
}

// Reads the clock once, so that the day of the history and the end of the open record come from
// the same moment, even around midnight. While the status or the history has no data, its part
// counts as nothing.
int buildHomeMinutesWorked(platform::Ref ref) {
  const platform::AsyncValue<AttendanceStatus> status = ref.watch(attendanceStatusProvider);
  const std::optional<ClockRecord> open = status.isData() ? status.value().openRecord : std::nullopt;
  const QDateTime now = appClock();
  const platform::AsyncValue<QList<AttendanceRecord>> history = ref.watch(attendanceHistoryProvider(oneDayRange(now)));
  return minutesWorkedToday(open, history.isData() ? history.value() : QList<AttendanceRecord>{}, now);
}

}  // namespace

int minutesWorkedToday(const std::optional<ClockRecord>& openRecord, const QList<AttendanceRecord>& history,
                       const QDateTime& now) {
  int sum = 0;
  for (const AttendanceRecord& record : history) {
    if (!record.clockOutAt) continue;
    // The open record's time is added below from its clock-in; counting it here as well would
    // double it.
    if (openRecord && record.id == openRecord->id) continue;
    if (record.minutesWorked > 0) sum += int(record.minutesWorked);
  }
  if (openRecord && openRecord->clockInAt) {
    // Whole minutes only: 90,000 ms gives 1. A clock-in later than `now` gives 0 or less and is
    // dropped below.
    const qint64 sinceClockIn = openRecord->clockInAt->msecsTo(now) / 60000;
    if (sinceClockIn > 0) sum += int(sinceClockIn);
  }
  return sum;
}

std::optional<double> averageOverallScore(const QList<Review>& reviews) {
  double total = 0;
  int count = 0;
  for (const Review& review : reviews) {
    // A score of 0 or less is left out of the count too: 4, 0 and 5 give 9 / 2 = 4.5, not 3.
    if (review.overall <= 0) continue;
    total += review.overall;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return total / count;
}

const platform::Provider<int> homeMinutesWorkedProvider{
    buildHomeMinutesWorked, {.name = QStringLiteral("homeMinutesWorkedProvider"), .autoDispose = true}};

QCoro::Task<QList<Order>> loadHomeOrdersToday(platform::Ref ref) {
  keepForSession(ref, homeOrdersTodayProvider);
  // The range is watched, so a change in its orders builds this provider again, and its future
  // supplies the list to wait for.
  const auto range = ordersInRangeProvider(oneDayRange(appClock()));
  (void)ref.watch(range);
  QCoro::Task<QList<Order>> orders = ref.future(range);
  co_return co_await std::move(orders);
}

const platform::FutureProvider<QList<Order>> homeOrdersTodayProvider{
    loadHomeOrdersToday, {.name = QStringLiteral("homeOrdersTodayProvider"), .autoDispose = true}};

QCoro::Task<std::optional<double>> loadAverageReviewScore(platform::Ref ref) {
  keepForSession(ref, averageReviewScoreProvider);
  // The coroutine holds the shared pointer, so the repository outlives the wait for its reviews.
  const std::shared_ptr<ReviewRepository> repository = ref.read(reviewRepositoryProvider);
  QCoro::Task<QList<Review>> fetching = repository->fetchReviews();
  const QList<Review> reviews = co_await std::move(fetching);
  co_return averageOverallScore(reviews);
}

const platform::FutureProvider<std::optional<double>> averageReviewScoreProvider{
    loadAverageReviewScore, {.name = QStringLiteral("averageReviewScoreProvider"), .autoDispose = true}};

}  // namespace corvel
