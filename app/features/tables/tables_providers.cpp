/*
 * Builds the two repositories on the app's API client and loads the orders of one session. Both
 * builders watch the client's provider, so another client leads to new repositories.
 */
#include "app/features/tables/tables_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<TableSessionRepository> buildTableSessionRepository(platform::Ref ref) {
  return std::make_shared<TableSessionRepository>(*ref.watch(apiClientProvider));
}

}  // namespace

const platform::Provider<std::shared_ptr<TableSessionRepository>> tableSessionRepositoryProvider{
    buildTableSessionRepository, {.name = QStringLiteral("tableSessionRepositoryProvider")}};

std::shared_ptr<TablesRepository> buildTablesRepository(platform::Ref ref) {
  return std::make_shared<HttpTablesRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider{
    buildTablesRepository, {.name = QStringLiteral("tablesRepositoryProvider")}};

QCoro::Task<SessionOrdersSummary> loadSessionOrders(platform::Ref ref, QString sessionId) {
  // The family disposes of unused entries by itself; this call keeps the entry for this session
  // id. It stands before the early return, so it covers the empty id as well.
  keepForSession(ref, sessionOrdersProvider(sessionId));
  if (sessionId.isEmpty()) co_return emptySessionOrdersSummary;
  // Reads without watching, so a rebuilt repository does not load the orders again. The local
  // shared_ptr keeps the repository alive while the request is awaited.
  const std::shared_ptr<TablesRepository> repository = ref.read(tablesRepositoryProvider);
  co_return co_await repository->fetchSessionOrders(sessionId);
}

const platform::FutureProviderFamily<SessionOrdersSummary, QString> sessionOrdersProvider{
    loadSessionOrders, {.name = QStringLiteral("sessionOrdersProvider"), .autoDispose = true}};

}  // namespace corvel
