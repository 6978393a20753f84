#include "tests/auth/login/login_fixture.h"

#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/oauth_buttons.h"
#include "app/auth/login/remembered_account.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/api_client_provider.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "platform/reactive/consumer.h"
#include "platform/router/router.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace corvel::test {
namespace {

// The object name is taken from the router's state when the page is built, so a test that finds
// "page:/home" knows the router really went there.
platform::Route plainPage(const QString& path) {
  platform::Route route;
  route.path = path;
  route.builder = [](const platform::RouterState& state, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("page:") + state.fullPath);
    return page;
  };
  return route;
}

}  // namespace

// The override has to be in the list before the container is made, because makeContainer() runs
// later, in open() or in the test.
LoginFixture::LoginFixture() {
  session.fakeApi = false;
  ApiClientSettings settings;
  settings.apiBaseUrl = standIn.apiBaseUrl();
  session.overrides.push_back(apiClientSettingsProvider.overrideWithValue(settings));
}

// The router is dropped while the window holding its widget still exists, and the window while the
// session's container is still alive.
LoginFixture::~LoginFixture() {
  router.reset();
  window.reset();
}

void LoginFixture::open(int width, const QLocale& locale) {
  // A container the test has already made is kept, along with whatever the test did to it.
  if (!session.container) session.makeContainer();
  window = std::make_unique<QWidget>();
  platform::setProviderScope(window.get(), *session.container);
  setLocalizationScope(window.get(), locale);
  auto* layout = new QVBoxLayout(window.get());
  // Without margins the router's widget gets the full width asked for, so 390 means a page 390
  // wide.
  layout->setContentsMargins(0, 0, 0, 0);

  platform::RouterConfig config;
  platform::Route login;
  login.path = QStringLiteral("/login");
  login.builder = [](const platform::RouterState&, QWidget* parent) { return new LoginScreen(parent); };
  config.routes.push_back(login);
  config.routes.push_back(plainPage(QStringLiteral("/home")));
  config.routes.push_back(plainPage(QStringLiteral("/register")));
  config.initialLocation = QStringLiteral("/login");
  config.startWithWidget = true;
  router = std::make_unique<platform::Router>(std::move(config));
  // Page changes then take effect without a transition to wait for.
  router->setAnimationsEnabled(false);
  layout->addWidget(router->widget(window.get()));
  window->resize(width, 800);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // The Google button's client id comes first: no test ends with its request on the way.
  QTRY_VERIFY(find<OAuthButtons>(QStringLiteral("oauth-buttons"))->clientId().has_value());
}

void LoginFixture::resize(int width) {
  window->resize(width, 800);
  // Lets the pending layout work run, so the caller sees the new geometry at once.
  QCoreApplication::processEvents();
}

LoginScreen* LoginFixture::screen() const { return find<LoginScreen>(QStringLiteral("login-screen")); }

QString LoginFixture::location() const { return router->location(); }

void LoginFixture::typeCredentials(const QString& email, const QString& password) {
  QLineEdit* emailInput = find<AppTextField>(QStringLiteral("login-email"))->lineEdit();
  emailInput->selectAll();
  QTest::keyClicks(emailInput, email);
  // Typing replaces the selected text, but an empty email sends no keys, so the selection is
  // deleted explicitly.
  if (email.isEmpty()) QTest::keyClick(emailInput, Qt::Key_Delete);
  QTest::keyClicks(find<AppPasswordField>(QStringLiteral("login-password"))->lineEdit(), password);
}

}  // namespace corvel::test
