#pragma once
// Fakes of what the session drives, each writing what it is asked into one shared log, and a
// container that holds them.

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/session_init.h"
#include "app/auth/session_services.h"
#include "app/auth/token_store.h"
#include "platform/async/completer.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/http/http_error.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/fakes/fake_platform.h"

#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace corvel::test {

using EventLog = std::shared_ptr<QStringList>;

// The in-memory secure store, logging writes and deletes of the tokens.
class RecordingSecureStore final : public platform::SecureStore {
 public:
  explicit RecordingSecureStore(EventLog log) : log_(std::move(log)) {}
  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override { return store.read(std::move(key)); }
  [[nodiscard]] QCoro::Task<void> write(QString key, QString value) override {
    log_->push_back(QStringLiteral("write ") + key);
    return store.write(std::move(key), std::move(value));
  }
  [[nodiscard]] QCoro::Task<void> remove(QString key) override {
    if (store.entries().contains(key)) log_->push_back(QStringLiteral("remove ") + key);
    return store.remove(std::move(key));
  }
  platform::InMemorySecureStore store;

 private:
  EventLog log_;
};

class RecordingServices final : public SessionServices {
 public:
  explicit RecordingServices(EventLog log) : log_(std::move(log)) {}
  void startStoreSocket(QString storeId) override { log_->push_back(QStringLiteral("startStoreSocket ") + storeId); }
  void stopStoreSocket() override { log_->push_back(QStringLiteral("stopStoreSocket")); }
  void restartStoreSocket() override { log_->push_back(QStringLiteral("restartStoreSocket")); }
  bool storeSocketConnected() const override { return socketConnected; }
  [[nodiscard]] QCoro::Task<> registerDevice() override {
    log_->push_back(QStringLiteral("registerDevice"));
    co_return;
  }
  [[nodiscard]] QCoro::Task<> unregisterDevice() override {
    log_->push_back(QStringLiteral("unregisterDevice"));
    if (failUnregister) throw std::runtime_error("desk unregistration failed");
    co_return;
  }
  void reloadLiveOrders() override { log_->push_back(QStringLiteral("reloadLiveOrders")); }
  void invalidateAttendanceStatus() override { log_->push_back(QStringLiteral("invalidateAttendanceStatus")); }

  bool socketConnected = false;
  bool failUnregister = false;

 private:
  EventLog log_;
};

// A scripted auth API: each call logs itself and takes the next scripted answer of its kind; an
// answer can also be held until the test releases it.
class FakeAuthApi final : public AuthApi {
 public:
  explicit FakeAuthApi(EventLog log);

  [[nodiscard]] QCoro::Task<MeResult> fetchMe() override;
  [[nodiscard]] QCoro::Task<PermissionSet> fetchPermissions() override;
  [[nodiscard]] QCoro::Task<> postLogout(QString refreshToken) override;
  [[nodiscard]] QCoro::Task<> postLogoutAll() override;
  // Both sign-ins answer with the tokens "access-1" / "refresh-1", loginStaff and the
  // permission "orders".
  [[nodiscard]] QCoro::Task<LoginResult> postLogin(QString email, QString password) override;
  [[nodiscard]] QCoro::Task<LoginResult> postGoogleLogin(QString idToken) override;
  // Fails with revokeFailure when one is set.
  [[nodiscard]] QCoro::Task<> postBiometricRevoke(QString key) override;
  // No workplaces; a switch answers with the tokens "access-2" / "refresh-2".
  [[nodiscard]] QCoro::Task<QList<Workplace>> fetchWorkplaces() override;
  [[nodiscard]] QCoro::Task<LoginResult> postSwitchWorkplace(QString staffId) override;

  // Google on the desktop: no client id (no Google button); an exchange answers "google-id-token".
  [[nodiscard]] QCoro::Task<std::optional<QString>> fetchGoogleDesktopClientId() override { co_return std::nullopt; }
  [[nodiscard]] QCoro::Task<QString> exchangeGoogleDesktopCode(QString, QString, QString) override {
    co_return QStringLiteral("google-id-token");
  }
  // Registration: not asked of the session's tests; each fails.
  [[nodiscard]] QCoro::Task<LoginResult> postRegisterWorker(QString, QString, QString, QString, bool, bool) override {
    throw std::logic_error("not scripted");
  }
  [[nodiscard]] QCoro::Task<OAuthStartResult> postOAuthStart(OAuthProvider, QString) override {
    throw std::logic_error("not scripted");
  }
  [[nodiscard]] QCoro::Task<LoginResult> postAppleLogin(QString) override { throw std::logic_error("not scripted"); }
  [[nodiscard]] QCoro::Task<EmailVerificationResult> sendEmailVerification(QString) override {
    throw std::logic_error("not scripted");
  }
  [[nodiscard]] QCoro::Task<> postVerifyEmail(QString, QString) override { throw std::logic_error("not scripted"); }
  [[nodiscard]] QCoro::Task<LoginResult> postRegisterWorkerOAuth(QString, QString, QString, QString, bool,
                                                                 bool) override {
    throw std::logic_error("not scripted");
  }

  // Answers, used in order; without one, fetchMe fails with 503 and the others succeed.
  std::vector<std::optional<MeResult>> meAnswers;  // none: meFailure, or a 503
  std::exception_ptr meFailure;
  std::vector<std::optional<PermissionSet>> permissionAnswers;  // none: a 500
  int logoutAllStatus = 200;
  // When set, fetchMe / fetchPermissions wait for it before answering.
  std::optional<platform::Completer<>> holdMe;
  std::optional<platform::Completer<>> holdPermissions;
  Staff loginStaff;  // makeStaff()
  std::exception_ptr revokeFailure;

 private:
  LoginResult loginAnswer() const;

  EventLog log_;
};

platform::http::HttpError httpErrorWithStatus(int status, const QString& path, nlohmann::json body = {});
platform::http::HttpError connectionError(const QString& path);

// A staff member as the service sends it.
nlohmann::json staffJson(const QString& id = QStringLiteral("staff-1"),
                         const QString& storeId = QStringLiteral("store-1"));
Staff makeStaff(const QString& id = QStringLiteral("staff-1"), const QString& storeId = QStringLiteral("store-1"));

// What "/auth/me" answers for that staff member.
inline MeResult meOf(const QString& staffId, std::optional<PermissionSet> permissions = PermissionSet{"orders"}) {
  return MeResult{makeStaff(staffId), std::move(permissions)};
}

struct SessionFixture {
  SessionFixture();
  ~SessionFixture();

  EventLog log = std::make_shared<QStringList>();
  RecordingSecureStore secureStore{log};
  platform::InMemoryPreferences preferences;
  // The session's stores on the two above, as the program makes them.
  SessionStores stores;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<FakeAuthApi> api = std::make_shared<FakeAuthApi>(log);
  std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>(log);
  platform::VirtualScheduler scheduler;
  // The platform services the providers reach (platformRegistryProvider).
  FakePlatform platform;
  std::unique_ptr<platform::ProviderContainer> container;
  // Extra overrides given before the container is made (makeContainer).
  std::vector<platform::Override> overrides;
  // false: the session talks to the service through the real ApiClient.
  bool fakeApi = true;

  void makeContainer(std::optional<RefreshClientSetup> refreshClient = std::nullopt);
  // Before makeContainer: the session talks to the service at apiBaseUrl (the stand-in's) through
  // the real ApiClient.
  void useService(const QString& apiBaseUrl);
  // Logs every change of the session state ("staff staff-1", "status authenticated", …).
  void recordSessionState();

 private:
  std::vector<platform::ProviderSubscriptionBase> subscriptions_;
};

}  // namespace corvel::test
