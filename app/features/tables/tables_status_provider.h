#pragma once
// What is still unpaid at each table of the store, in its least form: no tables yet.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// One table of the store with what is still unpaid at it.
struct TableStatus {
  qint64 unpaidAmount = 0;
  friend bool operator==(const TableStatus&, const TableStatus&) = default;
};

[[nodiscard]] QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref);
extern const platform::FutureProvider<QList<TableStatus>> tablesStatusProvider;

}  // namespace corvel
