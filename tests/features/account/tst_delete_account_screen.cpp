#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/config/app_settings.h"
#include "app/features/account/delete_account_form.h"
#include "app/features/account/delete_account_notice.h"
#include "app/features/account/delete_account_screen.h"
#include "app/features/account/local_sign_out.h"
#include "app/ui/app_password_field.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/auth/login/oauth_buttons.h"
#include "platform/reactive/provider_container.h"
#include "tests/features/account/deletion_screen_support.h"
#include "tests/support/page_gone.h"
#include "tests/features/account/shown_key.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using corvel::account_test::shown;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using namespace corvel::deletion_test;
using nlohmann::json;

namespace delete_account_test {

const QString accountPath = QStringLiteral("/me/account");

// Forgetting the account fails; the sign-out is the session's own.
class FailingForget final : public LocalSignOut {
 public:
  explicit FailingForget(std::shared_ptr<SessionController> session) : session_(std::move(session)) {}
  // The co_return is never reached, but it makes this function a coroutine. The exception is
  // therefore stored in the task and comes out where the caller awaits it, as a failure in real
  // asynchronous work would, and not at the call itself.
  QCoro::Task<> forgetAccount() override {
    ++forgets;
    throw std::runtime_error("the biometric store failed");
    co_return;
  }
  // The local copy lives in the coroutine frame and keeps the session controller alive while the
  // sign-out is suspended, even if this object is destroyed in the meantime.
  QCoro::Task<> logout() override {
    const std::shared_ptr<SessionController> session = session_;
    co_await session->logout();
  }
  int forgets = 0;

 private:
  std::shared_ptr<SessionController> session_;
};

// Tests fill this with designated initializers, which must follow the order of the members;
// reordering them here breaks the calls that name several.
struct Open {
  json account = nullptr;  // the reply of GET "/me/account"; null: the stand-in's own
  int width = 1280;
  QLocale locale = QLocale(QLocale::English);
  std::vector<platform::Override> overrides = {};
};

std::unique_ptr<ScreenFixture> openScreen(Open open = {}) {
  ScreenOptions options;
  options.size = QSize(open.width, 1100);
  options.locale = open.locale;
  options.overrides = std::move(open.overrides);
  auto app = std::make_unique<ScreenFixture>(options);
  if (!open.account.is_null()) {
    const json account = open.account;
    app->standIn.service().route("GET", accountPath, [account](const Request&) { return Reply::json(account); });
  }
  app->window->show();
  app->go(QStringLiteral("/me/account/identity-delete"));
  return app;
}

// The methods are passed as json::array because braces around a single value are not read as a
// list by every compiler.
json accountWith(int count, json methods = json::array({"password"}), bool identity = true) {
  return {{"workplace_count", count}, {"reauth_methods", std::move(methods)}, {"has_identity", identity},
          {"has_phone", false}};
}

DeleteAccountScreen* accountScreenOf(ScreenFixture& app) {
  return app.find<DeleteAccountScreen>(QStringLiteral("delete-account-screen"));
}

// An absent screen gives an empty phase instead of a crash, so QTRY_COMPARE can poll this while
// the page is still being built.
QString phaseOf(ScreenFixture& app) {
  DeleteAccountScreen* screen = accountScreenOf(app);
  return screen ? screen->phase() : QString();
}

// Reads the message whether or not the bar is visible, and gives an empty text when there is no
// such bar. A test that cares about visibility has to ask shown() as well.
QString barText(ScreenFixture& app, const char* key) {
  auto* bar = app.find<InfoBar>(QString::fromLatin1(key));
  return bar ? bar->message() : QString();
}

QLineEdit* passwordEdit(ScreenFixture& app) {
  auto* field = app.find<AppPasswordField>(QStringLiteral("identity-delete-password"));
  return field ? field->lineEdit() : nullptr;
}

// Real key events are used so that the field reacts as it does to a person. With the old text
// selected, the first key replaces it; typing nothing would leave it there, so an empty text is
// entered with Delete. A failed QVERIFY returns from this helper only, and the calling test runs
// on, marked as failed.
void typePassword(ScreenFixture& app, const QString& text) {
  QLineEdit* edit = passwordEdit(app);
  QVERIFY(edit);
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
  app.settle();
}

int deletes(ScreenFixture& app) { return int(app.standIn->requestsTo("DELETE", accountPath).size()); }

ResultDialog* resultDialog(ScreenFixture& app) { return app.window->findChild<ResultDialog*>(); }

}  // namespace delete_account_test

using namespace delete_account_test;

// The whole-account deletion screen on the stand-in.
class DeleteAccountScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // The count selects one of three wordings, for none, one and several, and the bar and the dialog
  // must agree: 3 gives "all 3 of your workplaces" in both.
  void workplaceWordingsInTheBarAndTheDialog_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("body");
    QTest::newRow("0") << 0 << "You have not joined a store yet, so this ends no workplaces."
                       << "Your login will be permanently deleted. No one approves it and it cannot be undone.";
    QTest::newRow("1") << 1 << "This ends your 1 workplace — the only one you have."
                       << "Ends your 1 workplace and permanently deletes your login. No one approves it and it "
                          "cannot be undone.";
    QTest::newRow("3") << 3 << "This ends all 3 of your workplaces, not just the store you have open."
                       << "Ends all 3 of your workplaces and permanently deletes your login. No one approves it and "
                          "it cannot be undone.";
  }
  void workplaceWordingsInTheBarAndTheDialog() {
    QFETCH(int, count);
    QFETCH(QString, bar);
    QFETCH(QString, body);
    auto app = openScreen({.account = accountWith(count)});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    QCOMPARE(barText(*app, "identity-delete-workplace-count"), bar);
    QCOMPARE(barText(*app, "identity-delete-account"), QStringLiteral("Account being deleted: demo@corvel.vn"));
    QVERIFY(!shown(*app, "identity-delete-account-unknown"));
    int notices = 0;
    // Notices that do not apply exist as hidden widgets, so only the visible ones are added up.
    for (DeleteAccountNotice* notice : app->window->findChildren<DeleteAccountNotice*>()) notices += notice->isVisible();
    QCOMPARE(notices, 4);
    // The form does not judge the password itself: a single letter is enough to open the dialog.
    typePassword(*app, QStringLiteral("x"));
    QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
    QTRY_VERIFY(app->find(QStringLiteral("identity-delete-dialog")));
    QCOMPARE(app->find<QLabel>(QStringLiteral("identity-delete-dialog-body"))->text(), body);
    // Cancel sends nothing and leaves the form as it was.
    QVERIFY(pressWhenShown(*app, QStringLiteral("identity-delete-cancel")));
    QTRY_VERIFY(!dialogOpen(*app));
    // Pending work is given time to run first, or a request sent late would be missed by the count
    // of 0.
    app->settle();
    QCOMPARE(deletes(*app), 0);
    QCOMPARE(passwordEdit(*app)->text(), QStringLiteral("x"));
    QVERIFY(!shown(*app, "identity-delete-error"));
    QVERIFY(accountScreenOf(*app)->form()->submitButton()->isEnabled());
  }

  // Names in the account's list turn into controls only where the app supports them. "passkey" and
  // "password" together give just the password field, while "apple" alone leaves nothing usable,
  // so the notice takes the place of the controls.
  void offersTheMethodsThisAppCanDo_data() {
    QTest::addColumn<json>("methods");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("google");
    QTest::addColumn<bool>("notice");
    QTest::newRow("password") << json::array({"password"}) << true << false << false;
    QTest::newRow("only apple") << json::array({"apple"}) << false << false << true;
    QTest::newRow("unknown ignored") << json::array({"passkey", "password"}) << true << false << false;
    QTest::newRow("empty") << json::array() << false << false << true;
    QTest::newRow("google and password") << json::array({"google", "password"}) << true << true << false;
  }
  void offersTheMethodsThisAppCanDo() {
    QFETCH(json, methods);
    QFETCH(bool, password);
    QFETCH(bool, google);
    QFETCH(bool, notice);
    auto app = openScreen({.account = accountWith(1, methods)});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    QCOMPARE(shown(*app, "identity-delete-password"), password);
    QCOMPARE(shown(*app, "identity-delete-submit"), password);
    QTRY_COMPARE(shown(*app, "identity-delete-google"), google);
    QCOMPARE(shown(*app, "identity-delete-no-method"), notice);
    QVERIFY(!shown(*app, "identity-delete-apple"));
    // The button can be visible before its client id has arrived, so the id is polled for.
    if (google) QTRY_VERIFY(app->find<OAuthButtons>(QStringLiteral("identity-delete-google"))->clientId().has_value());
  }

  void withoutASignInEmailTheAccountIsUnconfirmed() {
    auto app = openScreen({.account = accountWith(1)});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    Staff staff = *app->staff();
    // An e-mail made up of spaces has to count as none.
    staff.email = QStringLiteral("  ");
    app->container->notifier(currentStaffProvider).setCurrentStaff(staff);
    QTRY_VERIFY(shown(*app, "identity-delete-account-unknown"));
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    QVERIFY(!shown(*app, "identity-delete-account"));
    QCOMPARE(barText(*app, "identity-delete-account-unknown"),
             QStringLiteral("The app cannot confirm which account this is. Sign in again before deleting."));
    // Without a sign-in e-mail no Google account is a mismatch: the token is sent.
    accountScreenOf(*app)->form()->acceptGoogleIdToken(QStringLiteral("h.eyJlbWFpbCI6Im9AeC52biJ9.s"));
    // The dialog is the sign that the token got past the comparison of e-mails; on a mismatch it
    // stays closed. The test ends here without confirming, so the account is not deleted.
    QTRY_VERIFY(app->find(QStringLiteral("identity-delete-dialog")));
  }

  void aFailedReloadLocksTheControlsUnderTheStaleBanner() {
    auto app = openScreen({.account = accountWith(2, json::array({"password", "google"}))});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    // Submitting is possible before the reload fails, so the disabled button further down can be
    // put down to the stale state.
    typePassword(*app, QStringLiteral("secret"));
    QVERIFY(accountScreenOf(*app)->form()->submitButton()->isEnabled());
    app->standIn.service().route("GET", accountPath, [](const Request&) {
      return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("no"));
    });
    app->container->refresh(platformAccountProvider);
    QTRY_VERIFY(shown(*app, "identity-delete-stale"));
    QCOMPARE(app->find<StaleDataBanner>(QStringLiteral("identity-delete-stale"))->messageLabel()->text(),
             QStringLiteral("The workplace count shown may be out of date: the last read did not reach the server. "
                            "Reload before deleting."));
    // The failed reload keeps the last good value: the form and its count of 2 stay, with the
    // banner on top, instead of giving way to an error page.
    QCOMPARE(phaseOf(*app), QStringLiteral("data"));
    QCOMPARE(barText(*app, "identity-delete-workplace-count"),
             QStringLiteral("This ends all 2 of your workplaces, not just the store you have open."));
    DeleteAccountForm* form = accountScreenOf(*app)->form();
    QVERIFY(form->reauthLocked());
    QVERIFY(!form->passwordField()->isEnabled());
    QVERIFY(!form->submitButton()->isEnabled());
    QVERIFY(!form->googleButtons()->options().enabled);
    // Enter is a second way to submit, so it has to be blocked along with the button.
    QTest::keyClick(passwordEdit(*app), Qt::Key_Return);
    app->settle();
    QVERIFY(!dialogOpen(*app));
    // Its Retry reloads; a good read unlocks.
    app->standIn.service().route("GET", accountPath, [](const Request&) { return Reply::json(accountWith(2)); });
    QWidget* reload = app->find<StaleDataBanner>(QStringLiteral("identity-delete-stale"))->actionButton();
    QTest::mouseClick(reload, Qt::LeftButton, {}, reload->rect().center());
    QTRY_VERIFY(!shown(*app, "identity-delete-stale"));
    // The form pointer was taken before this reload, so the same form has to be updated in place
    // and not built again.
    QVERIFY(form->submitButton()->isEnabled());
  }

  // A failure that the container retries shows as retrying; one of the wrong shape, which it does
  // not retry, as failed with its text; Retry reads again.
  void aFailedFirstReadShowsRetryingThenTheErrorThenRetryLoads() {
    // Builds the fixture by hand because openScreen() can serve an account but not an error, and
    // here the very first read has to fail.
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    ScreenFixture app(options);
    app.standIn.service().route("GET", accountPath, [](const Request&) {
      return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("x"));
    });
    app.window->show();
    app.go(QStringLiteral("/me/account/identity-delete"));
    QTRY_COMPARE(phaseOf(app), QStringLiteral("retrying"));
    QCOMPARE(app.find<QLabel>(QStringLiteral("async-state-message"))->text(), QStringLiteral("Connection lost — retrying…"));
    app.standIn.service().route("GET", accountPath, [](const Request&) { return Reply::json(json::array()); });
    // The new reply is seen only at the container's next retry, which may be some way off, hence
    // 15 seconds where QTRY_COMPARE would give up after 5. A list in place of an object then ends
    // the retries.
    QTRY_COMPARE_WITH_TIMEOUT(phaseOf(app), QStringLiteral("failed"), 15000);
    QVERIFY(!app.find<QLabel>(QStringLiteral("async-state-message"))->text().isEmpty());
    // The form exists in this phase but is hidden, so visibility is checked and not whether the
    // widget is found.
    QVERIFY(!app.find(QStringLiteral("identity-delete-form"))->isVisible());
    app.standIn.service().route("GET", accountPath, [](const Request&) { return Reply::json(accountWith(1)); });
    QVERIFY(app.click(QStringLiteral("async-state-action")));
    QTRY_COMPARE(phaseOf(app), QStringLiteral("data"));
    QVERIFY(app.find(QStringLiteral("identity-delete-form"))->isVisible());
  }

  void refusalsBecomeTheErrorText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<Reply>("reply");  // status 0: the stand-in's own answer
    QTest::addColumn<QString>("error");
    // The server's message is a bare "x", so the expected sentences can come only from the status
    // and the code.
    const auto refusal = [](int status, const char* code) {
      return Reply::error(status, QString::fromLatin1(code), QStringLiteral("x"));
    };
    QTest::newRow("Enter with an empty field") << "" << true << standInsOwnAnswer()
                                               << "That password is not correct. Check it and try again.";
    QTest::newRow("a wrong password") << "nope" << false << standInsOwnAnswer()
                                      << "That password is not correct. Check it and try again.";
    // The app name is read from the settings, so the expected text follows the configuration.
    QTest::newRow("owner") << "corvel123" << false << refusal(409, "OWNER_MUST_HANDLE_STORE")
                           << "You are the only owner of a store that is still active, so your Corvel account cannot "
                              "be deleted yet. Deal with that store first, in the " +
                                  readAppSettings().ownerAppName + ".";
    QTest::newRow("not allowed") << "corvel123" << true << refusal(403, "REAUTH_METHOD_NOT_ALLOWED")
                                 << "That confirmation method is not available for your account.";
    QTest::newRow("paused") << "corvel123" << false << refusal(503, "REAUTH_PROVIDER_DISABLED")
                            << "That confirmation method is paused on the server. Please use the other one.";
    // The code is looked at before the status: a 503 with REAUTH_PROVIDER_DISABLED names the
    // paused method, while a 503 with another code gets the general server text.
    QTest::newRow("503 without the code")
        << "corvel123" << false << Reply::error(503, QStringLiteral("MAINTENANCE"), QStringLiteral("x"))
        << "The server is having issues. Please try again shortly.";
    QTest::newRow("session over") << "corvel123" << false << refusal(401, "UNAUTHORIZED")
                                  << "Your session has expired. Please sign in again.";
  }
  void refusalsBecomeTheErrorText() {
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    auto app = openScreen();
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    if (reply.status != 0) app->standIn->queueReplies("DELETE", accountPath, {reply});
    typePassword(*app, typed);
    if (enter) {
      QTest::keyClick(passwordEdit(*app), Qt::Key_Return);
    } else {
      QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
    }
    QVERIFY(pressWhenShown(*app, QStringLiteral("identity-delete-confirm")));
    QTRY_COMPARE(deletes(*app), 1);
    QTRY_COMPARE(barText(*app, "identity-delete-error"), error);
    QTRY_VERIFY(!accountScreenOf(*app)->isBusy());
    QVERIFY(shown(*app, "identity-delete-error"));
    // A refusal keeps the typed text for another try, and also keeps the person signed in on this
    // page, even in the 401 row.
    QCOMPARE(passwordEdit(*app)->text(), typed);
    QCOMPARE(app->location(), QStringLiteral("/me/account/identity-delete"));
    QVERIFY(app->staff());
  }

  void noPlatformIdentityReloadsIntoTheNoIdentityForm() {
    auto app = openScreen();
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    // The identity is removed after the first read, so the screen still offers the password form
    // and learns of the change from the refused deletion. No fixed account is passed to
    // openScreen(), because the reload has to see the changed data.
    app->standIn->state().data()["platform_accounts"][0]["has_identity"] = false;
    const int reads = int(app->standIn->requestsTo("GET", accountPath).size());
    typePassword(*app, QStringLiteral("corvel123"));
    QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("identity-delete-confirm")));
    QTRY_VERIFY(shown(*app, "identity-delete-no-identity"));
    // One more read than before the submit: the refusal reloads the account once, and its result
    // replaces the form without an error text.
    QCOMPARE(int(app->standIn->requestsTo("GET", accountPath).size()), reads + 1);
    QVERIFY(accountScreenOf(*app)->errorText().isEmpty());
    QVERIFY(!shown(*app, "identity-delete-password"));
    const QString email = readAppSettings().supportEmail;
    QCOMPARE(app->find<DeleteAccountNotice>(QStringLiteral("identity-delete-no-identity"))->body(),
             "This account is not yet linked to a Corvel identity (older data), so it cannot be deleted in the app. "
             "Email " + email + " from your sign-in address and we will handle it directly.");
    QVERIFY(app->click(QStringLiteral("identity-delete-go-request")));
    QTRY_COMPARE(app->location(), QStringLiteral("/me/account/delete"));
  }

  void googleMismatchSendsNothing() {
    auto app = openScreen({.account = accountWith(1, json::array({"google"}))});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    // Makes the middle part of a token, which holds the claims. The picked address has spaces
    // around it and capital letters, and the expected message shows it trimmed and in lower case.
    const QString picked = QString::fromLatin1(
        QByteArray(R"({"email":" Other@Gmail.com "})").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The first and last parts are mere fillers: the e-mail comparison needs only the claims, and
    // the token goes no further.
    accountScreenOf(*app)->form()->acceptGoogleIdToken(QStringLiteral("h.") + picked + QStringLiteral(".s"));
    QTRY_COMPARE(barText(*app, "identity-delete-error"),
                 QStringLiteral("You picked the Google account other@gmail.com, which is not your sign-in email "
                                "demo@corvel.vn. Press the Google button again and pick demo@corvel.vn."));
    app->settle();
    QVERIFY(!dialogOpen(*app));
    QCOMPARE(deletes(*app), 0);
  }

  void busyDisablesEveryControl() {
    auto app = openScreen({.account = accountWith(1, json::array({"password", "google"}))});
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    HeldRoute held(app->standIn.service(), "DELETE", accountPath);
    typePassword(*app, QStringLiteral("nope"));
    QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("identity-delete-confirm")));
    QVERIFY(held.waitForRequest());
    QTRY_VERIFY(accountScreenOf(*app)->isBusy());
    DeleteAccountForm* form = accountScreenOf(*app)->form();
    QVERIFY(!app->find(QStringLiteral("identity-delete-back"))->isEnabled());
    QVERIFY(!form->passwordField()->isEnabled());
    QVERIFY(!form->submitButton()->isEnabled());
    QVERIFY(!form->googleButtons()->options().enabled);
    // A refusal is used for the release because a success would leave the page, and there would be
    // no controls left to see enabled again.
    held.release(Reply::error(401, QStringLiteral("REAUTH_WRONG_PASSWORD"), QStringLiteral("x")));
    QTRY_VERIFY(!accountScreenOf(*app)->isBusy());
    QVERIFY(app->find(QStringLiteral("identity-delete-back"))->isEnabled());
    QVERIFY(form->submitButton()->isEnabled());
  }

  void backLeadsByTheStore() {
    auto app = openScreen();
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    QVERIFY(app->click(QStringLiteral("identity-delete-back")));
    QTRY_COMPARE(app->location(), QStringLiteral("/me/profile"));
  }

  void aDeletionSignsOutWithTheSuccessDialog_data() {
    QTest::addColumn<bool>("forgetFails");
    QTest::newRow("forgetting works") << false;
    QTest::newRow("forgetting fails") << true;
  }
  void aDeletionSignsOutWithTheSuccessDialog() {
    QFETCH(bool, forgetFails);
    // The provider makes the object only when it is first read, so the test and the factory share
    // an outer pointer that the factory fills. Through it the test can read the counter
    // afterwards.
    auto failing = std::make_shared<std::shared_ptr<FailingForget>>();
    Open open;
    if (forgetFails) {
      // The lambda's return type is spelled out because its own would be a pointer to
      // FailingForget, not to the base type that the provider holds.
      open.overrides.push_back(localSignOutProvider.overrideWith([failing](platform::Ref ref) -> std::shared_ptr<LocalSignOut> {
        *failing = std::make_shared<FailingForget>(ref.read(sessionControllerProvider));
        return *failing;
      }));
    }
    auto app = openScreen(std::move(open));
    QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
    typePassword(*app, QStringLiteral("corvel123"));
    QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("identity-delete-confirm")));
    QTRY_COMPARE(app->location(), QStringLiteral("/login"));
    QTRY_VERIFY(resultDialog(*app));
    QVERIFY(resultDialog(*app)->isSuccess());
    QCOMPARE(app->window->findChild<QLabel*>(QStringLiteral("result-dialog-message"))->text(),
             QStringLiteral("Your Corvel account has been deleted."));
    QVERIFY(!app->container->read(currentStaffProvider).signedIn());
    QVERIFY(!app->standIn->state().staffByEmail(QStringLiteral("demo@corvel.vn")));
    // The sign-out above was reached even though forgetting threw, and the count of 1 shows that
    // the failing call was really made and not repeated.
    if (forgetFails) QCOMPARE((*failing)->forgets, 1);
  }

  // The form, its stale state and the confirmation in both languages, for a person to look at.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      // Two languages at three widths give six pictures of the form. The dialog and the form
      // without an identity are taken at width 800 alone, two of each, which makes ten files in
      // all.
      for (const int width : {390, 800, 1280}) {
        // Keeps the language part of a name such as en_US, so a file is called
        // identity-delete-en-390.png.
        const QString lang = locale.name().left(2);
        auto app = openScreen({.account = accountWith(3, json::array({"password", "google"})), .width = width,
                               .locale = locale});
        QTRY_COMPARE(phaseOf(*app), QStringLiteral("data"));
        // Without this wait the picture could show the Google button before its client id has
        // arrived.
        QTRY_VERIFY(app->find<OAuthButtons>(QStringLiteral("identity-delete-google"))->clientId().has_value());
        app->settle();
        app->window->grab().save(folder + QStringLiteral("/identity-delete-%1-%2.png").arg(lang).arg(width));
        if (width != 800) continue;
        typePassword(*app, QStringLiteral("nope"));
        QVERIFY(app->click(QStringLiteral("identity-delete-submit")));
        QTRY_VERIFY(app->find(QStringLiteral("identity-delete-dialog")));
        QTest::qWait(0);
        app->settle();
        app->window->grab().save(folder + QStringLiteral("/identity-delete-dialog-%1.png").arg(lang));
        auto noIdentity = openScreen({.account = accountWith(1, json::array(), false), .width = width, .locale = locale});
        QTRY_COMPARE(phaseOf(*noIdentity), QStringLiteral("data"));
        noIdentity->settle();
        noIdentity->window->grab().save(folder + QStringLiteral("/identity-delete-no-identity-%1.png").arg(lang));
      }
    }
  }
};

CORVEL_TEST(DeleteAccountScreenTest);

#include "tst_delete_account_screen.moc"
