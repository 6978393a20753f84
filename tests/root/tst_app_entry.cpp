/*
 * Runs the app's entry point on a FakePlatform and checks what start-up leaves behind: the
 * language of tray and root, the desktop shell, the sign-in state and migrated storage. A test
 * prepares the fake services first, because start-up reads them, then calls start() and looks at
 * the StaffApp through rootOf() and its provider container. The platform is declared before the
 * app and so outlives it, as the app is given a pointer to the platform's registry. Checks with
 * QTRY_ cover work that goes on in the event loop after start() has returned.
 */
#include "app/auth/session_state.h"
#include "app/core/config/state_error.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/locale_provider.h"
#include "app/desktop/desktop_shell.h"
#include "app/root/app_entry.h"
#include "app/root/staff_app.h"
#include "app/ui/splash/splash_screen.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

using namespace corvel;
using test::FakePlatform;

namespace {

// Runs appMain to its end and returns the app, which the caller owns. An exception from start-up
// comes out of this call, which aWrongSchemeStopsStartUp relies on.
std::unique_ptr<RunningApp> start(FakePlatform& platform, QStringList arguments = {}) {
  return test::runTask(appMain(AppLaunch{std::move(arguments), &platform.registry()}));
}

// Null when there is no app or its root view is not a StaffApp. The app keeps ownership of the
// widget.
StaffApp* rootOf(const std::unique_ptr<RunningApp>& app) {
  return app ? qobject_cast<StaffApp*>(app->rootView()) : nullptr;
}

// Sets an environment variable for the length of a test.
class ScopedVariable {
 public:
  // The old state is read in the initialisers, before qputenv overwrites it. had_ is needed
  // because qgetenv returns an empty array both for an unset and for an empty variable.
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    qputenv(name, value);
  }
  // Puts back the earlier value, here the loopback URL from initTestCase, or removes a variable
  // that did not exist before.
  ~ScopedVariable() {
    if (had_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  // Just the pointer is kept, so the name must outlive this object.
  const char* name_;
  bool had_;
  QByteArray previous_;
};

QStringList labelsOf(const QList<platform::TrayMenuItem>& menu) {
  QStringList labels;
  for (const platform::TrayMenuItem& item : menu) {
    // Entries of other types are skipped, so the expected lists name just the normal items.
    if (item.type == platform::TrayMenuItem::Type::normal) labels << item.label;
  }
  return labels;
}

}  // namespace

class AppEntryTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Nothing here may reach the service: a restore that finds a token fails at once on loopback.
  void initTestCase() {
    // Both URLs use the secure schemes that start-up insists on, so the other tests get past that
    // check.
    qputenv("CORVEL_API_BASE_URL", "https://127.0.0.1:9");
    qputenv("CORVEL_WS_BASE_URL", "wss://127.0.0.1:9");
  }
  void cleanupTestCase() {
    qunsetenv("CORVEL_API_BASE_URL");
    qunsetenv("CORVEL_WS_BASE_URL");
  }

  void theSavedLanguageGivesTrayAndRoot_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("secureCopy");
    QTest::addColumn<QStringList>("trayLabels");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    // Separates a saved "vi" from the fallback: both give Vietnamese texts, but only the saved one
    // leaves an initial locale in the container.
    QTest::addColumn<bool>("initialIsNone");
    QTest::newRow("nothing saved") << ""
                                   << "" << QStringList{"Mở", "Thoát hẳn"} << "vi"
                                   << "Corvel Nhân viên" << true;
    QTest::newRow("english") << "en"
                             << "" << QStringList{"Open", "Quit"} << "en"
                             << "Corvel Staff" << false;
    QTest::newRow("vietnamese") << "vi"
                                << "" << QStringList{"Mở", "Thoát hẳn"} << "vi"
                                << "Corvel Nhân viên" << false;
    QTest::newRow("old secure copy") << ""
                                     << "en" << QStringList{"Open", "Quit"} << "en"
                                     << "Corvel Staff" << false;
    // An unknown language counts as nothing saved: Vietnamese texts and no initial locale.
    QTest::newRow("unknown value") << "fr"
                                   << "" << QStringList{"Mở", "Thoát hẳn"} << "vi"
                                   << "Corvel Nhân viên" << true;
  }
  void theSavedLanguageGivesTrayAndRoot() {
    QFETCH(QString, preference);
    QFETCH(QString, secureCopy);
    QFETCH(QStringList, trayLabels);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(bool, initialIsNone);

    FakePlatform platform;
    // An empty column means the entry is not created at all, rather than saved as empty text.
    if (!preference.isEmpty()) platform.preferences().set("app_locale", preference);
    if (!secureCopy.isEmpty()) platform.secureStore().setEntries({{"app_locale", secureCopy}});
    const QString displayName = QGuiApplication::applicationDisplayName();

    const auto app = start(platform);
    StaffApp* root = rootOf(app);
    QVERIFY(root);
    QCOMPARE(labelsOf(platform.tray().menu), trayLabels);
    QCOMPARE(l10nOf(root).localeName(), language);
    QCOMPARE(root->container().read(initialLocaleProvider).has_value(), !initialIsNone);
    QCOMPARE(appTitle(root), title);
    QCOMPARE(QGuiApplication::applicationDisplayName(), displayName);  // never Qt's display name
    QVERIFY(root->findChild<SplashScreen*>());                         // the app starts on the splash screen
    // A language found in the secure store is moved, not copied: it must now be in the preferences
    // and gone from the old place.
    if (!secureCopy.isEmpty()) {
      QCOMPARE(platform.preferences().get("app_locale"), std::optional<QString>(secureCopy));
      QVERIFY(!platform.secureStore().entries().contains("app_locale"));
    }
  }

  void aWrongSchemeStopsStartUp_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain http") << QByteArray("CORVEL_API_BASE_URL") << QByteArray("http://api.corvel.test")
                                << "Bản phát hành phải dùng https:// — đang là http://api.corvel.test";
    QTest::newRow("plain ws") << QByteArray("CORVEL_WS_BASE_URL") << QByteArray("ws://api.corvel.test")
                              << "Bản phát hành phải dùng wss:// — đang là ws://api.corvel.test";
  }
  void aWrongSchemeStopsStartUp() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, url);
    QFETCH(QString, message);
    // Replaces one URL while the other keeps its valid loopback value, so the expected message can
    // only come from the variable under test.
    const ScopedVariable setting(variable.constData(), url);
    FakePlatform platform;
    try {
      start(platform);
      QFAIL("start-up went on");
    } catch (const StateError& error) {
      QCOMPARE(error.text(), message);
    }
    // The tray service was not even created, which shows that the URL check comes before any
    // desktop set-up.
    QVERIFY(!platform.registry().isCreated(platform::ServiceKind::tray));  // nothing shown
  }

  void aFailingDesktopShellStillShowsTheApp() {
    FakePlatform platform;
    // Makes the window manager throw as soon as it is asked for, so building the desktop shell
    // fails midway through start-up.
    platform.registry().add<platform::WindowManager>(
        []() -> std::unique_ptr<platform::WindowManager> { throw std::runtime_error("no window"); });
    // Must be registered before start(), and it also fails the test if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "[desktop] không dựng được khay / cửa sổ: no window");
    const auto app = start(platform);
    QVERIFY(rootOf(app));
    QCOMPARE(desktopShell(), nullptr);
  }

  void theShellLivesWithTheApp() {
    FakePlatform platform;
    auto app = start(platform);
    QVERIFY(desktopShell());
    // While the shell exists, closing the window is held back.
    QVERIFY(platform.windowManager().preventClose);
    // Destroying the app must also clear the pointer that desktopShell() returns, or later tests
    // would see a stale shell.
    app.reset();
    QCOMPARE(desktopShell(), nullptr);
  }

  // Without a stored session the start-up gate signs nobody in, and the gate uncovers the app.
  void theStartupGateRuns() {
    FakePlatform platform;
    const auto app = start(platform);
    QTRY_COMPARE(rootOf(app)->container().read(authStatusProvider), AuthStatus::unauthenticated);
  }

  void servicesStartAlsoWhenHidden() {
    FakePlatform platform;
    const auto app = start(platform, {"--hidden"});
    StaffApp* root = rootOf(app);
    // Bootstrapping must start without the root being shown, so it cannot hang on a show event.
    QTRY_VERIFY(root->bootstrapStarted());
    QVERIFY(!root->isVisible());
    QVERIFY(!platform.windowManager().visible);
  }

  void aChosenLanguageIsSavedInThePreferences() {
    FakePlatform platform;
    const auto app = start(platform);
    // Nothing was saved, so the app starts in Vietnamese and English is a real change.
    rootOf(app)->container().notifier(localeProvider).setLocale(QLocale(QLocale::English));
    QCOMPARE(l10nOf(rootOf(app)).localeName(), "vi");  // the root follows on the next update
    QTRY_COMPARE(l10nOf(rootOf(app)).localeName(), "en");
    QCOMPARE(platform.preferences().get("app_locale"), std::optional<QString>("en"));
  }

  void theTokenMigrationRunsBeforeTheRoot() {
    FakePlatform platform;
    platform.preferences().set("refresh_token", "legacy-refresh");
    const auto app = start(platform);
    // Checked without waiting: the marker and the moved token must be in place by the time start()
    // returns.
    QCOMPARE(platform.preferences().get("corvel_da_cai"), std::optional<QString>("1"));
    QCOMPARE(platform.secureStore().entries().value("refresh_token"), "legacy-refresh");
  }
};
CORVEL_TEST(AppEntryTest);

#include "tst_app_entry.moc"
