/*
 * Turns one JSON scorecard into a PerformanceResult, with each element of its metrics going
 * through PerformanceMetric::fromJson. The fields are filled one by one into a local struct that
 * is returned at the end, so a reader that throws on the way lets no half-filled scorecard out.
 * The key strings are the names used in the reply.
 */
#include "app/features/performance/performance_result.h"

#include "app/core/json/json_reader.h"
#include "app/features/performance/rating_readers.h"

namespace corvel {

PerformanceMetric PerformanceMetric::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("PerformanceMetric"));
  PerformanceMetric metric;
  metric.key = in.text("key");
  metric.score = in.real("score");
  metric.available = in.boolean("available");
  metric.detail = in.text("detail");
  return metric;
}

PerformanceResult PerformanceResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("PerformanceResult"));
  PerformanceResult result;
  result.id = in.text("id");
  result.periodFrom = in.text("period_from");
  (void)in.optionalText("period_to");
  result.overall = in.real("overall");
  result.metrics = in.objectsSkippingOthers("metrics", &PerformanceMetric::fromJson);
  result.publishedAt = in.tolerantDateTime("published_at");
  result.rank = in.truncatedInteger("rank");
  result.total = in.truncatedInteger("total");
  (void)in.optionalReal("coverage");
  return result;
}

}  // namespace corvel
