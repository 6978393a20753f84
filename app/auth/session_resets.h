#pragma once
// The session resets: one ordered table of 48 providers that hold data of one signed-in identity
// (a staff member at a store) or flags of one session. Each sign-in, restore, profile refresh,
// workplace change and sign-out runs it, so that nothing keeps the previous identity's data: each
// entry's provider (for a family, every member) is invalidated, which discards its value; it
// builds again for the new identity when it is next read or watched.
//
// The table's names and order are fixed here. Each feature binds its providers to their entries
// from its init function, which main calls (never from a static registrar): an entry whose
// provider has not been bound yet is skipped.
//
// The pre-switch settle list: the five busiest providers, whose loads in flight a workplace switch
// lets finish before it tears them down.

#include "platform/reactive/any_provider.h"
#include "platform/reactive/provider_container.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvel {

using ResetCallback = std::function<void(platform::ProviderContainer&)>;

struct SessionResetEntry {
  QString name;            // the provider's name, e.g. "payslipsProvider"
  ResetCallback callback;  // empty until its feature binds it
};

// The 48 entries in their order.
QList<SessionResetEntry> sessionResetCallbacks();
// The names of the entries that no feature has bound yet, in table order.
QStringList unboundSessionResets();

// Binds a provider (or a whole family) to its entry, the one of its name: the reset invalidates
// it. Throws std::logic_error for a provider whose name is not in the table. Binding again
// replaces the earlier binding.
void bindSessionReset(const platform::AnyProvider& provider);
// The same with a reset of its own (it must invalidate that one provider).
void bindSessionReset(const platform::AnyProvider& provider, ResetCallback callback);
// Leaves the provider's entry unbound again (a test that bound a stand-in provider).
void unbindSessionReset(const platform::AnyProvider& provider);

// Invalidates the provider of every bound entry, in table order, synchronously. An entry that
// throws is reported as an uncaught error under "[auth] " and the next one still runs.
void runSessionResets(platform::ProviderContainer& container);

// ---- pre-switch settle ----------------------------------------------------------------------

using SettleCallback = std::function<QCoro::Task<>(platform::ProviderContainer&)>;

// The five names, in their order.
QStringList preSwitchSettleNames();
QStringList unboundPreSwitchSettles();
// Binds the settle step of the provider's entry. Throws std::logic_error for a provider whose
// name is not in the list.
void bindPreSwitchSettle(const platform::AnyProvider& provider, SettleCallback callback);
void unbindPreSwitchSettle(const platform::AnyProvider& provider);

// The settle step of an async provider: when it is alive in the container, awaits its current
// value (the load in flight, or its last result); when it is not, returns at once without
// building it.
template <typename Kind>
[[nodiscard]] QCoro::Task<> settleProvider(platform::ProviderContainer& container,
                                           platform::ProviderOf<Kind> provider) {
  if (!container.exists(provider)) co_return;
  (void)co_await container.future(provider);
}

template <typename Kind>
void bindPreSwitchSettle(const platform::ProviderOf<Kind>& provider) {
  bindPreSwitchSettle(platform::AnyProvider(provider), [provider](platform::ProviderContainer& container) {
    return settleProvider<Kind>(container, provider);
  });
}

// Awaits each bound settle step in order. A step that fails with an ordinary error (a failed
// load) is skipped; a programming error (std::logic_error) or anything that is not a
// std::exception ends the run and goes to the caller.
[[nodiscard]] QCoro::Task<> runPreSwitchSettle(platform::ProviderContainer& container);

// Binds the session's own entries (the flags, the permission load state, the restore error).
void initSessionResets();

}  // namespace corvel
