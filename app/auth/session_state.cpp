/*
 * Defines the session's providers and SessionState, which reads and writes them through one
 * container. The values live in the container, so code that watches a provider directly sees what
 * SessionState writes; only the signing-out flag is kept in the object itself. Most writes simply
 * replace a value, but a change of staff goes through CurrentStaffNotifier, which also counts it.
 * currentStaffIdProvider is derived from the staff and the switching flag and is never set
 * directly.
 */
#include "app/auth/session_state.h"

#include "app/auth/session_resets.h"
#include "app/core/error_hooks/crash_reporter.h"
#include "app/core/session_scope/keep_for_session.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

void CurrentStaffNotifier::setCurrentStaff(std::optional<Staff> staff) {
  // The staff and its generation are put together first and published by one setState, so no
  // watcher sees a new staff with the old generation.
  CurrentStaff next;
  // Counts every call, sign-outs included: at generation 4, setting the same staff again gives 5.
  // Since the comparison of CurrentStaff includes the generation, the two values differ, and work
  // that remembered 4 can tell that it is out of date.
  next.generation = state().generation + 1;
  next.staff = std::move(staff);
  // The id is taken out here because next is moved away on the following line.
  const QString crashUser = next.staff ? next.staff->id : QString();
  setState(std::move(next));
  bindCrashReportUser(crashUser);
}

std::optional<QString> buildCurrentStaffId(platform::Ref ref) {
  // The switch is tested first, so the id is absent during a switch even though
  // currentStaffProvider may still hold a staff member.
  if (ref.watch(switchingWorkplaceProvider)) return std::nullopt;
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.staff) return std::nullopt;
  // Passes on the id alone. Setting the same staff again raises the generation, yet the result
  // here stays equal.
  return current.staff->id;
}

CurrentStaff SessionState::currentStaff() const { return container_.read(currentStaffProvider); }

void SessionState::setCurrentStaff(std::optional<Staff> staff) {
  container_.notifier(currentStaffProvider).setCurrentStaff(std::move(staff));
}

AuthStatus SessionState::authStatus() const { return container_.read(authStatusProvider); }

void SessionState::setAuthStatus(AuthStatus status) { container_.notifier(authStatusProvider).set(status); }

void SessionState::setPermissions(PermissionSet permissions) {
  container_.notifier(permissionsProvider).set(std::move(permissions));
}

void SessionState::setPermissionLoad(TrangThaiNapQuyen load) { container_.notifier(permissionLoadProvider).set(load); }

void SessionState::setSignOutReason(std::optional<QString> reason) {
  container_.notifier(signOutReasonProvider).set(std::move(reason));
}

bool SessionState::mustChangePassword() const { return container_.read(mustChangePasswordProvider); }

// This class has no call that lowers the flag again; it returns to false when the session resets
// invalidate its provider.
void SessionState::raiseMustChangePassword() { container_.notifier(mustChangePasswordProvider).set(true); }

bool SessionState::termsRequired() const { return container_.read(termsRequiredProvider); }

// Can only raise the flag. Lowering it takes setTermsRequired(false) or a run of the resets.
void SessionState::raiseTermsRequired() { setTermsRequired(true); }

void SessionState::setTermsRequired(bool required) { container_.notifier(termsRequiredProvider).set(required); }

void SessionState::raiseNoStoreJoined() { container_.notifier(noStoreJoinedProvider).set(true); }

std::optional<RestoreFailure> SessionState::restoreError() const {
  return container_.read(sessionRestoreErrorProvider);
}

void SessionState::setRestoreError(std::optional<RestoreFailure> failure) {
  container_.notifier(sessionRestoreErrorProvider).set(std::move(failure));
}

void SessionState::setSwitchingWorkplace(bool switching) {
  container_.notifier(switchingWorkplaceProvider).set(switching);
}

// Covers only providers bound in the reset table. The current staff, the permission set, the auth
// status, the sign-out reason and the switching flag keep their values, so the caller has to set
// those itself.
void SessionState::runResets() { runSessionResets(container_); }

// The corvel:: prefix is needed: without it the name would find this member function, which takes
// no argument, and the call would not compile.
QCoro::Task<> SessionState::runPreSwitchSettle() { return corvel::runPreSwitchSettle(container_); }

// The registry is read from this object's own container, so keep-alives registered in another
// container's registry are not touched.
void SessionState::closeKeepAlives() { closeSessionKeepAlives(*container_.read(sessionKeepAliveRegistryProvider)); }

std::shared_ptr<SessionState> buildSessionState(platform::Ref ref) {
  return std::make_shared<SessionState>(ref.container());
}

const platform::NotifierProvider<CurrentStaffNotifier> currentStaffProvider{
    {.name = QStringLiteral("currentStaffProvider")}};

// Not part of the reset table, so the flag stays up through resets that run during a switch.
// Whoever raises it must lower it on every path, failures included, or currentStaffIdProvider
// stays absent.
const platform::StateProvider<bool> switchingWorkplaceProvider{[](platform::Ref) { return false; },
                                                               {.name = QStringLiteral("switchingWorkplaceProvider")}};

const platform::StateProvider<PermissionSet> permissionsProvider{[](platform::Ref) { return PermissionSet{}; },
                                                                 {.name = QStringLiteral("permissionsProvider")}};

// A reset brings this back to chuaNap, while permissionsProvider keeps the old set until a new one
// is written. The name given here must match its entry in the reset table exactly, or
// initSessionResets throws; the same holds for the other providers bound there.
const platform::StateProvider<TrangThaiNapQuyen> permissionLoadProvider{
    [](platform::Ref) { return TrangThaiNapQuyen::chuaNap; }, {.name = QStringLiteral("permissionLoadProvider")}};

const platform::StateProvider<AuthStatus> authStatusProvider{[](platform::Ref) { return AuthStatus::unknown; },
                                                             {.name = QStringLiteral("authStatusProvider")}};

const platform::StateProvider<std::optional<QString>> signOutReasonProvider{
    [](platform::Ref) { return std::optional<QString>(); }, {.name = QStringLiteral("signOutReasonProvider")}};

const platform::StateProvider<bool> mustChangePasswordProvider{[](platform::Ref) { return false; },
                                                               {.name = QStringLiteral("mustChangePasswordProvider")}};

const platform::StateProvider<bool> termsRequiredProvider{[](platform::Ref) { return false; },
                                                          {.name = QStringLiteral("termsRequiredProvider")}};

const platform::StateProvider<bool> noStoreJoinedProvider{[](platform::Ref) { return false; },
                                                          {.name = QStringLiteral("noStoreJoinedProvider")}};

// An empty value means that no restore failure is recorded.
const platform::StateProvider<std::optional<RestoreFailure>> sessionRestoreErrorProvider{
    [](platform::Ref) { return std::optional<RestoreFailure>(); },
    {.name = QStringLiteral("sessionRestoreErrorProvider")}};

const platform::Provider<std::shared_ptr<SessionState>> sessionStateProvider{
    buildSessionState, {.name = QStringLiteral("sessionStateProvider")}};

const platform::Provider<std::optional<QString>> currentStaffIdProvider{
    buildCurrentStaffId, {.name = QStringLiteral("currentStaffIdProvider")}};

}  // namespace corvel
