#pragma once
// The session's shared state: who is signed in and at which workplace (with the generation that
// tells replies of an earlier sign-in from current ones), the permission set and its load state,
// the auth status that drives the router, and the flags the server can raise at any time. Only
// the session controller, the HTTP interceptor and the token refresh write it; all of the app
// reads it. Every provider here lives for the whole process; the session resets return the flags,
// the permission load state and the restore error to their first values.

#include "app/auth/auth_status.h"
#include "app/auth/staff.h"
#include "app/auth/trang_thai_nap_quyen.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <optional>

namespace corvel {

struct CurrentStaff {
  std::optional<Staff> staff;
  // Raised by every setCurrentStaff, also when the same staff is set again.
  qint64 generation = 0;

  bool signedIn() const { return staff.has_value(); }
  bool hasStore() const { return staff && staff->storeId.has_value(); }

  friend bool operator==(const CurrentStaff&, const CurrentStaff&) = default;
};

class CurrentStaffNotifier final : public platform::Notifier<CurrentStaff> {
 public:
  CurrentStaff build() override { return {}; }
  // The only way the signed-in staff changes: raises the generation, sets the staff (or none) and
  // binds the crash-report user to its id ("" for none).
  void setCurrentStaff(std::optional<Staff> staff);
};

extern const platform::NotifierProvider<CurrentStaffNotifier> currentStaffProvider;

// Why the last restore of the stored session failed. timedOut stays set when the restore ran out
// of time and its own error arrived later: after the time limit no Retry is offered, whatever the
// error says.
struct RestoreFailure {
  std::exception_ptr error;
  bool timedOut = false;

  friend bool operator==(const RestoreFailure&, const RestoreFailure&) = default;
};

// The notifiers of the flags and values below only hold a value: each is the platform's
// StateNotifier (set, update) under its own name.
using SwitchingWorkplaceNotifier = platform::StateNotifier<bool>;
using PermissionsNotifier = platform::StateNotifier<PermissionSet>;
using PermissionLoadNotifier = platform::StateNotifier<TrangThaiNapQuyen>;
using AuthStatusNotifier = platform::StateNotifier<AuthStatus>;
// The reason of the last forced sign-out (a server code), for the login screen's banner.
using SignOutReasonNotifier = platform::StateNotifier<std::optional<QString>>;
using MustChangePasswordNotifier = platform::StateNotifier<bool>;
using TermsRequiredNotifier = platform::StateNotifier<bool>;
using NoStoreJoinedNotifier = platform::StateNotifier<bool>;
using SessionRestoreErrorNotifier = platform::StateNotifier<std::optional<RestoreFailure>>;

extern const platform::StateProvider<bool> switchingWorkplaceProvider;
extern const platform::StateProvider<PermissionSet> permissionsProvider;
extern const platform::StateProvider<TrangThaiNapQuyen> permissionLoadProvider;
extern const platform::StateProvider<AuthStatus> authStatusProvider;
extern const platform::StateProvider<std::optional<QString>> signOutReasonProvider;
extern const platform::StateProvider<bool> mustChangePasswordProvider;
extern const platform::StateProvider<bool> termsRequiredProvider;
extern const platform::StateProvider<bool> noStoreJoinedProvider;
extern const platform::StateProvider<std::optional<RestoreFailure>> sessionRestoreErrorProvider;

// The session's state as the session controller, the token refresh and the interceptors' bridge
// read and write it: the providers above in one container, the session resets that run with a
// change of identity, and whether a sign-out is under way. One per container
// (sessionStateProvider); those three get it through their constructors.
class SessionState {
 public:
  // The container must outlive this object (it is one of its providers' values).
  explicit SessionState(platform::ProviderContainer& container) : container_(container) {}

  CurrentStaff currentStaff() const;
  qint64 generation() const { return currentStaff().generation; }
  void setCurrentStaff(std::optional<Staff> staff);

  AuthStatus authStatus() const;
  void setAuthStatus(AuthStatus status);
  void setPermissions(PermissionSet permissions);
  void setPermissionLoad(TrangThaiNapQuyen load);
  void setSignOutReason(std::optional<QString> reason);
  bool mustChangePassword() const;
  void raiseMustChangePassword();
  bool termsRequired() const;
  void raiseTermsRequired();
  void setTermsRequired(bool required);
  void raiseNoStoreJoined();
  std::optional<RestoreFailure> restoreError() const;
  void setRestoreError(std::optional<RestoreFailure> failure);

  void setSwitchingWorkplace(bool switching);

  // The session resets, in their table order.
  void runResets();
  // The pre-switch settle steps, in their order (see runPreSwitchSettle).
  [[nodiscard]] QCoro::Task<> runPreSwitchSettle();
  // Ends every session keep-alive.
  void closeKeepAlives();

  // True while logout or logoutAllDevices runs.
  bool signingOut() const { return signingOut_; }
  void setSigningOut(bool signingOut) { signingOut_ = signingOut; }

 private:
  platform::ProviderContainer& container_;
  bool signingOut_ = false;
};

std::shared_ptr<SessionState> buildSessionState(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<SessionState>> sessionStateProvider;

// The id of the current staff; absent while a workplace switch runs and while nobody is signed
// in. The key of per-workplace data: its readers are rebuilt only when the id changes or a switch
// starts or ends.
std::optional<QString> buildCurrentStaffId(platform::Ref ref);
extern const platform::Provider<std::optional<QString>> currentStaffIdProvider;

}  // namespace corvel
