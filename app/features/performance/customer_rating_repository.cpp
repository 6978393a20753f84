#include "app/features/performance/customer_rating_repository.h"

#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

CustomerRatings parseCustomerRatingsReply(const nlohmann::json& body) {
  return readObjectOr(body, &CustomerRatings::fromJson);
}

QCoro::Task<CustomerRatings> HttpCustomerRatingRepository::fetchCustomerRatings() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/customer-ratings"));
  co_return parseCustomerRatingsReply(reply.body);
}

std::shared_ptr<CustomerRatingRepository> buildCustomerRatingRepository(platform::Ref ref) {
  return std::make_shared<HttpCustomerRatingRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<CustomerRatingRepository>> customerRatingRepositoryProvider{
    buildCustomerRatingRepository, {.name = QStringLiteral("customerRatingRepositoryProvider")}};

}  // namespace corvel
