#pragma once
// The tables of the store, in their least form: the board as the service lists it, loaded once
// (store events and reconnects do not reload it yet).

#include "app/features/tables/table_status.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// Empty while nobody is signed in; NoStoreJoinedException without a store.
[[nodiscard]] QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref);
extern const platform::FutureProvider<QList<TableStatus>> tablesStatusProvider;

}  // namespace corvel
