#include "app/auth/auth_status.h"
#include "app/auth/forgot_password_screen.h"
#include "app/auth/google/google_buttons.h"
#include "app/auth/login/auth_brand_header.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/login_screen.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/login/support_contact_card.h"
#include "app/auth/session_state.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/gradient_button.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/shake_x.h"
#include "devservice/reply.h"
#include "devservice/routes_auth_google.h"
#include "platform/router/router.h"
#include "tests/auth/google/google_test_support.h"
#include "tests/auth/login/login_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::LoginFixture;
using corvel::test::runTask;

namespace {

const QString demoEmail = QStringLiteral("demo@corvel.vn");
const QString demoPassword = QStringLiteral("corvel123");

// Lets a test show that a blocked or repeated submit sent nothing extra: 0 after the validation
// errors, 1 after two quick Enters.
int loginRequests(LoginFixture& f) { return f.standIn->requestsTo("POST", "/auth/login").size(); }

}  // namespace

class LoginScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<LoginFixture> f;

  // The callers use the result without a null check, so the warning names the missing widget
  // before the test goes down on it.
  template <typename T>
  T* find(const QString& name) const {
    T* found = f->find<T>(name);
    if (!found) qWarning("no %s", qPrintable(name));
    return found;
  }
  // Asks whether the widget would be visible if the screen were, so the answer does not depend on
  // the window itself being on show. A widget that does not exist counts as hidden, which lets a
  // test expect false whether the screen hides a part or never builds it.
  bool shown(const QString& name) const {
    QWidget* widget = f->find<QWidget>(name);
    return widget && widget->isVisibleTo(f->screen());
  }
  GradientButton* submit() const { return find<GradientButton>(QStringLiteral("login-submit")); }
  // Key events have to go to the inner line edit, the widget that takes typing and Enter, not to
  // the field around it.
  QLineEdit* passwordInput() const { return find<AppPasswordField>(QStringLiteral("login-password"))->lineEdit(); }
  QString emailText() const { return find<AppTextField>(QStringLiteral("login-email"))->text(); }

 private Q_SLOTS:
  // Runs once, ahead of the first init, so the test CA is trusted before a fixture makes a
  // connection.
  void initTestCase() { corvel::test::trustTestCa(); }
  // A new fixture for each test or data row keeps request counts, preferences and tokens from
  // leaking into the next one. The QTest macros leave a test by returning, so cleanup still runs
  // after a failed check.
  void init() { f = std::make_unique<LoginFixture>(); }
  void cleanup() { f.reset(); }

  void aSignInRemembersTheAccountAndGoesHome() {
    f->open();
    QVERIFY(f->screen()->isBuilt());
    // The spaces around the address must be gone both from the request and from the remembered
    // account compared below.
    f->typeCredentials(QStringLiteral("  ") + demoEmail + QStringLiteral(" "), demoPassword);
    QVERIFY(submit()->isEnabled());
    QTest::mouseClick(submit(), Qt::LeftButton);
    // Reaching /home marks the end of the sign-in; the status, staff and stored account are read
    // only after it.
    QTRY_COMPARE(f->location(), QStringLiteral("/home"));
    QCOMPARE(f->container().read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(f->container().read(currentStaffProvider).staff->id, QStringLiteral("staff-demo"));
    const nlohmann::json sent = f->standIn->requestsTo("POST", "/auth/login").first().json();
    // The whole body is compared, so an extra field would fail here as well as a wrong one.
    QCOMPARE(sent, (nlohmann::json{{"email", "demo@corvel.vn"}, {"password", "corvel123"}}));
    const nlohmann::json remembered = nlohmann::json::parse(
        f->session.preferences.get(QStringLiteral("tai_khoan_da_nho")).value_or(QString()).toStdString());
    // The remember box was not touched, so this also shows that remembering is on by default.
    QCOMPARE(remembered, (nlohmann::json{{"email", "demo@corvel.vn"}, {"ten", "Nguyễn Minh Demo"}}));
  }

  void googleSignsInThroughTheBrowser() {
    f->open();
    GoogleRoundButton* google = nullptr;
    // The lookup is repeated on each poll, because the button may not exist or be visible yet when
    // open returns.
    QTRY_VERIFY((google = f->find<GoogleRoundButton>(QStringLiteral("google-tron-button"))) && google->isVisible());
    QTest::mouseClick(google, Qt::LeftButton);
    // Held by reference so that the wait below sees the link that is added after the click.
    const QList<QUrl>& opened = f->session.platform.linkOpener().opened;
    QTRY_COMPARE(opened.size(), 1);
    const QUrlQuery page(opened.first());
    // The redirect address is itself an encoded query value. It must be fully decoded before QUrl
    // can read its port, which is where the app waits for the browser's answer.
    const QUrl redirect(page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // Plays the browser coming back from the consent page. The state has to be the one the app put
    // in the opened link, and it is encoded again because queryItemValue has decoded it.
    const QByteArray answer = "/?state=" + QUrl::toPercentEncoding(page.queryItemValue(QStringLiteral("state"))) +
                              "&code=" + devservice::googleSeedCode;
    QCOMPARE(test::browse(static_cast<quint16>(redirect.port()), answer).status, 200);
    QTRY_COMPARE(f->location(), QStringLiteral("/home"));
    QCOMPARE(f->container().read(currentStaffProvider).staff->id, QStringLiteral("staff-demo"));
    const nlohmann::json sent = f->standIn->requestsTo("POST", "/auth/google").first().json();
    // The body holds the ID token and not the code, so the code was exchanged before this request
    // was sent.
    QCOMPARE(sent, (nlohmann::json{{"id_token", devservice::googleSeedIdToken}}));
  }

  void withRememberUntickedTheRememberedAccountGoes() {
    // The stored address differs from the one signing in, so the final check fails both if the old
    // account is kept and if the new one replaces it.
    f->session.preferences.set(QStringLiteral("tai_khoan_da_nho"), QStringLiteral(R"({"email":"old@corvel.vn"})"));
    f->open();
    find<QCheckBox>(QStringLiteral("login-ghi-nho"))->setChecked(false);
    f->typeCredentials(demoEmail, demoPassword);
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    QTRY_COMPARE(f->location(), QStringLiteral("/home"));
    QVERIFY(!f->session.preferences.get(QStringLiteral("tai_khoan_da_nho")));
  }

  void aWrongPasswordShowsTheCodesTextAndShakes() {
    f->open();
    f->typeCredentials(demoEmail, QStringLiteral("wrong"));
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    QTRY_VERIFY(shown(QStringLiteral("login-error")));
    QCOMPARE(find<FormErrorBanner>(QStringLiteral("login-error"))->text(),
             QStringLiteral("Invalid email or password."));
    // The shake is driven by this count: its trigger holds the same number, so a second failure
    // changes the value from 1 to 2 and can start the animation again.
    QCOMPARE(f->screen()->wrongPasswordCount(), 1);
    auto* shake = find<ShakeX>(QStringLiteral("login-rung-mat-khau"));
    QCOMPARE(shake->trigger(), QVariant(1));
    QCOMPARE(f->location(), QStringLiteral("/login"));
    // A failed sign-in leaves the status as it was at the start; it does not turn into
    // unauthenticated.
    QCOMPARE(f->container().read(authStatusProvider), AuthStatus::unknown);
    QVERIFY(submit()->isEnabled());  // not busy any more

    // The wrong password is still in the field, so Enter sends it again. The error banner is
    // already up from the first try, so the wait is on the counter instead.
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    QTRY_COMPARE(f->screen()->wrongPasswordCount(), 2);
    QCOMPARE(shake->trigger(), QVariant(2));
  }

  void otherFailuresDoNotShake() {
    f->open();
    f->standIn->queueReplies("POST", QStringLiteral("/auth/login"),
                             {Reply::error(403, QStringLiteral("STORE_SUSPENDED"), QStringLiteral("suspended"))});
    f->typeCredentials(demoEmail, demoPassword);
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    QTRY_VERIFY(shown(QStringLiteral("login-error")));
    QCOMPARE(find<FormErrorBanner>(QStringLiteral("login-error"))->text(),
             QStringLiteral("This store is suspended, so you cannot sign in right now."));
    QCOMPARE(f->screen()->wrongPasswordCount(), 0);
  }

  // Each row gives a reply and the extras it should bring: the lock bar with its reset button, the
  // support card, or the button to create an account. A row with all three false expects the plain
  // error banner alone.
  void failureOffers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("throttledBar");
    QTest::addColumn<bool>("supportCard");
    QTest::addColumn<bool>("createAccount");
    QTest::addColumn<QString>("text");

    // The lock bar needs both status 429 and the throttle code; the next two rows each drop one of
    // them. The wait of 120 seconds is worded as 2 min.
    QTest::newRow("throttled") << 429 << QByteArray(R"({"error":{"code":"LOGIN_THROTTLED"},"retry_after":120})") << true
                               << false << false
                               << "Too many wrong passwords for this account. Try again in 2 min, or sign in with "
                                  "Google/Apple — those are not locked. Resetting your password unlocks it right away.";
    // Without the code this is a general limit, and a wait under a minute stays in seconds.
    QTest::newRow("other 429") << 429 << QByteArray(R"({"retry_after":30})") << false << false << false
                               << "Too many attempts. Please wait 30 s and try again.";
    QTest::newRow("throttle code on 400") << 400 << QByteArray(R"({"error":{"code":"LOGIN_THROTTLED"}})") << false
                                          << false << false << "Login failed. Please try again.";
    QTest::newRow("locked") << 403 << QByteArray(R"({"error":{"code":"ACCOUNT_LOCKED"}})") << false << true << false
                            << "Your account has been temporarily locked by Corvel. Contact Corvel Support for help.";
    // The reply answers a password request, so the offer follows from the error code and not from
    // which button was used.
    QTest::newRow("not linked") << 404 << QByteArray(R"({"error":{"code":"GOOGLE_NOT_LINKED"}})") << false << false
                                << true
                                << "This Google email has no Corvel account yet. Create one with Google on the "
                                   "sign-up screen, or sign in with your email and password.";
  }
  void failureOffers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, throttledBar);
    QFETCH(bool, supportCard);
    QFETCH(bool, createAccount);
    QFETCH(QString, text);
    f->open();
    f->standIn->queueReplies("POST", QStringLiteral("/auth/login"),
                             {Reply::json(nlohmann::json::parse(body.toStdString()), status)});
    f->typeCredentials(demoEmail, demoPassword);
    QTest::mouseClick(submit(), Qt::LeftButton);
    // The error text is set in every row, whichever widget ends up showing it, so it is the one
    // signal the wait can share.
    QTRY_VERIFY(f->screen()->errorText().has_value());
    QCOMPARE(*f->screen()->errorText(), text);
    QCOMPARE(shown(QStringLiteral("login-throttled")), throttledBar);
    QCOMPARE(shown(QStringLiteral("login-throttled-reset")), throttledBar);
    // The lock bar takes the place of the error banner; the two are not shown together.
    QCOMPARE(shown(QStringLiteral("login-error")), !throttledBar);
    if (throttledBar) {
      QCOMPARE(find<InfoBar>(QStringLiteral("login-throttled"))->title(),
               QStringLiteral("Password sign-in is temporarily locked"));
      QCOMPARE(find<InfoBar>(QStringLiteral("login-throttled"))->message(), text);
    }
    // The cards are searched by type because the tree may hold several, some of them hidden. One
    // visible card is enough.
    const QList<SupportContactCard*> support = f->screen()->findChildren<SupportContactCard*>();
    bool supportShown = false;
    for (SupportContactCard* card : support) supportShown = supportShown || card->isVisibleTo(f->screen());
    QCOMPARE(supportShown, supportCard);
    QCOMPARE(shown(QStringLiteral("login-not-linked-register")), createAccount);
    if (createAccount) {
      QTest::mouseClick(find<QPushButton>(QStringLiteral("login-not-linked-register")), Qt::LeftButton);
      QTRY_COMPARE(f->location(), QStringLiteral("/register"));
    }
  }

  void theResetOfferOpensTheForgottenPasswordFormWithTheEmail() {
    f->open();
    // Here the code sits at the top level instead of inside "error" and there is no retry_after,
    // yet the reset offer must still appear.
    f->standIn->queueReplies("POST", QStringLiteral("/auth/login"), {Reply::json({{"code", "LOGIN_THROTTLED"}}, 429)});
    f->typeCredentials(QStringLiteral(" ") + demoEmail, demoPassword);
    QTest::mouseClick(submit(), Qt::LeftButton);
    QTRY_VERIFY(shown(QStringLiteral("login-throttled-reset")));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("login-throttled-reset")), Qt::LeftButton);
    OverlayHost* host = OverlayHost::of(f->screen());
    QTRY_VERIFY(host->topRoute());
    // The form is looked for under the top overlay route, since it opens above the login screen
    // and not as a page of its own. That is why the location is still /login after it closes.
    auto* form = host->topRoute()->surface()->findChild<ForgotPasswordScreen*>();
    QVERIFY(form);
    // The address was typed with a leading space, and the form must receive it trimmed.
    QCOMPARE(form->initialEmail(), demoEmail);
    host->topRoute()->pop(true);
    QTRY_VERIFY(!host->topRoute());
    QCOMPARE(f->location(), QStringLiteral("/login"));
  }

  void theSubmitButtonFollowsTheFields() {
    f->open();
    auto* hint = find<SubmitHint>(QStringLiteral("login-submit-hint"));
    QVERIFY(!submit()->isEnabled());
    QVERIFY(hint->isVisibleTo(f->screen()));
    QCOMPARE(hint->text(), QStringLiteral("Enter your email and password to sign in."));
    f->typeCredentials(QStringLiteral("   "), QStringLiteral("x"));
    QVERIFY(!submit()->isEnabled());  // an e-mail of spaces only
    QVERIFY(hint->isVisibleTo(f->screen()));
    f->typeCredentials(demoEmail, QString());
    // Selecting everything makes the three spaces replace whatever the field still holds.
    passwordInput()->selectAll();
    QTest::keyClicks(passwordInput(), QStringLiteral("   "));
    QVERIFY(submit()->isEnabled());  // a password of spaces only counts
    QVERIFY(!hint->isVisibleTo(f->screen()));
  }

  void twoQuickEntersStartOneSignIn() {
    f->open();
    f->typeCredentials(demoEmail, demoPassword);
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    // Checked without a wait: the screen must be busy by the time the key press returns, or a
    // second Enter could slip in.
    QVERIFY(f->screen()->isBusy());
    QVERIFY(!submit()->isEnabled());
    QVERIFY(!shown(QStringLiteral("login-submit-hint")));
    QVERIFY(!find<QCheckBox>(QStringLiteral("login-ghi-nho"))->isEnabled());
    QVERIFY(find<AppTextField>(QStringLiteral("login-email"))->isEnabled());  // the fields stay editable
    // The fields stay editable while busy, so this key still arrives. The disabled button does not
    // stop it; the busy state has to.
    QTest::keyClick(passwordInput(), Qt::Key_Return);
    QTRY_COMPARE(f->location(), QStringLiteral("/home"));
    QCOMPARE(loginRequests(*f), 1);
  }

  void validationMessages() {
    f->open();
    QTest::keyClick(passwordInput(), Qt::Key_Return);  // nothing typed: Enter does nothing
    QVERIFY(!f->screen()->errorText());
    // Calls the submit task directly, because Enter is ignored on an empty form and would not
    // reach validation. With both fields empty, the e-mail message comes first.
    runTask(f->screen()->submitPasswordSignIn());
    QCOMPARE(f->screen()->errorText(), std::optional<QString>(QStringLiteral("Email is required")));
    f->typeCredentials(demoEmail, QString());
    runTask(f->screen()->submitPasswordSignIn());
    QCOMPARE(f->screen()->errorText(), std::optional<QString>(QStringLiteral("Password is required")));
    QCOMPARE(loginRequests(*f), 0);
  }

  void theForcedSignOutReasonShowsUntilTheUserActs() {
    // The container is made before open so that the reason is already set when the screen is
    // built.
    f->session.makeContainer();
    f->container().notifier(signOutReasonProvider).set(QStringLiteral("ACCOUNT_LOCKED"));
    f->open();
    QVERIFY(shown(QStringLiteral("login-forced-logout-reason")));
    QCOMPARE(find<InfoBar>(QStringLiteral("login-forced-logout-reason"))->message(),
             QStringLiteral("Your account has been temporarily locked by Corvel. Contact Corvel Support for help."));
    QCOMPARE(f->screen()->findChildren<SupportContactCard*>().first()->isVisibleTo(f->screen()), true);

    // An attempt that fails on the empty password still counts as the user acting: it clears the
    // reason, and its own error takes over.
    f->typeCredentials(demoEmail, QString());
    runTask(f->screen()->submitPasswordSignIn());
    // Gives updates queued by the cleared reason a chance to reach the widgets before they are
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!shown(QStringLiteral("login-forced-logout-reason")));
    QVERIFY(!f->container().read(signOutReasonProvider));
    QVERIFY(shown(QStringLiteral("login-error")));
  }

  void aReasonWithoutATextShowsNoBar() {
    f->session.makeContainer();
    // This code has no message for the user, so the screen shows nothing instead of the raw code.
    f->container().notifier(signOutReasonProvider).set(QStringLiteral("TOKEN_EXPIRED"));
    f->open();
    QVERIFY(!shown(QStringLiteral("login-forced-logout-reason")));
  }

  void theRememberedAccountIsGreetedAndCanBeForgotten() {
    f->session.preferences.set(QStringLiteral("tai_khoan_da_nho"),
                               QStringLiteral(R"({"email":"  demo@corvel.vn ","ten":"Demo"})"));
    // Stores a biometric key so that forgetting the account has something to revoke. runTask waits
    // for the write to finish before the screen opens.
    runTask(f->session.secureStore.store.write(QStringLiteral("khoa_sinh_trac_rieng"),
                                               QStringLiteral(R"({"khoa":"key-1","email":"demo@corvel.vn"})")));
    // Forgetting signs out only when a token is stored, so one is saved to make the logout request
    // happen.
    const QString access = f->standIn.issueToken();
    runTask(f->session.tokens->saveTokens(access, QStringLiteral("refresh-1")));
    f->open();
    QVERIFY(shown(QStringLiteral("login-xin-chao")));
    QCOMPARE(find<QLabel>(QStringLiteral("login-xin-chao"))->text(), QStringLiteral("Hi, Demo"));
    QCOMPARE(emailText(), demoEmail);

    QTest::mouseClick(find<QPushButton>(QStringLiteral("login-dung-tai-khoan-khac")), Qt::LeftButton);
    QTRY_VERIFY(!shown(QStringLiteral("login-xin-chao")));
    QVERIFY(!f->screen()->isBusy());
    QCOMPARE(emailText(), QString());
    QVERIFY(!f->session.preferences.get(QStringLiteral("tai_khoan_da_nho")));
    QCOMPARE(f->standIn->requestsTo("POST", "/auth/logout").size(), 1);
    const QList<devservice::Request> revokes = f->standIn->requestsTo("POST", "/auth/sinh-trac/huy");
    QCOMPARE(revokes.size(), 1);
    // The key goes out under a different field name from the one it is stored under, and without
    // the e-mail.
    QCOMPARE(revokes.first().json(), (nlohmann::json{{"khoa_sinh_trac", "key-1"}}));
    QVERIFY(!f->session.secureStore.store.entries().contains(QStringLiteral("khoa_sinh_trac_rieng")));
    QVERIFY(!runTask(f->session.tokens->readAccessToken()));
  }

  void theGreetingFallsBackToTheEmail() {
    f->session.preferences.set(QStringLiteral("tai_khoan_da_nho"),
                               QStringLiteral(R"({"email":"an@corvel.vn","ten":" "})"));
    f->open(390, QLocale(QLocale::Vietnamese));
    QCOMPARE(find<QLabel>(QStringLiteral("login-xin-chao"))->text(), QStringLiteral("Xin chào, an@corvel.vn"));
  }

  // The rows 719 and 720 pin the breakpoint from both sides: 720 is the first wide width.
  void theLayoutFollowsTheWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("390") << 390 << false;
    QTest::newRow("719") << 719 << false;
    QTest::newRow("720") << 720 << true;
    QTest::newRow("1280") << 1280 << true;
  }
  void theLayoutFollowsTheWindowWidth() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    // Opens on the other side of the breakpoint, so the resize has to switch the layout: 720
    // starts from 390, and 719 starts from 1280.
    f->open(wide ? 390 : 1280);
    QCOMPARE(f->screen()->isWideLayout(), !wide);
    f->resize(width);
    QTRY_COMPARE(f->screen()->isWideLayout(), wide);
    QCOMPARE(find<AuthBrandHeader>(QStringLiteral("auth-brand-header"))->isCompact(), wide);
    QCOMPARE(shown(QStringLiteral("login-closing-line")), !wide);
    // The title gets smaller in the wide layout, 20 pixels against 22.
    QCOMPARE(find<QLabel>(QStringLiteral("login-title"))->font().pixelSize(), wide ? 20 : 22);
  }
};

CORVEL_TEST(LoginScreenTest);
#include "tst_login_screen.moc"
