#pragma once
// The client of the store's settings. StoreSettingsRepository is the interface its users hold
// (tests put a fake in); HttpStoreSettingsRepository sends each call as one request on the app's
// ApiClient.

#include "app/core/net/api_client.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class StoreSettingsRepository {
 public:
  virtual ~StoreSettingsRepository() = default;

  // GET "/stores/{storeId}/settings/accepting-orders", no body; the reply's "accepting_orders",
  // true when absent.
  [[nodiscard]] virtual QCoro::Task<bool> fetchAcceptingOrders(QString storeId) = 0;
  // PATCH the same path with {"accepting_orders": value}; the reply's "accepting_orders", the
  // requested value when absent.
  [[nodiscard]] virtual QCoro::Task<bool> setAcceptingOrders(QString storeId, bool value) = 0;
};

class HttpStoreSettingsRepository final : public StoreSettingsRepository {
 public:
  explicit HttpStoreSettingsRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<bool> fetchAcceptingOrders(QString storeId) override;
  [[nodiscard]] QCoro::Task<bool> setAcceptingOrders(QString storeId, bool value) override;

 private:
  ApiClient client_;
};

// The flag of an accepting-orders reply: the body must be an object; a missing or null
// "accepting_orders" gives `absent`, a value that is not a boolean fails.
bool parseAcceptingOrdersReply(const nlohmann::json& body, bool absent);

extern const platform::Provider<std::shared_ptr<StoreSettingsRepository>> storeSettingsRepositoryProvider;

}  // namespace corvel
