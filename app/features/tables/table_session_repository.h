#pragma once
// The settling of a table session: its time charge and the checkout, each one request on the app's
// ApiClient. Ids go into paths as one percent-encoded segment each; a failed request raises the
// HTTP client's error.

#include "app/core/net/api_client.h"
#include "app/features/payments/session_checkout.h"
#include "app/features/tables/time_charge.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {

class TableSessionRepository final : public SessionCheckout {
 public:
  explicit TableSessionRepository(ApiClient client) : client_(std::move(client)) {}

  // GET "/stores/{storeId}/table-sessions/{sessionId}/charge".
  [[nodiscard]] QCoro::Task<TimeCharge> fetchTimeCharge(QString storeId, QString sessionId) const;
  // POST "/stores/{storeId}/table-sessions/{sessionId}/charge/paid", no body; the updated charge.
  [[nodiscard]] QCoro::Task<TimeCharge> markTimeChargePaid(QString storeId, QString sessionId) const;
  // POST "/table-sessions/{sessionId}/checkout", no body; the reply is not read.
  [[nodiscard]] QCoro::Task<> checkoutSession(QString sessionId) const override;

 private:
  ApiClient client_;
};

}  // namespace corvel
