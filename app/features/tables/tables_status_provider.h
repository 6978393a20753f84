#pragma once
// The tables of the current store, kept current: a reload 300 ms after the last of a burst of
// order, payment and session events, and at once when the store socket connects. It also carries
// the session writes of the board and of table ordering, each followed by a reload.

#include "app/features/tables/session_orders.h"
#include "app/features/tables/table_order_result.h"
#include "app/features/tables/table_status.h"
#include "app/services/store_events.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/notifier.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

inline constexpr std::chrono::milliseconds tablesEventDebounce{300};

// The store of the current staff member, none while nobody is signed in. The store's lists watch
// it beside the staff id, so that they rebuild when the store changes under the same staff id,
// and not on every other change of the staff member.
extern const platform::Provider<std::optional<QString>> tablesStoreIdProvider;

// Whether a store event of this type makes the tables reload.
bool reloadsTables(WsEventType type);

// The store's tables: empty while nobody is signed in (nothing sent), NoStoreJoinedException for a
// staff member without a store.
[[nodiscard]] QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref);

// How the notifier gets the list while someone is signed in, on its build and on every refresh
// (tests put their own in).
using TablesLoad = std::function<QCoro::Task<QList<TableStatus>>(platform::Ref)>;

class TablesStatusNotifier final : public platform::AsyncNotifier<QList<TableStatus>> {
 public:
  explicit TablesStatusNotifier(TablesLoad load = loadTablesStatus) : load_(std::move(load)) {}

  [[nodiscard]] QCoro::Task<QList<TableStatus>> build() override;

  // Loads the list again; the last list stays as the previous value of the loading and error
  // states. Never throws. The result of an older refresh, or of one started for another staff
  // member or another store, is dropped.
  [[nodiscard]] QCoro::Task<> refresh();
  // Opens a session on the table, then reloads. None: the session is open, or nobody is signed in
  // (nothing sent); a conflict: the table already had one.
  [[nodiscard]] QCoro::Task<std::optional<OpenSessionConflict>> openSession(QString tableId, qint64 guestCount);
  // Force-closes the session, then reloads; a failure reloads nothing.
  [[nodiscard]] QCoro::Task<> closeSession(QString sessionId);
  // Sends an order for the session. The session's orders reload either way; the tables reload only
  // after a success.
  [[nodiscard]] QCoro::Task<TableOrderResult> sendTableOrder(QString sessionId, QString clientOrderId,
                                                             nlohmann::json items);

 private:
  void restartDebounce();

  TablesLoad load_;
  platform::TimerHandle debounce_;
  quint64 refreshes_ = 0;  // the number of the latest refresh started
};

extern const platform::AsyncNotifierProvider<TablesStatusNotifier> tablesStatusProvider;

}  // namespace corvel
