// The registration screen, the e-mail code dialog and the end of an OAuth sign-up, on the
// stand-in through the app's router.

#include "app/auth/auth_api.h"
#include "app/auth/auth_status.h"
#include "app/auth/google/google_buttons.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/register/consent_checks.h"
#include "app/auth/register/consent_row.h"
#include "app/auth/register/finish_oauth_sign_up_screen.h"
#include "app/auth/register/register_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/auth/register/verify_email_screen.h"
#include "app/auth/register_screen.h"
#include "app/auth/session_state.h"
#include "app/core/config/app_settings.h"
#include "app/core/errors/wait_duration_text.h"
#include "app/ui/app_text_field.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"
#include "app/ui/text_link_button.h"
#include "devservice/reply.h"
#include "devservice/routes_auth_google.h"
#include "devservice/routes_auth_register.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/fakes/fake_services.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
namespace seed = corvel::devservice::registration_seed;

namespace {

// Expected texts come from the English catalogue, which matches the default locale of
// openRegister; a fixture opened in another language cannot be compared with it.
const AppLocalizationsEn en;

// The defaults make up a complete form that passes each check, so a test overrides just the fields
// it is about. It has to stay an aggregate: tests build it with designated initialisers such as
// {.terms = false, .privacy = false}.
struct RegisterForm {
  QString name = QStringLiteral("Tran Thi Lan");
  QString email = QStringLiteral("lan.new@example.com");
  QString phone = QStringLiteral("+84 901 234 567");
  QString password = QStringLiteral("corvel-pass");
  QString confirm = QStringLiteral("corvel-pass");
  // These two say whether fill clicks the box. False means the box is left as it opened, not that
  // it is cleared.
  bool terms = true;
  bool privacy = true;
};

// Opens the form signed out, on a fixture that belongs to the calling test alone. Replies queued
// and requests counted there therefore concern that test only.
std::unique_ptr<ScreenFixture> openRegister(QSize size = {390, 844}, QLocale locale = QLocale(QLocale::English)) {
  corvel::test::ScreenOptions options;
  options.signedIn = false;
  options.size = size;
  options.locale = std::move(locale);
  auto app = std::make_unique<ScreenFixture>(options);
  app->go(QStringLiteral("/register"));
  return app;
}

// Looks the screen up anew on each call, so no pointer is kept across a navigation. find gives
// null for a key that is not in the window, so helpers that dereference the result, such as
// errorOf, may be called only while the registration screen is there.
RegisterScreen* screenOf(ScreenFixture& app) { return app.find<RegisterScreen>(QStringLiteral("register-screen")); }

// Types the fields from top to bottom and then clicks the consents. The && chain stops at the
// first step that fails, and the caller's QVERIFY reports it. Clicking a box toggles it, so the
// function expects a freshly opened form; a second call would untick what the first one ticked.
bool fill(ScreenFixture& app, const RegisterForm& form) {
  bool typed = app.type(QStringLiteral("register-name"), form.name) &&
               app.type(QStringLiteral("register-email"), form.email) &&
               app.type(QStringLiteral("register-phone"), form.phone) &&
               app.type(QStringLiteral("register-password"), form.password) &&
               app.type(QStringLiteral("register-confirm"), form.confirm);
  if (form.terms) typed = typed && app.click(QStringLiteral("consent-terms"));
  if (form.privacy) typed = typed && app.click(QStringLiteral("consent-privacy"));
  return typed;
}

int requests(ScreenFixture& app, const char* path) {
  return app.standIn->requestsTo("POST", QString::fromLatin1(path)).size();
}

void verificationOff(ScreenFixture& app) {
  app.standIn->state().data()["registration"] = {{"email_verification", false}};
}

// An empty optional means that the screen shows no error. Tests that compare texts turn it into an
// empty string with value_or.
std::optional<QString> errorOf(ScreenFixture& app) { return screenOf(app)->errorText(); }

// A dialog is there once it is shown (it opens after its route's first frame).
bool shown(ScreenFixture& app, const char* key) {
  // Finding the widget is not enough: it can exist under its key while still hidden, and clicks or
  // typing would then come too early.
  QWidget* dialog = app.find(QString::fromLatin1(key));
  return dialog && dialog->isVisible();
}

}  // namespace

// Buttons are clicked where the path through the widget matters. Where the submit button would be
// disabled, or the end of the work must be awaited, the screen's task is run directly with
// runTask, which returns once the task has finished.
class TestRegisterScreen : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt calls this once, before the first test of the class, so the test CA is trusted before any
  // fixture exists. Each class here that opens a fixture repeats it.
  void initTestCase() { corvel::test::trustTestCa(); }
  // The first failing check speaks; nothing is sent.
  void checksInOrder_data() {
    // Each row breaks one or two fields of an otherwise valid form. Two broken fields show which
    // check comes first, because only one message is expected.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field2");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("message");
    // Used as a field name it matches none of the keys in checksInOrder, so the second pair
    // changes nothing.
    const QString none;
    QTest::newRow("name blank") << "name"
                                << "   " << none << none << en.text(register_texts::nameRequired);
    // Both fields are wrong here, and the name's message has to win over the e-mail's.
    QTest::newRow("name before e-mail") << "name"
                                        << " "
                                        << "email"
                                        << "x" << en.text(register_texts::nameRequired);
    QTest::newRow("e-mail without @") << "email"
                                      << "lan.example.com" << none << none << en.text(register_texts::emailInvalid);
    // The reserved ending is refused whatever its case. This address does contain an @, so it gets
    // a different message from the row above.
    QTest::newRow(".invalid in capitals")
        << "email"
        << "lan@TEST.INVALID" << none << none << en.text(register_texts::emailNotUsable);
    // Seven is one below the minimum of eight. The wording is spelled out instead of looked up, so
    // a change to the catalogue text or to the number put into it shows up here.
    QTest::newRow("7 characters") << "password"
                                  << "1234567" << none << none
                                  << QStringLiteral("Password must be at least 8 characters");
    QTest::newRow("too short before a phone") << "password"
                                              << "1234567"
                                              << "phone"
                                              << " " << en.text(register_texts::passwordTooShort);
    // 73 ASCII letters are 73 bytes, one more than the 72 that still pass.
    QTest::newRow("73 bytes") << "password" << QString(73, QLatin1Char('a')) << none << none
                              << en.text(register_texts::passwordTooLong);
    QTest::newRow("confirmation differs")
        << "confirm"
        << "corvel-pass!" << none << none << QStringLiteral("The two passwords do not match");
    QTest::newRow("phone blank") << "phone"
                                 << "  " << none << none << en.text(register_texts::phoneRequired);
    // 256 is one over the limit of 255, and the message has to name the length that was entered.
    QTest::newRow("name of 256") << "name" << QString(256, QLatin1Char('n')) << none << none
                                 << QStringLiteral("Too long: at most 255 characters (you have 256).");
    // For the consent fields the value column is not read; naming the field is what leaves its box
    // unticked. The over-long name must be reported before the missing consent.
    QTest::newRow("too long before the consents")
        << "name" << QString(256, QLatin1Char('n')) << "terms"
        << "false" << QStringLiteral("Too long: at most 255 characters (you have 256).");
    QTest::newRow("a box unticked") << "privacy"
                                    << "false" << none << none << en.text(register_texts::consentRequired);
  }
  void checksInOrder() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, field2);
    QFETCH(QString, value2);
    RegisterForm form;
    // Applies both pairs to the valid form. A password is copied into the confirmation as well,
    // since otherwise a short password would also be a mismatch; the confirm key changes the
    // confirmation alone.
    for (const auto& [key, text] : {std::pair{field, value}, std::pair{field2, value2}}) {
      if (key == QLatin1String("name")) form.name = text;
      if (key == QLatin1String("email")) form.email = text;
      if (key == QLatin1String("phone")) form.phone = text;
      if (key == QLatin1String("password")) form.password = form.confirm = text;
      if (key == QLatin1String("confirm")) form.confirm = text;
      if (key == QLatin1String("terms")) form.terms = false;
      if (key == QLatin1String("privacy")) form.privacy = false;
    }
    auto app = openRegister();
    QVERIFY(fill(*app, form));
    // Run directly and not through the button, because the button is disabled while a consent is
    // missing and a click would never reach the checks.
    runTask(screenOf(*app)->submitRegistration());
    QTEST(errorOf(*app).value_or(QString()), "message");
    // The banner and the screen's own state must agree, so the text is compared in both places.
    QCOMPARE(app->find<FormErrorBanner>(QStringLiteral("register-error"))->text(), errorOf(*app).value_or(QString()));
    // The consent flag must be set in the row that expects the consent message and clear in the
    // others, where a different check spoke first.
    QCOMPARE(screenOf(*app)->consentError(), errorOf(*app) == en.text(register_texts::consentRequired));
    // Counts cannot be negative, so a sum of zero proves that neither the code request nor the
    // registration was sent.
    QCOMPARE(requests(*app, "/auth/send-email-verification") + requests(*app, "/auth/register-worker"), 0);
  }

  void tickingBothBoxesClearsTheConsentError() {
    auto app = openRegister();
    // The remaining fields keep their valid defaults, so the two consents are all that is missing.
    QVERIFY(fill(*app, {.terms = false, .privacy = false}));
    // The button is disabled and the hint is visible before any attempt to submit. The error
    // appears only after the attempt below.
    QVERIFY(!app->find<QWidget>(QStringLiteral("register-submit"))->isEnabled());
    QVERIFY(app->find<SubmitHint>(QStringLiteral("register-submit-hint"))->isVisible());
    runTask(screenOf(*app)->submitRegistration());
    QVERIFY(screenOf(*app)->consentError());
    QVERIFY(app->find<ConsentCheckbox>(QStringLiteral("consent-terms"))->showsError());
    QVERIFY(app->click(QStringLiteral("consent-terms")));
    // One tick is not enough: the error stays until the second box is ticked too.
    QVERIFY(screenOf(*app)->consentError());
    QVERIFY(app->click(QStringLiteral("consent-privacy")));
    QVERIFY(!screenOf(*app)->consentError());
    QVERIFY(!errorOf(*app));
    QVERIFY(app->find<QWidget>(QStringLiteral("register-submit"))->isEnabled());
    QVERIFY(!app->find<SubmitHint>(QStringLiteral("register-submit-hint"))->isVisible());
  }

  void verificationOffCreatesTheAccountWithoutTheDialog() {
    auto app = openRegister();
    verificationOff(*app);
    QVERIFY(fill(*app, {}));
    QVERIFY(app->click(QStringLiteral("register-submit")));
    // The click only starts the work, so the new location is polled for. Reaching it means the
    // account was created and the app moved on.
    QTRY_COMPARE(app->location(), QStringLiteral("/no-store"));
    QCOMPARE(requests(*app, "/auth/verify-email"), 0);
    QVERIFY(!app->find<QWidget>(QStringLiteral("verify-email-dialog")));
    // The phone must arrive with the plus sign and spaces it was typed with.
    const nlohmann::json body =
        app->standIn->requestsTo("POST", QStringLiteral("/auth/register-worker")).first().json();
    QCOMPARE(body.value("phone", ""), std::string("+84 901 234 567"));
    QCOMPARE(body.value("email", ""), std::string("lan.new@example.com"));
    QCOMPARE(app->container->read(authStatusProvider), AuthStatus::authenticated);
  }

  void codeRequest429OpensTheDialogWithItsWait() {
    auto app = openRegister();
    app->standIn->queueReplies("POST", QStringLiteral("/auth/send-email-verification"),
                               {Reply::json({{"code", "TOO_MANY_REQUESTS"}, {"retry_after", 65}}, 429)});
    QVERIFY(fill(*app, {}));
    QVERIFY(app->click(QStringLiteral("register-submit")));
    QTRY_VERIFY(shown(*app, "verify-email-dialog"));
    auto* dialog = app->find<VerifyEmailScreen>(QStringLiteral("verify-email-dialog"));
    QCOMPARE(dialog->resendCountdown(), qint64(65));
    auto* resend = app->find<TextLinkButton>(QStringLiteral("verify-email-resend"));
    // The label is built from the same duration formatter the app has, so 65 reads as 1 min 5 s.
    // The button stays disabled while the wait runs.
    QCOMPARE(resend->text(), QStringLiteral("Resend code in ") + waitDurationText(en, 65));
    QVERIFY(!resend->isEnabled());
    // The form stays usable behind the dialog; Cancel leaves it as it was.
    QVERIFY(!screenOf(*app)->isBusy());
    QVERIFY(app->click(QStringLiteral("verify-email-cancel")));
    QTRY_VERIFY(!app->find<QWidget>(QStringLiteral("verify-email-dialog")));
    QVERIFY(!errorOf(*app));
    // A default RegisterForm is what fill typed, so this shows that cancelling did not clear the
    // field.
    QCOMPARE(app->find<AppTextField>(QStringLiteral("register-name"))->text(), RegisterForm{}.name);
    QCOMPARE(requests(*app, "/auth/register-worker"), 0);
    QCOMPARE(app->location(), QStringLiteral("/register"));
  }

  void aFailedCodeRequestStopsWithItsMessage() {
    auto app = openRegister();
    // Unlike a 429, a 400 ends the submission. The message appears in a ResultDialog and not in
    // the form's banner, which is why errorOf stays empty below.
    app->standIn->queueReplies("POST", QStringLiteral("/auth/send-email-verification"),
                               {Reply::error(400, QStringLiteral("EMAIL_INVALID"), QStringLiteral("bad"))});
    QVERIFY(fill(*app, {}));
    runTask(screenOf(*app)->submitRegistration());
    QTRY_VERIFY(app->window->findChild<ResultDialog*>());
    QCOMPARE(requests(*app, "/auth/register-worker"), 0);
    QVERIFY(!errorOf(*app));
  }

  // Goes through the dialog with an empty code, a wrong one and the seeded one. Only the last may
  // lead to a registration request.
  void theCodeProvesTheAddressBeforeTheAccount() {
    auto app = openRegister();
    QVERIFY(fill(*app, {}));
    QVERIFY(app->click(QStringLiteral("register-submit")));
    QTRY_VERIFY(shown(*app, "verify-email-dialog"));
    auto* dialog = app->find<VerifyEmailScreen>(QStringLiteral("verify-email-dialog"));
    QCOMPARE(dialog->resendCountdown(), qint64(60));
    runTask(dialog->verifyEmailCode());
    QCOMPARE(dialog->errorText(), en.text(register_texts::codeRequired));
    // The letter is dropped and the rest is cut to six digits: 12a34567 becomes 1234567 and then
    // 123456.
    QVERIFY(app->type(QStringLiteral("verify-email-code"), QStringLiteral("12a34567")));
    QCOMPARE(app->find<AppTextField>(QStringLiteral("verify-email-code"))->text(), QStringLiteral("123456"));
    QVERIFY(app->click(QStringLiteral("verify-email-submit")));
    QTRY_VERIFY(!dialog->errorText().isEmpty());
    // A refused code keeps the dialog open for another try, and no account is requested.
    QVERIFY(app->find<QWidget>(QStringLiteral("verify-email-dialog")));
    QCOMPARE(requests(*app, "/auth/register-worker"), 0);
    // type replaces the content of the field, so the seeded code is not appended to the six digits
    // already there.
    QVERIFY(app->type(QStringLiteral("verify-email-code"), QString::fromLatin1(seed::verificationCode)));
    QVERIFY(app->click(QStringLiteral("verify-email-submit")));
    QTRY_COMPARE(app->location(), QStringLiteral("/no-store"));
    QCOMPARE(requests(*app, "/auth/register-worker"), 1);
  }

  void resendCountsDownEachSecond() {
    auto app = openRegister();
    // Time moves only through advance, so 65 seconds pass at once and the labels do not depend on
    // how fast the test runs. The dialog is built here by hand because the screen's own dialog
    // would not run on this clock.
    platform::VirtualScheduler clock;
    const std::shared_ptr<AuthApi> api = app->container->read(authApiProvider);
    // The builder refers to the local clock, which must therefore outlive the dialog; the test
    // closes the route before it ends. The api is captured by value, so the lambda holds its own
    // share of it.
    ModalRoute* route = openAppDialog(app->window.get(), [&clock, api](ModalRoute* r) -> QWidget* {
      return new VerifyEmailScreen(r, QStringLiteral("lan@example.com"), 65, api, clock);
    });
    QVERIFY(route);
    QTRY_VERIFY(shown(*app, "verify-email-dialog"));
    auto* resend = app->find<TextLinkButton>(QStringLiteral("verify-email-resend"));
    QCOMPARE(resend->text(), QStringLiteral("Resend code in 1 min 5 s"));
    clock.advance(std::chrono::seconds(1));
    QCOMPARE(resend->text(), QStringLiteral("Resend code in 1 min 4 s"));
    // 64 seconds were left, and 63 later the label says 1 s, without a minutes part. The button
    // must still be disabled in that last second.
    clock.advance(std::chrono::seconds(63));
    QCOMPARE(resend->text(), QStringLiteral("Resend code in 1 s"));
    QVERIFY(!resend->isEnabled());
    // At zero the label loses its wait and the button becomes usable in the same step.
    clock.advance(std::chrono::seconds(1));
    QCOMPARE(resend->text(), QStringLiteral("Resend code"));
    QVERIFY(resend->isEnabled());
    // A resend starts the service's wait again.
    app->standIn->queueReplies("POST", QStringLiteral("/auth/send-email-verification"),
                               {Reply::json({{"enabled", true}, {"retry_after", 30}})});
    QVERIFY(app->click(QStringLiteral("verify-email-resend")));
    // The virtual clock stands still during this wait, so the countdown is exactly the 30 of the
    // reply, with no second lost.
    QTRY_COMPARE(app->find<VerifyEmailScreen>(QStringLiteral("verify-email-dialog"))->resendCountdown(), qint64(30));
    route->dismiss();
    // Closing may need the event loop, so the test waits until the dialog is gone before it moves
    // the clock again.
    QTRY_VERIFY(!app->find<QWidget>(QStringLiteral("verify-email-dialog")));
    clock.advance(std::chrono::seconds(5));  // the timer ended with the dialog
  }
};

// An account that already exists signs in at once, while a new one opens a dialog that asks for
// the rest. The start task stays busy as long as that dialog is open, which decides how the tests
// run it: spawn when a dialog is expected, runTask when none is.
class TestOAuthSignUp : public QObject {
  Q_OBJECT

 private:
  // Gives null once the dialog is closed, so tests can poll it to see the end.
  static FinishOAuthSignUpScreen* dialogOf(ScreenFixture& app) {
    return app.find<FinishOAuthSignUpScreen>(QStringLiteral("oauth-finish-dialog"));
  }

  // Starts a Google sign-up with the new account and waits for the dialog.
  static bool startNewGoogle(ScreenFixture& app) {
    // Spawned and not awaited: the task ends only after the dialog does, so runTask would wait for
    // input that this test has yet to give.
    platform::spawn(screenOf(app)->startOAuthSignUp(OAuthProvider::google, QString::fromLatin1(seed::googleNewToken)),
                    QStringLiteral("[test] "));
    // Returns false on a timeout, so the caller's QVERIFY fails in the test itself and ends it
    // there.
    return QTest::qWaitFor([&app] { return shown(app, "oauth-finish-dialog"); });
  }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  // The round Google button of the form runs the browser flow; its id token starts the sign-up.
  void theGoogleButtonStartsTheSignUpThroughTheBrowser() {
    auto app = openRegister();
    // Answers the exchange of the browser's code with the seeded token of a new account.
    app->standIn->queueReplies("POST", QStringLiteral("/auth/google/desktop/token"),
                               {Reply::json({{"id_token", seed::googleNewToken}})});
    GoogleRoundButton* google = nullptr;
    // The assignment inside the condition keeps the pointer of the attempt that succeeded. The
    // inner parentheses make it an assignment that is then tested.
    QTRY_VERIFY((google = app->find<GoogleRoundButton>(QStringLiteral("google-tron-button"))) && google->isVisible());
    QTest::mouseClick(google, Qt::LeftButton);
    // A reference to the fake opener's list, so the address added after the click becomes visible
    // here. The fake records the address, and the test itself plays the browser.
    const QList<QUrl>& opened = app->platform.linkOpener().opened;
    QTRY_COMPARE(opened.size(), 1);
    const QUrlQuery page(opened.first());
    // The app puts the address it listens on into the page's query. It is decoded fully so that it
    // parses as a URL of its own and gives its port.
    const QUrl redirect(page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(redirect.port()));
    QVERIFY(browser.waitForConnected(5000));
    // Sends what a browser would after the redirect: the state taken from the opened page, the
    // seeded code, and a blank line that ends the request headers.
    browser.write("GET /?state=" + QUrl::toPercentEncoding(page.queryItemValue(QStringLiteral("state"))) +
                  "&code=" + devservice::googleSeedCode + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTRY_VERIFY(shown(*app, "oauth-finish-dialog"));
    // The sign-up must start with the token from the exchange, not with the code that came through
    // the browser.
    const nlohmann::json sent = app->standIn->requestsTo("POST", "/auth/oauth/start").first().json();
    QCOMPARE(QString::fromStdString(sent.at("id_token").get<std::string>()), QString::fromLatin1(seed::googleNewToken));
  }

  void outcomes_data() {
    QTest::addColumn<QString>("code");  // queued refusal of the sign-up; empty: the stand-in answers
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("dialogStays");
    QTest::addColumn<QString>("location");
    // An empty text means that the form shows no error, and a question mark means that some error
    // is shown whose wording is not fixed here.
    QTest::addColumn<QString>("screenError");
    QTest::newRow("created") << QString() << false << false << "/no-store" << QString();
    // An expired ticket cannot be mended inside the dialog, so the dialog closes and the form
    // behind it shows the message.
    QTest::newRow("ticket expired ends the dialog")
        << "OAUTH_TICKET_INVALID" << false << false << "/register"
        << "Your sign-up session has expired. Press the Google or Apple button again.";
    QTest::newRow("account exists ends the dialog") << "OAUTH_ACCOUNT_EXISTS" << false << false << "/register"
                                                    << "?";
    // Missing consent can be corrected on the spot, so the error stays inside the dialog and the
    // form shows nothing.
    QTest::newRow("terms refused keeps it open") << "TERMS_NOT_ACCEPTED" << false << true << "/register" << QString();
    QTest::newRow("cancelled") << QString() << true << false << "/register" << QString();
  }
  void outcomes() {
    QFETCH(QString, code);
    QFETCH(bool, cancel);
    QFETCH(bool, dialogStays);
    QFETCH(QString, location);
    QFETCH(QString, screenError);
    auto app = openRegister();
    QVERIFY(startNewGoogle(*app));
    FinishOAuthSignUpScreen* dialog = dialogOf(*app);
    // The provider's name fills the empty name field; its address is shown, no own e-mail asked.
    QCOMPARE(app->find<AppTextField>(QStringLiteral("oauth-name"))->text(), QString::fromUtf8(seed::googleNewName));
    QVERIFY(!app->find<QWidget>(QStringLiteral("oauth-email")));
    // The hint has a value as long as something is missing. It goes away once the phone and both
    // consents are given.
    QVERIFY(dialog->hint());
    // Letters are dropped and the space is kept, so 09ab01 234 becomes 0901 234.
    QVERIFY(app->type(QStringLiteral("oauth-phone"), QStringLiteral("09ab01 234")));
    QCOMPARE(app->find<AppTextField>(QStringLiteral("oauth-phone"))->text(), QStringLiteral("0901 234"));
    QVERIFY(app->click(QStringLiteral("oauth-consent-terms")));
    QVERIFY(app->click(QStringLiteral("oauth-consent-privacy")));
    QVERIFY(!dialog->hint());
    if (!code.isEmpty()) {
      app->standIn->queueReplies("POST", QStringLiteral("/auth/register-worker/oauth"),
                                 {Reply::error(400, code, QStringLiteral("refused"))});
    }
    if (cancel) {
      QVERIFY(app->click(QStringLiteral("oauth-cancel")));
    } else {
      // Enter in the phone field submits a complete Google form.
      QTest::keyClick(app->find<AppTextField>(QStringLiteral("oauth-phone"))->lineEdit(), Qt::Key_Return);
    }
    // The server's code is shown in the dialog's own banner, with the same words the registration
    // form has for missing consents.
    if (dialogStays) {
      QTRY_VERIFY(app->find<FormErrorBanner>(QStringLiteral("oauth-error"))->isVisible());
      QCOMPARE(app->find<FormErrorBanner>(QStringLiteral("oauth-error"))->text(),
               en.text(register_texts::consentRequired));
      QVERIFY(dialogOf(*app));
      // The start task still waits for the dialog, so the form behind it has to stay busy.
      QVERIFY(screenOf(*app)->isBusy());
      return;
    }
    QTRY_VERIFY(!dialogOf(*app));
    QTRY_COMPARE(app->location(), location);
    // This case returns early because the app has left the registration screen, and errorOf needs
    // that screen. The body carries no e-mail, since the Google form has no field for one.
    if (location == QLatin1String("/no-store")) {
      const nlohmann::json body =
          app->standIn->requestsTo("POST", QStringLiteral("/auth/register-worker/oauth")).first().json();
      QVERIFY(!body.contains("email"));
      QCOMPARE(body.value("phone", ""), std::string("0901 234"));
      QCOMPARE(app->container->read(authStatusProvider), AuthStatus::authenticated);
      return;
    }
    // The dialog can vanish shortly before the start task has finished, so the error is read only
    // once the screen is idle.
    QTRY_VERIFY(!screenOf(*app)->isBusy());
    if (screenError == QLatin1String("?")) {
      QVERIFY(errorOf(*app));
    } else if (screenError.isEmpty()) {
      QVERIFY(!errorOf(*app));
    } else {
      QCOMPARE(errorOf(*app).value_or(QString()), screenError);
    }
  }

  void anExistingAccountSignsInWithoutTheDialog() {
    auto app = openRegister();
    const QString staffId = QString::fromLatin1(corvel::test::StandIn::demoStaffId);
    nlohmann::json staff = *app->standIn->state().staffById(staffId);
    staff.erase("password");
    app->standIn->queueReplies("POST", QStringLiteral("/auth/google"),
                               {Reply::json({{"access_token", app->standIn.issueToken().toStdString()},
                                             {"refresh_token", "refresh-google"},
                                             {"staff", staff},
                                             {"permissions", nlohmann::json::array({"orders"})}})});
    // No dialog opens on this path, so the task ends by itself and can be awaited.
    runTask(screenOf(*app)->startOAuthSignUp(OAuthProvider::google, QString::fromLatin1(seed::googleExistingToken)));
    QCOMPARE(app->container->read(authStatusProvider), AuthStatus::authenticated);
    QVERIFY(!dialogOf(*app));
    QCOMPARE(requests(*app, "/auth/register-worker/oauth"), 0);
    // After the start request reports an existing account, the ordinary Google sign-in is called
    // exactly once and the sign-up request not at all.
    QCOMPARE(requests(*app, "/auth/google"), 1);
    // Only leaving the form is checked; the page that follows is not fixed here.
    QTRY_VERIFY(app->location() != QLatin1String("/register"));
  }

  void anUnknownStartStatusShowsTheConnectionText() {
    auto app = openRegister();
    // MAYBE is neither NEW nor EXISTS, so reading the reply throws, and the form turns that into
    // its connection text. The token's content does not matter because the reply is queued.
    app->standIn->queueReplies("POST", QStringLiteral("/auth/oauth/start"), {Reply::json({{"status", "MAYBE"}})});
    runTask(screenOf(*app)->startOAuthSignUp(OAuthProvider::google, QStringLiteral("any")));
    QCOMPARE(errorOf(*app).value_or(QString()), en.text(register_texts::cannotReachServer));
    QVERIFY(!screenOf(*app)->isBusy());
  }

  void appleHiddenAddressAsksForAnEmailOrTheTick() {
    auto app = openRegister();
    // Apple's name is handed over beside the token and is expected in the field without its outer
    // spaces.
    platform::spawn(screenOf(*app)->startOAuthSignUp(OAuthProvider::apple, QString::fromLatin1(seed::appleHiddenToken),
                                                     QStringLiteral("  Apple Name ")),
                    QStringLiteral("[test] "));
    QTRY_VERIFY(shown(*app, "oauth-finish-dialog"));
    FinishOAuthSignUpScreen* dialog = dialogOf(*app);
    QVERIFY(app->find<QWidget>(QStringLiteral("oauth-private-warning"))->isVisible());
    QCOMPARE(app->find<AppTextField>(QStringLiteral("oauth-name"))->text(), QStringLiteral("Apple Name"));
    QVERIFY(app->type(QStringLiteral("oauth-phone"), QStringLiteral("0901")));
    QVERIFY(app->click(QStringLiteral("oauth-consent-terms")));
    QVERIFY(app->click(QStringLiteral("oauth-consent-privacy")));
    // With the phone and both consents given, the hidden address is the last thing missing, so the
    // hint names it and the button stays disabled.
    QCOMPARE(dialog->hint().value_or(QString()), en.text(register_texts::hiddenAddressRequired));
    QVERIFY(!app->find<QWidget>(QStringLiteral("oauth-submit"))->isEnabled());
    // Any own e-mail hides the tick; clearing it brings it back.
    QVERIFY(app->type(QStringLiteral("oauth-email"), QStringLiteral("lan@EXAMPLE.invalid")));
    QVERIFY(!app->find<QWidget>(QStringLiteral("oauth-hidden-ack"))->isVisible());
    // An own e-mail is optional here, but once typed it must pass the same rule as on the
    // registration form, whatever the case of its letters.
    runTask(dialog->submit());
    QCOMPARE(app->find<FormErrorBanner>(QStringLiteral("oauth-error"))->text(),
             en.text(register_texts::emailNotUsable));
    QVERIFY(app->type(QStringLiteral("oauth-email"), QString()));
    QVERIFY(app->find<QWidget>(QStringLiteral("oauth-hidden-ack"))->isVisible());
    QVERIFY(app->click(QStringLiteral("oauth-hidden-ack")));
    // The tick alone satisfies the rule, so the form can be sent without an own e-mail.
    QVERIFY(!dialog->hint());
    QVERIFY(app->click(QStringLiteral("oauth-submit")));
    QTRY_COMPARE(app->location(), QStringLiteral("/no-store"));
    const nlohmann::json body =
        app->standIn->requestsTo("POST", QStringLiteral("/auth/register-worker/oauth")).first().json();
    // With no own address typed, the body has no e-mail key and no code is requested.
    QVERIFY(!body.contains("email"));
    QCOMPARE(requests(*app, "/auth/send-email-verification"), 0);
  }
};

// Tests the consent widgets by themselves, placed over a registration screen that serves only as
// their window.
class TestConsentChecks : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  void linksOpenTheSettingsPagesAndBoxesReportTheirChange() {
    auto app = openRegister();
    // A separate opener, reached through the openLink callback, so only links of this widget are
    // recorded.
    corvel::test::FakeLinkOpener opener;
    // Lists and not single flags, so a callback that fires twice or not at all is noticed.
    QList<bool> terms;
    QList<bool> privacy;
    // The window owns the widget as its parent. The keys differ from those of the screen below, so
    // lookups do not hit the screen's own boxes.
    auto* checks = new ConsentChecks({.privacyAccepted = true,
                                      .onTermsChanged = [&terms](bool value) { terms << value; },
                                      .onPrivacyChanged = [&privacy](bool value) { privacy << value; },
                                      .openLink = [&opener](const QString& url) { return opener.openUrl(QUrl(url)); },
                                      .termsKey = QStringLiteral("t-box"),
                                      .privacyKey = QStringLiteral("p-box"),
                                      .readTermsKey = QStringLiteral("t-link"),
                                      .readPrivacyKey = QStringLiteral("p-link")},
                                     app->window.get());
    // No layout places this widget, so it gets its size by hand and is raised above the screen to
    // receive the clicks.
    checks->setGeometry(0, 0, 390, 200);
    checks->show();
    checks->raise();
    const AppSettings settings = readAppSettings();
    QVERIFY(app->click(QStringLiteral("t-link")));
    QVERIFY(app->click(QStringLiteral("p-link")));
    QCOMPARE(opener.opened, (QList<QUrl>{QUrl(settings.termsUrl), QUrl(settings.privacyUrl)}));
    // The link shows the bold word; assistive technologies hear which page it opens.
    QWidget* termsLink = app->find(QStringLiteral("t-link"));
    QCOMPARE(termsLink->findChild<QLabel*>(QStringLiteral("consent-read-word"))->text(), QStringLiteral("Read"));
    QCOMPARE(termsLink->accessibleName(), QStringLiteral("Read: Terms of service"));
    QCOMPARE(app->find(QStringLiteral("p-link"))->accessibleName(), QStringLiteral("Read: Privacy policy"));
    QVERIFY(termsLink->width() >= ConsentRow::linkMinSize && termsLink->height() >= ConsentRow::linkMinSize);
    QVERIFY(app->click(QStringLiteral("t-box")));
    QVERIFY(app->click(QStringLiteral("p-box")));
    // Each callback gets the value asked for, not the current one: terms started unticked and
    // reports true, privacy started ticked and reports false.
    QCOMPARE(terms, QList<bool>{true});
    QCOMPARE(privacy, QList<bool>{false});
    // The boxes show what they are given; the error colours only an unticked one.
    checks->setError(true);
    QVERIFY(checks->termsBox()->showsError());
    QVERIFY(!checks->privacyBox()->showsError());
    checks->setEnabled(false);
    // A disabled widget gets no mouse clicks, so the list must still hold the single entry from
    // before.
    QTest::mouseClick(checks->termsBox(), Qt::LeftButton);
    QCOMPARE(terms.size(), 1);
    // With the boxes disabled, the links still open their pages.
    checks->setEnabled(true);
    checks->setBoxesEnabled(false);
    QTest::mouseClick(checks->termsBox(), Qt::LeftButton);
    QCOMPARE(terms.size(), 1);
    QVERIFY(app->click(QStringLiteral("p-link")));
    // Two openings came from the clicks at the start, and this one makes three.
    QCOMPARE(opener.opened.size(), 3);
  }

  // The sign-up's consent rows at rest and with their error, for a person to look at.
  void pictures() {
    // Runs only when a target folder is given. Otherwise the test is reported as skipped, not as
    // passed.
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        auto app = openRegister({width, 900}, locale);
        auto* checks = app->window->findChild<ConsentChecks*>();
        QVERIFY(checks);
        // With one box ticked and the other not, the second picture shows that the error colours
        // only the unticked one.
        QVERIFY(app->click(QStringLiteral("consent-terms")));
        app->settle();
        // The first two letters of the locale name and the width keep the files apart, for example
        // /register-consent-vi-390.png.
        const QString name = QStringLiteral("/register-consent-%1-%2").arg(locale.name().left(2)).arg(width);
        checks->grab().save(folder + name + QStringLiteral(".png"));
        checks->setError(true);
        // The boxes' change plays out before the picture.
        QTRY_VERIFY(!checks->privacyBox()->motion()->isRunning());
        checks->grab().save(folder + name + QStringLiteral("-error.png"));
      }
    }
  }

  void theBoxMovesToItsNewLook() {
    auto app = openRegister();
    bool ticked = false;
    auto* box = new ConsentCheckbox(
        false, QStringLiteral("I agree"), [&ticked](bool value) { ticked = value; }, QStringLiteral("a-box"),
        app->window.get());
    // Animations must be on for this box, because the test looks at a moment in the middle of the
    // change.
    setAnimationsDisabled(box, false);
    box->setGeometry(0, 0, 390, 60);
    box->show();
    QCOMPARE(box->minimumHeight(), ConsentCheckbox::minHeight);
    QCOMPARE(box->findChild<QWidget*>(QStringLiteral("consent-box"))->size(),
             QSize(ConsentCheckbox::boxSize, ConsentCheckbox::boxSize));
    QCOMPARE(box->accessibleChecked(), std::optional<bool>(false));
    QCOMPARE(box->currentLook().fill, QColor::fromRgb(palette::surface));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(ticked);
    QVERIFY(!box->value());  // the owner sets the value
    box->setValue(true);
    QCOMPARE(box->accessibleChecked(), std::optional<bool>(true));
    // Under way: neither the old look nor the new one.
    QVERIFY(box->motion()->isRunning());
    QCOMPARE(box->motion()->duration(), int(ConsentCheckbox::changeDuration.count()));
    // Pausing and setting the time by hand fixes the moment, so the look does not depend on the
    // speed of the machine. The 60 ms need only lie inside the change, so the checks ask for
    // values strictly between the two ends and not for an exact middle.
    box->motion()->pause();
    box->motion()->setCurrentTime(60);
    const ConsentCheckbox::Look halfway = box->currentLook();
    QVERIFY(halfway.tick > 0 && halfway.tick < 1);
    QVERIFY(halfway.fill != QColor::fromRgb(palette::surface) && halfway.fill != QColor::fromRgb(palette::accent));
    box->motion()->setCurrentTime(ConsentCheckbox::changeDuration.count());
    QCOMPARE(box->currentLook().fill, QColor::fromRgb(palette::accent));
    QCOMPARE(box->currentLook().tick, 1.0);
    box->setEnabled(false);
    // The target is read and not the current look, since disabling the box may start another
    // change that has not played out yet.
    QCOMPARE(box->targetLook().fill, QColor::fromRgb(palette::mutedText));
  }
};

CORVEL_TEST(TestRegisterScreen);
CORVEL_TEST(TestOAuthSignUp);
CORVEL_TEST(TestConsentChecks);

#include "tst_register_screens.moc"
