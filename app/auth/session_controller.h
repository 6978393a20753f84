#pragma once
// The one place where a session begins, changes and ends. Every sign-in hands its LoginResult to
// establishSession; every sign-out ends in signOutLocally; the start-up restore reuses the same
// steps. Each operation writes the session state in a fixed order, runs the session resets so
// that no provider keeps the previous identity's data, and starts or stops the store services.
//
// A reply that was asked for under an earlier identity (the staff generation changed while it was
// under way) changes nothing.

#include "app/auth/join_store_result.h"
#include "app/auth/ket_qua_cap_khoa_sinh_trac.h"
#include "app/auth/ket_qua_dang_nhap_sinh_trac.h"
#include "app/auth/ket_qua_khoi_phuc.h"
#include "app/auth/mo_khoa.h"
#include "app/auth/oauth_provider.h"
#include "app/auth/staff.h"
#include "platform/async/guard.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvel {

// How long a restore of the stored session may take before the restore-failed screen shows.
inline constexpr std::chrono::milliseconds sessionRestoreLimit{8000};
// On resume, a token that expires within this is refreshed first.
inline constexpr std::chrono::milliseconds resumeRefreshMargin{120000};

class AuthApi;
class BiometricKeyStore;
class BiometricService;
class RememberedAccountStore;
class SessionServices;
class SessionState;
class TokenRefresher;
class TokenStore;

// What the controller works with.
struct SessionControllerParts {
  std::shared_ptr<SessionState> state;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<AuthApi> api;
  // What the session starts and stops around a sign-in and a sign-out.
  std::shared_ptr<SessionServices> services;
  std::shared_ptr<TokenRefresher> refresher;
  platform::Scheduler* scheduler = nullptr;  // must outlive the controller
  // The account and the biometric key that belong to this device's sign-in.
  std::shared_ptr<RememberedAccountStore> rememberedAccounts;
  std::shared_ptr<BiometricKeyStore> biometricKeys;
  // The device's biometrics, and the app's saved language for their prompts.
  std::shared_ptr<BiometricService> biometrics;
  std::function<std::optional<QLocale>()> savedLocale;
};

// A workplace change asked for while another one runs: refused at once, nothing sent, nothing
// changed. Callers do not show it.
class WorkplaceChangeRunning final : public std::runtime_error {
 public:
  WorkplaceChangeRunning() : std::runtime_error("a workplace change is already running") {}
};

// The session was signed out or signed in again while a join's request ran: its tokens are not
// taken. Callers do not show it.
class SessionChangedMeanwhile final : public std::runtime_error {
 public:
  SessionChangedMeanwhile() : std::runtime_error("the session changed while the request ran") {}
};

// The codes that forceSignOut keeps as the reason shown on the login screen.
bool isSignOutReasonCode(const QString& code);

class SessionController final : public QObject {
  Q_OBJECT

 public:
  explicit SessionController(SessionControllerParts parts, QObject* parent = nullptr);

  // True while logout or logoutAllDevices runs.
  bool signingOut() const;

  // Stores the tokens, sets the staff and the status, applies the permissions (which runs the
  // resets) and the flags, and starts the store services. Neither a storage failure nor a failed
  // permission load makes it fail.
  [[nodiscard]] QCoro::Task<> establishSession(LoginResult result);
  // Empties the permission set, runs the session resets, then uses the given set or fetches it.
  [[nodiscard]] QCoro::Task<> applyPermissions(std::optional<PermissionSet> permissions);
  // Fetches the permission set again (app resume, banner Retry); never fails.
  [[nodiscard]] QCoro::Task<> reloadPermissions();
  void applyMustChangePassword(const Staff& staff);
  void applyTermsFlag(const Staff& staff);
  void startStoreServices(const Staff& staff);

  // Signs in with e-mail and password (POST "/auth/login") and establishes the session; fails
  // with the request's error.
  [[nodiscard]] QCoro::Task<> signInWithPassword(QString email, QString password);
  // The same with a Google id token (POST "/auth/google").
  [[nodiscard]] QCoro::Task<> signInWithGoogle(QString idToken);
  // Creates a worker account (POST "/auth/register-worker") and establishes its session; fails
  // with the request's error.
  [[nodiscard]] QCoro::Task<> registerWorker(QString fullName, QString email, QString password, QString phone,
                                             bool acceptedTerms, bool acceptedPrivacy);
  // Accepts the new terms of service and privacy policy (POST "/me/terms/accept") and establishes
  // the session again from the reply, which lowers the terms flag. Fails with the request's error,
  // and then nothing of the session has changed; a reply that lands after a sign-out or another
  // sign-in changes nothing either.
  [[nodiscard]] QCoro::Task<> acceptTerms(bool acceptedPrivacy, bool acceptedTerms);
  // Signs in with an Apple id token (POST "/auth/apple") and establishes the session.
  [[nodiscard]] QCoro::Task<> signInWithApple(QString idToken);
  // signInWithGoogle or signInWithApple, by the provider.
  [[nodiscard]] QCoro::Task<> signInWithOAuth(OAuthProvider provider, QString idToken);
  // After a sign-in: true remembers the signed-in staff on this device (not one without an
  // e-mail), false forgets the remembered account.
  void rememberAccount(bool remember);
  // "Use another account": signs out first when signOut is set and a token is stored, revokes the
  // device's biometric key, and forgets the remembered account. Failures reach the caller.
  [[nodiscard]] QCoro::Task<> forgetAccount(bool signOut = true);
  // Revokes the stored biometric key on the server (a failed request is ignored) and deletes it.
  [[nodiscard]] QCoro::Task<> revokeBiometricKey();

  // Signs out on this device. The local sign-out always happens: a failing step before it (the
  // device unregistration, the request to the server) is logged and skipped.
  [[nodiscard]] QCoro::Task<> logout();
  // Signs out every device; fails, and leaves the session and the device registration as they
  // were, when the server refuses.
  [[nodiscard]] QCoro::Task<> logoutAllDevices();
  // After the refresh token was rejected: keeps the server's reason (the refresh's last rejection
  // code, or the one given) when it is one the login screen explains, and signs out locally.
  [[nodiscard]] QCoro::Task<> forceSignOut();
  [[nodiscard]] QCoro::Task<> forceSignOut(std::optional<QString> rejectionCode);
  // The common end of every sign-out. Never fails.
  [[nodiscard]] QCoro::Task<> signOutLocally();
  // Reloads the signed-in staff ("/auth/me"); fails with that request's error.
  [[nodiscard]] QCoro::Task<> refreshProfile();
  // The app came back to the foreground. With a root view, stops after the refresh when that view
  // is gone.
  [[nodiscard]] QCoro::Task<> onAppResumed(QPointer<QObject> root = {});

  // Switches the session to another employment of the same person (POST
  // "/auth/switch-workplace", then adoptWorkplaceTokens); fails with the request's error or the
  // reload's. A reply that lands after a sign-out or another sign-in is not taken.
  [[nodiscard]] QCoro::Task<> switchWorkplace(QString staffId);
  // Takes the tokens of another employment: stops the store socket, marks the switch, lets the
  // busiest loads settle and reloads the session for the new staff. A reload that fails at
  // "/auth/me" leaves the restore-failed state (the new tokens stay stored for its Retry).
  [[nodiscard]] QCoro::Task<> adoptWorkplaceTokens(QString accessToken, QString refreshToken);
  // Joins a store with an invite code (POST "/me/join-store") and takes the new workplace's
  // tokens as adoptWorkplaceTokens does, under the same single-flight mark as a switch; fails with
  // the request's error or the reload's, and with SessionChangedMeanwhile when the session was
  // signed out or in again before the reply came.
  [[nodiscard]] QCoro::Task<JoinStoreResult> joinStore(QString code);
  [[nodiscard]] QCoro::Task<> reloadAfterWorkplaceChange(QString accessToken, QString refreshToken);
  // True from the start of switchWorkplace, joinStore or adoptWorkplaceTokens to its end; a
  // second one is refused meanwhile with WorkplaceChangeRunning.
  bool workplaceChangeRunning() const { return workplaceChangeRunning_; }

  // Decides, once at start, which auth status the app begins with.
  [[nodiscard]] QCoro::Task<> startupGate();
  // restoreSession within sessionRestoreLimit, then the status of its result. The limit does not
  // stop the restore: what it does later still takes effect, but the status stays.
  [[nodiscard]] QCoro::Task<> restoreSessionWithTimeout();
  // Restores the stored session from the server; does not set the auth status.
  [[nodiscard]] QCoro::Task<KetQuaKhoiPhuc> restoreSession();
  // The app lock: the biometric service's answer, asked with the prompt texts for opening the app.
  [[nodiscard]] QCoro::Task<MoKhoa> checkAppLock();
  // Signs in with the device's stored biometric key. This build keeps no key: khongCoKhoa, nothing
  // sent.
  [[nodiscard]] QCoro::Task<KetQuaDangNhapSinhTrac> signInWithBiometrics();
  // Obtains the biometric sign-in key for the signed-in account. This build obtains none: chuaCap,
  // nothing sent.
  [[nodiscard]] QCoro::Task<KetQuaCapKhoaSinhTrac> provisionBiometricKey();
  // Whether the user ended up signed in.
  [[nodiscard]] QCoro::Task<bool> unlockWithBiometrics();

 Q_SIGNALS:
  void workplaceChangeRunningChanged(bool running);

 private:
  qint64 generation() const;
  // After a co_await of a step that set the identity `mine`: whether the controller is still
  // there and nobody signed in or out meanwhile, so the step may go on.
  bool stillCurrent(const platform::Guard<SessionController>& self, qint64 mine) const;
  // The staff member signed in now; none when signed out. A workplace reply is taken only while
  // the one who asked for it is still signed in.
  std::optional<QString> signedInStaffId() const;
  void setSigningOut(bool signingOut);
  // Takes the single-flight mark of a workplace change; throws WorkplaceChangeRunning when it is
  // taken.
  void beginWorkplaceChange();
  void endWorkplaceChange();
  [[nodiscard]] QCoro::Task<> adoptTokens(QString accessToken, QString refreshToken);

  SessionControllerParts parts_;
  bool workplaceChangeRunning_ = false;
};

std::shared_ptr<SessionController> buildSessionController(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<SessionController>> sessionControllerProvider;

}  // namespace corvel
