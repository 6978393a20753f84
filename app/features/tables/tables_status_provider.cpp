#include "app/features/tables/tables_status_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/tables/tables_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref) {
  keepForSession(ref, tablesStatusProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return QList<TableStatus>{};
  const std::optional<QString> storeId = storeIdOf(ref.read(currentStaffProvider));
  if (!storeId) co_return QList<TableStatus>{};
  const std::shared_ptr<TablesRepository> repository = ref.read(tablesRepositoryProvider);
  co_return co_await repository->fetchTableStatuses(*storeId);
}

const platform::FutureProvider<QList<TableStatus>> tablesStatusProvider{
    loadTablesStatus, {.name = QStringLiteral("tablesStatusProvider"), .autoDispose = true}};

}  // namespace corvel
