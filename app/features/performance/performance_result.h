#pragma once
// A published performance scorecard of the signed-in staff member: one period (a month), its
// overall score, the rank among colleagues with a published score, and a score per criterion.

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct PerformanceMetric {
  QString key;
  double score = 0;        // 0 to 5
  bool available = false;  // false: too little data in the period; left out of the overall score
  QString detail;

  static PerformanceMetric fromJson(const nlohmann::json& json);
  friend bool operator==(const PerformanceMetric&, const PerformanceMetric&) = default;
};

struct PerformanceResult {
  QString id;
  QString periodFrom;  // a date such as "2025-03-01"
  double overall = 0;
  QList<PerformanceMetric> metrics;      // elements that are not objects are left out
  std::optional<QDateTime> publishedAt;  // none when it does not parse
  qint64 rank = 0;                       // 0: no rank
  qint64 total = 0;

  // A wrong kind under any key fails with JsonFormatError; "period_to" must be a text and
  // "coverage" a number when present, though neither is kept.
  static PerformanceResult fromJson(const nlohmann::json& json);
  friend bool operator==(const PerformanceResult&, const PerformanceResult&) = default;
};

}  // namespace corvel
