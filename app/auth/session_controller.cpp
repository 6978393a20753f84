#include "app/auth/session_controller.h"

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "app/core/log/debug_log.h"
#include "app/core/session_scope/keep_for_session.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/async/time_limit.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {
namespace {

const QString authTag = QStringLiteral("[auth] ");

void logFailure(const QString& what, const std::exception_ptr& error) {
  debugLog("[auth] ", what + QStringLiteral(": ") + platform::describeError(error));
}

}  // namespace

bool isSignOutReasonCode(const QString& code) {
  return code == QLatin1String("ACCOUNT_DISABLED") || code == QLatin1String("STORE_SUSPENDED") ||
         code == QLatin1String("ACCOUNT_LOCKED") || code == QLatin1String("SESSION_REVOKED");
}

SessionController::SessionController(platform::ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container) {}

qint64 SessionController::generation() const {
  return container_.read(currentStaffProvider).generation;
}

// ---- sign-in ---------------------------------------------------------------------------------

QCoro::Task<> SessionController::establishSession(LoginResult result) {
  const auto self = platform::guardOf(this);
  co_await container_.read(tokenStoreProvider)->saveTokens(result.accessToken, result.refreshToken);
  if (!self) co_return;
  container_.notifier(currentStaffProvider).setCurrentStaff(result.staff);
  container_.notifier(authStatusProvider).set(AuthStatus::authenticated);
  container_.notifier(signOutReasonProvider).set(std::nullopt);
  applyMustChangePassword(result.staff);
  co_await applyPermissions(result.permissions);
  if (!self) co_return;
  applyMustChangePassword(result.staff);  // the resets inside applyPermissions lowered it
  applyTermsFlag(result.staff);
  startStoreServices(result.staff);
  platform::spawn(container_.read(sessionServicesProvider)->registerDevice(), authTag);
}

QCoro::Task<> SessionController::applyPermissions(std::optional<PermissionSet> permissions) {
  const auto self = platform::guardOf(this);
  container_.notifier(permissionsProvider).set({});
  runSessionResets(container_);
  if (permissions) {
    container_.notifier(permissionsProvider).set(*permissions);
    container_.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::xong);
    co_return;
  }
  container_.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::dangNap);
  const qint64 asked = generation();
  std::optional<PermissionSet> fetched;
  try {
    fetched = co_await container_.read(authApiProvider)->fetchPermissions();
  } catch (...) {
    logFailure(QStringLiteral("tải quyền hỏng"), std::current_exception());
  }
  // A reply for an identity that has gone since (a sign-out, another sign-in) changes nothing.
  if (!self || generation() != asked) co_return;
  if (fetched) {
    container_.notifier(permissionsProvider).set(*fetched);
    container_.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::xong);
  } else {
    container_.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::thatBai);
  }
}

QCoro::Task<> SessionController::reloadPermissions() {
  const auto self = platform::guardOf(this);
  if (!container_.read(currentStaffProvider).signedIn()) co_return;
  const qint64 asked = generation();
  std::optional<PermissionSet> fetched;
  try {
    fetched = co_await container_.read(authApiProvider)->fetchPermissions();
  } catch (...) {
    logFailure(QStringLiteral("tải lại quyền hỏng"), std::current_exception());
  }
  if (!self || !fetched || generation() != asked) co_return;
  container_.notifier(permissionsProvider).set(*fetched);
  container_.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::xong);
}

void SessionController::applyMustChangePassword(const Staff& staff) {
  if (staff.mustChangePassword) container_.notifier(mustChangePasswordProvider).set(true);
}

void SessionController::applyTermsFlag(const Staff& staff) {
  container_.notifier(termsRequiredProvider).set(staff.termsRequired);
}

void SessionController::startStoreServices(const Staff& staff) {
  if (!staff.storeId || staff.termsRequired) return;
  container_.read(sessionServicesProvider)->startStoreSocket(*staff.storeId);
}

// ---- sign-out --------------------------------------------------------------------------------

QCoro::Task<> SessionController::logout() {
  const auto self = platform::guardOf(this);
  signingOut_ = true;
  const std::shared_ptr<SessionServices> services = container_.read(sessionServicesProvider);
  const std::shared_ptr<TokenStore> tokens = container_.read(tokenStoreProvider);
  try {
    co_await services->unregisterDevice();
  } catch (...) {
    logFailure(QStringLiteral("huỷ đăng ký thiết bị hỏng"), std::current_exception());
  }
  if (!self) co_return;
  try {
    services->stopStoreSocket();
  } catch (...) {
    logFailure(QStringLiteral("dừng socket cửa hàng hỏng"), std::current_exception());
  }
  std::optional<QString> refreshToken;
  try {
    refreshToken = (co_await tokens->readRefreshToken()).value;
  } catch (...) {
    logFailure(QStringLiteral("đọc refresh token hỏng"), std::current_exception());
  }
  if (refreshToken && !refreshToken->isEmpty()) {
    try {
      co_await container_.read(authApiProvider)->postLogout(*refreshToken);
    } catch (...) {
      logFailure(QStringLiteral("đăng xuất trên máy chủ hỏng"), std::current_exception());
    }
  }
  if (!self) co_return;
  co_await signOutLocally();
  if (self) signingOut_ = false;
}

QCoro::Task<> SessionController::logoutAllDevices() {
  const auto self = platform::guardOf(this);
  signingOut_ = true;
  const std::shared_ptr<SessionServices> services = container_.read(sessionServicesProvider);
  std::exception_ptr failure;
  try {
    co_await services->unregisterDevice();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    signingOut_ = false;
    std::rethrow_exception(failure);
  }
  try {
    co_await container_.read(authApiProvider)->postLogoutAll();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    // This machine stays signed in, so it is registered again.
    try {
      co_await services->registerDevice();
    } catch (...) {
      logFailure(QStringLiteral("đăng ký lại thiết bị hỏng"), std::current_exception());
    }
    if (self) signingOut_ = false;
    std::rethrow_exception(failure);
  }
  services->stopStoreSocket();
  co_await signOutLocally();
  if (self) signingOut_ = false;
}

QCoro::Task<> SessionController::forceSignOut() {
  return forceSignOut(container_.read(tokenRefresherProvider)->lastRejectionCode());
}

QCoro::Task<> SessionController::forceSignOut(std::optional<QString> code) {
  container_.notifier(signOutReasonProvider)
      .set(code && isSignOutReasonCode(*code) ? code : std::optional<QString>());
  co_await signOutLocally();
}

QCoro::Task<> SessionController::signOutLocally() {
  const auto self = platform::guardOf(this);
  try {
    container_.read(sessionServicesProvider)->stopStoreSocket();
  } catch (...) {
    logFailure(QStringLiteral("dừng socket cửa hàng hỏng"), std::current_exception());
  }
  try {
    co_await container_.read(tokenStoreProvider)->clearTokens();
  } catch (...) {
    logFailure(QStringLiteral("xoá token hỏng"), std::current_exception());
  }
  if (!self) co_return;
  container_.notifier(currentStaffProvider).setCurrentStaff(std::nullopt);
  container_.notifier(permissionsProvider).set({});
  runSessionResets(container_);
  closeSessionKeepAlives(*container_.read(sessionKeepAliveRegistryProvider));
  container_.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
}

QCoro::Task<> SessionController::refreshProfile() {
  const auto self = platform::guardOf(this);
  const qint64 asked = generation();
  const MeResult me = co_await container_.read(authApiProvider)->fetchMe();
  // A profile of an identity that has gone since changes nothing.
  if (!self || generation() != asked) co_return;
  // A pending forced password change may have come from a 403 or a token claim: the resets below
  // must not lift it.
  const bool mustChangePassword = container_.read(mustChangePasswordProvider);
  container_.notifier(currentStaffProvider).setCurrentStaff(me.staff);
  co_await applyPermissions(me.permissions);
  if (!self) co_return;
  if (mustChangePassword) container_.notifier(mustChangePasswordProvider).set(true);
  applyTermsFlag(me.staff);
}

QCoro::Task<> SessionController::onAppResumed(QPointer<QObject> root) {
  const auto self = platform::guardOf(this);
  const bool watchRoot = !root.isNull();
  const std::shared_ptr<TokenStore> tokens = container_.read(tokenStoreProvider);
  if (co_await tokens->isAccessTokenExpiringWithin(resumeRefreshMargin)) {
    if (!self) co_return;
    // Its result does not matter here: a rejection is handled by the next request's 401.
    (void)co_await container_.read(tokenRefresherProvider)->refreshOnce();
  }
  if (!self || (watchRoot && root.isNull())) co_return;
  const std::shared_ptr<SessionServices> services = container_.read(sessionServicesProvider);
  if (services->storeSocketConnected()) {
    services->reloadLiveOrders();
  } else {
    services->restartStoreSocket();
  }
  platform::spawn(reloadPermissions(), authTag);
  services->invalidateAttendanceStatus();
}

// ---- start-up --------------------------------------------------------------------------------

QCoro::Task<> SessionController::startupGate() {
  const auto self = platform::guardOf(this);
  const MoKhoa lock = co_await checkAppLock();
  if (!self) co_return;
  switch (lock) {
    case MoKhoa::khongCanHoi:
    case MoKhoa::daMo:
      co_await restoreSessionWithTimeout();
      break;
    case MoKhoa::tuChoi:
      container_.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
      break;
    case MoKhoa::boPhien:
      co_await signOutLocally();
      break;
  }
}

QCoro::Task<> SessionController::restoreSessionWithTimeout() {
  const auto self = platform::guardOf(this);
  platform::Scheduler& scheduler = *container_.read(sessionSchedulerProvider);
  KetQuaKhoiPhuc result = KetQuaKhoiPhuc::hong;
  std::exception_ptr timeLimit;
  try {
    result = co_await platform::withTimeLimit(restoreSession(), sessionRestoreLimit, scheduler, authTag);
  } catch (const platform::TimeLimitExceeded&) {
    timeLimit = std::current_exception();
  }
  if (!self) co_return;
  if (timeLimit) {
    container_.notifier(sessionRestoreErrorProvider).set(RestoreFailure{timeLimit, true});
    result = KetQuaKhoiPhuc::hong;
  }
  switch (result) {
    case KetQuaKhoiPhuc::khongCoPhien:
      container_.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
      break;
    case KetQuaKhoiPhuc::xong:
      container_.notifier(authStatusProvider).set(AuthStatus::authenticated);
      break;
    case KetQuaKhoiPhuc::hong:
      container_.notifier(authStatusProvider).set(AuthStatus::khongKhoiPhucDuoc);
      break;
  }
}

QCoro::Task<KetQuaKhoiPhuc> SessionController::restoreSession() {
  const auto self = platform::guardOf(this);
  const std::optional<QString> token = co_await container_.read(tokenStoreProvider)->readAccessToken();
  if (!self) co_return KetQuaKhoiPhuc::hong;
  if (!token) co_return KetQuaKhoiPhuc::khongCoPhien;
  container_.notifier(sessionRestoreErrorProvider).set(std::nullopt);
  const qint64 asked = generation();
  std::exception_ptr failure;
  try {
    const MeResult me = co_await container_.read(authApiProvider)->fetchMe();
    if (!self) co_return KetQuaKhoiPhuc::hong;
    // Somebody signed in or out meanwhile (a Logout after the time limit): this profile is stale.
    if (generation() != asked) co_return KetQuaKhoiPhuc::hong;
    container_.notifier(currentStaffProvider).setCurrentStaff(me.staff);
    co_await applyPermissions(me.permissions);
    if (!self) co_return KetQuaKhoiPhuc::hong;
    applyTermsFlag(me.staff);
    applyMustChangePassword(me.staff);
    startStoreServices(me.staff);
    platform::spawn(container_.read(sessionServicesProvider)->registerDevice(), authTag);
    co_return KetQuaKhoiPhuc::xong;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return KetQuaKhoiPhuc::hong;
  logFailure(QStringLiteral("khôi phục phiên hỏng"), failure);
  // A restore that already ran out of time keeps that mark beside its own error.
  const std::optional<RestoreFailure> before = container_.read(sessionRestoreErrorProvider);
  container_.notifier(sessionRestoreErrorProvider).set(RestoreFailure{failure, before && before->timedOut});
  co_return KetQuaKhoiPhuc::hong;
}

QCoro::Task<MoKhoa> SessionController::checkAppLock() { co_return MoKhoa::khongCanHoi; }

QCoro::Task<bool> SessionController::unlockWithBiometrics() {
  const auto self = platform::guardOf(this);
  const MoKhoa lock = co_await checkAppLock();
  if (!self) co_return false;
  switch (lock) {
    case MoKhoa::daMo:
      co_await restoreSessionWithTimeout();
      co_return self && container_.read(authStatusProvider) == AuthStatus::authenticated;
    case MoKhoa::boPhien:
      co_await signOutLocally();
      co_return false;
    case MoKhoa::khongCanHoi:
    case MoKhoa::tuChoi:
      break;
  }
  co_return false;
}

std::shared_ptr<SessionController> buildSessionController(platform::Ref ref) {
  return std::make_shared<SessionController>(ref.container());
}

}  // namespace corvel
