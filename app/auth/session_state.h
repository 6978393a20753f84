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

#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>

namespace corvel {

// A notifier whose state is set as a whole.
template <typename T>
class ValueNotifier : public platform::Notifier<T> {
 public:
  void set(T value) { this->setState(std::move(value)); }
};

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

class SwitchingWorkplaceNotifier final : public ValueNotifier<bool> {
 public:
  bool build() override { return false; }
};

class PermissionsNotifier final : public ValueNotifier<PermissionSet> {
 public:
  PermissionSet build() override { return {}; }
};

class PermissionLoadNotifier final : public ValueNotifier<TrangThaiNapQuyen> {
 public:
  TrangThaiNapQuyen build() override { return TrangThaiNapQuyen::chuaNap; }
};

class AuthStatusNotifier final : public ValueNotifier<AuthStatus> {
 public:
  AuthStatus build() override { return AuthStatus::unknown; }
};

// The reason of the last forced sign-out (a server code), for the login screen's banner.
class SignOutReasonNotifier final : public ValueNotifier<std::optional<QString>> {
 public:
  std::optional<QString> build() override { return std::nullopt; }
};

class MustChangePasswordNotifier final : public ValueNotifier<bool> {
 public:
  bool build() override { return false; }
};

class TermsRequiredNotifier final : public ValueNotifier<bool> {
 public:
  bool build() override { return false; }
};

class NoStoreJoinedNotifier final : public ValueNotifier<bool> {
 public:
  bool build() override { return false; }
};

// Why the last restore of the stored session failed. timedOut stays set when the restore ran out
// of time and its own error arrived later: after the time limit no Retry is offered, whatever the
// error says.
struct RestoreFailure {
  std::exception_ptr error;
  bool timedOut = false;

  friend bool operator==(const RestoreFailure&, const RestoreFailure&) = default;
};

class SessionRestoreErrorNotifier final : public ValueNotifier<std::optional<RestoreFailure>> {
 public:
  std::optional<RestoreFailure> build() override { return std::nullopt; }
};

inline const platform::NotifierProvider<CurrentStaffNotifier> currentStaffProvider{
    {.name = QStringLiteral("currentStaffProvider")}};
inline const platform::NotifierProvider<SwitchingWorkplaceNotifier> switchingWorkplaceProvider{
    {.name = QStringLiteral("switchingWorkplaceProvider")}};
inline const platform::NotifierProvider<PermissionsNotifier> permissionsProvider{
    {.name = QStringLiteral("permissionsProvider")}};
inline const platform::NotifierProvider<PermissionLoadNotifier> permissionLoadProvider{
    {.name = QStringLiteral("permissionLoadProvider")}};
inline const platform::NotifierProvider<AuthStatusNotifier> authStatusProvider{
    {.name = QStringLiteral("authStatusProvider")}};
inline const platform::NotifierProvider<SignOutReasonNotifier> signOutReasonProvider{
    {.name = QStringLiteral("signOutReasonProvider")}};
inline const platform::NotifierProvider<MustChangePasswordNotifier> mustChangePasswordProvider{
    {.name = QStringLiteral("mustChangePasswordProvider")}};
inline const platform::NotifierProvider<TermsRequiredNotifier> termsRequiredProvider{
    {.name = QStringLiteral("termsRequiredProvider")}};
inline const platform::NotifierProvider<NoStoreJoinedNotifier> noStoreJoinedProvider{
    {.name = QStringLiteral("noStoreJoinedProvider")}};
inline const platform::NotifierProvider<SessionRestoreErrorNotifier> sessionRestoreErrorProvider{
    {.name = QStringLiteral("sessionRestoreErrorProvider")}};

// The id of the current staff; absent while a workplace switch runs and while nobody is signed
// in. The key of per-workplace data: its readers are rebuilt only when the id changes or a switch
// starts or ends.
std::optional<QString> buildCurrentStaffId(platform::Ref ref);
inline const platform::Provider<std::optional<QString>> currentStaffIdProvider{
    buildCurrentStaffId, {.name = QStringLiteral("currentStaffIdProvider")}};

}  // namespace corvel
