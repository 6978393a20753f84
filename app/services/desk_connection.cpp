/*
 * Registers this installation with the service and keeps its desk socket, with a retry timer for
 * failed registrations. registerDesk gets the machine code, posts it, and only then replaces the
 * socket; unregisterDesk closes first and then deletes the registration. The calls may overlap, so
 * each continuation after an await compares its generation with the current one before it touches
 * shared state. The provider at the end wires the connection to the session, whose parts are
 * looked up at the time of use.
 */
#include "app/services/desk_connection.h"

#include "app/auth/auth_providers.h"
#include "app/auth/refresh_result.h"
#include "app/auth/token_refresher.h"
#include "app/auth/token_store.h"
#include "app/core/config/base_urls.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/api_client.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/net/new_uuid_v4.h"
#include "app/desktop/desktop_shell.h"
#include "app/desktop/start_with_windows.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <QRegularExpression>
#include <exception>
#include <stdexcept>

namespace corvel {
namespace {

const QString deskConnectionTag = QStringLiteral("[desk] ");
const QString deskDevicesPath = QStringLiteral("/devices/register");

void logRegistrationFailure(const std::exception_ptr& error) {
  debugLog("[desk] ", QStringLiteral("đăng ký máy lỗi: ") + platform::describeError(error));
}

}  // namespace

bool isMachineCode(const std::optional<QString>& code) {
  // Anchored to the whole text: "$" alone also matches before a final line break.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(machineCodePattern)));
  // No code counts as an invalid one, so callers can pass a stored value on unchecked.
  return code && pattern.match(*code).hasMatch();
}

std::optional<QString> readStoredMachineCode(const LocalePreferences& preferences) {
  return preferences.getString(QString::fromLatin1(machineCodeKey));
}

void saveMachineCode(LocalePreferences& preferences, const QString& code) {
  preferences.setString(QString::fromLatin1(machineCodeKey), code);
}

QString machineCode(LocalePreferences& preferences, QRandomGenerator* generator) {
  // A stored value that fails the pattern, such as a UUID in capitals, is replaced and
  // overwritten. The new code is saved before it is returned, so a later unregisterDesk finds the
  // code that was registered.
  if (const std::optional<QString> stored = readStoredMachineCode(preferences); isMachineCode(stored)) return *stored;
  const QString code = newUuidV4(generator);
  saveMachineCode(preferences, code);
  return code;
}

QString deskDeviceToken(const QString& code) { return QStringLiteral("desk:") + code; }

nlohmann::json deskRegistrationBody(const QString& code) {
  // "windows" on every system: the service knows the desk machine as that.
  return {{"token", deskDeviceToken(code).toStdString()}, {"platform", "windows"}, {"app", "staff"}};
}

QCoro::Task<std::optional<bool>> refreshDeskToken(std::shared_ptr<TokenRefresher> refresher) {
  const RefreshResult result = co_await refresher->refreshOnce();
  // The distinction matters to the socket: false stops it for good, while none lets it try again
  // later.
  switch (result) {
    case RefreshResult::success: co_return true;
    case RefreshResult::invalidToken: co_return false;
    case RefreshResult::transient: co_return std::nullopt;
  }
  co_return std::nullopt;
}

void forwardDeskMessage(const std::shared_ptr<PushService>& push, const PushMessage& message) {
  // Without a push service the message is dropped. Note the order of the arguments: body before
  // title.
  if (push) platform::spawn(push->handlePushMessage(message.data, message.body, message.title), deskConnectionTag);
}

// ---- the connection --------------------------------------------------------------------------

DeskConnection::DeskConnection(DeskConnectionParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

// The retry callback holds a bare `this`, so the timer must be cancelled here. The socket stops in
// its own destructor.
DeskConnection::~DeskConnection() {
  ++generation_;
  retryTimer_.cancel();
}

QCoro::Task<> DeskConnection::registerDesk() {
  const auto self = platform::guardOf(this);
  // Taking a new generation outdates registrations still in flight, and cancelling the timer keeps
  // a pending retry from starting another one beside this.
  const qint64 g = ++generation_;
  retryTimer_.cancel();
  std::exception_ptr failure;
  try {
    LocalePreferences* preferences = parts_.preferences();
    // Thrown inside the try, so a missing store is logged and retried like a failed request.
    if (!preferences) throw std::runtime_error("no preferences store");
    const QString code = machineCode(*preferences, parts_.random);
    const std::shared_ptr<ApiClient> api = parts_.apiClient();
    platform::http::RequestBody body = deskRegistrationBody(code);
    (void)co_await api->post(deskDevicesPath, std::move(body));
    // `self` is tested first, because generation_ may not be read once the object is gone. A newer
    // registration or a close during the request ends this one here, before it can replace a
    // socket.
    if (!self || generation_ != g) co_return;
    // Reset before the socket opens: if startDeskSocket throws, the next wait begins at 1 s again.
    failures_ = 0;
    // The old socket has stayed open during the request and is stopped only now that its successor
    // is certain to be made.
    if (socket_) socket_->stopDeskSocket();
    socket_ = std::make_unique<DeskSocket>(parts_.socketParts(code));
    co_await socket_->startDeskSocket();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    logRegistrationFailure(failure);
    // An outdated registration still logs its failure, but only the current one may plan a retry.
    if (self && generation_ == g) scheduleRetry();
    co_return;
  }
  // Opening the socket was another await, so the checks are repeated. An empty function means
  // there is no default to apply.
  if (!self || generation_ != g || !parts_.applyDefaultAutostart) co_return;
  // A default that cannot be applied is tried again at the next registration, never by a retry:
  // a retry would tear the socket down again and again.
  try {
    co_await parts_.applyDefaultAutostart();
  } catch (...) {
    logRegistrationFailure(std::current_exception());
  }
}

void DeskConnection::scheduleRetry() {
  // The count before the increment sets the wait: the first failure uses deskBackoff(0), 1 s, and
  // the fourth deskBackoff(3), 8 s.
  const int n = failures_++;
  retryTimer_ =
      parts_.scheduler->singleShot(deskBackoff(n), [this] { platform::spawn(registerDesk(), deskConnectionTag); });
}

QCoro::Task<> DeskConnection::unregisterDesk() {
  const auto self = platform::guardOf(this);
  // Closing first raises the generation, so a registration in flight cannot open a socket after
  // the machine is deregistered.
  co_await closeDeskConnection();
  if (!self) co_return;
  failures_ = 0;
  LocalePreferences* preferences = parts_.preferences();
  // Reads the stored code without machineCode(), which would create and save a new one just to
  // deregister it.
  const std::optional<QString> code = preferences ? readStoredMachineCode(*preferences) : std::nullopt;
  if (!isMachineCode(code)) co_return;
  try {
    const std::shared_ptr<ApiClient> api = parts_.apiClient();
    // A named value: GCC 12 mishandles a braced temporary inside co_await.
    platform::http::RequestBody body = nlohmann::json{{"token", deskDeviceToken(*code).toStdString()}};
    (void)co_await api->del(deskDevicesPath, std::move(body));
  } catch (...) {
    debugLog("[desk] ", QStringLiteral("huỷ đăng ký máy lỗi: ") + platform::describeError(std::current_exception()));
  }
}

QCoro::Task<> DeskConnection::closeDeskConnection() {
  ++generation_;
  retryTimer_.cancel();
  // Moved out first, so socket() and isConnected() already report none while the old socket is
  // stopping. The local then destroys it.
  const std::unique_ptr<DeskSocket> socket = std::move(socket_);
  if (socket) socket->stopDeskSocket();
  co_return;
}

// ---- the provider ----------------------------------------------------------------------------

namespace {

// The desktop shell's default of starting with the system; without a shell nothing is written.
QCoro::Task<> shellDefaultAutostart() {
  if (DesktopShell* shell = desktopShell()) co_await ensureDefaultAutostart(*shell);
}

}  // namespace

// The shell is looked up each time the function runs, not when this provider is built.
const platform::Provider<DeskDefaultAutostart> deskDefaultAutostartProvider{
    [](platform::Ref) { return DeskDefaultAutostart(shellDefaultAutostart); },
    {.name = QStringLiteral("deskDefaultAutostartProvider")}};

namespace {

std::shared_ptr<DeskConnection> buildDeskConnection(platform::Ref ref) {
  // The session's parts are read when they are used: the session is built on its services, which
  // reach this connection.
  platform::ProviderContainer& container = ref.container();
  // The lambdas below copy the options, as they outlive this function, but hold the container by
  // reference, so it must outlive the connection.
  WebSocketOptions options;
  options.scheduler = ref.read(sessionSchedulerProvider);
  auto connection = std::make_shared<DeskConnection>(DeskConnectionParts{
      .apiClient = [&container] { return container.read(apiClientProvider); },
      .preferences = [&container] { return container.read(localePreferencesProvider); },
      .socketParts =
          [&container, options](const QString& code) {
            return DeskSocketParts{
                .baseUrl = wsBaseUrl(),
                .machineCode = code,
                .readToken = [&container] { return container.read(tokenStoreProvider)->readAccessToken(); },
                .refreshToken = [&container] { return refreshDeskToken(container.read(tokenRefresherProvider)); },
                .onMessage =
                    [&container](const PushMessage& message) {
                      forwardDeskMessage(container.read(pushServiceProvider), message);
                    },
                .opener = [options](const QUrl& url,
                                    const std::optional<QString>& token) { return openWebSocket(url, token, options); },
                .scheduler = options.scheduler,
            };
          },
      .applyDefaultAutostart = ref.read(deskDefaultAutostartProvider),
      .scheduler = options.scheduler,
  });
  // A weak pointer, so the dispose callback does not keep the connection alive.
  // closeDeskConnection never suspends, so holding `alive` for this one call is enough.
  const std::weak_ptr<DeskConnection> weak = connection;
  ref.onDispose([weak] {
    if (const auto alive = weak.lock()) platform::spawn(alive->closeDeskConnection(), deskConnectionTag);
  });
  return connection;
}

}  // namespace

const platform::Provider<std::shared_ptr<DeskConnection>> deskConnectionProvider{
    buildDeskConnection, {.name = QStringLiteral("deskConnectionProvider")}};

}  // namespace corvel
