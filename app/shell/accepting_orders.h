#pragma once
// Whether the current store takes new orders from customers, and how many times the store was
// closed from this device in this session (the work-screen header pulses on each closing).

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <optional>

namespace corvel {

// The flag of the signed-in staff member's store: none while nobody is signed in,
// NoStoreJoinedException without a store.
class AcceptingOrdersNotifier final : public platform::AsyncNotifier<std::optional<bool>> {
 public:
  enum class Outcome { unchanged, opened, closed, failed };

  [[nodiscard]] QCoro::Task<std::optional<bool>> build() override;
  // Flips the flag on the server: loading meanwhile, then the returned flag or the failure. Nothing
  // happens (unchanged) without a staff member or without a flag held. The outcome is the toggle's
  // own, whatever rebuilt the provider meanwhile. Never throws.
  [[nodiscard]] QCoro::Task<Outcome> toggleAcceptingOrders();
};

extern const platform::AsyncNotifierProvider<AcceptingOrdersNotifier> acceptingOrdersProvider;

class StoreClosedCountNotifier final : public platform::Notifier<int> {
 public:
  int build() override { return 0; }
  void bumpStoreClosedCount() { setState(state() + 1); }
};

extern const platform::NotifierProvider<StoreClosedCountNotifier> storeClosedCountProvider;

}  // namespace corvel
