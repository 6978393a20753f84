#include "app/root/app_entry.h"

#include "app/auth/session_controller.h"
#include "app/auth/session_init.h"
#include "app/auth/token_store.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/core/config/orientation_policy.h"
#include "app/core/error_hooks/error_handlers.h"
#include "app/core/error_hooks/firebase_ready.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/l10n/platform_locale_stores.h"
#include "app/core/l10n/saved_locale.h"
#include "app/core/log/debug_log.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/desktop/desktop_shell.h"
#include "app/root/root_init.h"
#include "app/root/staff_app.h"
#include "app/shell/welcome_tour/welcome_tour_seen.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/platform_registry.h"
#include "platform/storage/preferences.h"
#include "platform/storage/secure_store.h"

#include <QPointer>
#include <stdexcept>

namespace corvel {
namespace {

// Owns what the app keeps for the life of the process. The root view goes first (the runner's
// window deletes it before this object), then the container with every provider, then the shell.
class StaffRunningApp final : public RunningApp {
 public:
  StaffRunningApp(std::unique_ptr<PlatformLocalePreferences> preferences, std::unique_ptr<DesktopShell> shell,
                  std::unique_ptr<platform::ProviderContainer> container, StaffApp* root)
      : preferences_(std::move(preferences)), shell_(std::move(shell)), container_(std::move(container)), root_(root) {}

  ~StaffRunningApp() override {
    delete root_.data();
    container_.reset();
    shell_.reset();
  }

  QWidget* rootView() const override { return root_; }

 private:
  std::unique_ptr<PlatformLocalePreferences> preferences_;
  std::unique_ptr<DesktopShell> shell_;
  std::unique_ptr<platform::ProviderContainer> container_;
  QPointer<StaffApp> root_;
};

OrientationPolicy& orientationPolicy() {
  static OrientationPolicy policy;
  return policy;
}

// The lists that the rooms contribute to (the session resets, …), filled once per process.
void initRooms() {
  static bool done = false;
  if (done) return;
  done = true;
  initSession();
  initRoot();
}

QCoro::Task<> installErrorHandlersWhenReady() {
  (void)co_await firebaseReady();
  installErrorHandlers();
}

QCoro::Task<> runStartupGate(std::shared_ptr<SessionController> controller) { co_await controller->startupGate(); }

}  // namespace

QCoro::Task<std::unique_ptr<RunningApp>> appMain(AppLaunch launch) {
  if (!launch.platform) throw std::invalid_argument("appMain: no platform services");
  platform::PlatformRegistry& services = *launch.platform;

  // Qt's application object exists already (the runner made it), and the desktop shows no system
  // overlays: nothing to bind or show here.

  // Whether a crash-report back-end exists is known at once on the desktop; the hooks go in when
  // it is, while start-up goes on.
  platform::spawn(installErrorHandlersWhenReady(), QStringLiteral("[bao-loi] "));

  const AppSettings settings = readAppSettings();
  configureBaseUrls(settings);  // a wrong scheme ends start-up here
  trustConfiguredCa(settings);

  // The desktop has no orientation to lock: the policy registers and finds no view to apply to.
  orientationPolicy().registerPolicy(std::nullopt);

  {
    TokenStore migration(services.get<platform::SecureStore>(), services.get<platform::Preferences>());
    co_await migration.ensureTokenMigration();
  }

  auto preferences = std::make_unique<PlatformLocalePreferences>(services.get<platform::Preferences>());
  PlatformLocaleSecureStore oldLocaleStore(services.get<platform::SecureStore>());
  const std::optional<QLocale> savedLocale = co_await loadSavedLocale(*preferences, oldLocaleStore);
  const AppLocalizations& texts = lookupAppLocalizations(appLocaleOrDefault(savedLocale));

  std::unique_ptr<DesktopShell> shell;
  try {
    shell =
        co_await setUpDesktopShell(services, launch.arguments, texts.text(trayOpenLabel), texts.text(trayQuitLabel));
  } catch (...) {
    debugLog("[desktop] ",
             QStringLiteral("không dựng được khay / cửa sổ: ") + platform::describeError(std::current_exception()));
  }

  initRooms();
  std::vector<platform::Override> overrides =
      sessionOverrides(makeSessionStores(services.get<platform::SecureStore>(), services.get<platform::Preferences>()));
  overrides.push_back(initialLocaleProvider.overrideWithValue(savedLocale));
  overrides.push_back(platformRegistryProvider.overrideWithValue(&services));
  overrides.push_back(welcomeTourStoreProvider.overrideWithValue(
      std::make_shared<WelcomeTourStore>(services.get<platform::Preferences>())));
  overrides.push_back(localePreferencesProvider.overrideWithValue(static_cast<LocalePreferences*>(preferences.get())));
  auto container = std::make_unique<platform::ProviderContainer>(std::move(overrides));

  auto* root = new StaffApp(*container);

  platform::spawn(runStartupGate(container->read(sessionControllerProvider)), QStringLiteral("[auth] "));

  co_return std::make_unique<StaffRunningApp>(std::move(preferences), std::move(shell), std::move(container), root);
}

}  // namespace corvel
