/*
 * Derives what the scorecard page shows from the received results. The three month labels go
 * through periodMonthOf, and each has its own fallback when the period holds no usable month. The
 * other functions label and order the criteria, size the score bars and pick the scorecard to
 * show; they work on their arguments and change none of them.
 */
#include "app/features/performance/scorecard_format.h"

#include "app/features/performance/performance_texts.h"

#include <QStringList>
#include <algorithm>

namespace corvel {
namespace {

// A plain decimal whole number: digits only (no sign, no spaces), at most nine of them.
std::optional<int> scorecardDigitsOf(const QString& text) {
  // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // "03" goes 0, then 3; "12" goes 1, then 1 * 10 + 2 = 12.
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

QString scorecardMonthYear(const PeriodMonth& month) {
  return QString::number(month.month) + QLatin1Char('/') + QString::number(month.year);
}

}  // namespace

std::optional<PeriodMonth> periodMonthOf(const QString& periodFrom) {
  const QStringList parts = periodFrom.split(QLatin1Char('-'));
  // "2025-03-01" splits into "2025", "03" and "01". Only the first two are read, so the day may be
  // missing or malformed.
  if (parts.size() < 2) return std::nullopt;
  const std::optional<int> year = scorecardDigitsOf(parts[0]);
  const std::optional<int> month = scorecardDigitsOf(parts[1]);
  if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
  return PeriodMonth{*month, *year};
}

QString scorecardMonthLabel(const AppLocalizations& l10n, const PerformanceResult& result, const QDate& today) {
  const std::optional<PeriodMonth> month = periodMonthOf(result.periodFrom);
  if (!month) return l10n.text(performance_texts::title);
  // The year is dropped only when it is this year's; otherwise months of different years would
  // look alike.
  if (month->year == today.year()) return l10n.text(performance_texts::chipMonth) + QString::number(month->month);
  return l10n.text(performance_texts::monthPrefix) + scorecardMonthYear(*month);
}

QString overallScoreTitle(const AppLocalizations& l10n, const PerformanceResult& result) {
  const std::optional<PeriodMonth> month = periodMonthOf(result.periodFrom);
  if (!month) return l10n.text(performance_texts::overall);
  return l10n.text(performance_texts::overallFor) + scorecardMonthYear(*month);
}

QString pastPeriodLabel(const AppLocalizations& l10n, const PerformanceResult& result) {
  const std::optional<PeriodMonth> month = periodMonthOf(result.periodFrom);
  if (!month) return result.periodFrom;
  return l10n.text(performance_texts::monthPrefix) + scorecardMonthYear(*month);
}

QString performanceCriterionLabel(const AppLocalizations& l10n, const QString& key) {
  using namespace performance_texts;
  // Built once, on the first call, and shared by later ones.
  static const std::pair<const char*, TextPair> labels[] = {
      {"PREP_TIME", prepTime}, {"ACCURACY", accuracy}, {"THROUGHPUT", throughput}, {"REVENUE", revenue},
      {"CUSTOMER", customer},  {"PUNCTUAL", punctual}, {"ATTENDANCE", attendance},
  };
  for (const auto& [code, label] : labels) {
    if (key == QLatin1String(code)) return l10n.text(label);
  }
  return l10n.text(otherCriterion);
}

QList<PerformanceMetric> orderedCriteria(const QList<PerformanceMetric>& metrics) {
  QList<PerformanceMetric> ordered = metrics;
  // A stable partition keeps the reply order within both groups, which a plain std::partition does
  // not promise: A (unavailable), B, C becomes B, C, A.
  std::stable_partition(ordered.begin(), ordered.end(), [](const PerformanceMetric& m) { return m.available; });
  return ordered;
}

double scoreBarFraction(const PerformanceMetric& metric) {
  if (!metric.available) return 0;
  // A score of 4 fills 0.8 of the bar; 6 is held at 1 and a negative score at 0.
  return std::clamp(metric.score / 5, 0.0, 1.0);
}

ScorecardChoice chooseScorecard(const QList<PerformanceResult>& results, const std::optional<QString>& chosenId) {
  ScorecardChoice choice;
  if (results.isEmpty()) return choice;
  // Stays at the first result when nothing was chosen or the chosen id is no longer among the
  // results.
  choice.shown = 0;
  if (chosenId) {
    const auto found = std::find_if(results.begin(), results.end(),
                                    [&chosenId](const PerformanceResult& r) { return r.id == *chosenId; });
    if (found != results.end()) choice.shown = found - results.begin();
  }
  // Safe to index because the empty list returned above with shown at -1.
  const QString& shownId = results[choice.shown].id;
  for (qsizetype i = 0; i < results.size(); ++i) {
    // Compared by id, not by index, so a duplicate of the shown result is not offered as another
    // one.
    if (results[i].id != shownId) choice.others.append(i);
  }
  choice.latest = shownId == results.first().id;
  return choice;
}

}  // namespace corvel
