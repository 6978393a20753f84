/*
 * Keeps two fixed lists of names, each with a parallel array of callbacks, and uses a provider's
 * name to find its slot. Binding and unbinding write a slot; the two run functions copy the array
 * and call the filled slots in order. The arrays belong to the process, not to a container, so a
 * binding serves every container passed to a run. The runs treat failure differently: a reset that
 * throws is reported and passed over, while the settle run lets some errors out to its caller.
 */
#include "app/auth/session_resets.h"

#include "app/auth/session_state.h"
#include "app/core/log/debug_log.h"
#include "platform/async/uncaught_error.h"

#include <array>
#include <stdexcept>

namespace corvel {
namespace {

// The position is both the running order and the slot index: employeeRecordProvider has slot 0 and
// orderDetailProvider slot 47. Adding or removing a name means changing the 48 too: a 49th name
// does not compile, but one name too few leaves a null pointer in the last place.
constexpr std::array<const char*, 48> resetNames{
    "employeeRecordProvider",
    "platformAccountProvider",
    "sessionRestoreErrorProvider",
    "payslipsProvider",
    "reviewsProvider",
    "customerRatingsProvider",
    "myDishRatingsProvider",
    "kitchenDishRatingsProvider",
    "performanceResultsProvider",
    "upcomingAssignmentsProvider",
    "weekAssignmentsProvider",
    "deletionRequestProvider",
    "leaveBalancesProvider",
    "leaveRequestsProvider",
    "attendanceStatusProvider",
    "noStoreJoinedProvider",
    "mustChangePasswordProvider",
    "termsRequiredProvider",
    "permissionLoadProvider",
    "attendanceHistoryProvider",
    "ticketsProvider",
    "deliveriesProvider",
    "taskBoardProvider",
    "storeClosedCountProvider",
    "supportInboxProvider",
    "homeTodayShiftProvider",
    "nextShiftsProvider",
    "homeOrdersTodayProvider",
    "averageReviewScoreProvider",
    "homeSummaryProvider",
    "homeMinutesWorkedProvider",
    "workplacesProvider",
    "rememberedAccountProvider",
    "menuCategoriesProvider",
    "dishesProvider",
    "dishRecipeProvider",
    "optionRecipeProvider",
    "optionGroupsProvider",
    "dishOptionGroupsProvider",
    "inventoryItemsProvider",
    "tablesStatusProvider",
    "sessionOrdersProvider",
    "staffCallsProvider",
    "acceptingOrdersProvider",
    "liveOrdersProvider",
    "ordersInRangeProvider",
    "orderPaymentsProvider",
    "orderDetailProvider",
};

// These names also stand in resetNames, but the indexes are separate: attendanceStatusProvider is
// 0 here and 14 there.
constexpr std::array<const char*, 5> settleNames{
    "attendanceStatusProvider", "upcomingAssignmentsProvider", "liveOrdersProvider",
    "tablesStatusProvider",     "employeeRecordProvider",
};

// The static inside the function is created at the first call, so a binding never meets an array
// that is not built yet. Every slot starts as an empty function.
std::array<ResetCallback, resetNames.size()>& resetBindings() {
  static std::array<ResetCallback, resetNames.size()> bindings;
  return bindings;
}

std::array<SettleCallback, settleNames.size()>& settleBindings() {
  static std::array<SettleCallback, settleNames.size()> bindings;
  return bindings;
}

// Compares whole names, case included, and throws when none matches, so callers can index with the
// result unchecked. The list argument only serves the error message.
template <std::size_t N>
std::size_t indexOfName(const std::array<const char*, N>& names, const QString& name, const char* list) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == QLatin1String(names[i])) return i;
  }
  throw std::logic_error(std::string(list) + " has no entry \"" + name.toStdString() + "\"");
}

}  // namespace

QList<SessionResetEntry> sessionResetCallbacks() {
  QList<SessionResetEntry> entries;
  entries.reserve(static_cast<qsizetype>(resetNames.size()));
  for (std::size_t i = 0; i < resetNames.size(); ++i) {
    // Unbound entries are included with an empty callback, so a caller must test the callback
    // before calling it.
    entries.push_back({QString::fromLatin1(resetNames[i]), resetBindings()[i]});
  }
  return entries;
}

QStringList unboundSessionResets() {
  QStringList names;
  for (std::size_t i = 0; i < resetNames.size(); ++i) {
    if (!resetBindings()[i]) names.push_back(QString::fromLatin1(resetNames[i]));
  }
  return names;
}

void bindSessionReset(const platform::AnyProvider& provider) {
  // The binding outlives this call, so the lambda captures its own copy of the provider.
  bindSessionReset(provider, [provider](platform::ProviderContainer& container) { container.invalidate(provider); });
}

void bindSessionReset(const platform::AnyProvider& provider, ResetCallback callback) {
  // An unknown name throws before anything is assigned, which leaves the table as it was. Passing
  // an empty callback has the same effect as unbinding.
  resetBindings()[indexOfName(resetNames, provider.name(), "the session resets")] = std::move(callback);
}

void unbindSessionReset(const platform::AnyProvider& provider) {
  resetBindings()[indexOfName(resetNames, provider.name(), "the session resets")] = nullptr;
}

void runSessionResets(platform::ProviderContainer& container) {
  // A copy: a binding made by a reset itself does not change this run.
  const auto bindings = resetBindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    if (!bindings[i]) continue;
    // The try stands inside the loop so that a failure costs one entry only: if slot 3 throws,
    // slots 4 to 47 still get their turn.
    try {
      bindings[i](container);
    } catch (...) {
      platform::reportUncaughtError(QStringLiteral("[auth] "), std::current_exception());
    }
  }
}

QStringList preSwitchSettleNames() {
  QStringList names;
  for (const char* name : settleNames) names.push_back(QString::fromLatin1(name));
  return names;
}

QStringList unboundPreSwitchSettles() {
  QStringList names;
  for (std::size_t i = 0; i < settleNames.size(); ++i) {
    if (!settleBindings()[i]) names.push_back(QString::fromLatin1(settleNames[i]));
  }
  return names;
}

void bindPreSwitchSettle(const platform::AnyProvider& provider, SettleCallback callback) {
  settleBindings()[indexOfName(settleNames, provider.name(), "the pre-switch settle list")] = std::move(callback);
}

void unbindPreSwitchSettle(const platform::AnyProvider& provider) {
  settleBindings()[indexOfName(settleNames, provider.name(), "the pre-switch settle list")] = nullptr;
}

QCoro::Task<> runPreSwitchSettle(platform::ProviderContainer& container) {
  // The copy lives in the coroutine's frame across every suspension. Rebinding during a wait
  // therefore neither changes this run nor destroys a callback whose task still uses its captures.
  const auto bindings = settleBindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    if (!bindings[i]) continue;
    try {
      // One step is awaited at a time; the next callback is not called until this one has
      // finished.
      co_await bindings[i](container);
    } catch (const std::logic_error&) {
      throw;
    } catch (const std::exception& error) {
      debugLog("[auth] ", QStringLiteral("chờ ") + QLatin1String(settleNames[i]) + QStringLiteral(" hỏng: ") +
                              QString::fromUtf8(error.what()));
    }
  }
}

void initSessionResets() {
  // These five flags and states have names in the table. permissionsProvider, authStatusProvider
  // and signOutReasonProvider have none, so a reset leaves their values alone and binding them
  // here would throw.
  bindSessionReset(sessionRestoreErrorProvider);
  bindSessionReset(noStoreJoinedProvider);
  bindSessionReset(mustChangePasswordProvider);
  bindSessionReset(termsRequiredProvider);
  bindSessionReset(permissionLoadProvider);
}

}  // namespace corvel
