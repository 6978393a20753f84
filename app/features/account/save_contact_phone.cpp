/*
 * Writes the phone number through the repository, then refreshes the account's provider.
 */
#include "app/features/account/save_contact_phone.h"

#include "app/features/account/account_providers.h"
#include "app/features/account/platform_account_provider.h"
#include "app/features/account/platform_account_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<> saveContactPhone(QPointer<platform::ProviderContainer> container, QString phone) {
  if (!container) co_return;
  const std::shared_ptr<PlatformAccountRepository> repository = container->read(platformAccountRepositoryProvider);
  co_await repository->updateContactPhone(std::move(phone));
  // The container may be destroyed during the await, so the pointer is tested again. A throw from
  // the request skips the refresh.
  if (container) container->refresh(platformAccountProvider);
}

}  // namespace corvel
