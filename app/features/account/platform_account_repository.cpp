#include "app/features/account/platform_account_repository.h"

#include "app/core/errors/server_error.h"
#include "app/core/net/api_client_provider.h"
#include "app/features/account/no_identity_exception.h"
#include "platform/http/http_error.h"

namespace corvel {

QCoro::Task<PlatformAccount> HttpPlatformAccountRepository::fetch() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/account"));
  co_return PlatformAccount::fromJson(reply.body);
}

QCoro::Task<> HttpPlatformAccountRepository::updateContactPhone(QString phone) {
  nlohmann::json body = {{"phone", phone.toStdString()}};
  try {
    (void)co_await client_.patch(QStringLiteral("/me/account/contact"), std::move(body));
  } catch (const platform::http::HttpError& error) {
    if (error.status() == 409 && errorCodeOf(error) == QStringLiteral("NO_IDENTITY")) throw NoIdentityException();
    throw;
  }
}

std::shared_ptr<PlatformAccountRepository> buildPlatformAccountRepository(platform::Ref ref) {
  return std::make_shared<HttpPlatformAccountRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PlatformAccountRepository>> platformAccountRepositoryProvider{
    buildPlatformAccountRepository, {.name = QStringLiteral("platformAccountRepositoryProvider")}};

}  // namespace corvel
