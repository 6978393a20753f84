#include "app/features/tables/tables_status_provider.h"

namespace corvel {

QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref) { co_return QList<TableStatus>{}; }

const platform::FutureProvider<QList<TableStatus>> tablesStatusProvider{
    loadTablesStatus, {.name = QStringLiteral("tablesStatusProvider"), .autoDispose = true}};

}  // namespace corvel
