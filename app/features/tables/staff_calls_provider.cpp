/*
 * Loads the open calls and keeps the list in step with the store's events. The build registers its
 * listeners first and then fetches; events edit the list in place, while a new connection runs the
 * whole build again. Marking a call handled posts to the service, waits for the caller's callback
 * and only then changes the shared state that the watching views read.
 */
#include "app/features/tables/staff_calls_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/errors/server_error.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/net/path_segment.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/services/staff_call_notice.h"
#include "app/services/store_events.h"
#include "platform/async/guard.h"
#include "platform/reactive/provider_container.h"

#include <QMetaObject>
#include <nlohmann/json.hpp>

namespace corvel {
namespace {

using StaffCallsState = platform::AsyncValue<QList<StaffCall>>;

QList<StaffCall> staffCallsOfReply(const nlohmann::json& body) {
  return LenientJsonReader(body).objects("items", &StaffCall::tryParse);
}

QString staffCallPath(const QString& storeId, const QString& callId) {
  return storePath(storeId, QStringLiteral("/staff-calls/") + pathSegment(callId) + QStringLiteral("/handle"));
}

}  // namespace

QCoro::Task<QList<StaffCall>> fetchStaffCalls(platform::Ref ref) {
  const std::optional<QString> storeId = storeIdOf(ref.read(currentStaffProvider));
  if (!storeId) co_return QList<StaffCall>{};
  if (!canSeeStaffCalls(ref.read(permissionsProvider))) co_return QList<StaffCall>{};
  // The client is copied into the coroutine, so it stays valid across the wait.
  const ApiClient client = *ref.read(apiClientProvider);
  const platform::http::HttpResponse reply = co_await client.get(storePath(*storeId, QStringLiteral("/staff-calls")));
  co_return staffCallsOfReply(reply.body);
}

QCoro::Task<QList<StaffCall>> StaffCallsNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, staffCallsProvider);
  ref.listen(storeEventsProvider, [this](const auto&, const platform::AsyncValue<WsEvent>& next) {
    if (!next.isData()) return;
    const WsEventType type = next.value().type;
    if (type == WsEventType::staffCall || type == WsEventType::staffCallHandled) applyEvent(next.value().data);
  });
  ref.listen(storeSocketStateProvider,
             [this](const std::optional<WsConnectionState>& previous, const WsConnectionState& next) {
               // Only a change into the connected state fetches again, to pick up calls announced
               // while the socket was down. A repeated connected state does nothing.
               if (next != WsConnectionState::connected || previous == WsConnectionState::connected) return;
               // Not from inside the listener: the invalidation ends this build and its listeners.
               QMetaObject::invokeMethod(
                   this,
                   [this] {
                     // This runs later from the event loop, when the notifier may already be
                     // unmounted.
                     if (mounted()) this->ref().invalidateSelf();
                   },
                   Qt::QueuedConnection);
             });
  (void)ref.watch(tablesStoreIdProvider);
  // Watching the store and staff ids is what reruns the build when either changes; fetchStaffCalls
  // only reads its providers.
  if (!ref.watch(currentStaffIdProvider)) co_return QList<StaffCall>{};
  co_return co_await fetchStaffCalls(ref);
}

void StaffCallsNotifier::applyEvent(const nlohmann::json& data) {
  // Without a list there is nothing to apply the event to.
  if (!state().hasValue()) return;
  setState(StaffCallsState::data(applyStaffCallEvent(state().value(), data)));
}

QCoro::Task<> StaffCallsNotifier::markStaffCallHandled(StaffCall call, BeforeStaffCallRemove beforeRemove) {
  const auto self = platform::guardOf(this);
  const platform::Ref ref = this->ref();
  const std::optional<QString> storeId = storeIdOf(ref.read(currentStaffProvider));
  // Without a store id nothing is sent, and beforeRemove isn't run either.
  if (!storeId) co_return;
  const ApiClient client = *ref.read(apiClientProvider);
  try {
    (void)co_await client.post(staffCallPath(*storeId, call.callId));
  } catch (const std::exception& error) {
    // Any other error leaves here, before the callback and the removal, so the table's calls stay
    // listed.
    if (errorCodeOf(error) != QStringLiteral("STAFF_CALL_NOT_FOUND")) throw;
  }
  // The callback may be empty, and calling an empty std::function throws.
  if (beforeRemove) co_await beforeRemove();
  if (!self) co_return;
  // The state is read after the waits, so calls of other tables that arrived meanwhile are kept.
  // Removal goes by table, as it does for the STAFF_CALL_HANDLED event.
  QList<StaffCall> calls = state().hasValue() ? state().value() : QList<StaffCall>{};
  calls.removeIf([&call](const StaffCall& held) { return held.tableId == call.tableId; });
  setState(StaffCallsState::data(std::move(calls)));
}

const platform::AsyncNotifierProvider<StaffCallsNotifier> staffCallsProvider{
    {.name = QStringLiteral("staffCallsProvider")}};

}  // namespace corvel
