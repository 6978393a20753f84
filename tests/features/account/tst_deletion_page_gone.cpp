#include "app/auth/session_state.h"
#include "app/ui/dialogs/result_dialog.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::PageGoneCase;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace deletion_page_gone_test {

const QString goneRequestPath = QStringLiteral("/me/account/deletion-request");

void noRequest(ScreenFixture& f) { f.standIn->state().data()["deletion_requests"] = json::array(); }

void pendingRequest(ScreenFixture& f) {
  f.standIn->state().data()["deletion_requests"] =
      json::array({{{"id", "dr-1"}, {"staff_id", "staff-demo"}, {"status", "PENDING"}}});
}

// Once the account has loaded, the demo password in the field.
void typeDemoPassword(ScreenFixture& f) {
  QTRY_VERIFY(f.find(QStringLiteral("identity-delete-password")) &&
              f.find(QStringLiteral("identity-delete-password"))->isVisible());
  QVERIFY(f.type(QStringLiteral("identity-delete-password"), QStringLiteral("corvel123")));
}

// The request is read again once the late answer has landed, although its page has gone: the
// first read was the page's own.
void reloadsTheRequest(ScreenFixture& f) { QTRY_VERIFY(f.standIn->requestsTo("GET", goneRequestPath).size() >= 2); }

// Signed out on the login page, with the success dialog over it.
void signedOutWithTheDialog(ScreenFixture& f) {
  QTRY_COMPARE(f.location(), QStringLiteral("/login"));
  QVERIFY(!f.container->read(currentStaffProvider).signedIn());
  QTRY_VERIFY(f.window->findChild<ResultDialog*>());
  QVERIFY(f.window->findChild<ResultDialog*>()->isSuccess());
}

}  // namespace deletion_page_gone_test

using namespace deletion_page_gone_test;

// The writes of the two deletion pages, their page taken away while the service has not answered.
class DeletionPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void aLateAnswerTouchesNothing_data() {
    using Away = PageGoneCase::Away;
    QTest::addColumn<PageGoneCase>("pageCase");
    PageGoneCase send;
    send.location = u"/me/account/delete"_qs;
    send.prepare = noRequest;
    send.presses = {u"deletion-request-send"_qs, u"deletion-send-confirm"_qs};
    send.method = "POST";
    send.pattern = goneRequestPath;
    send.away = Away::elsewhere;
    send.reply = Reply::json({{"pending", true}, {"id", "dr-2"}, {"status", "PENDING"}}, 201);
    send.afterwards = reloadsTheRequest;
    QTest::newRow("deletion request: send") << send;
    PageGoneCase sendRefused = send;
    sendRefused.reply = Reply::error(409, QStringLiteral("DELETION_REQUEST_PENDING"), QStringLiteral("x"));
    QTest::newRow("deletion request: send refused") << sendRefused;
    PageGoneCase sendSignedOut = send;
    sendSignedOut.away = Away::signOut;
    sendSignedOut.afterwards = {};
    QTest::newRow("deletion request: send, sign-out") << sendSignedOut;
    PageGoneCase withdraw = send;
    withdraw.prepare = pendingRequest;
    withdraw.presses = {u"deletion-request-withdraw"_qs, u"deletion-withdraw-confirm"_qs};
    withdraw.method = "DELETE";
    withdraw.reply = test::HeldRoute::plainSuccess();
    QTest::newRow("deletion request: withdraw") << withdraw;
    // The account is deleted after its page went: this device still signs out and says so.
    PageGoneCase account;
    account.location = u"/me/account/identity-delete"_qs;
    account.before = typeDemoPassword;
    account.presses = {u"identity-delete-submit"_qs, u"identity-delete-confirm"_qs};
    account.method = "DELETE";
    account.pattern = u"/me/account"_qs;
    account.away = Away::elsewhere;
    account.reply = Reply::empty(204);
    account.carriesOn = {{"POST", u"/auth/logout"_qs}, {"POST", u"/devices/unregister"_qs}};
    account.afterwards = signedOutWithTheDialog;
    QTest::newRow("whole account: delete") << account;
    PageGoneCase refused = account;
    refused.reply = Reply::error(401, QStringLiteral("REAUTH_WRONG_PASSWORD"), QStringLiteral("x"));
    refused.carriesOn = {};
    refused.afterwards = {};
    QTest::newRow("whole account: refused") << refused;
  }
  void aLateAnswerTouchesNothing() {
    QFETCH(PageGoneCase, pageCase);
    test::runPageGoneCase(pageCase);
  }
};

CORVEL_TEST(DeletionPageGoneTest);

#include "tst_deletion_page_gone.moc"
