#pragma once
// The tables room's providers: the repositories of the tables and of the table sessions, and the
// orders of one session.

#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_repository.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

extern const platform::Provider<std::shared_ptr<TableSessionRepository>> tableSessionRepositoryProvider;

std::shared_ptr<TablesRepository> buildTablesRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider;

// The orders of one session, kept for the signed-in session; the empty session id gives the empty
// summary without a request.
[[nodiscard]] QCoro::Task<SessionOrdersSummary> loadSessionOrders(platform::Ref ref, QString sessionId);
extern const platform::FutureProviderFamily<SessionOrdersSummary, QString> sessionOrdersProvider;

}  // namespace corvel
