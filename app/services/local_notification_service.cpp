/*
 * Shows desktop notifications and routes taps on them back into the app. The show operations build
 * a notification whose id is a hash of a key and whose payload is the order id or route, then go
 * through show(), which sets the notifier up on first use. The payload comes back through the
 * notifier's activated signal to onNotificationTap, where a leading slash tells a route from an
 * order.
 */
#include "app/services/local_notification_service.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/log/debug_log.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/desktop/desktop_shell.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/platform_registry.h"

#include <QByteArray>
#include <QObject>

namespace corvel {
namespace {

constexpr quint32 fnvOffsetBasis = 2166136261u;
constexpr quint32 fnvPrime = 16777619u;
constexpr quint32 nonNegative31Bits = 0x7FFFFFFF;

QString currentError() { return platform::describeError(std::current_exception()); }

// The notifier's own set-up failure ends here; anything else goes on to the caller.
QCoro::Task<> initializeNotifier(platform::DesktopNotifier* notifier, platform::DesktopNotifierSetup setup) {
  try {
    co_await notifier->initialize(std::move(setup));
  } catch (const platform::DesktopNotifierError& error) {
    debugLog("[notification] ", QStringLiteral("khởi tạo toast Windows lỗi: ") + QString::fromUtf8(error.what()));
  }
}

std::shared_ptr<LocalNotificationService> buildLocalNotificationService(platform::Ref ref) {
  platform::PlatformRegistry* registry = ref.read(platformRegistryProvider);
  const AppLocalizations& texts = lookupAppLocalizations(appLocaleOrDefault(ref.read(localeProvider)));
  return std::make_shared<LocalNotificationService>(registry->get<platform::DesktopNotifier>(),
                                                    texts.text(trayOpenLabel));
}

}  // namespace

// FNV-1a over the key's UTF-8 bytes.
int notificationIdFor(const QString& key) {
  quint32 hash = fnvOffsetBasis;
  for (const char byte : key.toUtf8()) {
    // char may be signed: without the cast a byte from 0x80 up, as in Vietnamese text, would be
    // sign-extended and flip the upper 24 bits of the hash too.
    hash ^= static_cast<quint8>(byte);
    hash *= fnvPrime;
  }
  // Clears the sign bit: the key "a" hashes to 0xE40C292C and gives 0x640C292C, which is
  // 1678518572. Different keys can still share an id.
  return static_cast<int>(hash & nonNegative31Bits);
}

LocalNotificationService::LocalNotificationService(platform::DesktopNotifier& notifier, QString openLabel)
    : notifier_(notifier), openLabel_(std::move(openLabel)) {
  // The lambda holds a bare this while the context object is the notifier, which outlives the
  // service, so Qt does not drop the connection in time; the destructor has to.
  taps_ = QObject::connect(&notifier_, &platform::DesktopNotifier::activated, &notifier_,
                           [this](const QString& payload) { onNotificationTap(payload); });
}

LocalNotificationService::~LocalNotificationService() { QObject::disconnect(taps_); }

QCoro::Task<> LocalNotificationService::ensureInitialized() {
  if (!initialization_.isValid()) {
    initialized_ = true;  // tried once per run, whatever comes of it
    platform::DesktopNotifierSetup setup{QString::fromLatin1(notificationAppName), QString::fromLatin1(desktopAppId),
                                         QString::fromLatin1(toastActivatorGuid), openLabel_};
    // Stored before the wait, so a caller that arrives while the set-up is suspended finds a valid
    // task and joins it instead of starting a second one.
    initialization_ = platform::SharedTask<>(initializeNotifier(&notifier_, std::move(setup)));
    co_await initialization_.wait();
    co_return;
  }
  if (initialization_.isFinished()) co_return;
  try {
    co_await initialization_.wait();
  } catch (...) {
    // the first caller heard it
  }
}

// Nothing thrown in the body reaches the caller. After a swallowed DesktopNotifierError the
// notification is still attempted; any other set-up error skips it for the first caller only.
QCoro::Task<> LocalNotificationService::show(platform::DesktopNotification notification, const char* failure) {
  try {
    co_await ensureInitialized();
    co_await notifier_.show(std::move(notification));
  } catch (...) {
    debugLog("[notification] ", QString::fromUtf8(failure) + currentError());
  }
}

// Braced initialisers run left to right, so the id is hashed from orderId before orderId is moved
// into the payload; keep that order here and in showNotification.
QCoro::Task<> LocalNotificationService::showOrderNotification(QString body, QString orderId, QString title) {
  // A named value: GCC 12 mishandles a braced temporary inside co_await.
  platform::DesktopNotification notification{notificationIdFor(orderId), std::move(title), std::move(body),
                                             std::move(orderId), true};
  co_await show(std::move(notification), "failed: ");
}

QCoro::Task<> LocalNotificationService::showNotification(QString body, QString route, QString title,
                                                         std::optional<QString> tag) {
  // A tag that is present but empty still wins over the route.
  platform::DesktopNotification notification{notificationIdFor(tag.value_or(route)), std::move(title), std::move(body),
                                             std::move(route), false};
  co_await show(std::move(notification), "hr failed: ");
}

QCoro::Task<std::optional<bool>> LocalNotificationService::notificationsEnabled() { co_return notifier_.enabled(); }

// "/abc" goes to the route callback and "abc" to the order callback, so an order id must not begin
// with a slash. Without the matching callback the tap does no more than raise the window.
void LocalNotificationService::onNotificationTap(const QString& payload) {
  if (DesktopShell* shell = desktopShell()) shell->showMainWindow();
  if (payload.isEmpty()) return;
  if (payload.startsWith(QLatin1Char('/'))) {
    if (openRouteCallback()) openRouteCallback()(payload);
  } else if (openOrderCallback()) {
    openOrderCallback()(payload);
  }
}

const platform::Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider{
    buildLocalNotificationService, {.name = QStringLiteral("localNotificationServiceProvider")}};

}  // namespace corvel
