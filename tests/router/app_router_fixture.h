#pragma once
// The app's router in a container of its own, shown in a root view that carries the provider and
// localization scopes, with animations off so every page change is instant.

#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/root/root_init.h"
#include "app/router/router_provider.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"
#include "tests/support/screen_fixture.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace corvel::test {

// Awaits a push whose result nobody needs.
[[nodiscard]] inline QCoro::Task<> forgetPushed(QCoro::Task<QVariant> push) { (void)co_await push; }

inline Staff staffMember(bool withStore = true) {
  Staff staff;
  staff.id = QStringLiteral("staff-1");
  if (withStore) staff.storeId = QStringLiteral("store-1");
  staff.fullName = QStringLiteral("Nguyễn Văn An");
  return staff;
}

// Binds the route table and the feature rooms as main does, before the container exists; the
// providers reach the fake platform services (a test's own overrides come after and win).
inline std::vector<platform::Override> withRoomsBound(FakePlatform& platform,
                                                      std::vector<platform::Override> overrides) {
  initRoot();
  std::vector<platform::Override> all{platformRegistryProvider.overrideWithValue(&platform.registry())};
  for (platform::Override& entry : overrides) all.push_back(std::move(entry));
  return all;
}

struct AppRouterFixture {
  FakePlatform platform;
  platform::ProviderContainer container;
  std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
  std::shared_ptr<platform::Router> router;

  explicit AppRouterFixture(std::vector<platform::Override> overrides = {}, int width = 1280)
      : container(withRoomsBound(platform, std::move(overrides))) {
    platform::setProviderScope(root.get(), container);
    setLocalizationScope(root.get(), QLocale(QStringLiteral("vi")));
    router = container.read(routerProvider);
    router->setAnimationsEnabled(false);
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(router->widget(root.get()));
    root->resize(width, 800);
    root->show();
  }
  ~AppRouterFixture() { root.reset(); }

  void setPermissions(const PermissionSet& permissions) { container.notifier(permissionsProvider).set(permissions); }
  // Signs in as the session controller does: the staff first, then the permissions and the status.
  void signIn(const PermissionSet& permissions, bool withStore = true) {
    setSignedInState(container, staffMember(withStore), permissions);
  }
  void signOut() { setSignedOutState(container); }
  void pushAndForget(const QString& location) {
    platform::spawn(forgetPushed(router->push(location)), QStringLiteral("[test] "));
  }
  QString location() const { return router->location(); }
  // The page on top, by its element key.
  QString topPage() const {
    QWidget* page = router->topPage();
    return page ? page->objectName() : QString();
  }
};

}  // namespace corvel::test
