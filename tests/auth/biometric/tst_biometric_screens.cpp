#include "app/auth/auth_providers.h"
#include "app/auth/biometric/biometric_service.h"
#include "app/auth/biometric/biometric_settings_button.h"
#include "app/auth/biometric/biometric_settings_dialog.h"
#include "app/auth/login/biometric_availability.h"
#include "app/auth/login/biometric_buttons.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/l10n/locale_provider.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tiles/switch_tile.h"
#include "app/ui/toggle_switch.h"
#include "devservice/reply.h"
#include "devservice/request.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/auth/biometric/biometric_metatypes.h"
#include "tests/auth/biometric/fake_biometric_service.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

using namespace corvel;
using corvel::test::FakeBiometricService;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using corvel::test::ScriptedSecureStore;
using Operation = platform::SecureStoreOperation;

namespace {

const QString flagEntry = QString::fromLatin1(biometricFlagKey);

// The shared count is taken by value, so the coroutine's frame keeps it alive for as long as the
// task runs.
QCoro::Task<bool> trueOnFirstBuild(std::shared_ptr<int> builds) {
  ++*builds;
  co_return *builds == 1;
}

// The provider answering true on its first build and false on every later one.
platform::Override availableOnce(const platform::FutureProvider<bool>& provider, std::shared_ptr<int> builds) {
  // Calls a separate coroutine instead of being one: a lambda coroutine reads its captures from
  // the lambda object, which may be gone before the task ends.
  return provider.overrideWith([builds](platform::Ref) { return trueOnFirstBuild(builds); });
}

// The options most cases start from; English is fixed because they compare labels and messages
// word for word.
ScreenOptions signedOutScreen() {
  ScreenOptions options;
  options.signedIn = false;
  options.locale = QLocale(QLocale::English);
  return options;
}

// The settings dialog's world: a staff member without a store set as the current one (no page
// loads anything), a device with biometrics, and a token store on a secure store that the test
// scripts.
struct SettingsRig {
  // The default e-mail has outer spaces and capitals on purpose: the cases store and expect the
  // flag trimmed and in lower case, so they also check that the two forms are taken as one
  // account.
  explicit SettingsRig(const QString& staffEmail = QStringLiteral(" Demo@Corvel.vn "),
                       ScreenOptions options = signedOutScreen())
      : tokens(std::make_shared<TokenStore>(secure, preferences)), service(std::make_shared<FakeBiometricService>()) {
    options.overrides.push_back(tokenStoreProvider.overrideWithValue(tokens));
    // The provider holds a pointer to the base type, hence the cast; the rig keeps the fake's own
    // type so that a case can set its answers and read its prompts.
    options.overrides.push_back(
        biometricServiceProvider.overrideWithValue(std::static_pointer_cast<BiometricService>(service)));
    app = std::make_unique<ScreenFixture>(std::move(options));
    // The no-store page reads the support inbox; this rig holds no tokens, so a refused read would
    // sign the staff member out. An empty inbox keeps the page quiet.
    app->standIn->route("GET", QStringLiteral("/me/support"),
                        [](const devservice::Request&) { return devservice::Reply::json(nlohmann::json::object()); });
    Staff staff;
    staff.id = QStringLiteral("staff-demo");
    staff.fullName = QStringLiteral("Nguyễn Minh Demo");
    staff.email = staffEmail;
    // Puts the staff member in place directly, without a sign-in and so without any tokens.
    app->container->notifier(currentStaffProvider).setCurrentStaff(staff);
    // Signed in without a store: the router settles on the page that loads nothing.
    if (!QTest::qWaitFor([this] { return app->location() == QStringLiteral("/no-store"); })) {
      // Only a warning: the case itself goes on from wherever the router stands.
      qWarning("SettingsRig: the router did not settle on /no-store");
    }
    app->settle();
  }
  // Takes the app down first, while the token store, the service and the stores beneath them still
  // exist.
  ~SettingsRig() { app.reset(); }

  // Places the profile's button in the window and opens the dialog with it; true once the dialog
  // is shown and has read the flag.
  bool open() {
    // The window owns the button. It shows only while the service reports support, so a case that
    // wants none must change that after open() has returned.
    auto* button = new BiometricSettingsButton(app->window.get());
    button->setGeometry(16, 16, 320, 48);
    if (!QTest::qWaitFor([button] { return button->isVisible(); })) return false;
    if (!app->click(QStringLiteral("profile-sinh-trac"))) return false;
    // The live dialog shows once its opening has finished.
    return QTest::qWaitFor([this] { return dialog() && dialog()->isVisible() && dialog()->value().has_value(); });
  }
  // Looked up anew on each call and null once the dialog is gone, which is how a case sees that it
  // has closed.
  BiometricSettingsDialog* dialog() const {
    return app->find<BiometricSettingsDialog>(QStringLiteral("sinh-trac-dialog"));
  }
  SwitchTile* tile() const { return app->find<SwitchTile>(QStringLiteral("sinh-trac-cong-tac")); }
  // Empty both when the label is missing and when it is hidden, so comparing with an empty string
  // checks that no message shows.
  QString shownText(const QString& key) const {
    auto* label = app->find<QLabel>(key);
    return label && label->isVisibleTo(dialog()) ? label->text() : QString();
  }
  // Clicks the toggle inside the tile as a user would. The change it starts may still be running
  // on return, so callers wait before they check.
  void flip() { QTest::mouseClick(tile()->toggle(), Qt::LeftButton); }

  // Order matters: tokens is built from secure and preferences and app from tokens and service, so
  // each must be declared after what it uses.
  ScriptedSecureStore secure;
  platform::InMemoryPreferences preferences;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<FakeBiometricService> service;
  std::unique_ptr<ScreenFixture> app;
};

}  // namespace

class BiometricScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first case, so the test CA is trusted before any fixture is
  // built.
  void initTestCase() { corvel::test::trustTestCa(); }

  // Overrides no service, so these are the answers the program gives by itself on the desktop.
  void theControllerAnswersWithoutAnyRequest() {
    ScreenFixture app;
    const auto controller = app.container->read(sessionControllerProvider);
    const qsizetype before = app.standIn->requests().size();
    QCOMPARE(runTask(controller->checkAppLock()), MoKhoa::khongCanHoi);
    QCOMPARE(runTask(controller->signInWithBiometrics()), KetQuaDangNhapSinhTrac::khongCoKhoa);
    QCOMPARE(runTask(controller->provisionBiometricKey()), KetQuaCapKhoaSinhTrac::chuaCap);
    QCOMPARE(runTask(app.container->future(biometricSupportedProvider)), false);
    // Lets a request that is still on its way arrive; without this the count could be compared too
    // early and miss it.
    app.settle();
    QCOMPARE(app.standIn->requests().size(), before);
  }

  void theAppLockIsTheServicesAnswerInTheSavedLanguage() {
    const auto service = std::make_shared<FakeBiometricService>();
    service->lock = MoKhoa::tuChoi;
    ScreenOptions options = signedOutScreen();
    options.locale = QLocale(QLocale::Vietnamese);  // the view's language does not count
    options.overrides.push_back(
        biometricServiceProvider.overrideWithValue(std::static_pointer_cast<BiometricService>(service)));
    ScreenFixture app(options);
    // The saved language differs from the view's, so the texts compared below can match only if
    // they were made from the saved one.
    app.container->notifier(localeProvider).setLocale(QLocale(QLocale::English));
    QCOMPARE(runTask(app.container->read(sessionControllerProvider)->checkAppLock()), MoKhoa::tuChoi);
    QCOMPARE(service->lockChecks.size(), 1);
    QCOMPARE(service->lockChecks.first(), biometricPromptTexts(false, QLocale(QLocale::English)));
    // The lock has its own call on the service; a general prompt as well would ask the user twice.
    QVERIFY(service->prompts.isEmpty());
  }

  void nothingBiometricIsDrawnOnTheDesktop() {
    ScreenFixture app(signedOutScreen());
    QTRY_COMPARE(app.location(), QStringLiteral("/login"));
    auto* settings = new BiometricSettingsButton(app.window.get());
    app.settle();
    for (const char* key : {"login-sinh-trac", "login-dang-nhap-sinh-trac"}) {
      QWidget* button = app.find(QString::fromLatin1(key));
      // The login buttons must exist and be hidden. Without this check a renamed key would look
      // like a hidden button.
      QVERIFY2(button, key);
      QVERIFY2(!button->isVisible(), key);
    }
    QVERIFY(!settings->isVisible());
  }

  // Each row overrides the provider of one button; other names the second button, which must stay
  // hidden throughout.
  void aLoginButtonShowsWhileAvailable_data() {
    QTest::addColumn<bool>("unlock");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("other");
    QTest::newRow("unlock") << true << QStringLiteral("login-sinh-trac")
                            << QStringLiteral("Unlock with fingerprint or face")
                            << QStringLiteral("login-dang-nhap-sinh-trac");
    QTest::newRow("sign in") << false << QStringLiteral("login-dang-nhap-sinh-trac")
                             << QStringLiteral("Sign in with fingerprint / face") << QStringLiteral("login-sinh-trac");
  }
  // The desktop's answers (no lock to open, no stored key) make the button ask its availability
  // again; the second answer hides it. Nothing is sent, and the screen stays.
  void aLoginButtonShowsWhileAvailable() {
    QFETCH(bool, unlock);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, other);
    // Shared with the override: 1 after the page's first question, which shows the button, and 2
    // after the click has made it ask again, which hides it.
    const auto builds = std::make_shared<int>(0);
    ScreenOptions options = signedOutScreen();
    options.overrides.push_back(
        availableOnce(unlock ? biometricUnlockAvailableProvider : biometricSignInAvailableProvider, builds));
    ScreenFixture app(options);
    QTRY_COMPARE(app.location(), QStringLiteral("/login"));
    auto* pill = app.find<SecondaryButton>(key);
    QVERIFY(pill);
    // The key belongs to the inner pill, while visibility and the busy state belong to the
    // BiometricLoginButton around it.
    auto* button = qobject_cast<BiometricLoginButton*>(pill->parentWidget());
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(pill->text(), label);
    QCOMPARE(pill->height(), BiometricLoginButton::buttonHeight);
    QVERIFY(!app.find(other)->isVisible());

    // The login page's own reads (the support contact, the sign-in link) may still be on their way
    // to the stand-in on a loaded machine: count from when both have arrived.
    QTRY_VERIFY(!app.standIn->requestsTo("GET", QStringLiteral("/support/contact")).isEmpty() &&
                !app.standIn->requestsTo("GET", QStringLiteral("/auth/google/desktop")).isEmpty());
    const qsizetype before = app.standIn->requests().size();
    QVERIFY(app.click(key));
    QTRY_COMPARE(*builds, 2);
    QTRY_VERIFY(!button->isVisible());
    // A button hidden while still busy would come back unusable the next time it is available.
    QVERIFY(!button->isBusy());
    QCOMPARE(app.location(), QStringLiteral("/login"));
    QCOMPARE(app.standIn->requests().size(), before);
  }

  void theSettingsButtonShowsOnlyWithBiometrics_data() {
    QTest::addColumn<bool>("supported");
    QTest::newRow("supported") << true;
    QTest::newRow("not supported") << false;
  }
  void theSettingsButtonShowsOnlyWithBiometrics() {
    QFETCH(bool, supported);
    SettingsRig rig;
    // Set before the button is made, so that the button finds this answer when it asks.
    rig.service->supported = supported;
    auto* button = new BiometricSettingsButton(rig.app->window.get());
    // Needed for the unsupported row: a new button starts hidden, so the check below would pass at
    // once, before a wrong answer could show it.
    rig.app->settle();
    QTRY_COMPARE(button->isVisible(), supported);
    if (supported) QCOMPARE(button->text(), QStringLiteral("Biometric sign-in"));
  }

  // The flag's value is the e-mail of the account that switched it on, so another account's flag
  // counts as off. The last row stores the right e-mail but refuses the read, which must also end
  // as off and not as an error.
  void theSwitchShowsThisAccountsFlag_data() {
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<bool>("on");
    QTest::newRow("none") << std::optional<QString>() << false << false;
    QTest::newRow("this account") << std::optional<QString>(QStringLiteral("demo@corvel.vn")) << false << true;
    QTest::newRow("another account") << std::optional<QString>(QStringLiteral("other@corvel.vn")) << false << false;
    QTest::newRow("unreadable") << std::optional<QString>(QStringLiteral("demo@corvel.vn")) << true << false;
  }
  void theSwitchShowsThisAccountsFlag() {
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, readFails);
    QFETCH(bool, on);
    SettingsRig rig;
    // The dialog reads the flag as it opens, so the store is scripted before open().
    if (stored) rig.secure.entries.insert(flagEntry, *stored);
    if (readFails) rig.secure.refuse(Operation::read, flagEntry);
    QVERIFY(rig.open());
    QCOMPARE(*rig.dialog()->value(), on);
    QCOMPARE(rig.tile()->value(), on);
    // The switch stays usable in every row, so a flag that could not be read can still be set
    // again.
    QVERIFY(rig.tile()->toggle()->isInteractive());
    QVERIFY(rig.dialog()->width() <= BiometricSettingsDialog::maxWidth);
  }

  // One row for each way the switch can end: on with a notice, prompt refused, no support, and a
  // store that gives back something else than was saved. The first row carries the notice because
  // no key for signing in is provisioned here, and the switch stays on all the same.
  void switchingOn_data() {
    QTest::addColumn<bool>("supported");
    QTest::addColumn<KetQuaSinhTrac>("prompt");
    QTest::addColumn<bool>("readsBackOther");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("notice");
    QTest::newRow("verified") << true << KetQuaSinhTrac::thanhCong << false << true << QString()
                              << QStringLiteral(
                                     "Unlocking with your fingerprint is on for this device, but signing back in after "
                                     "you sign out is not set up yet. Try turning it off and on again when you are "
                                     "online.");
    QTest::newRow("not verified") << true << KetQuaSinhTrac::huy << false << false
                                  << QStringLiteral("Not verified, so it was not turned on. Try again when ready.")
                                  << QString();
    QTest::newRow("no biometrics") << false << KetQuaSinhTrac::thanhCong << false << false
                                   << QStringLiteral("No fingerprint or face is set up on this device.") << QString();
    QTest::newRow("reads back other") << true << KetQuaSinhTrac::thanhCong << true << false
                                      << QStringLiteral("Could not save the setting on this device. Try again.")
                                      << QString();
  }
  void switchingOn() {
    QFETCH(bool, supported);
    QFETCH(KetQuaSinhTrac, prompt);
    QFETCH(bool, readsBackOther);
    QFETCH(bool, on);
    QFETCH(QString, error);
    QFETCH(QString, notice);
    SettingsRig rig;
    QVERIFY(rig.open());
    // Changed only after the dialog is open, since the button that opens it needs support. The row
    // without biometrics thus checks that support is asked again at the flip.
    rig.service->supported = supported;
    rig.service->promptResult = prompt;
    // The store keeps the value in capitals, so the e-mail read back differs from the one written
    // and the switch has to report a failed save.
    if (readsBackOther) rig.secure.keeps = [](const QString& value) { return value.toUpper(); };
    rig.flip();
    // The work goes on after the click returns; the results count once the dialog is no longer
    // busy.
    QTRY_VERIFY(!rig.dialog()->isBusy());
    QCOMPARE(*rig.dialog()->value(), on);
    QCOMPARE(rig.tile()->value(), on);
    QCOMPARE(rig.shownText(QStringLiteral("sinh-trac-loi")), error);
    QCOMPARE(rig.shownText(QStringLiteral("sinh-trac-chua-cap-khoa")), notice);
    QVERIFY(rig.tile()->toggle()->isInteractive());
    // One prompt, only with support, in the saved language (none saved: Vietnamese), whatever the view shows.
    QCOMPARE(rig.service->prompts.size(), supported ? 1 : 0);
    if (supported) QCOMPARE(rig.service->prompts.first(), biometricPromptTexts(true, std::nullopt));
    // Holds in both directions: the exact lower-case e-mail is stored when the switch ends on, and
    // is not when it ends off. The capitals of the last row count as not stored.
    QCOMPARE(rig.secure.entries.value(flagEntry) == QStringLiteral("demo@corvel.vn"), on);
    if (readsBackOther) {
      // Cleared so that the log holds the next call alone. It must show exactly one read of the
      // entry: the answer comes from the store and not from a remembered value.
      rig.secure.log.clear();
      QCOMPARE(runTask(rig.tokens->readBiometricFlag()), std::optional<QString>(QStringLiteral("DEMO@CORVEL.VN")));
      QCOMPARE(rig.secure.log, QStringList{QStringLiteral("read ") + flagEntry});
    }
  }

  void switchingOffForgetsTheFlag() {
    SettingsRig rig;
    rig.secure.entries.insert(flagEntry, QStringLiteral("demo@corvel.vn"));
    QVERIFY(rig.open());
    QVERIFY(*rig.dialog()->value());
    rig.flip();
    QTRY_VERIFY(!rig.dialog()->isBusy());
    QVERIFY(!*rig.dialog()->value());
    QVERIFY(!rig.tile()->value());
    QVERIFY(!rig.secure.entries.contains(flagEntry));
    // Switching off asks for no fingerprint, unlike switching on.
    QVERIFY(rig.service->prompts.isEmpty());
    QCOMPARE(runTask(rig.tokens->readBiometricFlag()), std::optional<QString>());

    QVERIFY(rig.app->click(QStringLiteral("sinh-trac-dong")));
    // Waited for, because the dialog may outlive the click that closes it.
    QTRY_VERIFY(!rig.dialog());
  }

  void aStaffMemberWithoutEmailCannotUseTheSwitch() {
    // Blanks alone are no e-mail once trimmed, which leaves the flag no account to be stored for.
    SettingsRig rig(QStringLiteral("  "));
    QVERIFY(rig.open());
    QVERIFY(!rig.tile()->toggle()->isInteractive());
    rig.flip();
    // Gives a prompt that should not come the time to appear before its absence is checked.
    rig.app->settle();
    QVERIFY(rig.service->prompts.isEmpty());
    QVERIFY(!rig.tile()->value());
  }
};

CORVEL_TEST(BiometricScreensTest);

#include "tst_biometric_screens.moc"
