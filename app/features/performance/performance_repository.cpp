#include "app/features/performance/performance_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

QList<PerformanceResult> parsePerformanceReply(const nlohmann::json& body) {
  static const nlohmann::json none;
  const nlohmann::json& results = body.is_object() ? (body.contains("results") ? body.at("results") : none) : body;
  QList<PerformanceResult> items;
  if (results.is_null()) return items;
  if (!results.is_array()) {
    throw JsonFormatError(QStringLiteral("performance reply"), QString(), QStringLiteral("is not a list"));
  }
  for (const nlohmann::json& item : results) {
    if (item.is_object()) items.push_back(PerformanceResult::fromJson(item));
  }
  return items;
}

QCoro::Task<QList<PerformanceResult>> HttpPerformanceRepository::fetchPerformanceResults() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/performance"));
  co_return parsePerformanceReply(reply.body);
}

std::shared_ptr<PerformanceRepository> buildPerformanceRepository(platform::Ref ref) {
  return std::make_shared<HttpPerformanceRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PerformanceRepository>> performanceRepositoryProvider{
    buildPerformanceRepository, {.name = QStringLiteral("performanceRepositoryProvider")}};

}  // namespace corvel
