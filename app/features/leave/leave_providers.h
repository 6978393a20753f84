#pragma once
// The leave room's providers: the repository, the staff member's requests and balances.

#include "app/features/leave/leave_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

extern const platform::Provider<std::shared_ptr<LeaveRepository>> leaveRepositoryProvider;
// The staff member's requests and balances, kept for the session once read while signed in.
extern const platform::FutureProvider<QList<LeaveRequest>> leaveRequestsProvider;
extern const platform::FutureProvider<QList<LeaveBalance>> leaveBalancesProvider;

}  // namespace corvel
