#pragma once
// What the scorecard page derives from a scorecard: the month of its period and the labels made of
// it, the criteria's labels and order, and the share of a score bar.

#include "app/core/l10n/app_localizations.h"
#include "app/features/performance/performance_result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace corvel {

struct PeriodMonth {
  int month = 0;  // 1 to 12
  int year = 0;
  friend bool operator==(const PeriodMonth&, const PeriodMonth&) = default;
};

// The year and the month of "2025-03-01" or "2025-03": plain decimal digits only, a month of 1 to
// 12; anything else gives none.
std::optional<PeriodMonth> periodMonthOf(const QString& periodFrom);
// The period chip: "Month 3" in the year of `today`, "3/2024" in another (vi "Tháng 3", "Tháng
// 3/2024"), "Performance" (vi "Hiệu suất") without a month.
QString scorecardMonthLabel(const AppLocalizations& l10n, const PerformanceResult& result, const QDate& today);
// "Overall score for 3/2025" (vi "Điểm tổng tháng 3/2025"), or "Overall score" without a month.
QString overallScoreTitle(const AppLocalizations& l10n, const PerformanceResult& result);
// "3/2025" (vi "Tháng 3/2025"), or the period text as received without a month.
QString pastPeriodLabel(const AppLocalizations& l10n, const PerformanceResult& result);
// The label of a criterion key (exact match); "Other criterion" (vi "Tiêu chí khác") for any other.
QString performanceCriterionLabel(const AppLocalizations& l10n, const QString& key);
// The available criteria in reply order, then the unavailable ones in reply order.
QList<PerformanceMetric> orderedCriteria(const QList<PerformanceMetric>& metrics);
// The filled share of a criterion's bar: score ÷ 5 held within 0..1; 0 when unavailable.
double scoreBarFraction(const PerformanceMetric& metric);

// The scorecard shown and the others to switch to.
struct ScorecardChoice {
  qsizetype shown = -1;     // -1 for no results
  QList<qsizetype> others;  // every result whose id differs from the shown one's, in order
  bool latest = false;      // the shown one has the first result's id
};
// shown: the first result whose id is `chosenId`, else the first.
ScorecardChoice chooseScorecard(const QList<PerformanceResult>& results, const std::optional<QString>& chosenId);

}  // namespace corvel
