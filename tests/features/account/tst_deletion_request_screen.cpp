#include "app/core/config/app_settings.h"
#include "app/features/account/deletion_guide.h"
#include "app/ui/dialogs/result_dialog.h"
#include "platform/async/spawn.h"
#include "app/features/account/deletion_rejected_notice.h"
#include "app/features/account/deletion_request_form.h"
#include "app/features/account/deletion_request_screen.h"
#include "app/features/account/deletion_request_status_card.h"
#include "app/features/account/deletion_request_time_line.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "tests/features/account/deletion_screen_support.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using namespace corvel::deletion_test;
using nlohmann::json;

namespace deletion_request_test {

const QString requestPath = QStringLiteral("/me/account/deletion-request");

// Both timestamps are filled in whatever the status, so a PENDING request carries `decided_at`
// too. A row that expects no decided line therefore shows that the status hides it, not a missing
// date.
json requestOf(const char* status, json extra = json::object()) {
  json request{{"id", "dr-1"},
               {"staff_id", "staff-demo"},
               {"status", status},
               {"created_at", "2026-02-03T09:15:00"},
               {"decided_at", "2026-02-04T10:30:00"},
               {"note", nullptr}};
  // Keys in `extra` replace the defaults of the same name and the rest stay: passing a `note` of
  // "Hand over first" overwrites the null and leaves `id` as "dr-1".
  request.update(extra);
  return request;
}

std::unique_ptr<ScreenFixture> openAt(json requests, int width = 1280, QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.size = QSize(width, 1000);
  options.locale = std::move(locale);
  auto app = std::make_unique<ScreenFixture>(options);
  // Seeded before the page is opened, so that its first read already finds these requests.
  app->standIn->state().data()["deletion_requests"] = std::move(requests);
  app->window->show();
  app->go(QStringLiteral("/me/account/delete"));
  return app;
}

DeletionRequestScreen* requestScreenOf(ScreenFixture& app) {
  return app.find<DeletionRequestScreen>(QStringLiteral("deletion-request-screen"));
}

// Gives an empty string while the screen cannot be found, which lets QTRY_COMPARE poll right after
// navigation without following a null pointer.
QString contentOf(ScreenFixture& app) {
  DeletionRequestScreen* screen = requestScreenOf(app);
  return screen ? screen->contentState() : QString();
}

int requestsTo(ScreenFixture& app, const char* method) { return int(app.standIn->requestsTo(method, requestPath).size()); }

QList<Toast*> toasts(ScreenFixture& app) { return app.window->findChildren<Toast*>(); }

// Text and severity must match on the same toast. All toasts under the window are searched, so one
// that is still on screen from an earlier step does not hide the one asked for.
bool toastSays(ScreenFixture& app, const QString& text, InfoBarSeverity severity) {
  for (Toast* toast : toasts(app)) {
    // A short text stands as the bar's title, a longer one as its message.
    const bool says = toast->bar()->message() == text || toast->bar()->title() == text;
    if (says && toast->bar()->severity() == severity) return true;
  }
  return false;
}

// Types through key events, as a user would, and replaces whatever the field held. QVERIFY leaves
// a function with a bare `return`, so this helper has to stay void.
void typeReason(ScreenFixture& app, const QString& text) {
  AppTextField* field = app.find<AppTextField>(QStringLiteral("deletion-request-reason"));
  QVERIFY(field);
  QWidget* input = field->inputWidget();
  input->setFocus();
  // The field may be built on a multi-line or a single-line editor. The two Qt classes share no
  // base that offers `selectAll`, hence a branch for each.
  if (auto* edit = qobject_cast<QPlainTextEdit*>(input)) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  } else if (auto* line = qobject_cast<QLineEdit*>(input)) {
    line->selectAll();
    QTest::keyClicks(line, text);
  }
  app.settle();
}

}  // namespace deletion_request_test

using namespace deletion_request_test;

// The deletion request screen on the stand-in.
class DeletionRequestScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first test, so the certificate authority is in place before
  // a fixture makes its first request.
  void initTestCase() { test::trustTestCa(); }

  // A request leads to one of two pages: PENDING, APPROVED and unknown statuses show the status
  // card, while REJECTED, WITHDRAWN and an empty list show the form, from which a new request can
  // be sent.
  void showsTheRequestByItsStatus_data() {
    QTest::addColumn<json>("requests");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("chip");        // status card only
    QTest::addColumn<bool>("withdraw");       // status card only
    QTest::addColumn<bool>("sent");           // status card only
    QTest::addColumn<bool>("decided");        // status card only
    QTest::addColumn<int>("notice");          // form only: 0 none, 1 without reason, 2 with reason
    QTest::newRow("none") << json::array() << "form" << "" << false << false << false << 0;
    QTest::newRow("pending") << json::array({requestOf("PENDING")}) << "status" << "Awaiting approval" << true << true
                             << false << 0;
    QTest::newRow("approved") << json::array({requestOf("APPROVED")}) << "status" << "Approved" << false << true
                              << true << 0;
    // A status the page does not know reads as awaiting approval, but the withdraw button stays
    // away: it is expected for PENDING alone.
    QTest::newRow("unknown status") << json::array({requestOf("ON_HOLD")}) << "status" << "Awaiting approval" << false
                                    << true << false << 0;
    // A date that cannot be parsed costs only the sent line. The chip and the withdraw button
    // still show.
    QTest::newRow("unparsable created_at")
        << json::array({requestOf("PENDING", {{"created_at", "last week"}})}) << "status" << "Awaiting approval"
        << true << false << false << 0;
    QTest::newRow("rejected with a note")
        << json::array({requestOf("REJECTED", {{"note", "Hand over first"}})}) << "form" << "" << false << false
        << false << 2;
    // The note is null here, so the rejection notice appears without its reason part.
    QTest::newRow("rejected without a note") << json::array({requestOf("REJECTED")}) << "form" << "" << false << false
                                             << false << 1;
    QTest::newRow("withdrawn") << json::array({requestOf("WITHDRAWN")}) << "form" << "" << false << false << false
                               << 0;
  }
  // Polls only for the content. The checks after it are immediate, because card and form are
  // expected to be filled by the time the content state changes.
  void showsTheRequestByItsStatus() {
    QFETCH(json, requests);
    QFETCH(QString, content);
    QFETCH(QString, chip);
    QFETCH(bool, withdraw);
    QFETCH(bool, sent);
    QFETCH(bool, decided);
    QFETCH(int, notice);
    auto app = openAt(requests);
    QTRY_COMPARE(contentOf(*app), content);
    DeletionRequestScreen* screen = requestScreenOf(*app);
    // The information block belongs to both states, so it is checked before the branch.
    QVERIFY(app->find(QStringLiteral("deletion-request-info"))->isVisible());
    if (content == QLatin1String("status")) {
      DeletionRequestStatusCard* card = screen->statusCard();
      QVERIFY(card->isVisible());
      QCOMPARE(card->chip()->label(), chip);
      QCOMPARE(card->withdrawButton()->isVisible(), withdraw);
      QCOMPARE(card->sentLine()->isVisible(), sent);
      // 2026-02-03T09:15:00 becomes 03/02/2026 09:15: day first, even in the English locale, and
      // with the hour as it was sent.
      if (sent) QCOMPARE(card->sentLine()->text(), QStringLiteral("Sent: 03/02/2026 09:15"));
      QCOMPARE(card->decidedLine()->isVisible(), decided);
      if (decided) QCOMPARE(card->decidedLine()->text(), QStringLiteral("Decided: 04/02/2026 10:30"));
      QVERIFY(!screen->form()->isVisible());
      return;
    }
    DeletionRequestForm* form = screen->form();
    QVERIFY(form->isVisible());
    QVERIFY(!screen->statusCard()->isVisible());
    QCOMPARE(form->rejectedNotice()->isVisible(), notice >= 1);
    if (notice >= 1) {
      QCOMPARE(form->rejectedNotice()->showsReason(), notice == 2);
      QCOMPARE(app->find(QStringLiteral("deletion-rejected-reason-label"))->isVisible(), notice == 2);
      if (notice == 2) {
        QCOMPARE(app->find<QLabel>(QStringLiteral("deletion-rejected-note"))->text(), QStringLiteral("Hand over first"));
      }
    }
  }

  // Looks at the page twice: after the POST has been answered but before the reload has, and again
  // once the reload is released.
  void sendsTheTrimmedReasonThenShowsThePendingRequest() {
    auto app = openAt(json::array());
    // The first read must be over before the GET route is held further down, or the hold would
    // catch that read and not the reload.
    QTRY_COMPARE(contentOf(*app), QStringLiteral("form"));
    typeReason(*app, QStringLiteral("  Moving away  "));
    // The reload after the send is held: the form stays on screen meanwhile.
    auto heldReload = std::make_unique<HeldRoute>(app->standIn.service(), "GET", requestPath);
    QVERIFY(app->click(QStringLiteral("deletion-request-send")));
    QTRY_VERIFY(app->find(QStringLiteral("deletion-send")));
    QCOMPARE(app->find<QLabel>(QStringLiteral("deletion-send-body"))->text(),
             QStringLiteral("The store owner will see this request. You can withdraw it while nobody has decided yet."));
    QVERIFY(pressWhenShown(*app, QStringLiteral("deletion-send-confirm")));
    QTRY_COMPARE(requestsTo(*app, "POST"), 1);
    // The two spaces on either side are gone: "  Moving away  " is sent as "Moving away", and the
    // body holds no other key.
    QCOMPARE(app->standIn->requestsTo("POST", requestPath).at(0).json(), (json{{"reason", "Moving away"}}));
    // From here the reload is known to be waiting, so the next checks fall between the successful
    // send and the fresh data.
    QVERIFY(heldReload->waitForRequest());
    QTRY_VERIFY(toastSays(*app, QStringLiteral("Account deletion request sent."), InfoBarSeverity::success));
    QCOMPARE(contentOf(*app), QStringLiteral("form"));
    QCOMPARE(requestScreenOf(*app)->form()->reason(), QString());
    // Busy covers the send and not the reload: the GET is still unanswered here, yet the form is
    // free again.
    QVERIFY(!requestScreenOf(*app)->isBusy());
    // The held GET answers with what the stand-in now holds.
    const json stored = app->standIn->state().data()["deletion_requests"].back();
    heldReload->release(Reply::json({{"pending", true},
                                     {"id", stored["id"]},
                                     {"status", "PENDING"},
                                     {"created_at", stored["created_at"]}}));
    QTRY_COMPARE(contentOf(*app), QStringLiteral("status"));
    QVERIFY(requestScreenOf(*app)->statusCard()->offersWithdraw());
  }

  void conflictsBecomeToastsAndKeepTheReason_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("success");
    // Read from the same settings as the app, so the expected sentence follows the configured
    // address.
    const QString email = readAppSettings().supportEmail;
    QTest::newRow("no store") << Reply::error(409, QStringLiteral("NO_STORE_TO_DECIDE"), QStringLiteral("x"))
                              << "Your account has not joined a store, so there is no job to end. To delete your "
                                 "Corvel account, use the Delete your Corvel account button on the first screen, or "
                                 "email " + email + "."
                              << false;
    // A refusal by status code, but shown with success severity: a request is already waiting,
    // which is what the user wanted.
    QTest::newRow("pending") << Reply::error(409, QStringLiteral("DELETION_REQUEST_PENDING"), QStringLiteral("x"))
                             << "You already have a request waiting for approval." << true;
    QTest::newRow("server error") << Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x"))
                                  << "The server is having issues. Please try again shortly." << false;
  }
  // After a refusal the page reads the request again but keeps the typed reason, whereas a
  // successful send empties the field.
  void conflictsBecomeToastsAndKeepTheReason() {
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, success);
    auto app = openAt(json::array());
    QTRY_COMPARE(contentOf(*app), QStringLiteral("form"));
    typeReason(*app, QStringLiteral("Moving"));
    app->standIn->queueReplies("POST", requestPath, {reply});
    // Taken before the press, so the read that opened the page does not pass for the reload.
    const int readsBefore = requestsTo(*app, "GET");
    QVERIFY(app->click(QStringLiteral("deletion-request-send")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("deletion-send-confirm")));
    QTRY_VERIFY(toastSays(*app, toast, success ? InfoBarSeverity::success : InfoBarSeverity::error));
    QTRY_VERIFY(requestsTo(*app, "GET") >= readsBefore + 1);
    // The send button is disabled while a send is running, so the form is examined only once busy
    // has ended.
    QTRY_VERIFY(!requestScreenOf(*app)->isBusy());
    QCOMPARE(contentOf(*app), QStringLiteral("form"));
    QCOMPARE(requestScreenOf(*app)->form()->reason(), QStringLiteral("Moving"));
    QVERIFY(requestScreenOf(*app)->form()->sendButton()->isEnabled());
  }

  void aSecondPressWhileSendingSendsNothing() {
    auto app = openAt(json::array());
    QTRY_COMPARE(contentOf(*app), QStringLiteral("form"));
    // Declared after `app` and therefore destroyed before it, while the service it was made with
    // still exists.
    HeldRoute held(app->standIn.service(), "POST", requestPath);
    QVERIFY(app->click(QStringLiteral("deletion-request-send")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("deletion-send-confirm")));
    QVERIFY(held.waitForRequest());
    // The first dialog must be gone before the second press, or the later check for an open dialog
    // would find this one.
    QTRY_VERIFY(!dialogOpen(*app));
    DeletionRequestForm* form = requestScreenOf(*app)->form();
    QVERIFY(!form->sendButton()->isEnabled());
    QVERIFY(!form->reasonField()->isEnabled());
    (void)app->click(QStringLiteral("deletion-request-send"));
    // An absence cannot be polled for. Without this pause the next check could pass before a
    // second dialog had the chance to open.
    app->settle();
    QVERIFY(!dialogOpen(*app));
    held.release(Reply::json({{"pending", true}, {"id", "dr-9"}, {"status", "PENDING"}}, 201));
    QTRY_VERIFY(!requestScreenOf(*app)->isBusy());
    // Counted after the send has finished, so a second POST started by the extra press would show
    // up as 2.
    QCOMPARE(requestsTo(*app, "POST"), 1);
  }

  void cancelSendsNothing() {
    auto app = openAt(json::array());
    QTRY_COMPARE(contentOf(*app), QStringLiteral("form"));
    QVERIFY(app->click(QStringLiteral("deletion-request-send")));
    QVERIFY(pressWhenShown(*app, QStringLiteral("deletion-send-cancel")));
    QTRY_VERIFY(!dialogOpen(*app));
    // Gives a wrongly started request or toast time to appear before the checks that there is
    // none.
    app->settle();
    QCOMPARE(requestsTo(*app, "POST"), 0);
    QVERIFY(!requestScreenOf(*app)->isBusy());
    QVERIFY(toasts(*app).isEmpty());
  }

  void withdrawsAPendingRequest_data() {
    QTest::addColumn<Reply>("reply");  // status 0: the stand-in's own answer
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("content");
    QTest::newRow("withdrawn") << standInsOwnAnswer() << "Request withdrawn." << "form";
    QTest::newRow("refused") << Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x"))
                             << "The server is having issues. Please try again shortly." << "status";
  }
  void withdrawsAPendingRequest() {
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(QString, content);
    auto app = openAt(json::array({requestOf("PENDING")}));
    QTRY_COMPARE(contentOf(*app), QStringLiteral("status"));
    if (reply.status != 0) app->standIn->queueReplies("DELETE", requestPath, {reply});
    QVERIFY(app->click(QStringLiteral("deletion-request-withdraw")));
    QTRY_VERIFY(app->find(QStringLiteral("deletion-withdraw")));
    QCOMPARE(app->find<QLabel>(QStringLiteral("deletion-withdraw-body"))->text(),
             QStringLiteral("The request will be cancelled. You can send another one at any time."));
    QVERIFY(pressWhenShown(*app, QStringLiteral("deletion-withdraw-confirm")));
    QTRY_COMPARE(requestsTo(*app, "DELETE"), 1);
    QTRY_VERIFY(toastSays(*app, toast, reply.status == 0 ? InfoBarSeverity::success : InfoBarSeverity::error));
    QTRY_COMPARE(contentOf(*app), content);
    QTRY_VERIFY(!requestScreenOf(*app)->isBusy());
  }

  // A reply of the wrong shape is not read again by itself: the error stays until Retry.
  void aFailedReadShowsTheErrorWithRetry() {
    // Built by hand because `openAt` navigates at once, and the faulty reply has to be queued
    // before the page's first read.
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    ScreenFixture app(options);
    app.standIn->state().data()["deletion_requests"] = json::array();
    app.standIn->queueReplies("GET", requestPath, {Reply::json({{"pending", "yes"}})});
    app.window->show();
    app.go(QStringLiteral("/me/account/delete"));
    QTRY_COMPARE(contentOf(app), QStringLiteral("error"));
    QWidget* error = app.find(QStringLiteral("deletion-request-error"));
    QVERIFY(error && error->isVisible());
    QVERIFY(!error->findChild<QLabel*>(QStringLiteral("error-retry-message"))->text().isEmpty());
    QVERIFY(app.find(QStringLiteral("deletion-request-info"))->isVisible());
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    QTRY_COMPARE(contentOf(app), QStringLiteral("form"));
  }

  void theDeletionGuideSaysWhereToGoWhenItCannotOpen_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("not opened") << false;
  }
  void theDeletionGuideSaysWhereToGoWhenItCannotOpen() {
    QFETCH(bool, opens);
    auto app = openAt(json::array());
    QTRY_COMPARE(contentOf(*app), QStringLiteral("form"));
    QStringList opened;
    // Takes the place of the system's link opening: it notes the URL and returns whether opening
    // worked. `opened` is held by reference, so it must outlive the calls.
    const LinkOpener opener = [&opened, opens](const QString& url) {
      opened.push_back(url);
      return opens;
    };
    platform::spawn(openDeletionGuide(requestScreenOf(*app), opener), QStringLiteral("[test] "));
    app->settle();
    // Comparing whole lists checks the address and also that it was tried exactly once.
    QCOMPARE(opened, QStringList{readAppSettings().deletionGuideUrl});
    if (opens) {
      QVERIFY(!dialogOpen(*app));
      return;
    }
    // When the link cannot be opened, an error dialog gives the address in its message, so the
    // user can still go there by hand.
    QTRY_VERIFY(app->window->findChild<ResultDialog*>());
    QVERIFY(!app->window->findChild<ResultDialog*>()->isSuccess());
    QCOMPARE(app->window->findChild<QLabel*>(QStringLiteral("result-dialog-message"))->text(),
             "Could not open the page. Go directly to: " + readAppSettings().deletionGuideUrl);
  }

  // Both states of the page in both languages, for a person to look at.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    // An ordinary run stops here. With the variable set, two languages, three widths and two page
    // states make twelve pictures.
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        // The first two letters of the locale name, "en" or "vi", keep the file names of the two
        // languages apart.
        const QString lang = locale.name().left(2);
        auto rejected = openAt(json::array({requestOf("REJECTED", {{"note", "Bàn giao ca trước đã."}})}), width, locale);
        QTRY_COMPARE(contentOf(*rejected), QStringLiteral("form"));
        rejected->settle();
        rejected->window->grab().save(folder + QStringLiteral("/deletion-request-form-%1-%2.png").arg(lang).arg(width));
        // The request in this picture is APPROVED, so the card shows the decided line and no
        // withdraw button.
        auto pending = openAt(json::array({requestOf("APPROVED")}), width, locale);
        QTRY_COMPARE(contentOf(*pending), QStringLiteral("status"));
        pending->settle();
        pending->window->grab().save(folder + QStringLiteral("/deletion-request-status-%1-%2.png").arg(lang).arg(width));
      }
    }
  }
};

CORVEL_TEST(DeletionRequestScreenTest);

#include "tst_deletion_request_screen.moc"
