/*
 * Builds the leave repository on the API client, and loads the leave requests and balances through
 * it. Both lists are auto-disposed, and each loader first calls keepForSession on its own
 * provider, then fetches. A failed fetch leaves the loader as an exception.
 */
#include "app/features/leave/leave_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/leave/leave_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<LeaveRepository> buildLeaveRepository(platform::Ref ref) {
  // The client is dereferenced here, so apiClientProvider must yield a non-null one.
  return std::make_shared<LeaveRepository>(*ref.watch(apiClientProvider));
}

QCoro::Task<QList<LeaveRequest>> loadLeaveRequests(platform::Ref ref) {
  keepForSession(ref, leaveRequestsProvider);
  const std::shared_ptr<LeaveRepository> repository = ref.read(leaveRepositoryProvider);
  co_return co_await repository->fetchLeaveRequests();
}

QCoro::Task<QList<LeaveBalance>> loadLeaveBalances(platform::Ref ref) {
  keepForSession(ref, leaveBalancesProvider);
  // The local shared pointer holds the repository until the fetch has finished, whatever happens
  // to its provider during the wait.
  const std::shared_ptr<LeaveRepository> repository = ref.read(leaveRepositoryProvider);
  co_return co_await repository->fetchLeaveBalances();
}

}  // namespace

const platform::Provider<std::shared_ptr<LeaveRepository>> leaveRepositoryProvider{
    buildLeaveRepository, {.name = QStringLiteral("leaveRepositoryProvider")}};

const platform::FutureProvider<QList<LeaveRequest>> leaveRequestsProvider{
    loadLeaveRequests, {.name = QStringLiteral("leaveRequestsProvider"), .autoDispose = true}};

const platform::FutureProvider<QList<LeaveBalance>> leaveBalancesProvider{
    loadLeaveBalances, {.name = QStringLiteral("leaveBalancesProvider"), .autoDispose = true}};

}  // namespace corvel
