#include "tests/support/screen_fixture.h"

#include "app/auth/auth_providers.h"
#include "app/auth/session_init.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/root/root_init.h"
#include "app/router/router_provider.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/router/router.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QNetworkReply>
#include <QTest>
#include <QVBoxLayout>

namespace corvel::test {
namespace {

// What the program puts into its container: the session's own list on the fixture's in-memory
// stores, the fake platform services, the stand-in's address, then the test's own overrides (later
// ones win).
std::vector<platform::Override> screenOverrides(ScreenFixture& fixture, std::vector<platform::Override> extra) {
  const SessionStores stores = makeSessionStores(fixture.secureStore, fixture.preferences);
  fixture.tokens = stores.tokens;
  std::vector<platform::Override> all = sessionOverrides(stores);
  all.push_back(platformRegistryProvider.overrideWithValue(&fixture.platform.registry()));
  ApiClientSettings settings;
  settings.apiBaseUrl = fixture.standIn.apiBaseUrl();
  all.push_back(apiClientSettingsProvider.overrideWithValue(settings));
  for (platform::Override& override : extra) all.push_back(std::move(override));
  return all;
}

// The one place that knows where the app's router comes from.
std::shared_ptr<platform::Router> appRouter(platform::ProviderContainer& container) {
  return container.read(routerProvider);
}

QCoro::Task<> forgetPush(QCoro::Task<QVariant> push) { (void)co_await push; }

}  // namespace

void setSignedInState(platform::ProviderContainer& container, const Staff& staff, const PermissionSet& permissions) {
  container.notifier(currentStaffProvider).setCurrentStaff(staff);
  container.notifier(permissionsProvider).set(permissions);
  container.notifier(authStatusProvider).set(AuthStatus::authenticated);
}

void setSignedOutState(platform::ProviderContainer& container) {
  container.notifier(currentStaffProvider).setCurrentStaff(std::nullopt);
  container.notifier(permissionsProvider).set({});
  container.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
}

ScreenFixture::ScreenFixture(ScreenOptions options) {
  initSession();
  initRoot();
  container = std::make_unique<platform::ProviderContainer>(screenOverrides(*this, std::move(options.overrides)));

  window = std::make_unique<QWidget>();
  platform::setProviderScope(window.get(), *container);
  setLocalizationScope(window.get(), options.locale);
  router = appRouter(*container);
  router->setAnimationsEnabled(false);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(router->widget(window.get()));
  window->resize(options.size);
  window->show();
  QApplication::setActiveWindow(window.get());
  if (!QTest::qWaitForWindowExposed(window.get())) qWarning("ScreenFixture: the window was not exposed");

  if (options.signedIn) {
    signIn(options.permissions, options.withStore);
  } else {
    signOut();
  }
}

ScreenFixture::~ScreenFixture() {
  // A test's own stand-in routes may read state of the test that is already gone (members declared
  // after the fixture): what still reaches the stand-in from here on is not served.
  standIn->stopServing();
  // The pages go before the router and the container they watch.
  window.reset();
  router.reset();
  // Requests still in flight end now, while the container their loads report to still exists. A
  // timer of a provider that is still alive (a debounced refresh) may start another one while the
  // aborted ones wind down: that one is aborted in the next round, so no task is left waiting on a
  // reply that never comes.
  if (const std::shared_ptr<QNetworkAccessManager> network = container->read(networkAccessManagerProvider)) {
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
      const QList<QNetworkReply*> replies = network->findChildren<QNetworkReply*>();
      for (QNetworkReply* reply : replies) reply->abort();
      settle();
      if (replies.isEmpty() && network->findChildren<QNetworkReply*>().isEmpty()) break;
    }
  } else {
    settle();
  }
  container.reset();
}

void ScreenFixture::signIn(const PermissionSet& permissions, bool withStore) {
  const QString staffId = QString::fromLatin1(StandIn::demoStaffId);
  const nlohmann::json* seeded = standIn->state().staffById(staffId);
  if (!seeded) throw std::logic_error("ScreenFixture: the stand-in has no demo staff member");
  Staff staff = Staff::fromJson(*seeded);
  if (!withStore) staff.storeId.reset();
  accessToken_ = standIn->state().issueAccessToken(staffId);
  runTask(tokens->saveTokens(accessToken_, standIn->state().issueRefreshToken(staffId)));
  staff_ = staff;
  setSignedInState(*container, staff, permissions);
  settle();
}

void ScreenFixture::signOut() {
  runTask(tokens->clearTokens());
  accessToken_.clear();
  staff_.reset();
  setSignedOutState(*container);
  settle();
}

QString ScreenFixture::location() const { return router->location(); }

QWidget* ScreenFixture::topPage() const { return router->topPage(); }

QString ScreenFixture::topPageKey() const {
  QWidget* page = topPage();
  return page ? page->objectName() : QString();
}

void ScreenFixture::go(const QString& location) {
  router->go(location);
  settle();
}

void ScreenFixture::push(const QString& location) {
  platform::spawn(forgetPush(router->push(location)), QStringLiteral("[test] "));
  settle();
}

QWidget* ScreenFixture::visible(const QString& key) const {
  const QList<QWidget*> found = window->findChildren<QWidget*>(key);
  for (QWidget* widget : found) {
    if (widget->isVisible()) return widget;
  }
  qWarning("ScreenFixture: %s \"%s\"", found.isEmpty() ? "no widget" : "no visible widget", qPrintable(key));
  return nullptr;
}

bool ScreenFixture::click(const QString& key) {
  QWidget* widget = visible(key);
  if (!widget) return false;
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  settle();
  return true;
}

bool ScreenFixture::type(const QString& key, const QString& text) {
  QWidget* widget = visible(key);
  if (!widget) return false;
  auto* line = qobject_cast<QLineEdit*>(widget);
  if (!line) line = widget->findChild<QLineEdit*>();
  // A multi-line field when there is no line edit.
  auto* lines = line ? nullptr : qobject_cast<QPlainTextEdit*>(widget);
  if (!line && !lines) lines = widget->findChild<QPlainTextEdit*>();
  QWidget* edit = line ? static_cast<QWidget*>(line) : lines;
  if (!edit) {
    qWarning("ScreenFixture: \"%s\" holds no text input", qPrintable(key));
    return false;
  }
  edit->setFocus(Qt::TabFocusReason);
  if (line) {
    line->selectAll();
  } else {
    lines->selectAll();
  }
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
  settle();
  return true;
}

void ScreenFixture::settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void ScreenFixture::resize(const QSize& size) {
  window->resize(size);
  settle();
}

}  // namespace corvel::test
