#include "app/features/performance/performance_repository.h"

#include "app/core/json/json_reader.h"

namespace corvel {

QList<PerformanceResult> parsePerformanceReply(const nlohmann::json& body) {
  // The list itself, or an object that holds it under "results"; its items that are no object are
  // left out.
  const LenientJsonReader reply(body);
  const LenientJsonReader results = reply.isObject() ? reply.at("results") : reply;
  if (results.isNull()) return {};
  if (!results.isList()) {
    throw JsonFormatError(QStringLiteral("performance reply"), QString(), QStringLiteral("is not a list"));
  }
  return results.objects(&PerformanceResult::fromJson);
}

QCoro::Task<QList<PerformanceResult>> HttpPerformanceRepository::fetchPerformanceResults() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/performance"));
  co_return parsePerformanceReply(reply.body);
}

}  // namespace corvel
