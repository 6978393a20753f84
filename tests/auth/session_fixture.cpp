/*
 * Supplies the scripted answers and the container that let the session run with no network unless
 * useService is called. The fakes, the secure store and the state listeners append to one shared
 * list, so the order of its entries shows how API calls, token writes and state changes
 * interleave. A test adds its overrides or calls useService first, then makeContainer, and only
 * then recordSessionState, which listens on the container. The fake API calls defined here log
 * themselves before they wait, answer or throw, so a failed or pending call is recorded too.
 */
#include "tests/auth/session_fixture.h"

#include "app/core/platform_services/platform_registry_provider.h"

#include "app/auth/session_state.h"
#include "app/auth/staff.h"
#include "app/core/enums/enum_text.h"
#include "app/core/net/api_client_provider.h"

namespace corvel::test {

using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

HttpError httpErrorWithStatus(int status, const QString& path, nlohmann::json body) {
  HttpRequest request;
  request.path = path;
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.request = request;
  return HttpError(HttpErrorType::badReply, request, QStringLiteral("status %1").arg(status), response);
}

// No response is attached, so code that looks for a status finds none; the Qt error code tells
// what kind of failure it was.
HttpError connectionError(const QString& path) {
  HttpRequest request;
  request.path = path;
  return HttpError(HttpErrorType::connectionError, request, QStringLiteral("connection refused"), std::nullopt,
                   QNetworkReply::ConnectionRefusedError);
}

// Keep id and role: the wrong-shape cases of AuthApiTest expect parsing to fail when either is
// missing.
nlohmann::json staffJson(const QString& id, const QString& storeId) {
  return {{"id", id.toStdString()},
          {"role", "staff"},
          {"store_id", storeId.toStdString()},
          {"full_name", "Nguyễn Văn A"},
          {"email", "a@corvel.vn"}};
}

Staff makeStaff(const QString& id, const QString& storeId) { return Staff::fromJson(staffJson(id, storeId)); }

FakeAuthApi::FakeAuthApi(EventLog log) : loginStaff(makeStaff()), log_(std::move(log)) {}

QCoro::Task<MeResult> FakeAuthApi::fetchMe() {
  log_->push_back(QStringLiteral("GET /auth/me"));
  if (holdMe) {
    // The wait runs on a copy, so a test can reset or replace holdMe while this call is suspended.
    platform::Completer<> hold = *holdMe;
    co_await hold.wait();
  }
  // The answer is picked after the wait, so one queued while the call is held still counts. An
  // empty entry uses up a turn: with {nullopt, meOf("staff-1")} the first call fails and the
  // second returns staff-1.
  std::optional<MeResult> answer;
  if (!meAnswers.empty()) {
    answer = meAnswers.front();
    meAnswers.erase(meAnswers.begin());
  }
  // A queued answer wins over meFailure, which stays set and fails each later call that finds no
  // answer.
  if (!answer && meFailure) std::rethrow_exception(meFailure);
  if (!answer) throw httpErrorWithStatus(503, QStringLiteral("/auth/me"));
  co_return *answer;
}

QCoro::Task<PermissionSet> FakeAuthApi::fetchPermissions() {
  log_->push_back(QStringLiteral("GET /auth/permissions"));
  if (holdPermissions) {
    platform::Completer<> hold = *holdPermissions;
    co_await hold.wait();
  }
  // Works like the queue in fetchMe, except that a missing or empty answer has one fixed outcome,
  // the 500.
  std::optional<PermissionSet> answer;
  if (!permissionAnswers.empty()) {
    answer = permissionAnswers.front();
    permissionAnswers.erase(permissionAnswers.begin());
  }
  if (!answer) throw httpErrorWithStatus(500, QStringLiteral("/auth/permissions"));
  co_return *answer;
}

QCoro::Task<QList<Workplace>> FakeAuthApi::fetchWorkplaces() {
  log_->push_back(QStringLiteral("GET /auth/workplaces"));
  co_return QList<Workplace>{};
}

QCoro::Task<LoginResult> FakeAuthApi::postSwitchWorkplace(QString staffId) {
  log_->push_back(QStringLiteral("POST /auth/switch-workplace ") + staffId);
  // The tokens differ from those of loginAnswer, so a test can tell a switch from a sign-in. No
  // permissions come with the answer.
  co_return LoginResult{QStringLiteral("access-2"), QStringLiteral("refresh-2"), makeStaff(staffId), std::nullopt};
}

QCoro::Task<> FakeAuthApi::postLogout(QString refreshToken) {
  log_->push_back(QStringLiteral("POST /auth/logout ") + refreshToken);
  co_return;
}

QCoro::Task<> FakeAuthApi::postLogoutAll() {
  log_->push_back(QStringLiteral("POST /auth/logout-all"));
  // Only 200 counts as success; even 204 would throw.
  if (logoutAllStatus != 200) throw httpErrorWithStatus(logoutAllStatus, QStringLiteral("/auth/logout-all"));
  co_return;
}

LoginResult FakeAuthApi::loginAnswer() const {
  LoginResult result;
  result.accessToken = QStringLiteral("access-1");
  result.refreshToken = QStringLiteral("refresh-1");
  // Read at the time of the call, so a test may change loginStaff between two sign-ins.
  result.staff = loginStaff;
  result.permissions = PermissionSet{QStringLiteral("orders")};
  return result;
}

QCoro::Task<LoginResult> FakeAuthApi::postLogin(QString email, QString) {
  log_->push_back(QStringLiteral("POST /auth/login ") + email);
  co_return loginAnswer();
}

QCoro::Task<LoginResult> FakeAuthApi::postGoogleLogin(QString idToken) {
  log_->push_back(QStringLiteral("POST /auth/google ") + idToken);
  co_return loginAnswer();
}

QCoro::Task<> FakeAuthApi::postBiometricRevoke(QString key) {
  log_->push_back(QStringLiteral("POST /auth/sinh-trac/huy ") + key);
  if (revokeFailure) std::rethrow_exception(revokeFailure);
  co_return;
}

SessionFixture::SessionFixture() {
  initSession();
  // The container later gets these same stores, so tokens saved through the tokens member are the
  // ones the session sees.
  stores = makeSessionStores(secureStore, preferences);
  tokens = stores.tokens;
}

// The container holds raw pointers to the platform registry and the scheduler, so it must go while
// those members are alive, and the subscriptions go before the container they listen to.
SessionFixture::~SessionFixture() {
  subscriptions_.clear();
  container.reset();
}

void SessionFixture::makeContainer(std::optional<RefreshClientSetup> refreshClient) {
  // The session's own list first: a test's override of the same provider comes later and wins.
  std::vector<platform::Override> all = sessionOverrides(stores);
  all.push_back(platformRegistryProvider.overrideWithValue(&platform.registry()));
  // The entries are moved out and the list cleared, so a second makeContainer starts without them.
  // The fakes added below come later still and beat a test's override of the same provider.
  for (platform::Override& extra : overrides) all.push_back(std::move(extra));
  overrides.clear();
  if (fakeApi) all.push_back(authApiProvider.overrideWithValue(std::static_pointer_cast<AuthApi>(api)));
  all.push_back(sessionServicesProvider.overrideWithValue(std::static_pointer_cast<SessionServices>(services)));
  all.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
  if (refreshClient) all.push_back(refreshClientSetupProvider.overrideWithValue(*refreshClient));
  container = std::make_unique<platform::ProviderContainer>(std::move(all));
}

// Takes effect only in makeContainer, which reads fakeApi and uses up overrides; a container that
// already exists is not changed.
void SessionFixture::useService(const QString& apiBaseUrl) {
  fakeApi = false;
  ApiClientSettings settings;
  settings.apiBaseUrl = apiBaseUrl;
  overrides.push_back(apiClientSettingsProvider.overrideWithValue(settings));
}

void SessionFixture::recordSessionState() {
  // The callbacks hold their own reference to the list and do not depend on the fixture object.
  EventLog events = log;
  subscriptions_.push_back(container->listen(currentStaffProvider, [events](const auto&, const CurrentStaff& next) {
    events->push_back(QStringLiteral("staff ") + (next.staff ? next.staff->id : QStringLiteral("none")));
  }));
  subscriptions_.push_back(container->listen(authStatusProvider, [events](const auto&, AuthStatus next) {
    events->push_back(QStringLiteral("status ") + valueName(next));
  }));
  subscriptions_.push_back(container->listen(permissionsProvider, [events](const auto&, const PermissionSet& next) {
    // Sorted so that the entry does not depend on the set's own order: orders and menu give
    // "permissions [menu,orders]", an empty set "permissions []".
    QStringList keys(next.begin(), next.end());
    keys.sort();
    events->push_back(QStringLiteral("permissions [") + keys.join(QLatin1Char(',')) + QLatin1Char(']'));
  }));
  subscriptions_.push_back(container->listen(permissionLoadProvider, [events](const auto&, TrangThaiNapQuyen next) {
    events->push_back(QStringLiteral("load ") + valueName(next));
  }));
  subscriptions_.push_back(container->listen(mustChangePasswordProvider, [events](const auto&, bool next) {
    events->push_back(QStringLiteral("mustChangePassword ") +
                      (next ? QStringLiteral("true") : QStringLiteral("false")));
  }));
  subscriptions_.push_back(container->listen(termsRequiredProvider, [events](const auto&, bool next) {
    events->push_back(QStringLiteral("termsRequired ") + (next ? QStringLiteral("true") : QStringLiteral("false")));
  }));
}

}  // namespace corvel::test
