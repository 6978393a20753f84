#pragma once
// The staff member's deletion request at the current store (none when there is none), kept for
// the session.

#include "app/features/account/account_deletion_request.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <optional>

namespace corvel {

[[nodiscard]] QCoro::Task<std::optional<AccountDeletionRequest>> loadDeletionRequest(platform::Ref ref);
extern const platform::FutureProvider<std::optional<AccountDeletionRequest>> deletionRequestProvider;

}  // namespace corvel
