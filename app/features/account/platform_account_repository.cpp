#include "app/features/account/platform_account_repository.h"

#include "app/core/net/api_client_provider.h"

namespace corvel {

QCoro::Task<PlatformAccount> HttpPlatformAccountRepository::fetch() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/account"));
  co_return PlatformAccount::fromJson(reply.body);
}

std::shared_ptr<PlatformAccountRepository> buildPlatformAccountRepository(platform::Ref ref) {
  return std::make_shared<HttpPlatformAccountRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PlatformAccountRepository>> platformAccountRepositoryProvider{
    buildPlatformAccountRepository, {.name = QStringLiteral("platformAccountRepositoryProvider")}};

}  // namespace corvel
