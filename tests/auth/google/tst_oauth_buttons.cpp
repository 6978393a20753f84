#include "app/auth/auth_api.h"
#include "app/auth/google/google_buttons.h"
#include "app/auth/google/google_desktop_dialog.h"
#include "app/auth/login/oauth_buttons.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/secondary_button.h"
#include "devservice/reply.h"
#include "devservice/routes_auth_google.h"
#include "platform/async/completer.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/consumer.h"
#include "tests/auth/google/google_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::browse;
using corvel::test::GoogleFlowFixture;
using corvel::test::portInUse;
using corvel::test::runTask;

class OAuthButtonsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<GoogleFlowFixture> f;
  std::unique_ptr<QWidget> window;
  // Owned by window as its Qt child, so the pointer is stale from the reset in cleanup() until the
  // next open().
  OAuthButtons* buttons = nullptr;
  QStringList errors;

  // Sets onError itself, so a handler that a test puts in the options is replaced. Both scopes are
  // attached to the window before the buttons are built under it, so they are in place from the
  // buttons' constructor on.
  void open(OAuthButtonsOptions options) {
    options.onError = [this](std::exception_ptr failure) { errors << platform::describeError(failure); };
    window = std::make_unique<QWidget>();
    platform::setProviderScope(window.get(), *f->session.container);
    setLocalizationScope(window.get(), QLocale(QLocale::English));
    auto* layout = new QVBoxLayout(window.get());
    buttons = new OAuthButtons(std::move(options), window.get());
    layout->addWidget(buttons);
    // The stretch takes the spare height of the 700 pixel window, which leaves the buttons at
    // their own height.
    layout->addStretch();
    window->resize(390, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  // Tries the round button first, then the full-width one, and gives null when neither exists.
  // Being found does not mean being shown: without a client id the round button is there but
  // hidden.
  QAbstractButton* googleButton() const {
    if (auto* round = window->findChild<GoogleRoundButton*>(QStringLiteral("google-tron-button"))) return round;
    return window->findChild<GoogleNativeButton*>(QStringLiteral("google-native-button"));
  }
  ModalRoute* dialogRoute() const { return OverlayHost::of(window.get())->topRoute(); }
  // Null both when no route is open and when the top route shows some other surface, so
  // QTRY_VERIFY can poll it until the dialog appears.
  GoogleDesktopDialog* dialog() const {
    ModalRoute* route = dialogRoute();
    return route ? qobject_cast<GoogleDesktopDialog*>(route->surface()) : nullptr;
  }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  // Qt Test calls this before each data row too. The same test object serves all rows, so errors
  // has to be emptied by hand.
  void init() {
    f = std::make_unique<GoogleFlowFixture>();
    errors.clear();
  }
  // The window goes first because its buttons are scoped to the container that the fixture owns.
  void cleanup() {
    window.reset();
    f.reset();
  }

  void theClientIdReplyIsRead_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("clientId");  // empty: none
    QTest::addColumn<bool>("fails");
    QTest::newRow("client id") << 200 << QByteArray(R"({"client_id":"abc.apps"})") << "abc.apps" << false;
    QTest::newRow("empty") << 200 << QByteArray(R"({"client_id":""})") << "" << false;
    QTest::newRow("not a text") << 200 << QByteArray(R"({"client_id":5})") << "" << false;
    QTest::newRow("not an object") << 200 << QByteArray(R"(["abc"])") << "" << false;
    // A 503 reads as "no client id" and raises nothing, while the 500 of the next row comes out as
    // an exception.
    QTest::newRow("503") << 503 << QByteArray(R"({"code":"UNAVAILABLE"})") << "" << false;
    QTest::newRow("500") << 500 << QByteArray(R"({"code":"INTERNAL"})") << "" << true;
  }
  void theClientIdReplyIsRead() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, clientId);
    QFETCH(bool, fails);
    // A failed read is tried three times in all.
    const Reply reply = Reply::json(nlohmann::json::parse(body.toStdString()), status);
    // The same reply is queued for each possible try, so a retry meets the same answer as the
    // first request.
    f->standIn->queueReplies("GET", QStringLiteral("/auth/google/desktop"), {reply, reply, reply});
    const std::shared_ptr<AuthApi> api = f->session.container->read(authApiProvider);
    try {
      const std::optional<QString> id = runTask(api->fetchGoogleDesktopClientId());
      QVERIFY(!fails);
      // An absent id and an empty one both compare equal to the empty string of the table.
      QCOMPARE(id.value_or(QString()), clientId);
    } catch (const test::TaskTimeout&) {
      QFAIL("no answer");
    } catch (const std::exception&) {
      QVERIFY(fails);
    }
  }

  void aClientIdShowsTheGoogleButton_data() {
    QTest::addColumn<bool>("round");
    QTest::newRow("full width") << false;
    QTest::newRow("round") << true;
  }
  void aClientIdShowsTheGoogleButton() {
    QFETCH(bool, round);
    open({.roundStyle = round});
    // The id arrives through the event loop after open() returns, so it has to be polled for
    // before the button is checked.
    QTRY_VERIFY(buttons->clientId().has_value());
    QCOMPARE(*buttons->clientId(), QString::fromLatin1(devservice::googleDesktopClientId));
    QVERIFY(buttons->isVisible());
    QVERIFY(googleButton() && googleButton()->isVisible() && googleButton()->isEnabled());
    // The row that holds the round buttons must exist in the round style and must be missing in
    // the full-width one, hence the comparison with the flag.
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("hang-nut-tron-mang-xa-hoi")) != nullptr, round);
    if (round) {
      QCOMPARE(googleButton()->toolTip(), QStringLiteral("Continue with Google"));
      QCOMPARE(googleButton()->size(), QSize(48, 48));
    } else {
      QCOMPARE(googleButton()->text(), QStringLiteral("Continue with Google"));
      QCOMPARE(googleButton()->height(), 56);
    }
    buttons->setButtonsEnabled(false);
    QVERIFY(!googleButton()->isEnabled());
  }

  void withoutAButtonNothingShows() {
    f->standIn->queueReplies("GET", QStringLiteral("/auth/google/desktop"),
                             QList<Reply>(3, Reply::error(500, "INTERNAL", "down")));
    open({.roundStyle = true});
    // Three failed tries lead to one report, not three.
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(!buttons->isVisible());
    QVERIFY(!buttons->clientId());
  }

  // The fixture from init() is replaced before open(), while no window is using it yet. The extra
  // button alone is enough to keep the row visible.
  void anExtraRoundButtonShowsWithoutGoogle() {
    // The session's fake API gives no client id.
    f = std::make_unique<GoogleFlowFixture>(false);
    open({.roundStyle = true, .extraRoundButton = [](QWidget* parent) {
            auto* apple = new QWidget(parent);
            apple->setObjectName(QStringLiteral("apple"));
            apple->setFixedSize(48, 48);
            return apple;
          }});
    QCoreApplication::processEvents();
    QVERIFY(buttons->isVisible());
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("apple"))->isVisible());
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("hang-nut-tron-mang-xa-hoi"))->isVisible());
    QVERIFY(!googleButton()->isVisible());
    QVERIFY(errors.isEmpty());
  }

  // The test holds the completer behind onIdToken, so it decides when the sign-in ends. Busy must
  // last from the click, through the dialog and the token, until that task finishes, not just
  // until the dialog closes.
  void busyUntilOnIdTokenEnds() {
    platform::Completer<> signedIn;
    QStringList tokens;
    open({.roundStyle = true, .onIdToken = [&signedIn, &tokens](QString idToken) {
            tokens << idToken;
            return signedIn.wait();
          }});
    QTRY_VERIFY(googleButton()->isVisible());
    QTest::mouseClick(googleButton(), Qt::LeftButton);
    // Checked straight after the click with no waiting: busy has to be set before the dialog
    // opens, or a second click could start another flow.
    QVERIFY(buttons->isBusy());
    QVERIFY(!googleButton()->isEnabled());
    QTRY_VERIFY(dialog());
    QCOMPARE(dialog()->titleLabel()->text(), QStringLiteral("Finish signing in in your browser"));
    QVERIFY(f->waitForBrowser());

    QCOMPARE(browse(f->port(), f->answer(QByteArray("code=") + devservice::googleSeedCode)).status, 200);
    // Comparing the whole list also proves that the token was handed over once.
    QTRY_COMPARE(tokens, QStringList{QString::fromLatin1(devservice::googleSeedIdToken)});
    QTRY_VERIFY(!dialogRoute());
    QVERIFY(buttons->isBusy());
    QVERIFY(!googleButton()->isEnabled());
    // A click while the callback is still running must do nothing, so the count of opened links
    // stays at 1.
    QTest::mouseClick(googleButton(), Qt::LeftButton);
    QCOMPARE(f->session.platform.linkOpener().opened.size(), 1);

    signedIn.setValue();
    QTRY_VERIFY(!buttons->isBusy());
    QVERIFY(googleButton()->isEnabled());
    QVERIFY(errors.isEmpty());
    QVERIFY(!portInUse(f->port()));
  }

  // Cancelling and refusing are the user's own choice and report nothing; the other two endings
  // report one error each.
  void endingWithoutATokenFreesTheButton_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("error");  // empty: none reported
    QTest::newRow("cancel") << "cancel"
                            << "";
    QTest::newRow("refused") << "error=access_denied"
                             << "";
    QTest::newRow("google error") << "error=server_error"
                                  << "GoogleDesktopLoi(server_error)";
    QTest::newRow("browser") << "browser"
                             << "GoogleDesktopLoi(browser)";
  }
  void endingWithoutATokenFreesTheButton() {
    QFETCH(QString, ending);
    QFETCH(QString, error);
    bool called = false;
    open({.onIdToken = [&called](QString) -> QCoro::Task<> {
      called = true;
      return platform::Completer<>().wait();
    }});
    QTRY_VERIFY(googleButton()->isVisible());
    // Has to be set before the click, since the click starts the flow that opens the link.
    if (ending == QLatin1String("browser")) f->session.platform.linkOpener().opens = false;
    QTest::mouseClick(googleButton(), Qt::LeftButton);
    QVERIFY(f->waitForBrowser());
    // Read while the flow is running, so that the last check asks about the port this flow used.
    const quint16 port = f->port();
    if (ending == QLatin1String("cancel")) {
      QTRY_VERIFY(dialog());
      auto* cancel = dialog()->findChild<SecondaryButton*>(QStringLiteral("google-desktop-dialog-cancel"));
      QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
      QTest::mouseClick(cancel, Qt::LeftButton);
    } else if (ending != QLatin1String("browser")) {
      // The ending is sent as the query of the browser's return, such as "error=access_denied".
      // The local page answers 200 even when the query carries an error.
      QCOMPARE(browse(port, f->answer(ending.toLatin1())).status, 200);
    }
    QTRY_VERIFY(!buttons->isBusy());
    QTRY_VERIFY(!dialogRoute());
    // The full list is compared, so "error=server_error" must give exactly one entry,
    // "GoogleDesktopLoi(server_error)", and "cancel" must give none.
    QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{error});
    QVERIFY(!called);
    QVERIFY(googleButton()->isEnabled());
    QVERIFY(!portInUse(port));
  }
};

CORVEL_TEST(OAuthButtonsTest);
#include "tst_oauth_buttons.moc"
