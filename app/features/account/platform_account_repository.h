#pragma once
// The client of the platform account behind all the person's workplaces.
// PlatformAccountRepository is the interface its users hold (tests put a fake in);
// HttpPlatformAccountRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/account/platform_account.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {

class PlatformAccountRepository {
 public:
  virtual ~PlatformAccountRepository() = default;

  // GET "/me/account", no body.
  [[nodiscard]] virtual QCoro::Task<PlatformAccount> fetch() = 0;
  // PATCH "/me/account/contact" with {"phone": phone}; the reply is not read. A 409 whose code
  // is NO_IDENTITY fails with NoIdentityException, any other failure as it came.
  [[nodiscard]] virtual QCoro::Task<> updateContactPhone(QString phone) = 0;
};

class HttpPlatformAccountRepository final : public PlatformAccountRepository {
 public:
  explicit HttpPlatformAccountRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<PlatformAccount> fetch() override;
  [[nodiscard]] QCoro::Task<> updateContactPhone(QString phone) override;

 private:
  ApiClient client_;
};

std::shared_ptr<PlatformAccountRepository> buildPlatformAccountRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<PlatformAccountRepository>> platformAccountRepositoryProvider;

}  // namespace corvel
