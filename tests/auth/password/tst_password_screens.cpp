// The password change (voluntary and forced), its gate over the app, and the forgotten-password
// form, on the stand-in.

#include "app/auth/auth_api.h"
#include "app/auth/forgot_password_screen.h"
#include "app/auth/must_change_password_gate.h"
#include "app/auth/open_forgot_password.h"
#include "app/auth/password/change_password_screen.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "platform/async/spawn.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

const QString demoPassword = QStringLiteral("corvel123");
// Also the address of the signed-in staff member: the forced form passes it on to the
// forgotten-password form.
const QString demoEmail = QStringLiteral("demo@corvel.vn");
const QString resetCode = QStringLiteral("246810");

// Null when no dialog is open, which is how the tests see that one has closed. The helpers below
// use the result unchecked, so wait for a dialog before calling them.
ModalRoute* topRoute(ScreenFixture& f) { return OverlayHost::of(f.window.get())->topRoute(); }

// The surface of the top dialog (or the T inside it) once it has finished opening.
template <typename T>
T* onTop(ScreenFixture& f) {
  ModalRoute* route = topRoute(f);
  // Null while the dialog is still opening or shows a snapshot, so callers poll with QTRY_VERIFY
  // and then act on widgets that are in place.
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  // With T = QWidget the surface itself matches, so onTop<QWidget> just says that some dialog is
  // ready.
  if (auto* surface = qobject_cast<T*>(route->surface())) return surface;
  return route->surface()->findChild<T*>();
}

// Types into the kit field of that key inside the top dialog.
void typeInto(ScreenFixture& f, const QString& key, const QString& text) {
  // The key is an object name and may belong to either kind of field, so both are looked up and
  // the inner line edit is used.
  QLineEdit* edit = nullptr;
  if (auto* password = topRoute(f)->findChild<AppPasswordField*>(key)) edit = password->lineEdit();
  if (auto* field = topRoute(f)->findChild<AppTextField*>(key)) edit = field->lineEdit();
  QVERIFY2(edit, qPrintable(key));
  // Clears what is there first, so a second call replaces the text instead of adding to it, and an
  // empty text leaves the field empty.
  edit->selectAll();
  edit->del();
  // Key events go through the field's own input handling, including its length limit, as typing
  // does.
  QTest::keyClicks(edit, text);
}

// findChild also returns hidden widgets, such as the fields of a later step, so visibility is
// checked before the click.
void pressOnTop(ScreenFixture& f, const QString& key) {
  auto* widget = topRoute(f)->findChild<QWidget*>(key);
  QVERIFY2(widget && widget->isVisible(), qPrintable(key));
  QTest::mouseClick(widget, Qt::LeftButton);
}

// The click goes to the route widget near its top left corner, away from the dialog's surface.
void tapOutside(ScreenFixture& f) { QTest::mouseClick(topRoute(f), Qt::LeftButton, {}, QPoint(3, 3)); }

bool mustChange(ScreenFixture& f) { return f.container->read(mustChangePasswordProvider); }

// A missing bar and a hidden bar both give an empty string, so empty means that nothing is shown.
// It also serves for the info bar of the forgotten-password form.
QString shownError(ScreenFixture& f, const QString& key) {
  auto* bar = topRoute(f)->findChild<InfoBar*>(key);
  return bar && bar->isVisible() ? bar->message() : QString();
}

// The arguments are taken by value because the coroutine is still suspended after the caller has
// moved on; references could dangle by then. *out stays empty while the form is open, then holds
// true after a reset or false after a cancel.
QCoro::Task<> recordForgotPassword(QWidget* context, QString email, std::shared_ptr<std::optional<bool>> out) {
  *out = co_await openForgotPassword(context, std::move(email));
}

}  // namespace

class PasswordScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once, before the first test creates a fixture.
  void initTestCase() { test::trustTestCa(); }

  // ---- the change form ----------------------------------------------------------------------

  void theButtonOpensTheVoluntaryFormWhichATapOutsideCloses() {
    ScreenFixture f;
    // The window is the parent and deletes the button. A child added to a window already on screen
    // stays hidden until show().
    auto* button = new ChangePasswordButton(44, f.window.get());
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(onTop<ChangePasswordScreen>(f));
    ChangePasswordScreen* form = onTop<ChangePasswordScreen>(f);
    QVERIFY(!form->isForced());
    QCOMPARE(form->titleLabel()->text(), QStringLiteral("Đổi mật khẩu"));
    // Logging out from the form is offered in the forced mode, not here.
    QVERIFY(!form->findChild<QWidget*>(QStringLiteral("forced-logout")));
    tapOutside(f);
    QTRY_VERIFY(!topRoute(f));
  }

  // The rows follow the order of the checks: required fields, length, bytes, confirmation. A
  // forced form may leave the current password empty: the "short" row does so and still gets as
  // far as the length check. The "long" row has 73 one-byte characters, one over the limit.
  void theChecksRunInOrderAndSendNothing_data() {
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    const QString required = QStringLiteral("Vui lòng nhập mật khẩu");
    QTest::newRow("voluntary, no current") << false << QString() << QString() << QString() << required;
    QTest::newRow("no new password") << false << demoPassword << QString() << QString() << required;
    QTest::newRow("forced, no current, no new") << true << QString() << QString() << QString() << required;
    QTest::newRow("short") << true << QString() << QStringLiteral("1234567") << QStringLiteral("1234567")
                           << QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự");
    QTest::newRow("long") << false << demoPassword << QString(73, u'x') << QString(73, u'x')
                          << QStringLiteral("Mật khẩu quá dài — hãy dùng mật khẩu ngắn hơn.");
    QTest::newRow("mismatch") << false << demoPassword << QStringLiteral("newpass123") << QStringLiteral("newpass124")
                              << QStringLiteral("Mật khẩu xác nhận không khớp");
  }
  void theChecksRunInOrderAndSendNothing() {
    QFETCH(bool, forced);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    ScreenFixture f;
    openChangePasswordDialog(f.window.get(), forced);
    QTRY_VERIFY(onTop<ChangePasswordScreen>(f));
    // The current password field has a different key in each mode.
    typeInto(f, forced ? QStringLiteral("forced-current-password") : QStringLiteral("current-password"), current);
    typeInto(f, QStringLiteral("new-password"), next);
    typeInto(f, QStringLiteral("confirm-password"), confirmation);
    // Return in the last field submits the form, as the button does.
    QTest::keyClick(topRoute(f)->findChild<AppPasswordField*>(QStringLiteral("confirm-password"))->lineEdit(),
                    Qt::Key_Return);
    // Compared without polling: the checks answer before anything is sent.
    QCOMPARE(shownError(f, QStringLiteral("change-password-error")), message);
    // Lets pending work finish first, so a request sent late would still be counted below.
    f.settle();
    QVERIFY(f.standIn->requestsTo("POST", QStringLiteral("/auth/change-password")).isEmpty());
    QVERIFY(topRoute(f));
  }

  // "-" leaves the key out of the reply, while an empty QString sends it with an empty value; both
  // count as no token. The access token decides: in the "empty access" row a new refresh token
  // arrives, yet neither stored token changes.
  void theReplyTokensAreStoredAndAMissingRefreshTokenKeepsTheStoredOne_data() {
    QTest::addColumn<QString>("replyAccess");   // "-": no access token in the reply
    QTest::addColumn<QString>("replyRefresh");  // "-": no refresh token in the reply
    QTest::addColumn<bool>("accessChanges");
    QTest::addColumn<bool>("refreshChanges");
    QTest::newRow("both") << QStringLiteral("access-new") << QStringLiteral("refresh-new") << true << true;
    QTest::newRow("access only") << QStringLiteral("access-new") << QStringLiteral("-") << true << false;
    QTest::newRow("empty refresh") << QStringLiteral("access-new") << QString() << true << false;
    QTest::newRow("no tokens") << QStringLiteral("-") << QStringLiteral("-") << false << false;
    QTest::newRow("empty access") << QString() << QStringLiteral("refresh-new") << false << false;
  }
  void theReplyTokensAreStoredAndAMissingRefreshTokenKeepsTheStoredOne() {
    QFETCH(QString, replyAccess);
    QFETCH(QString, replyRefresh);
    QFETCH(bool, accessChanges);
    QFETCH(bool, refreshChanges);
    ScreenFixture f;
    const std::optional<QString> accessBefore = runTask(f.tokens->readAccessToken());
    const std::optional<QString> refreshBefore = runTask(f.tokens->readRefreshToken()).value;
    // The stored refresh token must be non-empty, or the rows that expect it to be kept would
    // prove nothing.
    QVERIFY(refreshBefore && !refreshBefore->isEmpty());
    nlohmann::json body = nlohmann::json::object();
    if (replyAccess != QLatin1String("-")) body["access_token"] = replyAccess.toStdString();
    if (replyRefresh != QLatin1String("-")) body["refresh_token"] = replyRefresh.toStdString();
    f.standIn->queueReplies("POST", QStringLiteral("/auth/change-password"), {Reply::json(body)});

    auto changed = std::make_shared<std::optional<bool>>();
    openChangePasswordDialog(f.window.get(), false);
    QTRY_VERIFY(onTop<ChangePasswordScreen>(f));
    typeInto(f, QStringLiteral("current-password"), demoPassword);
    typeInto(f, QStringLiteral("new-password"), QStringLiteral("newpass123"));
    typeInto(f, QStringLiteral("confirm-password"), QStringLiteral("newpass123"));
    pressOnTop(f, QStringLiteral("change-password-submit"));
    // Success either way: the form gives way to the success dialog.
    QTRY_VERIFY(onTop<QWidget>(f) && onTop<QWidget>(f)->findChild<QWidget*>(QStringLiteral("password-success-ok")));
    QCOMPARE(topRoute(f)->findChild<QLabel*>(QStringLiteral("password-success-message"))->text(),
             QStringLiteral("Đổi mật khẩu thành công"));

    // Read without polling, so the tokens must already be stored when the success dialog appears.
    const std::optional<QString> accessAfter = runTask(f.tokens->readAccessToken());
    const std::optional<QString> refreshAfter = runTask(f.tokens->readRefreshToken()).value;
    // For "access only" this expects access-new beside the old refresh token; for "no tokens" it
    // expects both old values.
    QCOMPARE(accessAfter, accessChanges ? std::optional<QString>(replyAccess) : accessBefore);
    QCOMPARE(refreshAfter, refreshChanges ? std::optional<QString>(replyRefresh) : refreshBefore);
    const QList<devservice::Request> sent = f.standIn->requestsTo("POST", QStringLiteral("/auth/change-password"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonText("old_password"), std::optional<QString>(demoPassword));
    QCOMPARE(sent.first().jsonText("new_password"), std::optional<QString>(QStringLiteral("newpass123")));
    pressOnTop(f, QStringLiteral("password-success-ok"));
    QTRY_VERIFY(!topRoute(f));
  }

  void aRefusedChangeKeepsTheFormAndWhatWasTyped() {
    ScreenFixture f;
    openChangePasswordDialog(f.window.get(), false);
    QTRY_VERIFY(onTop<ChangePasswordScreen>(f));
    typeInto(f, QStringLiteral("current-password"), QStringLiteral("not-the-password"));
    typeInto(f, QStringLiteral("new-password"), QStringLiteral("newpass123"));
    typeInto(f, QStringLiteral("confirm-password"), QStringLiteral("newpass123"));
    pressOnTop(f, QStringLiteral("change-password-submit"));
    QTRY_COMPARE(shownError(f, QStringLiteral("change-password-error")),
                 QStringLiteral("Mật khẩu hiện tại không đúng."));
    ChangePasswordScreen* form = onTop<ChangePasswordScreen>(f);
    // Not busy and with its text kept, the form is ready for another try.
    QVERIFY(!form->isBusy());
    QCOMPARE(form->findChild<AppPasswordField*>(QStringLiteral("new-password"))->text(), QStringLiteral("newpass123"));
  }

  // ---- the gate -----------------------------------------------------------------------------

  void aFlagAlreadySetWhenTheGateStartsShowsTheForcedForm() {
    ScreenFixture f;
    // The flag is set before the gate exists, so the gate has to look at the current value when it
    // starts and cannot rely on a change to wake it.
    f.container->notifier(mustChangePasswordProvider).set(true);
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    // The route exists before its surface has finished opening, so both are waited for.
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    ChangePasswordScreen* form = onTop<ChangePasswordScreen>(f);
    QVERIFY(form && form->isForced());
    QCOMPARE(form->titleLabel()->text(), QStringLiteral("Đổi mật khẩu để tiếp tục"));
    // Not closed by a tap outside.
    tapOutside(f);
    f.settle();
    // The same form is still on top, not one that was closed and opened again.
    QCOMPARE(onTop<ChangePasswordScreen>(f), form);
  }

  void aClosedFormComesBackAndARefusalWhileSetShowsItOnce() {
    ScreenFixture f;
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    // With the flag down, the gate is given time to act and must open nothing.
    f.settle();
    QVERIFY(!gate->forcedRoute());
    // A request refused for the password raises the flag: the form opens.
    f.standIn->queueReplies("GET", QStringLiteral("/auth/me"),
                            {Reply::error(403, QStringLiteral("PASSWORD_CHANGE_REQUIRED"), QStringLiteral("change"))});
    // The caller still gets the exception. The flag goes up on the way, since nothing in this test
    // sets it.
    QVERIFY_THROWS_EXCEPTION(std::exception, runTask(f.container->read(authApiProvider)->fetchMe()));
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    // A QPointer turns null when the route is deleted. A raw pointer could equal a new route
    // created at the same address and make the next check fail.
    QPointer<ModalRoute> first = gate->forcedRoute();
    // Closed without a change (Escape): it comes back.
    QTest::keyClick(first, Qt::Key_Escape);
    QTRY_VERIFY(gate->forcedRoute() && gate->forcedRoute() != first);
    // A later refusal while the flag is set keeps one form, not two.
    f.standIn->queueReplies("GET", QStringLiteral("/auth/me"),
                            {Reply::error(403, QStringLiteral("PASSWORD_CHANGE_REQUIRED"), QStringLiteral("change"))});
    QPointer<ModalRoute> second = gate->forcedRoute();
    // The form is closed and a refusal follows at once, so the gate has two reasons to open it at
    // nearly the same time.
    second->dismiss();
    QVERIFY_THROWS_EXCEPTION(std::exception, runTask(f.container->read(authApiProvider)->fetchMe()));
    QTRY_VERIFY(gate->forcedRoute() && gate->forcedRoute() != second);
    f.settle();
    // Counts the whole stack after things settle: a second form under the first would make this 2.
    QCOMPARE(OverlayHost::of(f.window.get())->routes().size(), 1);
    // Closing the form does not lower the flag, which is why it comes back.
    QVERIFY(mustChange(f));
  }

  void aForcedChangeWithAnEmptyCurrentPasswordSendsItAndLowersTheFlag() {
    ScreenFixture f;
    f.container->notifier(mustChangePasswordProvider).set(true);
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    // The reply has an access token alone, which is enough for the change to succeed.
    f.standIn->queueReplies("POST", QStringLiteral("/auth/change-password"),
                            {Reply::json({{"access_token", "access-new"}})});
    typeInto(f, QStringLiteral("new-password"), QStringLiteral("newpass123"));
    typeInto(f, QStringLiteral("confirm-password"), QStringLiteral("newpass123"));
    pressOnTop(f, QStringLiteral("change-password-submit"));
    QTRY_VERIFY(!mustChange(f));
    const QList<devservice::Request> sent = f.standIn->requestsTo("POST", QStringLiteral("/auth/change-password"));
    QCOMPARE(sent.size(), 1);
    // The field is sent with an empty value, which differs from a field left out: that would give
    // an empty optional.
    QCOMPARE(sent.first().jsonText("old_password"), std::optional<QString>(QString()));
    // With no proof at hand, the request says nothing about reauthentication.
    QVERIFY(!sent.first().jsonText("reauth_method"));
    QTRY_VERIFY(onTop<QWidget>(f) && onTop<QWidget>(f)->findChild<QWidget*>(QStringLiteral("password-success-ok")));
    pressOnTop(f, QStringLiteral("password-success-ok"));
    QTRY_VERIFY(!topRoute(f));
    // The gate gets time to react to the closed dialog; with the flag lowered it must not open the
    // form again.
    f.settle();
    QVERIFY(!gate->forcedRoute());
  }

  // The one button has to do several things: send a single logout request, sign out, lower the
  // flag and close the form. A flag left up could bring the form back over the sign-in page.
  void forcedLogoutEndsIt() {
    ScreenFixture f;
    f.container->notifier(mustChangePasswordProvider).set(true);
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    pressOnTop(f, QStringLiteral("forced-logout"));
    QTRY_VERIFY(!f.container->read(currentStaffProvider).signedIn());
    QTRY_VERIFY(!topRoute(f));
    f.settle();
    QVERIFY(!gate->forcedRoute());
    QVERIFY(!mustChange(f));
    QCOMPARE(f.standIn->requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
  }

  void aSignOutElsewhereClosesTheForcedForm() {
    ScreenFixture f;
    f.container->notifier(mustChangePasswordProvider).set(true);
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    // Changes the session state directly, without the form's logout button, so closing the form is
    // up to the gate.
    test::setSignedOutState(*f.container);
    QTRY_VERIFY(!topRoute(f));
    f.settle();
    QVERIFY(!gate->forcedRoute());
  }

  // The forgotten-password form opens above the forced one. A cancel returns to that same route
  // with the session intact, while a finished reset signs out and takes the forced form away.
  void forcedForgotPasswordSignsOutAfterAResetAndCancelLeavesTheForm() {
    ScreenFixture f;
    f.container->notifier(mustChangePasswordProvider).set(true);
    auto* gate = new MustChangePasswordGate(nullptr, f.window.get());
    QTRY_VERIFY(gate->forcedRoute() && onTop<ChangePasswordScreen>(f));
    QPointer<ModalRoute> forced = gate->forcedRoute();

    pressOnTop(f, QStringLiteral("forced-forgot"));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    QCOMPARE(onTop<ForgotPasswordScreen>(f)->initialEmail(), demoEmail);
    pressOnTop(f, QStringLiteral("forgot-password-cancel"));
    // Compared with the saved pointer, so a forced form that was closed and opened again would not
    // pass.
    QTRY_COMPARE(topRoute(f), forced.data());
    QVERIFY(f.container->read(currentStaffProvider).signedIn());

    pressOnTop(f, QStringLiteral("forced-forgot"));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    f.standIn->queueReplies("POST", QStringLiteral("/auth/forgot-password"), {Reply::json({{"ok", true}})});
    f.standIn->queueReplies("POST", QStringLiteral("/auth/reset-password"), {Reply::json({{"ok", true}})});
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_COMPARE(onTop<ForgotPasswordScreen>(f)->step(), 1);
    typeInto(f, QStringLiteral("forgot-password-code"), resetCode);
    typeInto(f, QStringLiteral("forgot-password-new"), QStringLiteral("newpass123"));
    typeInto(f, QStringLiteral("forgot-password-confirm"), QStringLiteral("newpass123"));
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_VERIFY(!f.container->read(currentStaffProvider).signedIn());
    // The pointer clears when the forced route is deleted, so this waits for that form to go
    // whatever else is open above it.
    QTRY_VERIFY(!forced);
  }

  // ---- the forgotten-password form ----------------------------------------------------------

  void theForgottenPasswordFormIgnoresATapOutside() {
    ScreenFixture f(ScreenOptions{.signedIn = false});
    auto result = std::make_shared<std::optional<bool>>();
    // openForgotPassword ends when the form closes, so it is spawned; waiting for it here would
    // stop the test before it could press anything.
    platform::spawn(recordForgotPassword(f.window.get(), demoEmail, result), QStringLiteral("[test] "));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    tapOutside(f);
    f.settle();
    QVERIFY(onTop<ForgotPasswordScreen>(f));
    // Still empty: the call has not returned, so the tap neither closed nor cancelled the form.
    QVERIFY(!result->has_value());
    pressOnTop(f, QStringLiteral("forgot-password-cancel"));
    // A cancel gives an explicit false, which is not the same as the empty optional of a form
    // still open.
    QTRY_COMPARE(*result, std::optional<bool>(false));
  }

  void bothStepsOnTheStandInResetThePasswordAndSignNobodyIn() {
    ScreenFixture f(ScreenOptions{.signedIn = false, .locale = QLocale(QLocale::English)});
    auto result = std::make_shared<std::optional<bool>>();
    platform::spawn(recordForgotPassword(f.window.get(), QString(), result), QStringLiteral("[test] "));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    ForgotPasswordScreen* form = onTop<ForgotPasswordScreen>(f);
    // The fields of the second step exist from the start and are hidden until the code has been
    // requested.
    QVERIFY(!form->findChild<QWidget*>(QStringLiteral("forgot-password-code"))->isVisible());

    // An empty address is stopped in the form, so the message is there right after the click.
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QCOMPARE(shownError(f, QStringLiteral("forgot-password-error")), QStringLiteral("Email is required"));
    // Spaces around the address are trimmed before sending: the request further down holds
    // demoEmail alone.
    typeInto(f, QStringLiteral("forgot-password-email"), QStringLiteral("  ") + demoEmail + QStringLiteral(" "));
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_COMPARE(form->step(), 1);
    QCOMPARE(shownError(f, QStringLiteral("forgot-password-info")),
             QStringLiteral("If the email exists, a code was sent. Check your inbox (and spam)."));
    // The address is locked once a code was sent for it, so both steps concern the same account.
    QVERIFY(form->findChild<AppTextField*>(QStringLiteral("forgot-password-email"))->lineEdit()->isReadOnly());
    QCOMPARE(f.standIn->requestsTo("POST", QStringLiteral("/auth/forgot-password")).first().jsonText("email"),
             std::optional<QString>(demoEmail));

    // A wrong code: the server's text beside the earlier info.
    typeInto(f, QStringLiteral("forgot-password-code"), QStringLiteral("111111"));
    // The leading space belongs to the password and has to reach the server, unlike the spaces
    // around the address.
    typeInto(f, QStringLiteral("forgot-password-new"), QStringLiteral(" newpass123"));
    typeInto(f, QStringLiteral("forgot-password-confirm"), QStringLiteral(" newpass123"));
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_COMPARE(shownError(f, QStringLiteral("forgot-password-error")),
                 QStringLiteral("That reset code is not correct. Please check the email again."));
    QVERIFY(!shownError(f, QStringLiteral("forgot-password-info")).isEmpty());

    // The code field takes at most 6 characters.
    typeInto(f, QStringLiteral("forgot-password-code"), resetCode + QStringLiteral("9"));
    // Seven characters were typed, 2468109, and the last one is dropped, which leaves the right
    // code.
    QCOMPARE(form->findChild<AppTextField*>(QStringLiteral("forgot-password-code"))->text(), resetCode);
    // The passwords are not typed again: the refused try left them in the fields.
    QTest::keyClick(form->findChild<AppPasswordField*>(QStringLiteral("forgot-password-confirm"))->lineEdit(),
                    Qt::Key_Return);
    QTRY_COMPARE(*result, std::optional<bool>(true));
    // The last request, because the refused try with 111111 was sent to the same path before it.
    const devservice::Request reset = f.standIn->requestsTo("POST", QStringLiteral("/auth/reset-password")).last();
    QCOMPARE(reset.jsonText("code"), std::optional<QString>(resetCode));
    QCOMPARE(reset.jsonText("new_password"), std::optional<QString>(QStringLiteral(" newpass123")));
    QTRY_VERIFY(onTop<QWidget>(f) && onTop<QWidget>(f)->findChild<QWidget*>(QStringLiteral("password-success-ok")));
    QCOMPARE(topRoute(f)->findChild<QLabel*>(QStringLiteral("password-success-message"))->text(),
             QStringLiteral("Password reset. Please sign in with your new password."));
    QVERIFY(!f.container->read(currentStaffProvider).signedIn());
    // A reset stores no token: the user has to sign in with the new password.
    QVERIFY(!runTask(f.tokens->readAccessToken()));
  }

  // A code of blanks counts as missing. An empty password is reported as too short, where the
  // change form says that it is required. "newpass123" has 10 characters, so it passes the form's
  // minimum of 8 and the refusal in the "too weak" row comes from the server.
  void resetFailuresAndChecks_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("status");  // of a queued reply; 0 for none (a check stops it)
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("no code") << QStringLiteral("   ") << QString() << QString() << 0 << QByteArray()
                             << QStringLiteral("Enter the reset code");
    QTest::newRow("empty password") << resetCode << QString() << QString() << 0 << QByteArray()
                                    << QStringLiteral("Password must be at least 8 characters");
    QTest::newRow("mismatch") << resetCode << QStringLiteral("newpass123") << QStringLiteral("newpass12") << 0
                              << QByteArray() << QStringLiteral("Passwords don't match");
    QTest::newRow("too weak") << resetCode << QStringLiteral("newpass123") << QStringLiteral("newpass123") << 400
                              << QByteArray(R"({"error":{"code":"PASSWORD_TOO_WEAK"}})")
                              << QStringLiteral(
                                     "This account has a Corvel platform role (support / affiliate), so the new "
                                     "password must be at least 12 characters. Enter a longer password and try "
                                     "again.");
  }
  void resetFailuresAndChecks() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ScreenFixture f(ScreenOptions{.signedIn = false, .locale = QLocale(QLocale::English)});
    platform::spawn(openForgotPassword(f.window.get(), demoEmail), QStringLiteral("[test] "));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_COMPARE(onTop<ForgotPasswordScreen>(f)->step(), 1);
    if (status) {
      f.standIn->queueReplies("POST", QStringLiteral("/auth/reset-password"),
                              {Reply::json(nlohmann::json::parse(body.toStdString()), status)});
    }
    typeInto(f, QStringLiteral("forgot-password-code"), code);
    typeInto(f, QStringLiteral("forgot-password-new"), password);
    typeInto(f, QStringLiteral("forgot-password-confirm"), confirmation);
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    // Polled because one row waits for a reply; the others have their message at once.
    QTRY_COMPARE(shownError(f, QStringLiteral("forgot-password-error")), message);
    // No request for the rows that a check stops, one for the row the server refuses.
    QCOMPARE(f.standIn->requestsTo("POST", QStringLiteral("/auth/reset-password")).size(), status ? 1 : 0);
    QVERIFY(onTop<ForgotPasswordScreen>(f));
  }

  void aThrottledCodeRequestShowsTheWaitAndResendWorksAgain() {
    ScreenFixture f(ScreenOptions{.signedIn = false, .locale = QLocale(QLocale::English)});
    platform::spawn(openForgotPassword(f.window.get(), demoEmail), QStringLiteral("[test] "));
    QTRY_VERIFY(onTop<ForgotPasswordScreen>(f));
    pressOnTop(f, QStringLiteral("forgot-password-submit"));
    QTRY_COMPARE(onTop<ForgotPasswordScreen>(f)->step(), 1);
    f.standIn->queueReplies("POST", QStringLiteral("/auth/forgot-password"),
                            {Reply::json({{"code", "TOO_MANY_ATTEMPTS"}, {"retry_after", 30}}, 429)});
    pressOnTop(f, QStringLiteral("forgot-password-resend"));
    QTRY_VERIFY(shownError(f, QStringLiteral("forgot-password-error")).contains(QStringLiteral("30")));
    // The resend button is pressed again without waiting out the 30 seconds, so the wait is shown
    // but does not lock it.
    pressOnTop(f, QStringLiteral("forgot-password-resend"));
    // Three requests: the first submit, the throttled resend and the resend that works.
    QTRY_COMPARE(f.standIn->requestsTo("POST", QStringLiteral("/auth/forgot-password")).size(), 3);
    // A resend that succeeds also removes the earlier error.
    QTRY_VERIFY(shownError(f, QStringLiteral("forgot-password-error")).isEmpty());
  }
};

CORVEL_TEST(PasswordScreensTest);
#include "tst_password_screens.moc"
