#include "app/features/performance/performance_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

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

std::shared_ptr<PerformanceRepository> buildPerformanceRepository(platform::Ref ref) {
  return std::make_shared<HttpPerformanceRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PerformanceRepository>> performanceRepositoryProvider{
    buildPerformanceRepository, {.name = QStringLiteral("performanceRepositoryProvider")}};

}  // namespace corvel
