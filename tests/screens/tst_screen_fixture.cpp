/*
 * Drives the screen fixture from the outside: a test builds a ScreenFixture from a ScreenOptions,
 * acts on it through widget keys and route paths, and reads back the location, the top page or the
 * session. A fresh fixture starts at /home when signed in and at /login when not, and the later
 * checks build on that. The slots share no fixture, so a sign-out or a typed text in one cannot
 * reach the next. The helpers report a missing widget by a false or null result, and the tests
 * check that side too.
 */
#include "app/auth/token_store.h"
#include "app/core/net/api_client_provider.h"
#include "app/ui/app_text_field.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

// The screen fixture itself: the real router over the session it sets, its helpers, and a token
// that the stand-in accepts.
class ScreenFixtureTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // The shell's entries navigate in every form factor: the side menu, the rail and the tab bar.
  void aSignedInSessionOpensTheShellAndItsEntriesNavigate_data() {
    // Only the width picks the form factor; the height stays at 800 in all three rows.
    QTest::addColumn<int>("width");
    QTest::newRow("desktop side menu") << 1280;
    QTest::newRow("tablet rail") << 800;
    QTest::newRow("phone tab bar") << 390;
  }
  void aSignedInSessionOpensTheShellAndItsEntriesNavigate() {
    QFETCH(int, width);
    ScreenFixture app(ScreenOptions{.size = QSize(width, 800)});
    QCOMPARE(app.location(), QStringLiteral("/home"));
    QVERIFY(app.find(QStringLiteral("home-shell")));
    QVERIFY(app.click(QStringLiteral("nav-/orders")));
    QCOMPARE(app.location(), QStringLiteral("/orders"));
    QCOMPARE(app.topPageKey(), QStringLiteral("order-queue-screen"));
    QVERIFY(app.click(QStringLiteral("nav-/home")));
    QCOMPARE(app.location(), QStringLiteral("/home"));
  }

  void thePermissionsAreTheTestsOwn() {
    ScreenFixture app(ScreenOptions{.permissions = {"orders"}});
    QVERIFY(app.find(QStringLiteral("nav-/orders")));
    QVERIFY(!app.find(QStringLiteral("nav-/tables")));
    app.go(QStringLiteral("/tables"));
    // The router sends a refused path back to /home and keeps it in the query, percent-encoded:
    // /tables becomes %2Ftables.
    QCOMPARE(app.location(), QStringLiteral("/home?tu_choi=%2Ftables"));
    QVERIFY2(!app.click(QStringLiteral("nav-/tables")), "no such entry to click");
  }

  void aSignedOutSessionOpensTheLoginScreenThatTakesTyping() {
    ScreenFixture app(ScreenOptions{.signedIn = false});
    QCOMPARE(app.location(), QStringLiteral("/login"));
    QCOMPARE(app.topPageKey(), QStringLiteral("login-screen"));
    QVERIFY(!app.staff());
    QVERIFY(app.type(QStringLiteral("login-email"), QStringLiteral("demo@corvel.vn")));
    // The key belongs to the AppTextField, while the text is held by the QLineEdit inside it, so
    // the checks read the inner widget.
    QLineEdit* email = app.find<AppTextField>(QStringLiteral("login-email"))->lineEdit();
    QCOMPARE(email->text(), QStringLiteral("demo@corvel.vn"));
    QVERIFY(app.type(QStringLiteral("login-email"), QStringLiteral("a@corvel.vn")));
    QCOMPARE(email->text(), QStringLiteral("a@corvel.vn"));
    QVERIFY(!app.type(QStringLiteral("no-such-field"), QStringLiteral("x")));
  }

  // Requests of a screen carry the session's token and reach the stand-in, which accepts it.
  void theSessionsTokenOpensTheStandInsRoutes() {
    ScreenFixture app;
    QVERIFY(app.staff());
    QCOMPARE(app.staff()->id, QStringLiteral("staff-demo"));
    const auto api = app.container->read(apiClientProvider);
    const platform::http::HttpResponse reply = corvel::test::runTask(api->get(QStringLiteral("/auth/me")));
    QCOMPARE(reply.status, 200);
    const QList<devservice::Request> seen = app.standIn->requestsTo("GET", QStringLiteral("/auth/me"));
    // Exactly one request also shows that opening the home screen did not itself ask for /auth/me.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().bearerToken(), app.accessToken());
  }

  void signingOutGoesToTheLoginScreenAndForgetsTheTokens() {
    ScreenFixture app;
    app.signOut();
    QCOMPARE(app.location(), QStringLiteral("/login"));
    QVERIFY(app.accessToken().isEmpty());
    // The fixture's own copy and the token store are checked separately, as either could keep the
    // token while the other is empty.
    QVERIFY(!corvel::test::runTask(app.tokens->readAccessToken()));
    // The same fixture can be signed in again, and the router leaves /login without a call to
    // go().
    app.signIn();
    QCOMPARE(app.location(), QStringLiteral("/home"));
  }
};

CORVEL_TEST(ScreenFixtureTest);
#include "tst_screen_fixture.moc"
