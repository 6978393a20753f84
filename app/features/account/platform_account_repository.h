#pragma once
// The client of the platform account behind all the person's workplaces.
// PlatformAccountRepository is the interface its users hold (tests put a fake in);
// HttpPlatformAccountRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/account/platform_account.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <memory>

namespace corvel {

class PlatformAccountRepository {
 public:
  virtual ~PlatformAccountRepository() = default;

  // GET "/me/account", no body.
  [[nodiscard]] virtual QCoro::Task<PlatformAccount> fetch() = 0;
  // DELETE "/me/account" {"reauth_method", "reauth_secret"}; any 2xx is success. The refusals
  // become the exceptions of delete_account_errors.h (deleteAccountFailure), in that order.
  [[nodiscard]] virtual QCoro::Task<> deleteAccount(QString method, QString secret) = 0;
  // PATCH "/me/account/contact" with {"phone": phone}; the reply is not read. A 409 whose code
  // is NO_IDENTITY fails with NoIdentityException, any other failure as it came.
  [[nodiscard]] virtual QCoro::Task<> updateContactPhone(QString phone) = 0;
};

class HttpPlatformAccountRepository final : public PlatformAccountRepository {
 public:
  explicit HttpPlatformAccountRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<PlatformAccount> fetch() override;
  [[nodiscard]] QCoro::Task<> deleteAccount(QString method, QString secret) override;
  [[nodiscard]] QCoro::Task<> updateContactPhone(QString phone) override;

 private:
  ApiClient client_;
};

// What a failed deletion of the account throws: the refusal that its status and code stand for,
// else the failure itself.
std::exception_ptr deleteAccountFailure(std::exception_ptr failure);

}  // namespace corvel
