/*
 * Sends phone, national id and address in one update, then refreshes the employee record's
 * provider.
 */
#include "app/features/account/save_employee_contact.h"

#include "app/features/account/account_providers.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/employee_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<> saveEmployeeContact(QPointer<platform::ProviderContainer> container, QString phone,
                                  std::optional<QString> nationalId, std::optional<QString> address) {
  if (!container) co_return;
  const std::shared_ptr<EmployeeRepository> repository = container->read(employeeRepositoryProvider);
  (void)co_await repository->updateContact(std::move(phone), std::move(nationalId), std::move(address));
  // The pointer is tested again because the container may go during the await. The update's own
  // result is dropped, and an exception from it leaves before this line.
  if (container) container->refresh(employeeRecordProvider);
}

}  // namespace corvel
