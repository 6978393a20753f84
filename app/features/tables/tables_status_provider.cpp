/*
 * Loads the tables of the signed-in staff member's store and keeps the list up to date. The
 * notifier's build subscribes to store events and the socket state, then does the first load;
 * events pass through a debounce timer, while a socket connect and the session writes go straight
 * to refresh. Loads can overlap, so a counter of refreshes, compared after the wait, decides
 * whether a result still counts.
 */
#include "app/features/tables/tables_status_provider.h"

#include "app/auth/auth_providers.h"
#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

const QString tablesTag = QStringLiteral("[tables] ");

using TablesState = platform::AsyncValue<QList<TableStatus>>;

// None stands for two cases here, nobody signed in and a staff member without a store; build and
// refresh tell them apart by the staff id.
std::optional<QString> buildTablesStoreId(platform::Ref ref) {
  const CurrentStaff current = ref.watch(currentStaffProvider);
  return current.staff ? current.staff->storeId : std::nullopt;
}

}  // namespace

const platform::Provider<std::optional<QString>> tablesStoreIdProvider{
    buildTablesStoreId, {.name = QStringLiteral("tablesStoreIdProvider")}};

bool reloadsTables(WsEventType type) {
  switch (type) {
    case WsEventType::newOrder:
    case WsEventType::orderCancelled:
    case WsEventType::paymentStatusUpdated:
    case WsEventType::paymentRefunded:
    case WsEventType::sessionClosed: return true;
    default: return false;
  }
}

QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref) {
  const std::optional<QString> storeId = storeIdOf(ref.read(currentStaffProvider));
  if (!storeId) co_return QList<TableStatus>{};
  const std::shared_ptr<TablesRepository> repository = ref.read(tablesRepositoryProvider);
  co_return co_await repository->fetchTableStatuses(*storeId);
}

QCoro::Task<QList<TableStatus>> TablesStatusNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, tablesStatusProvider);
  ref.listen(storeEventsProvider, [this](const auto&, const platform::AsyncValue<WsEvent>& next) {
    if (next.isData() && reloadsTables(next.value().type)) restartDebounce();
  });
  ref.listen(storeSocketStateProvider,
             [this](const std::optional<WsConnectionState>& previous, const WsConnectionState& next) {
               // Counts the change into connected, not a repeat of it; an empty previous differs
               // from connected as well, so a first connected value also counts.
               if (next == WsConnectionState::connected && previous != WsConnectionState::connected) {
                 platform::spawn(refresh(), tablesTag);
               }
             });
  // The timer's callback holds this, so a pending reload must not fire once the notifier is
  // disposed of.
  ref.onDispose([this] { debounce_.cancel(); });
  (void)ref.watch(tablesStoreIdProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return QList<TableStatus>{};
  const auto self = platform::guardOf(this);
  // Taken before the wait: if this load began at 0 and a socket connect then started refresh 1,
  // which has already delivered its data, the state's list is returned in place of this one.
  const quint64 started = refreshes_;
  QList<TableStatus> tables = co_await load_(ref);
  // A refresh that started meanwhile and already finished holds the newer list.
  if (self && refreshes_ != started && state().isData()) co_return state().value();
  co_return tables;
}

void TablesStatusNotifier::restartDebounce() {
  // A new event replaces the pending timer, so events at 0, 100 and 250 ms lead to one reload at
  // 550 ms.
  debounce_ = ref().read(sessionSchedulerProvider)->singleShot(tablesEventDebounce, [this] {
    platform::spawn(refresh(), tablesTag);
  });
}

QCoro::Task<> TablesStatusNotifier::refresh() {
  const auto self = platform::guardOf(this);
  const quint64 number = ++refreshes_;
  const platform::Ref ref = this->ref();
  const std::optional<QString> staffId = ref.read(currentStaffIdProvider);
  const std::optional<QString> storeId = ref.read(tablesStoreIdProvider);
  setState(state().asLoading());
  TablesState result = TablesState::loading();
  try {
    QList<TableStatus> tables;
    if (staffId) tables = co_await load_(ref);
    result = TablesState::data(std::move(tables));
  } catch (...) {
    result = TablesState::failure(std::current_exception());
  }
  // The guard is tested first because the other conditions need the notifier alive. If refresh 2
  // starts before refresh 1 ends, refresh 1 finds 1 != 2 and leaves the state to refresh 2,
  // whichever load ends first.
  if (!self || number != refreshes_ || ref.read(currentStaffIdProvider) != staffId ||
      ref.read(tablesStoreIdProvider) != storeId) {
    co_return;
  }
  setState(result.copyWithPrevious(state()));
}

QCoro::Task<std::optional<OpenSessionConflict>> TablesStatusNotifier::openSession(QString tableId, qint64 guestCount) {
  const auto self = platform::guardOf(this);
  const std::optional<QString> storeId = storeIdOf(ref().read(currentStaffProvider));
  if (!storeId) co_return std::nullopt;
  const std::shared_ptr<TablesRepository> repository = ref().read(tablesRepositoryProvider);
  std::optional<OpenSessionConflict> conflict = co_await repository->openTableSession(*storeId, tableId, guestCount);
  // A conflict reloads just as a success does; an exception from the request skips this line.
  if (self) co_await refresh();
  co_return conflict;
}

QCoro::Task<> TablesStatusNotifier::closeSession(QString sessionId) {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<TablesRepository> repository = ref().read(tablesRepositoryProvider);
  co_await repository->closeTableSession(sessionId);
  if (self) co_await refresh();
}

QCoro::Task<TableOrderResult> TablesStatusNotifier::sendTableOrder(QString sessionId, QString clientOrderId,
                                                                   nlohmann::json items) {
  const auto self = platform::guardOf(this);
  const platform::Ref ref = this->ref();
  // Fetched before the request, so that the session's orders can be reloaded even when the
  // notifier is gone by the time it ends.
  platform::ProviderContainer& container = ref.container();
  const std::shared_ptr<TablesRepository> repository = ref.read(tablesRepositoryProvider);
  TableOrderResult result;
  try {
    result = co_await repository->submitTableOrder(sessionId, clientOrderId, std::move(items));
  } catch (...) {
    // A failed call does not prove that the order was not taken, so the orders are fetched anew
    // before the error goes on to the caller.
    container.refresh(sessionOrdersProvider(sessionId));
    throw;
  }
  container.refresh(sessionOrdersProvider(sessionId));
  if (self) co_await refresh();
  co_return result;
}

const platform::AsyncNotifierProvider<TablesStatusNotifier> tablesStatusProvider{
    {.name = QStringLiteral("tablesStatusProvider")}};

}  // namespace corvel
