// The support chat page on the stand-in: what it shows for each state of the conversation, the
// composer, sessions, the socket and the app's return to the front, and its pictures.

#include "app/auth/auth_providers.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/features/support/support_chat_screen.h"
#include "app/features/support/support_composer.h"
#include "app/features/support/support_message_bubble.h"
#include "app/features/support/support_message_list.h"
#include "app/features/support/support_providers.h"
#include "app/features/support/support_resolved_banner.h"
#include "app/features/support/support_session_bar.h"
#include "app/features/support/support_socket.h"
#include "app/ui/app_text_field.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/pill_button.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/features/support/support_chat_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace corvel;
using namespace corvel::support_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace support_screen_test {

const QString messagesPath = QStringLiteral("/me/support/messages");
// The inbox request has the same text as the app route that openChat goes to, but in the counts
// below it means the request to the service.
const QString inboxPath = QStringLiteral("/me/support");

// A widget that does not exist counts as not shown, so a negated check passes both for an absent
// widget and for one that is hidden. isVisible also needs the widget's parents to be visible.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

SupportChatScreen* chatOf(ScreenFixture& app) { return app.find<SupportChatScreen>(QStringLiteral("support-chat-screen")); }

// The count runs from the start of the fixture, so tests that look for a change take a baseline
// first and compare against baseline plus n. The cast to int lets QCOMPARE take plain literals,
// since it wants the same type on both sides.
int requestsTo(ScreenFixture& app, const char* method, const QString& path) {
  return static_cast<int>(app.standIn->requestsTo(method, path).size());
}

// Opens the chat and waits for its first full load to end. Its socket goes to the stand-in.
SupportChatScreen* openChat(ScreenFixture& app) {
  AppSettings settings;
  settings.apiBaseUrl = app.standIn.apiBaseUrl();
  settings.wsBaseUrl = app.standIn.wsBaseUrl();
  configureBaseUrls(settings);
  app.go(QStringLiteral("/me/support"));
  SupportChatScreen* chat = nullptr;
  // The lambda assigns chat anew on each poll, and a page that is not there yet ends the condition
  // before its controller is touched. A timeout gives null, which callers turn into a failure with
  // QVERIFY. A load that ends in an error also clears loading, so the page comes back in that case
  // too.
  if (!QTest::qWaitFor([&] { return (chat = chatOf(app)) && !chat->controller()->state().loading; })) return nullptr;
  app.settle();
  return chat;
}

// English is the default because most tests compare exact English texts; the pictures pass their
// own locale.
ScreenOptions chatOptions(QSize size = {1280, 800}, const QLocale& locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.size = size;
  options.locale = locale;
  return options;
}

// The fixture belongs to the calling test, so it is torn down at the end of that test even when a
// QVERIFY returns early.
std::unique_ptr<ScreenFixture> englishApp(QSize size = {1280, 800}, bool withStore = true) {
  ScreenOptions options = chatOptions(size);
  options.withStore = withStore;
  return std::make_unique<ScreenFixture>(std::move(options));
}

// The keys follow the order of the list from top to bottom, so last() is the newest message.
QStringList shownKeys(SupportChatScreen* chat) { return chat->messageList()->list()->keys(); }

// Gives the top dialog only once it can be used: null while its route is still opening or shows a
// snapshot, and null when the surface is of another type. Callers therefore poll it with
// QTRY_VERIFY before they click a button in it.
template <typename T>
T* dialogOnTop(ScreenFixture& app) {
  OverlayHost* host = OverlayHost::of(app.window.get());
  ModalRoute* route = host ? host->topRoute() : nullptr;
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<T*>(route->surface());
}

}  // namespace support_screen_test

using namespace support_screen_test;

// Each test builds its own fixture, so changes to the stored conversation do not reach the next
// one. Qt Test runs the private slots as tests and calls a slot ending in _data first to get the
// rows for its namesake.
class SupportChatScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this once before the first test, so the test CA is trusted before any fixture
  // connects.
  void initTestCase() { test::trustTestCa(); }

  void theCurrentSessionShowsNewestAtTheBottom() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QCOMPARE(chat->messageList()->shown(), SupportMessageList::Shown::messages);
    // The stored ids run newest first while the list runs oldest first, so the two are compared
    // crosswise: with a page of n messages, the last key is stored id 0 and the first key is
    // stored id n - 1.
    const QStringList stored = storedMessageIds(app->standIn.service());
    const QStringList keys = shownKeys(chat);
    QCOMPARE(keys.size(), supportMessagePageSize);
    QCOMPARE(keys.last(), QStringLiteral("support-message-") + stored.first());
    QCOMPARE(keys.first(), QStringLiteral("support-message-") + stored.at(supportMessagePageSize - 1));
    QVERIFY(isShown(*app, QStringLiteral("support-load-older")));
    QVERIFY(isShown(*app, QStringLiteral("support-composer")));
    QVERIFY(isShown(*app, QStringLiteral("support-conversation-panel")));
    QVERIFY(!isShown(*app, QStringLiteral("support-resolved-banner")));
    // The view sits at the newest message.
    QScrollBar* bar = chat->messageList()->scroll()->verticalScrollBar();
    // Polled, because the scroll range can still change while the bubbles are laid out.
    QTRY_COMPARE(bar->value(), bar->maximum());
    // A support message names its sender, an own one speaks as "You".
    auto* support = chat->messageList()->list()->childFor(keys.last());
    QCOMPARE(support->accessibleName(), QStringLiteral("Trần Thu Hà"));
    const QStringList chips = chat->sessionBar()->chipLabels();
    QCOMPARE(chips, QStringList{QStringLiteral("Assigned to: Trần Thu Hà")});
    QVERIFY(isShown(*app, QStringLiteral("support-session-picker")));

    // One click must bring in the whole rest of the conversation. With nothing older left, the
    // button goes away.
    QVERIFY(app->click(QStringLiteral("support-load-older")));
    QTRY_COMPARE(shownKeys(chat).size(), stored.size());
    QVERIFY(!isShown(*app, QStringLiteral("support-load-older")));
  }

  void everyControlHasAnAccessibleName() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QCOMPARE(app->find(QStringLiteral("support-back"))->accessibleName(), QStringLiteral("Back"));
    QCOMPARE(app->find(QStringLiteral("support-refresh"))->accessibleName(), QStringLiteral("Refresh"));
    QCOMPARE(app->find(QStringLiteral("support-send"))->accessibleName(), QStringLiteral("Send"));
    QCOMPARE(app->find(QStringLiteral("support-load-older"))->accessibleName(), QStringLiteral("Load older messages"));
    // The name is checked on the inner input widget, as that is the one that takes the focus and
    // is read out, not the field around it.
    QCOMPARE(chat->composer()->field()->inputWidget()->accessibleName(), QStringLiteral("What do you need help with?"));
    QCOMPARE(chat->sessionBar()->picker()->picker()->accessibleName(), QStringLiteral("Support session"));
  }

  void sendingAddsTheBubbleAndClearsTheComposer() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QVERIFY(app->type(QStringLiteral("support-composer"), QStringLiteral("May in khong chay")));
    QVERIFY(app->click(QStringLiteral("support-send")));
    QTRY_COMPARE(requestsTo(*app, "POST", messagesPath), 1);
    QTRY_VERIFY(chat->composer()->text().isEmpty());
    // The id is read only after the request has arrived, because the new message is then the first
    // in the stored order.
    const QString sent = storedMessageIds(app->standIn.service()).first();
    QTRY_COMPARE(shownKeys(chat).last(), QStringLiteral("support-message-") + sent);
    auto* own = chat->messageList()->list()->childFor(shownKeys(chat).last());
    QCOMPARE(own->accessibleName(), QStringLiteral("You"));
    auto* bubble = qobject_cast<SupportMessageBubble*>(own);
    QVERIFY(bubble->body()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // A bubble may take at most 80 % of the window's width, here 0.8 * 1280 = 1024 pixels.
    QVERIFY(bubble->box()->width() <= 0.8 * 1280);
  }

  void aFailedSendOffersARetryWithTheTextKept() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    app->standIn->queueReplies("POST", messagesPath,
                               {Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("Bảo trì"))});
    QVERIFY(app->type(QStringLiteral("support-composer"), QStringLiteral("Xin chao")));
    QVERIFY(app->click(QStringLiteral("support-send")));
    QTRY_VERIFY(dialogOnTop<ResultDialog>(*app));
    auto* message = app->find<QLabel>(QStringLiteral("result-dialog-message"));
    // Only the start is compared; what follows the sentence is the reason for the failure.
    QVERIFY(message->text().startsWith(QStringLiteral("Could not send the message. ")));
    QCOMPARE(chat->composer()->text(), QStringLiteral("Xin chao"));
    QVERIFY(app->click(QStringLiteral("result-dialog-retry")));
    QTRY_COMPARE(requestsTo(*app, "POST", messagesPath), 2);
    QTRY_VERIFY(chat->composer()->text().isEmpty());
    const QList<Request> posts = app->standIn->requestsTo("POST", messagesPath);
    // The retry must carry the id of the first try. With a fresh id the service could not tell a
    // repeated send from a second message with the same text.
    QCOMPARE(posts.at(0).jsonText("client_request_id"), posts.at(1).jsonText("client_request_id"));
  }

  void theComposerCountsCodePoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("note");
    QTest::addColumn<bool>("sendEnabled");
    // The note starts at 3600 characters, 90 % of the limit of 4000, so 3599 is the last length
    // without it.
    QTest::newRow("3599") << QString(3599, u'a') << false << true;
    QTest::newRow("3600") << QString(3600, u'a') << true << true;
    QString emoji;
    // Each emoji is one code point but two UTF-16 units, so this text has a QString size of 7200.
    // Counted in units it would be over the limit and the note would give another number; counted
    // in code points it is 3600, like the row above.
    for (int i = 0; i < 3600; ++i) emoji += QString::fromUtf8("😀");
    QTest::newRow("3600 emoji") << emoji << true << true;
    // Spaces alone do not count as a message, so sending stays off just as for an empty text.
    QTest::newRow("spaces only") << QStringLiteral("     ") << false << false;
    QTest::newRow("empty") << QString() << false << false;
  }
  void theComposerCountsCodePoints() {
    QFETCH(QString, text);
    QFETCH(bool, note);
    QFETCH(bool, sendEnabled);
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    chat->composer()->field()->setText(text);
    app->settle();
    QCOMPARE(chat->composer()->sendButton()->isEnabled(), sendEnabled);
    const QString expected = QStringLiteral("At most 4000 characters (currently 3600).");
    bool noteShown = false;
    // The note is looked for by its exact text among all labels below the field, and a label that
    // holds the text but is hidden does not count.
    for (QLabel* label : chat->composer()->field()->findChildren<QLabel*>()) {
      noteShown |= label->isVisible() && label->text() == expected;
    }
    QCOMPARE(noteShown, note);
  }

  void aTextOverTheLimitIsNotSent() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    const QStringList before = shownKeys(chat);
    // Set by code, the text can go past the limit that typing is held to, which is how the
    // composer gets to hold 4001 characters here.
    chat->composer()->field()->setText(QString(4001, u'a'));
    app->settle();
    QVERIFY(app->click(QStringLiteral("support-send")));
    app->settle();
    QCOMPARE(requestsTo(*app, "POST", messagesPath), 0);
    // An unchanged list shows that no bubble was added for the refused text, not even for a moment
    // that lasted until now.
    QCOMPARE(shownKeys(chat), before);
    QVERIFY(!chat->controller()->state().sending);
    // Typed by hand, the field takes no more than 4000.
    QPlainTextEdit* edit = chat->composer()->field()->textEdit();
    chat->composer()->field()->setText(QString(3999, u'a'));
    edit->setFocus();
    // The cursor goes to the end so that the typed letters follow the 3999 already there. Only b
    // fits, making 4000; c and d are dropped.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral("bcd"));
    QCOMPARE(chat->composer()->text(), QString(3999, u'a') + u'b');
  }

  void oneSessionShowsNoPicker() {
    auto app = englishApp();
    // The other sessions are removed before the page opens, because its first load reads the list
    // of sessions.
    keepOnlyCurrentSession(app->standIn.service());
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    // Waiting for a chip makes sure the bar has its content before the missing picker is checked;
    // an empty bar would have no picker either.
    QTRY_VERIFY(!chat->sessionBar()->chipLabels().isEmpty());
    QVERIFY(!isShown(*app, QStringLiteral("support-session-picker")));
    QVERIFY(isShown(*app, QStringLiteral("support-session-bar")));
  }

  void aPastSessionShowsItsBannerAndTheWayBack() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    chat->sessionBar()->picker()->picker()->setCurrentIndex(2);
    // Qt's combo boxes send activated only for a choice made by the user, so setting the index is
    // not enough and the signal is emitted by hand.
    Q_EMIT chat->sessionBar()->picker()->picker()->activated(2);
    // The button back to the current session shows that the switch has happened. Only then does
    // the end of loading belong to the past session and not to the first load.
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-back-to-current")));
    QTRY_VERIFY(!chat->controller()->state().loading);
    app->settle();
    QCOMPARE(chat->controller()->state().viewedSessionId, std::optional<QString>(QStringLiteral("inbox-demo-s1")));
    QCOMPARE(shownKeys(chat).size(), storedMessageIds(app->standIn.service(), QStringLiteral("inbox-demo-s1")).size());
    QVERIFY(!isShown(*app, QStringLiteral("support-composer")));
    QVERIFY(isShown(*app, QStringLiteral("support-resolved-banner")));
    const QString banner = app->find<SupportResolvedBanner>(QStringLiteral("support-resolved-banner"))->text();
    QVERIFY2(banner.startsWith(QStringLiteral("Lê Quang Huy closed support session #1. ")), qPrintable(banner));
    QVERIFY(chat->sessionBar()->chipLabels().isEmpty());

    QVERIFY(app->click(QStringLiteral("support-back-to-current")));
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-composer")));
    // No viewed session id means that the current session is shown.
    QVERIFY(!chat->controller()->state().viewedSessionId);
    QVERIFY(!isShown(*app, QStringLiteral("support-resolved-banner")));
  }

  void aClosedSessionOffersANewOne() {
    auto app = englishApp();
    // The session closed 6 days and 60 seconds ago, and the banner gives 1 day left. The extra
    // minute keeps the time off a whole-day boundary, so the seconds the test takes cannot change
    // the count. No name is passed, and the banner says "Support" in its place.
    resolveCurrentSession(app->standIn.service(), QDateTime::currentDateTimeUtc().addDays(-6).addSecs(-60));
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-new-session")));
    QVERIFY(!isShown(*app, QStringLiteral("support-composer")));
    const QString banner = app->find<SupportResolvedBanner>(QStringLiteral("support-resolved-banner"))->text();
    QCOMPARE(banner, QStringLiteral("Support closed session #3. This session’s history will be permanently deleted "
                                    "in 1 days. Sending a message opens a NEW support session."));
    QVERIFY(chat->sessionBar()->chipLabels().contains(QStringLiteral("Session #3 closed")));

    QVERIFY(app->click(QStringLiteral("support-new-session")));
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-composer")));
    QVERIFY(!isShown(*app, QStringLiteral("support-resolved-banner")));
    QCOMPARE(chat->messageList()->shown(), SupportMessageList::Shown::empty);
    // Reloads while the closed session is still the newest keep the new conversation empty.
    test::runTask(chat->controller()->silentReloadSupport());
    QVERIFY(app->click(QStringLiteral("support-refresh")));
    QTRY_VERIFY(!chat->controller()->state().loading);
    app->settle();
    QCOMPARE(chat->messageList()->shown(), SupportMessageList::Shown::empty);
    QVERIFY(isShown(*app, QStringLiteral("support-composer")));
    QVERIFY(!isShown(*app, QStringLiteral("support-resolved-banner")));
  }

  void noIdentityShowsTheContactCard_data() {
    QTest::addColumn<bool>("onSend");
    // The person is missing either from the start or only once the page has loaded. The second row
    // reaches the same card through a refused send.
    QTest::newRow("on load") << false;
    QTest::newRow("on send") << true;
  }
  void noIdentityShowsTheContactCard() {
    QFETCH(bool, onSend);
    auto app = englishApp();
    // This has to come before openChat, so that the first load already finds no person.
    if (!onSend) dropDemoPerson(app->standIn.service());
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    if (onSend) {
      dropDemoPerson(app->standIn.service());
      QVERIFY(app->type(QStringLiteral("support-composer"), QStringLiteral("Xin chao")));
      QVERIFY(app->click(QStringLiteral("support-send")));
    }
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-no-identity")));
    QVERIFY(!isShown(*app, QStringLiteral("support-composer")));
    QVERIFY(!isShown(*app, QStringLiteral("support-new-session")));
    QTRY_VERIFY(isShown(*app, QStringLiteral("support-contact-panel")));
    // Unlike the 503 in the retry test, this failure changes the page itself and must not open a
    // dialog that offers a retry.
    QVERIFY(!dialogOnTop<ResultDialog>(*app));
  }

  void aFailedLoadShowsRetry() {
    auto app = englishApp();
    // A refusal of the sessions request alone puts the whole list in its error state. The single
    // queued reply is used up by then, so the retry loads normally.
    app->standIn->queueReplies("GET", QStringLiteral("/me/support/sessions"),
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QCOMPARE(chat->messageList()->shown(), SupportMessageList::Shown::error);
    QVERIFY(app->click(QStringLiteral("support-retry")));
    QTRY_COMPARE(chat->messageList()->shown(), SupportMessageList::Shown::messages);
  }

  void backGoesToTheProfileOrTheNoStorePage_data() {
    QTest::addColumn<bool>("withStore");
    QTest::addColumn<QString>("target");
    QTest::newRow("with a store") << true << "/me";
    QTest::newRow("without a store") << false << "/no-store";
  }
  void backGoesToTheProfileOrTheNoStorePage() {
    QFETCH(bool, withStore);
    QFETCH(QString, target);
    // The rule is checked twice: here on the function by itself, where any store id will do, and
    // below by a click on the page.
    QCOMPARE(supportBackTarget(withStore ? std::optional<QString>(QStringLiteral("s")) : std::nullopt),
             target);
    auto app = englishApp({1280, 800}, withStore);
    QVERIFY(openChat(*app));
    QVERIFY(app->click(QStringLiteral("support-back")));
    QTRY_COMPARE(app->location(), target);
  }

  void socketEventsReloadAndRefreshTheInbox_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("refreshesInbox");
    // A new message reloads only the messages, while a closed session also asks for the inbox
    // again.
    QTest::newRow("message") << "support.message" << false;
    QTest::newRow("resolved") << "support.resolved" << true;
  }
  void socketEventsReloadAndRefreshTheInbox() {
    QFETCH(QString, type);
    QFETCH(bool, refreshesInbox);
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    // The service's end of the socket and the page's channel are both awaited, since an event sent
    // before the page listens would be lost.
    devservice::ServerSocket* socket = app->standIn.waitForSocket(QStringLiteral("/ws/support/inbox-demo"));
    QVERIFY(socket);
    QTRY_VERIFY(chat->socket()->hasChannel());
    // The reads of the first load have refreshed the inbox.
    QTRY_VERIFY(requestsTo(*app, "GET", inboxPath) >= 2);
    app->settle();
    // Baselines are taken only after the first load has gone quiet; a late request from it would
    // otherwise be counted as an effect of the event.
    const int pages = requestsTo(*app, "GET", messagesPath);
    const int inboxes = requestsTo(*app, "GET", inboxPath);
    const int reads = requestsTo(*app, "POST", QStringLiteral("/me/support/read"));
    socket->sendJson({{"type", type.toStdString()}});
    QTRY_COMPARE(requestsTo(*app, "GET", messagesPath), pages + 1);
    QTRY_COMPARE(requestsTo(*app, "GET", inboxPath), inboxes + (refreshesInbox ? 1 : 0));
    // QTRY_COMPARE stops at the first match, so a surplus request could still follow. The extra
    // rounds give it time to arrive before the counts are compared once more.
    for (int i = 0; i < 3; ++i) app->settle();
    // Nothing new came: no read marked, the inbox as the event asks.
    QCOMPARE(requestsTo(*app, "GET", inboxPath), inboxes + (refreshesInbox ? 1 : 0));
    QCOMPARE(requestsTo(*app, "POST", QStringLiteral("/me/support/read")), reads);

    // The event carries only its type, so the message has to be in the store before it is sent;
    // the page finds it by reloading.
    addSupportMessage(app->standIn.service(), QStringLiteral("ev-1"), QString::fromLatin1(currentSession));
    socket->sendJson({{"type", "support.message"}});
    QTRY_COMPARE(shownKeys(chat).last(), QStringLiteral("support-message-ev-1"));
    // Marking as read takes two requests each time, as on the first load, hence the baseline plus
    // 2.
    QTRY_COMPARE(requestsTo(*app, "POST", QStringLiteral("/me/support/read")), reads + 2);
  }

  void aResumeReconnectsThenReloads() {
    auto app = englishApp();
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QVERIFY(app->standIn.waitForSocket(QStringLiteral("/ws/support/inbox-demo")));
    QTRY_VERIFY(chat->socket()->hasChannel());
    // A socket handshake begins as an HTTP GET, so connections are counted like other requests.
    const int handshakes = requestsTo(*app, "GET", QStringLiteral("/ws/support/inbox-demo"));
    const int pages = requestsTo(*app, "GET", messagesPath);
    // The first signal only puts the app in the active state and must not count as a return.
    // Inactive and then active is the one real return, so exactly one more page load and one more
    // handshake are expected.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE(requestsTo(*app, "GET", messagesPath), pages + 1);
    QTRY_COMPARE(requestsTo(*app, "GET", QStringLiteral("/ws/support/inbox-demo")), handshakes + 1);
    QTRY_VERIFY(chat->socket()->hasChannel());
  }

  void everyMinuteASilentReloadAndClosingStopsIt() {
    // The scheduler is declared before the fixture, so it is destroyed after it. The override
    // holds only a raw pointer, and the page uses it until the fixture is gone.
    platform::VirtualScheduler scheduler;
    ScreenOptions options = chatOptions();
    options.overrides.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
    ScreenFixture app(std::move(options));
    // The QPointer turns null when the page is destroyed, which is how the test sees below that
    // leaving the route really deleted it.
    QPointer<SupportChatScreen> chat = openChat(app);
    QVERIFY(chat);
    const int pages = requestsTo(app, "GET", messagesPath);
    // One millisecond short of the period nothing may load; the next millisecond completes it and
    // brings exactly one reload.
    scheduler.advance(supportReloadPeriod - std::chrono::milliseconds(1));
    app.settle();
    QCOMPARE(requestsTo(app, "GET", messagesPath), pages);
    scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(requestsTo(app, "GET", messagesPath), pages + 1);
    app.settle();

    app.go(QStringLiteral("/me"));
    QTRY_VERIFY(!chat);
    // Two whole periods pass after the page is closed. A timer left running would raise the count
    // above the one reload seen before.
    scheduler.advance(supportReloadPeriod * 2);
    app.settle();
    QCOMPARE(requestsTo(app, "GET", messagesPath), pages + 1);
    QTRY_VERIFY(app.standIn->sockets(QStringLiteral("/ws/support/inbox-demo")).isEmpty());
  }

  void theUnreadCountKeepsItsValueWhileTheInboxRefreshes() {
    auto app = englishApp();
    // The reads wait: the inbox first loads with its unread messages.
    auto reads = std::make_shared<QList<Responder>>();
    app->standIn->routeAsync("POST", QStringLiteral("/me/support/read"),
                             [reads](const Request&, Responder responder) { reads->push_back(responder); });
    SupportChatScreen* chat = openChat(*app);
    QVERIFY(chat);
    QTRY_COMPARE(reads->size(), 2);
    QTRY_VERIFY(app->container->read(supportUnreadCountProvider) > 0);
    const int unread = app->container->read(supportUnreadCountProvider);
    // The inbox's reload after the read waits too.
    auto inboxes = std::make_shared<QList<Responder>>();
    // The inbox route is replaced only after its first load was answered normally, so there is a
    // count to keep. From here on its requests are held as well.
    app->standIn->routeAsync("GET", inboxPath,
                             [inboxes](const Request&, Responder responder) { inboxes->push_back(responder); });
    // Answering the reads makes the page ask for the inbox again, and that request stays open.
    for (const Responder& read : *reads) read.send(Reply::empty());
    QTRY_COMPARE(inboxes->size(), 1);
    app->settle();
    // While the reload is under way the old count must stand; falling to 0 and coming back would
    // make the badge flicker.
    QCOMPARE(app->container->read(supportUnreadCountProvider), unread);
    QVERIFY(app->container->read(supportInboxProvider).isLoading());
    inboxes->first().send(Reply::json({{"id", "inbox-demo"}, {"unread_chat", 0}, {"unread_notice", 0}}));
    QTRY_COMPARE(app->container->read(supportUnreadCountProvider), 0);
  }

  // Saves pictures to look at and compares none of them. It runs only when the folder is set: 2
  // locales times 3 widths times 4 states make 24 files, such as support-en-390-past.png.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        const QString name = QStringLiteral("%1/support-%2-%3").arg(folder, locale.bcp47Name()).arg(width);
        {
          ScreenFixture app(chatOptions({width, 900}, locale));
          SupportChatScreen* chat = openChat(app);
          QVERIFY(chat);
          // 3650 characters lie between the note's start at 3600 and the limit of 4000, so the
          // picture includes the note.
          chat->composer()->field()->setText(QString(3650, u'x'));
          app.settle();
          app.window->grab().save(name + QStringLiteral("-current.png"));
          chat->composer()->field()->setText(QString());
          // The session is chosen through the controller, so the picture does not depend on the
          // picker at each width.
          chat->controller()->selectSupportSession(QStringLiteral("inbox-demo-s1"));
          QTRY_VERIFY(!chat->controller()->state().loading);
          app.settle();
          app.window->grab().save(name + QStringLiteral("-past.png"));
        }
        {
          // Each changed conversation gets a fresh fixture, because the change must be in the
          // store before the page first loads.
          ScreenFixture app(chatOptions({width, 900}, locale));
          resolveCurrentSession(app.standIn.service(), QDateTime::currentDateTimeUtc().addSecs(-7200),
                                QStringLiteral("Trần Thu Hà"));
          QVERIFY(openChat(app));
          app.settle();
          app.window->grab().save(name + QStringLiteral("-closed.png"));
        }
        {
          ScreenFixture app(chatOptions({width, 900}, locale));
          dropDemoPerson(app.standIn.service());
          QVERIFY(openChat(app));
          // The contact panel can appear after the load itself has ended, so it is awaited before
          // the picture is taken.
          QTRY_VERIFY(isShown(app, QStringLiteral("support-contact-panel")));
          app.settle();
          app.window->grab().save(name + QStringLiteral("-no-identity.png"));
        }
      }
    }
  }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included below
// it; without that its meta-object code would be missing at link time.
CORVEL_TEST(SupportChatScreenTest);

#include "tst_support_chat_screen.moc"
