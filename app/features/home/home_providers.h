#pragma once
// The dashboard's numbers of today: the store's orders, the minutes worked and the average review
// score (the shift assignment around now is the shifts room's homeTodayShiftProvider). The two
// loaded ones live for the session and belong to the data groups of orders and reviews; a session
// change resets all of them.
// "Today" and "now" come from the app's clock when a provider builds; nothing ticks with time.

#include "app/features/attendance/attendance_status.h"
#include "app/features/orders/order.h"
#include "app/features/performance/review.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <optional>

namespace corvel {

// The minutes worked today: each closed record of today's history that is not the open one, plus
// the whole minutes from the open record's clock-in to `now`; parts of 0 or less add nothing.
int minutesWorkedToday(const std::optional<ClockRecord>& openRecord, const QList<AttendanceRecord>& history,
                       const QDateTime& now);

// The mean of the overall scores above 0; none without any.
std::optional<double> averageOverallScore(const QList<Review>& reviews);

// Recomputed when the attendance status or today's history changes.
extern const platform::Provider<int> homeMinutesWorkedProvider;

[[nodiscard]] QCoro::Task<QList<Order>> loadHomeOrdersToday(platform::Ref ref);
extern const platform::FutureProvider<QList<Order>> homeOrdersTodayProvider;

[[nodiscard]] QCoro::Task<std::optional<double>> loadAverageReviewScore(platform::Ref ref);
extern const platform::FutureProvider<std::optional<double>> averageReviewScoreProvider;

}  // namespace corvel
