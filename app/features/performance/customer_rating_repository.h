#pragma once
// The client of the customer ratings of the signed-in staff member's orders.
// CustomerRatingRepository is the interface its users hold; HttpCustomerRatingRepository sends each
// call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/performance/customer_rating.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class CustomerRatingRepository {
 public:
  virtual ~CustomerRatingRepository() = default;

  // GET "/me/customer-ratings", no body; the reply is {"ratings", "total", "average"}.
  [[nodiscard]] virtual QCoro::Task<CustomerRatings> fetchCustomerRatings() = 0;
};

class HttpCustomerRatingRepository final : public CustomerRatingRepository {
 public:
  explicit HttpCustomerRatingRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<CustomerRatings> fetchCustomerRatings() override;

 private:
  ApiClient client_;
};

// The ratings of a reply: an object is read strictly; any other body is the empty value.
CustomerRatings parseCustomerRatingsReply(const nlohmann::json& body);

}  // namespace corvel
