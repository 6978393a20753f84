/*
 * Fetches the customer ratings with one request and passes the reply body to a separate parser,
 * which works on plain JSON and needs no client.
 */
#include "app/features/performance/customer_rating_repository.h"

#include "app/core/json/lenient_json_reader.h"

namespace corvel {

CustomerRatings parseCustomerRatingsReply(const nlohmann::json& body) {
  return readObjectOr(body, &CustomerRatings::fromJson);
}

QCoro::Task<CustomerRatings> HttpCustomerRatingRepository::fetchCustomerRatings() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/customer-ratings"));
  co_return parseCustomerRatingsReply(reply.body);
}

}  // namespace corvel
