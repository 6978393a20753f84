#pragma once
// The store's open staff calls, in the order they arrived: fetched for the signed-in workplace,
// kept current by the STAFF_CALL and STAFF_CALL_HANDLED events, fetched again when the store
// socket connects after another state.

#include "app/features/tables/staff_call.h"
#include "platform/reactive/notifier.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace corvel {

// Empty without a staff member and without the "tables" or "orders" permission (nothing sent);
// NoStoreJoinedException without a store. Items that are not calls are dropped.
[[nodiscard]] QCoro::Task<QList<StaffCall>> fetchStaffCalls(platform::Ref ref);

using BeforeStaffCallRemove = std::function<QCoro::Task<>()>;

class StaffCallsNotifier final : public platform::AsyncNotifier<QList<StaffCall>> {
 public:
  [[nodiscard]] QCoro::Task<QList<StaffCall>> build() override;

  // Tells the service the call was answered (STAFF_CALL_NOT_FOUND counts as answered; any other
  // failure reaches the caller), awaits beforeRemove, then drops every call of its table.
  [[nodiscard]] QCoro::Task<> markStaffCallHandled(StaffCall call, BeforeStaffCallRemove beforeRemove);

 private:
  void applyEvent(const nlohmann::json& data);
};

extern const platform::AsyncNotifierProvider<StaffCallsNotifier> staffCallsProvider;

}  // namespace corvel
