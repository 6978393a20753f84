#pragma once
// The client of the signed-in staff member's published scorecards. PerformanceRepository is the
// interface its users hold (tests put a fake in); HttpPerformanceRepository sends each call as one
// request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/performance/performance_result.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class PerformanceRepository {
 public:
  virtual ~PerformanceRepository() = default;

  // GET "/me/performance", no parameters; the reply is a list of scorecards (the latest first), an
  // object holding it under "results", or null.
  [[nodiscard]] virtual QCoro::Task<QList<PerformanceResult>> fetchPerformanceResults() = 0;
};

class HttpPerformanceRepository final : public PerformanceRepository {
 public:
  explicit HttpPerformanceRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<PerformanceResult>> fetchPerformanceResults() override;

 private:
  ApiClient client_;
};

// The scorecards of a reply: an object gives its "results"; then null (or no "results") is the
// empty list, a list gives its objects (other elements left out), and anything else fails.
QList<PerformanceResult> parsePerformanceReply(const nlohmann::json& body);

}  // namespace corvel
