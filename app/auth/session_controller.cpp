/*
 * Moves the session between signed out, signed in and not restorable, and keeps tokens, staff,
 * permissions and store services in step with each other. Sign-in, profile reload, workplace
 * change and restore share a pattern: wait for the store or the server, check that the identity is
 * still the one that asked, set the staff, then load the permissions. The generation in the
 * session state is what tells identities apart across an await. Local shared_ptr copies keep the
 * parts alive if the controller is destroyed during a wait.
 */
#include "app/auth/session_controller.h"

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/biometric/biometric_service.h"
#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/remembered_account.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "app/auth/token_store.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/log/debug_log.h"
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

// The codes that may be shown as the reason of a sign-out. forceSignOut drops any other code, so a
// new reason has to be added here before it can reach the session state.
bool isSignOutReasonCode(const QString& code) {
  return code == QLatin1String("ACCOUNT_DISABLED") || code == QLatin1String("STORE_SUSPENDED") ||
         code == QLatin1String("ACCOUNT_LOCKED") || code == QLatin1String("SESSION_REVOKED");
}

SessionController::SessionController(SessionControllerParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

bool SessionController::signingOut() const { return parts_.state->signingOut(); }

void SessionController::setSigningOut(bool signingOut) { parts_.state->setSigningOut(signingOut); }

qint64 SessionController::generation() const { return parts_.state->generation(); }

// Empty when nobody is signed in. The workplace changes compare this id from before and after
// their request.
std::optional<QString> SessionController::signedInStaffId() const {
  const CurrentStaff current = parts_.state->currentStaff();
  return current.staff ? std::optional<QString>(current.staff->id) : std::nullopt;
}

// The guard is tested first because generation() reads a member of the controller. `mine` has to
// be read before the await it protects; read afterwards, it would match whoever is signed in by
// then.
bool SessionController::stillCurrent(const platform::Guard<SessionController>& self, qint64 mine) const {
  return self && generation() == mine;
}

// ---- sign-in ---------------------------------------------------------------------------------

QCoro::Task<> SessionController::establishSession(LoginResult result) {
  // The common end of the sign-ins, in a fixed order: the tokens are saved before the staff is
  // set, so that requests started by the new identity find its tokens. If the save fails, the
  // exception leaves the session state as it was.
  const auto self = platform::guardOf(this);
  SessionState& state = *parts_.state;
  const qint64 before = generation();
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  co_await tokens->saveTokens(result.accessToken, result.refreshToken);
  // A sign-out during the save ends this sign-in too.
  if (!stillCurrent(self, before)) co_return;
  state.setCurrentStaff(result.staff);
  // Read again after setCurrentStaff, so that the change made here is not mistaken for another
  // sign-in during the next await.
  const qint64 mine = generation();
  state.setAuthStatus(AuthStatus::authenticated);
  state.setSignOutReason(std::nullopt);
  // Raised already here because the permissions may take a request to load, and the forced
  // password change has to hold during that wait too.
  applyMustChangePassword(result.staff);
  co_await applyPermissions(result.permissions);
  if (!stillCurrent(self, mine)) co_return;
  applyMustChangePassword(result.staff);  // the resets inside applyPermissions lowered it
  applyTermsFlag(result.staff);
  startStoreServices(result.staff);
  // Spawned, not awaited: signing in neither waits for the device registration nor fails with it.
  platform::spawn(parts_.services->registerDevice(), authTag);
}

// Empties the permissions and runs the resets first, so nothing of the previous identity is left
// while the new set loads. A set that came with the reply is taken as it is, even an empty one;
// only a missing one is fetched. A failed fetch does not throw: it leaves the permissions empty
// and the load state at thatBai. Callers have to set flags that the resets lower after this call.
QCoro::Task<> SessionController::applyPermissions(std::optional<PermissionSet> permissions) {
  const auto self = platform::guardOf(this);
  SessionState& state = *parts_.state;
  state.setPermissions({});
  state.runResets();
  if (permissions) {
    state.setPermissions(*permissions);
    state.setPermissionLoad(TrangThaiNapQuyen::xong);
    co_return;
  }
  state.setPermissionLoad(TrangThaiNapQuyen::dangNap);
  const qint64 asked = generation();
  const std::shared_ptr<AuthApi> api = parts_.api;
  std::optional<PermissionSet> fetched;
  try {
    fetched = co_await api->fetchPermissions();
  } catch (...) {
    logFailure(QStringLiteral("tải quyền hỏng"), std::current_exception());
  }
  // A reply for an identity that has gone since (a sign-out, another sign-in) changes nothing.
  if (!stillCurrent(self, asked)) co_return;
  if (fetched) {
    state.setPermissions(*fetched);
    state.setPermissionLoad(TrangThaiNapQuyen::xong);
  } else {
    state.setPermissionLoad(TrangThaiNapQuyen::thatBai);
  }
}

// Unlike applyPermissions this clears nothing beforehand: after a failed fetch the current
// permissions and their load state stay, so a short network loss does not take rights away on
// screen.
QCoro::Task<> SessionController::reloadPermissions() {
  const auto self = platform::guardOf(this);
  if (!parts_.state->currentStaff().signedIn()) co_return;
  const qint64 asked = generation();
  const std::shared_ptr<AuthApi> api = parts_.api;
  std::optional<PermissionSet> fetched;
  try {
    fetched = co_await api->fetchPermissions();
  } catch (...) {
    logFailure(QStringLiteral("tải lại quyền hỏng"), std::current_exception());
  }
  if (!stillCurrent(self, asked) || !fetched) co_return;
  parts_.state->setPermissions(*fetched);
  parts_.state->setPermissionLoad(TrangThaiNapQuyen::xong);
}

// Can raise the flag but not lower it, so a profile without the mark leaves a pending change
// standing. applyTermsFlag, in contrast, writes the value both ways.
void SessionController::applyMustChangePassword(const Staff& staff) {
  if (staff.mustChangePassword) parts_.state->raiseMustChangePassword();
}

void SessionController::applyTermsFlag(const Staff& staff) { parts_.state->setTermsRequired(staff.termsRequired); }

// Without a store there is nothing to connect to, and while terms are waiting for acceptance the
// socket stays off.
void SessionController::startStoreServices(const Staff& staff) {
  if (!staff.storeId || staff.termsRequired) return;
  parts_.services->startStoreSocket(*staff.storeId);
}

// ---- sign-out --------------------------------------------------------------------------------

QCoro::Task<> SessionController::logout() {
  // The server hears of the sign-out before signOutLocally clears the tokens. The failures caught
  // on the way are logged and the sign-out goes on, so an unreachable server does not keep the
  // user signed in on this machine.
  const auto self = platform::guardOf(this);
  setSigningOut(true);
  const std::shared_ptr<SessionServices> services = parts_.services;
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const std::shared_ptr<TokenRefresher> refresher = parts_.refresher;
  const std::shared_ptr<AuthApi> api = parts_.api;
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
  // A refresh in flight is about to replace the refresh token: the server's session is ended with
  // the one it leaves, not with the one it spends.
  if (refresher->refreshInFlight()) (void)co_await refresher->refreshOnce();
  if (!self) co_return;
  std::optional<QString> refreshToken;
  try {
    refreshToken = (co_await tokens->readRefreshToken()).value;
  } catch (...) {
    logFailure(QStringLiteral("đọc refresh token hỏng"), std::current_exception());
  }
  // With no stored refresh token, or an empty one, there is no server session to name, and only
  // the local part runs.
  if (refreshToken && !refreshToken->isEmpty()) {
    try {
      co_await api->postLogout(*refreshToken);
    } catch (...) {
      logFailure(QStringLiteral("đăng xuất trên máy chủ hỏng"), std::current_exception());
    }
  }
  if (!self) co_return;
  co_await signOutLocally();
  if (self) setSigningOut(false);
}

// Stricter than logout: a failed step leaves this machine signed in and is thrown to the caller,
// because the user must not believe that the other devices were signed out. The flag of a running
// sign-out is lowered before each throw.
QCoro::Task<> SessionController::logoutAllDevices() {
  const auto self = platform::guardOf(this);
  setSigningOut(true);
  const std::shared_ptr<SessionServices> services = parts_.services;
  const std::shared_ptr<AuthApi> api = parts_.api;
  // Kept in a variable because C++ allows no co_await inside a catch block, and the recovery after
  // a failed request has to await the new registration.
  std::exception_ptr failure;
  try {
    co_await services->unregisterDevice();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    setSigningOut(false);
    std::rethrow_exception(failure);
  }
  try {
    co_await api->postLogoutAll();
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
    if (self) setSigningOut(false);
    // The caller gets the failure of the sign-out request; one from registering the device again
    // is only logged.
    std::rethrow_exception(failure);
  }
  services->stopStoreSocket();
  co_await signOutLocally();
  if (self) setSigningOut(false);
}

QCoro::Task<> SessionController::forceSignOut() { return forceSignOut(parts_.refresher->lastRejectionCode()); }

QCoro::Task<> SessionController::forceSignOut(std::optional<QString> code) {
  // Set before the local sign-out, so the reason is in place when the status turns to
  // unauthenticated. An unlisted or absent code clears the reason, which keeps an older one from
  // showing up again.
  parts_.state->setSignOutReason(code && isSignOutReasonCode(*code) ? code : std::optional<QString>());
  co_await signOutLocally();
}

// The local end of the session, shared by logout, forced sign-out and the app lock. A failing
// socket or token store is logged and does not stop the rest.
QCoro::Task<> SessionController::signOutLocally() {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  try {
    parts_.services->stopStoreSocket();
  } catch (...) {
    logFailure(QStringLiteral("dừng socket cửa hàng hỏng"), std::current_exception());
  }
  try {
    co_await tokens->clearTokens();
  } catch (...) {
    logFailure(QStringLiteral("xoá token hỏng"), std::current_exception());
  }
  if (!self) co_return;
  SessionState& state = *parts_.state;
  // The status changes last: by the time it reads unauthenticated, the staff, the permissions and
  // the state covered by the resets have gone.
  state.setCurrentStaff(std::nullopt);
  state.setPermissions({});
  state.runResets();
  state.closeKeepAlives();
  state.setAuthStatus(AuthStatus::unauthenticated);
}

// A failed profile request is thrown to the caller before anything has changed, so the old profile
// stays.
QCoro::Task<> SessionController::refreshProfile() {
  const auto self = platform::guardOf(this);
  SessionState& state = *parts_.state;
  const qint64 asked = generation();
  const std::shared_ptr<AuthApi> api = parts_.api;
  const MeResult me = co_await api->fetchMe();
  // A profile of an identity that has gone since changes nothing.
  if (!stillCurrent(self, asked)) co_return;
  // A pending forced password change may have come from a 403 or a token claim: the resets below
  // must not lift it.
  const bool mustChangePassword = state.mustChangePassword();
  state.setCurrentStaff(me.staff);
  const qint64 mine = generation();
  co_await applyPermissions(me.permissions);
  if (!stillCurrent(self, mine)) co_return;
  if (mustChangePassword) state.raiseMustChangePassword();
  // Comes after applyPermissions, whose resets would otherwise run over a value set earlier.
  applyTermsFlag(me.staff);
}

QCoro::Task<> SessionController::onAppResumed(QPointer<QObject> root) {
  const auto self = platform::guardOf(this);
  // Signed out, there is nothing to refresh: a refresh now would write a pair back that the
  // sign-out removed.
  const CurrentStaff current = parts_.state->currentStaff();
  if (!current.staff || parts_.state->authStatus() == AuthStatus::unauthenticated) co_return;
  // A null pointer at the start means that no root is to be watched. It has to be noted now, since
  // after the await a root that was destroyed looks the same as one that was not given.
  const bool watchRoot = !root.isNull();
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const std::shared_ptr<TokenRefresher> refresher = parts_.refresher;
  if (co_await tokens->isAccessTokenExpiringWithin(resumeRefreshMargin)) {
    if (!self) co_return;
    // Its result does not matter here: a rejection is handled by the next request's 401.
    (void)co_await refresher->refreshOnce();
  }
  if (!self || (watchRoot && root.isNull())) co_return;
  const std::shared_ptr<SessionServices> services = parts_.services;
  // A socket that stayed connected may have missed nothing but its view can be old, so the orders
  // are reloaded; otherwise the socket is restarted.
  if (services->storeSocketConnected()) {
    services->reloadLiveOrders();
  } else {
    services->restartStoreSocket();
  }
  platform::spawn(reloadPermissions(), authTag);
  services->invalidateAttendanceStatus();
}

// ---- workplace change ------------------------------------------------------------------------

void SessionController::beginWorkplaceChange() {
  // Allows one workplace change at a time. The throw comes before the flag is touched, so a
  // refused second call leaves the first one's flag alone.
  if (workplaceChangeRunning_) throw WorkplaceChangeRunning();
  workplaceChangeRunning_ = true;
  Q_EMIT workplaceChangeRunningChanged(true);
}

void SessionController::endWorkplaceChange() {
  workplaceChangeRunning_ = false;
  Q_EMIT workplaceChangeRunningChanged(false);
}

QCoro::Task<> SessionController::switchWorkplace(QString staffId) {
  const auto self = platform::guardOf(this);
  // Stands outside the try block on purpose: if it throws, another change is running, and
  // endWorkplaceChange here would lower that one's flag.
  beginWorkplaceChange();
  const std::shared_ptr<AuthApi> api = parts_.api;
  // The staff id is compared, not the generation, so a profile reload of the same staff during the
  // request does not make the reply void. If somebody else is signed in by then, the tokens are
  // dropped and the call ends without an error.
  const std::optional<QString> asker = signedInStaffId();
  std::exception_ptr failure;
  try {
    const LoginResult result = co_await api->postSwitchWorkplace(staffId);
    // The staff and permissions of the reply are not used: the reload asks the server again.
    if (self && signedInStaffId() == asker) co_await adoptTokens(result.accessToken, result.refreshToken);
  } catch (...) {
    // Held back until the running flag is lowered, then thrown again below, so that success and
    // failure both leave the controller ready for the next change.
    failure = std::current_exception();
  }
  if (self) endWorkplaceChange();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<JoinStoreResult> SessionController::joinStore(QString code) {
  const auto self = platform::guardOf(this);
  beginWorkplaceChange();
  const std::shared_ptr<AuthApi> api = parts_.api;
  const std::optional<QString> asker = signedInStaffId();
  JoinStoreResult result;
  std::exception_ptr failure;
  try {
    result = co_await api->requestJoinStore(std::move(code));
    // Where switchWorkplace ends quietly, this throws, because the caller waits for a result and
    // must not take the join as adopted. The throw passes through the handler below, which also
    // ends the change.
    if (!self || signedInStaffId() != asker) throw SessionChangedMeanwhile();
    co_await adoptTokens(result.accessToken, result.refreshToken);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) endWorkplaceChange();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

// For tokens the caller already holds: the same change as switchWorkplace without the request in
// front.
QCoro::Task<> SessionController::adoptWorkplaceTokens(QString accessToken, QString refreshToken) {
  const auto self = platform::guardOf(this);
  beginWorkplaceChange();
  std::exception_ptr failure;
  try {
    co_await adoptTokens(std::move(accessToken), std::move(refreshToken));
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) endWorkplaceChange();
  if (failure) std::rethrow_exception(failure);
}

// Brackets the reload: the store socket is stopped first, and the switching mark is raised before
// the first await and lowered again after success and failure alike. Callers hold the running flag
// around it.
QCoro::Task<> SessionController::adoptTokens(QString accessToken, QString refreshToken) {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SessionState> state = parts_.state;
  parts_.services->stopStoreSocket();
  // From here the current staff id is absent: the per-workplace providers stop loading for the
  // old one.
  state->setSwitchingWorkplace(true);
  std::exception_ptr failure;
  try {
    // Awaited before the reload, so what has to settle for the old workplace does so while its
    // tokens are still the stored ones.
    co_await state->runPreSwitchSettle();
    if (self) co_await reloadAfterWorkplaceChange(std::move(accessToken), std::move(refreshToken));
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) state->setSwitchingWorkplace(false);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> SessionController::reloadAfterWorkplaceChange(QString accessToken, QString refreshToken) {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SessionState> state = parts_.state;
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const std::shared_ptr<AuthApi> api = parts_.api;
  // This value covers both the save and the profile request, since the staff is not replaced until
  // the profile has arrived.
  const qint64 before = generation();
  co_await tokens->saveTokens(accessToken, refreshToken);
  if (!stillCurrent(self, before)) co_return;
  // The old workplace's state is dropped only once the new tokens are stored; a failed save throws
  // before this and leaves it in place.
  state->runResets();
  state->closeKeepAlives();
  MeResult me;
  try {
    me = co_await api->fetchMe();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    // If the identity has changed, the failure is passed on without marking the session, which by
    // now belongs to somebody else.
    if (!stillCurrent(self, before)) throw;
    logFailure(QStringLiteral("tải hồ sơ sau khi đổi nơi làm hỏng"), failure);
    // The old employment must not stay on screen with the new workplace's tokens: the session is
    // left as after a failed restore, whose Retry restores with the stored new tokens.
    state->setCurrentStaff(std::nullopt);
    state->setRestoreError(RestoreFailure{failure, false});
    state->setAuthStatus(AuthStatus::khongKhoiPhucDuoc);
    throw;
  }
  if (!stillCurrent(self, before)) co_return;
  state->setCurrentStaff(me.staff);
  const qint64 mine = generation();
  co_await applyPermissions(me.permissions);
  if (!stillCurrent(self, mine)) co_return;
  applyTermsFlag(me.staff);
  // Last, because the socket depends on the store and the terms mark of the new profile.
  startStoreServices(me.staff);
}

// ---- start-up --------------------------------------------------------------------------------

QCoro::Task<> SessionController::startupGate() {
  // The app lock decides before any token is read. khongCanHoi and daMo go on to the restore;
  // tuChoi only sets the status and leaves the tokens stored, so unlockWithBiometrics can still
  // restore them later; boPhien clears them.
  const auto self = platform::guardOf(this);
  const MoKhoa lock = co_await checkAppLock();
  if (!self) co_return;
  switch (lock) {
    case MoKhoa::khongCanHoi:
    case MoKhoa::daMo: co_await restoreSessionWithTimeout(); break;
    case MoKhoa::tuChoi: parts_.state->setAuthStatus(AuthStatus::unauthenticated); break;
    case MoKhoa::boPhien: co_await signOutLocally(); break;
  }
}

// Turns the outcome of a restore into the session status. Running out of time counts as hong and
// records the limit as the restore error with its mark set to true; other exceptions pass through
// to the caller.
QCoro::Task<> SessionController::restoreSessionWithTimeout() {
  const auto self = platform::guardOf(this);
  platform::Scheduler& scheduler = *parts_.scheduler;
  KetQuaKhoiPhuc result = KetQuaKhoiPhuc::hong;
  std::exception_ptr timeLimit;
  try {
    result = co_await platform::withTimeLimit(restoreSession(), sessionRestoreLimit, scheduler, authTag);
  } catch (const platform::TimeLimitExceeded&) {
    timeLimit = std::current_exception();
  }
  if (!self) co_return;
  SessionState& state = *parts_.state;
  if (timeLimit) {
    state.setRestoreError(RestoreFailure{timeLimit, true});
    result = KetQuaKhoiPhuc::hong;
  }
  switch (result) {
    case KetQuaKhoiPhuc::khongCoPhien: state.setAuthStatus(AuthStatus::unauthenticated); break;
    case KetQuaKhoiPhuc::xong: state.setAuthStatus(AuthStatus::authenticated); break;
    case KetQuaKhoiPhuc::hong: state.setAuthStatus(AuthStatus::khongKhoiPhucDuoc); break;
  }
}

// Sets staff, permissions and services but leaves the status to the caller, which maps the
// returned value. A missing token gives khongCoPhien, a plain signed-out start and not an error.
QCoro::Task<KetQuaKhoiPhuc> SessionController::restoreSession() {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const std::shared_ptr<AuthApi> api = parts_.api;
  const qint64 before = generation();
  const std::optional<QString> token = co_await tokens->readAccessToken();
  if (!stillCurrent(self, before)) co_return KetQuaKhoiPhuc::hong;
  if (!token) co_return KetQuaKhoiPhuc::khongCoPhien;
  SessionState& state = *parts_.state;
  // Clears the error of an earlier attempt, so a time-limit mark found in the failure path below
  // was set during this run.
  state.setRestoreError(std::nullopt);
  std::exception_ptr failure;
  try {
    const MeResult me = co_await api->fetchMe();
    // Somebody signed in or out meanwhile (a Logout after the time limit): this profile is stale.
    if (!stillCurrent(self, before)) co_return KetQuaKhoiPhuc::hong;
    state.setCurrentStaff(me.staff);
    const qint64 mine = generation();
    co_await applyPermissions(me.permissions);
    if (!stillCurrent(self, mine)) co_return KetQuaKhoiPhuc::hong;
    applyTermsFlag(me.staff);
    // Needed after applyPermissions for the same reason as in establishSession: its resets lower
    // the flag.
    applyMustChangePassword(me.staff);
    startStoreServices(me.staff);
    platform::spawn(parts_.services->registerDevice(), authTag);
    co_return KetQuaKhoiPhuc::xong;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return KetQuaKhoiPhuc::hong;
  logFailure(QStringLiteral("khôi phục phiên hỏng"), failure);
  // A restore that already ran out of time keeps that mark beside its own error.
  const std::optional<RestoreFailure> earlier = state.restoreError();
  // For example, if the limit stored a mark of true and the profile request fails later, the new
  // error replaces the old one and the mark stays true.
  state.setRestoreError(RestoreFailure{failure, earlier && earlier->timedOut});
  co_return KetQuaKhoiPhuc::hong;
}

QCoro::Task<MoKhoa> SessionController::checkAppLock() {
  const std::shared_ptr<BiometricService> biometrics = parts_.biometrics;
  // Without a source for the saved language the prompt gets no locale. Nothing is written to the
  // session here; the callers act on the answer.
  const std::optional<QLocale> locale = parts_.savedLocale ? parts_.savedLocale() : std::nullopt;
  QCoro::Task<MoKhoa> asking = biometrics->checkAppLock(biometricPromptTexts(false, locale));
  const MoKhoa lock = co_await std::move(asking);
  co_return lock;
}

// True only if the prompt was passed and the restore ended as authenticated. Unlike at start-up,
// khongCanHoi does not lead to a restore here: the call then gives false and leaves the status
// alone.
QCoro::Task<bool> SessionController::unlockWithBiometrics() {
  const auto self = platform::guardOf(this);
  const MoKhoa lock = co_await checkAppLock();
  if (!self) co_return false;
  switch (lock) {
    case MoKhoa::daMo:
      co_await restoreSessionWithTimeout();
      // The guard comes first in the condition, as the controller may have gone during the
      // restore.
      co_return self&& parts_.state->authStatus() == AuthStatus::authenticated;
    case MoKhoa::boPhien: co_await signOutLocally(); co_return false;
    case MoKhoa::khongCanHoi:
    case MoKhoa::tuChoi: break;
  }
  co_return false;
}

// Reads the parts once, except the saved language: its lambda asks the container at each prompt,
// so a later change of language counts. It refers to the container, which therefore has to outlive
// the controller.
std::shared_ptr<SessionController> buildSessionController(platform::Ref ref) {
  return std::make_shared<SessionController>(SessionControllerParts{
      .state = ref.read(sessionStateProvider),
      .tokens = ref.read(tokenStoreProvider),
      .api = ref.read(authApiProvider),
      .services = ref.read(sessionServicesProvider),
      .refresher = ref.read(tokenRefresherProvider),
      .scheduler = ref.read(sessionSchedulerProvider),
      .rememberedAccounts = ref.read(rememberedAccountStoreProvider),
      .biometricKeys = ref.read(biometricKeyStoreProvider),
      .biometrics = ref.read(biometricServiceProvider),
      .savedLocale = [&container = ref.container()] { return container.read(localeProvider); },
  });
}

const platform::Provider<std::shared_ptr<SessionController>> sessionControllerProvider{
    buildSessionController, {.name = QStringLiteral("sessionControllerProvider")}};

}  // namespace corvel
