#include "app/core/net/api_client_provider.h"
#include "app/features/support/support_chat_controller.h"
#include "app/features/support/support_chat_times.h"
#include "app/features/support/support_message_merge.h"
#include "app/features/support/support_providers.h"
#include "platform/async/spawn.h"
#include "tests/features/support/support_chat_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace corvel;
using namespace corvel::support_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using nlohmann::json;

// Lets the test tables below carry an optional time as a column. It has to stand outside the
// namespaces, because it specializes a Qt template.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// "m3@s1" is message m3 of session s1.
QList<SupportMessage> supportMessagesOf(const QStringList& entries) {
  // Fields other than the id and the session keep their defaults. An entry such as "m3@" gives
  // message m3 with an empty session id, which the merge table uses for a message without a
  // session.
  QList<SupportMessage> messages;
  for (const QString& entry : entries) {
    SupportMessage message;
    message.id = entry.section(u'@', 0, 0);
    message.sessionId = entry.section(u'@', 1, 1);
    messages.push_back(message);
  }
  return messages;
}

QStringList supportIdsOf(const QList<SupportMessage>& messages) {
  QStringList ids;
  for (const SupportMessage& message : messages) ids << message.id;
  return ids;
}

// A page of the stand-in's shape.
json supportPageJson(const QStringList& entries) {
  // The entries keep their order, so a caller lists the newest first. All share one time, side and
  // body: the tests that use such a page compare ids alone.
  json page = json::array();
  for (const SupportMessage& message : supportMessagesOf(entries)) {
    page.push_back({{"id", message.id.toStdString()},
                    {"session_id", message.sessionId.toStdString()},
                    {"side", "PLATFORM"},
                    {"kind", "CHAT"},
                    {"body", "x"},
                    {"created_at", "2026-03-01T08:00:00Z"}});
  }
  return page;
}

// The chat's controller on the stand-in, as the screen makes it.
struct SupportChatRig {
  // The callback holds this rig's address, so the rig must stay where it was built while the
  // controller can still call it.
  explicit SupportChatRig(test::SignedInStandIn& fx)
      : controller(fx.container->read(supportRepositoryProvider), [this] { ++inboxRefreshes; }) {}

  // Declared before the controller, so that the counter is set before the controller is built and
  // still exists while the controller is destroyed.
  int inboxRefreshes = 0;
  SupportChatController controller;
};

int supportRequests(devservice::DevService& service, const QByteArray& method, const QString& path) {
  // Cast to int because QCOMPARE wants both sides of one type, and the tests compare with plain
  // int counts.
  return static_cast<int>(service.requestsTo(method, path).size());
}

// Ends the requests still in flight (a read marked after the test's last step), while the
// container they report to still exists, so that no task is left waiting for them.
void endSupportRequests(test::SignedInStandIn& fx) {
  const std::shared_ptr<QNetworkAccessManager> network = fx.container->read(networkAccessManagerProvider);
  // Ending one reply can lead to another request, so this goes on in rounds: abort what is there,
  // then let the handlers and deferred deletions run. It stops when a round began with no reply
  // and its events brought no new one. The limit of 20 keeps a controller that asks again and
  // again from hanging the cleanup.
  for (int round = 0; round < 20; ++round) {
    const QList<QNetworkReply*> replies = network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) reply->abort();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    if (replies.isEmpty() && network->findChildren<QNetworkReply*>().isEmpty()) break;
  }
}

// Pages are fetched and messages sent on this same path, so the counts below tell them apart by
// GET and POST.
const QString chatMessagesPath = QStringLiteral("/me/support/messages");
const QString chatSessionsPath = QStringLiteral("/me/support/sessions");
const QString chatReadPath = QStringLiteral("/me/support/read");

}  // namespace

// The rules of the chat without the screen: merging fresh pages, the days before a closed
// session's history goes, the times of messages.
class SupportChatRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void mergeKeepsOneSessionAndResetsOnAnother_data() {
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<bool>("reset");
    // Lists run newest first. The page brings m5, m4 and m3; of the shown messages m4 and m3 are
    // already there, so m2 and m1 follow, and each id appears once.
    QTest::newRow("same session: the page, then the older shown ones it lacks")
        << QStringList{"m5@s1", "m4@s1", "m3@s1"} << QStringList{"m4@s1", "m3@s1", "m2@s1", "m1@s1"}
        << QStringList{"m5", "m4", "m3", "m2", "m1"} << false;
    // Here reset is true: messages of s1 must not be carried on below a page that belongs to s2.
    QTest::newRow("another session: the page alone")
        << QStringList{"n1@s2"} << QStringList{"m2@s1", "m1@s1"} << QStringList{"n1"} << true;
    QTest::newRow("an empty page keeps what is shown")
        << QStringList{} << QStringList{"m2@s1", "m1@s1"} << QStringList{"m2", "m1"} << false;
    QTest::newRow("nothing shown yet") << QStringList{"m2@s1", "m1@s1"} << QStringList{} << QStringList{"m2", "m1"}
                                       << false;
    // m3 has an empty session id, which must not count as a change of session, or the shown m1
    // would be lost.
    QTest::newRow("a page without a session is no other session")
        << QStringList{"m3@", "m2@s1"} << QStringList{"m2@s1", "m1@s1"} << QStringList{"m3", "m2", "m1"} << false;
  }
  void mergeKeepsOneSessionAndResetsOnAnother() {
    QFETCH(QStringList, page);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, merged);
    QFETCH(bool, reset);
    const SupportMerge result = mergeSupportMessages(supportMessagesOf(page), supportMessagesOf(shown));
    QCOMPARE(supportIdsOf(result.messages), merged);
    QCOMPARE(result.reset, reset);
  }

  void sameMessageIdsComparesPlaceByPlace_data() {
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("same");
    // The ids agree while the sessions differ, s1 against s9, and the lists still count as the
    // same: the session takes no part in the comparison.
    QTest::newRow("equal") << QStringList{"m2@s1", "m1@s1"} << QStringList{"m2@s9", "m1@s9"} << true;
    QTest::newRow("another order") << QStringList{"m2@s1", "m1@s1"} << QStringList{"m1@s1", "m2@s1"} << false;
    QTest::newRow("one more") << QStringList{"m2@s1"} << QStringList{"m2@s1", "m1@s1"} << false;
    QTest::newRow("both empty") << QStringList{} << QStringList{} << true;
  }
  void sameMessageIdsComparesPlaceByPlace() {
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, same);
    QCOMPARE(sameMessageIds(supportMessagesOf(a), supportMessagesOf(b)), same);
  }

  void purgeDaysLeftCountsFromTheResolve_data() {
    QTest::addColumn<std::optional<QDateTime>>("resolvedAt");
    QTest::addColumn<int>("days");
    // The test function below builds the same instant again as its "now"; change both together, or
    // the expected days no longer fit.
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
    QTest::newRow("open") << std::optional<QDateTime>() << 7;
    QTest::newRow("just now") << std::optional(now) << 7;
    // What is left is 6 days, 23 hours and 59 minutes, and a part of a day counts as a whole one,
    // so the answer is 7.
    QTest::newRow("a minute ago") << std::optional(now.addSecs(-60)) << 7;
    QTest::newRow("6 days and 1 minute ago") << std::optional(now.addDays(-6).addSecs(-60)) << 1;
    // With 59 seconds left there is still one day to show; zero comes at exactly 7 days, as the
    // next row checks.
    QTest::newRow("59 seconds short of 7 days") << std::optional(now.addDays(-7).addSecs(59)) << 1;
    QTest::newRow("7 days ago") << std::optional(now.addDays(-7)) << 0;
    // The count stops at zero: 8 days after the resolve it is 0, not -1.
    QTest::newRow("8 days ago") << std::optional(now.addDays(-8)) << 0;
  }
  void purgeDaysLeftCountsFromTheResolve() {
    QFETCH(std::optional<QDateTime>, resolvedAt);
    QFETCH(int, days);
    SupportSession session;
    session.resolvedAt = resolvedAt;
    QCOMPARE(purgeDaysLeft(session, QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC)), days);
  }

  void supportMessageTimeShowsTheDateBeforeToday() {
    // These times are built in local time, as are the ones below, so the expected texts hold in
    // whatever time zone the test runs.
    const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 0)).toLocalTime();
    QCOMPARE(supportMessageTime(QDateTime(QDate(2026, 3, 14), QTime(8, 5)), now), QStringLiteral("08:05"));
    QCOMPARE(supportMessageTime(QDateTime(QDate(2026, 3, 13), QTime(23, 59)), now), QStringLiteral("13/03 23:59"));
    // The same day and month a year earlier still gets its date, so the whole date must be
    // compared. The year itself is not shown.
    QCOMPARE(supportMessageTime(QDateTime(QDate(2025, 3, 14), QTime(8, 5)), now), QStringLiteral("14/03 08:05"));
  }
};

// The chat's loads, reloads and sends against the stand-in.
class SupportChatControllerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }
  // Qt Test calls this before each test function and again for each row of a table, so rows do not
  // see each other's messages, queued replies or logged requests.
  void init() { fx = std::make_unique<test::SignedInStandIn>(); }
  void cleanup() {
    // Must come before the reset: it takes the network manager from the container that fx owns.
    // The rig is a local of the test function and is already gone by now.
    endSupportRequests(*fx);
    fx.reset();
  }

  void aFullLoadShowsTheNewestPageAndMarksItRead() {
    SupportChatRig rig(*fx);
    // A new controller counts as loading before anything was asked, which is also what holds back
    // a silent reload at that stage.
    QVERIFY(rig.controller.state().loading);
    runTask(rig.controller.loadSupportMessages());
    const SupportChatState& state = rig.controller.state();
    QVERIFY(!state.loading);
    QCOMPARE(supportIdsOf(state.messages), storedMessageIds(fx->service()).mid(0, supportMessagePageSize));
    // A full page is taken as a sign that there may be more; a shorter one would mean that the
    // conversation ends there.
    QCOMPARE(state.hasOlder, storedMessageIds(fx->service()).size() >= supportMessagePageSize);
    QCOMPARE(state.sessions.first().id, QString::fromLatin1(currentSession));
    // Polled, because the page is marked read apart from the load, and the refresh may come after
    // the load's task has ended.
    QTRY_COMPARE(rig.inboxRefreshes, 1);
    QCOMPARE(supportRequests(fx->service(), "POST", chatReadPath), 2);
  }

  void olderPagesAppendWhatIsNotShown() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(rig.controller.state().hasOlder);
    runTask(rig.controller.loadOlderSupportMessages());
    // One older page has to complete the list, so the demo conversation must end within its second
    // page. Comparing with the whole store also catches a message shown twice or out of order.
    QCOMPARE(supportIdsOf(rig.controller.state().messages), storedMessageIds(fx->service()));
    QVERIFY(!rig.controller.state().hasOlder);
    QVERIFY(!rig.controller.state().loadingOlder);
  }

  void aSilentReloadWithTheSameIdsChangesNothing() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    // Waits until the first load's read is done. Otherwise its request or refresh could come in
    // later and be taken for an effect of the silent reload.
    QTRY_COMPARE(rig.inboxRefreshes, 1);
    const int reads = supportRequests(fx->service(), "POST", chatReadPath);
    QSignalSpy changes(&rig.controller, &SupportChatController::changed);
    const int pages = supportRequests(fx->service(), "GET", chatMessagesPath);
    runTask(rig.controller.silentReloadSupport());
    // Shows that the page was really fetched; without this the checks below would also pass for a
    // reload that did nothing.
    QCOMPARE(supportRequests(fx->service(), "GET", chatMessagesPath), pages + 1);
    // Gives a late signal or read request the chance to appear before the test says that there is
    // none.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(supportRequests(fx->service(), "POST", chatReadPath), reads);
    QCOMPARE(rig.inboxRefreshes, 1);
  }

  void aSilentReloadMergesTheSameSessionAndResetsOnANewOne() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    const QStringList before = supportIdsOf(rig.controller.state().messages);
    addSupportMessage(fx->service(), QStringLiteral("new-1"), QString::fromLatin1(currentSession));
    runTask(rig.controller.silentReloadSupport());
    // The new message goes on top and the earlier page stays whole, so the list may grow beyond
    // one page.
    QCOMPARE(supportIdsOf(rig.controller.state().messages), QStringList{"new-1"} + before);
    QVERIFY(rig.controller.state().hasOlder);
    QTRY_COMPARE(rig.inboxRefreshes, 2);  // read again

    addSupportSession(fx->service(), QStringLiteral("inbox-demo-s4"), 4);
    addSupportMessage(fx->service(), QStringLiteral("s4-1"), QStringLiteral("inbox-demo-s4"));
    const int sessionLoads = supportRequests(fx->service(), "GET", chatSessionsPath);
    runTask(rig.controller.silentReloadSupport());
    // Now the list is replaced by the fetched page: s4-1, new-1 and the 48 newest of the earlier
    // ones make 50. A merge would have kept the two oldest as well.
    QCOMPARE(supportIdsOf(rig.controller.state().messages), QStringList{"s4-1"} + QStringList{"new-1"} + before.mid(0, 48));
    QVERIFY(rig.controller.state().hasOlder);
    // The session list is fetched after the page has been shown, so both checks wait for it.
    QTRY_COMPARE(supportRequests(fx->service(), "GET", chatSessionsPath), sessionLoads + 1);
    QTRY_COMPARE(rig.controller.state().sessions.first().id, QStringLiteral("inbox-demo-s4"));
  }

  void aNewSessionStaysEmptyWhileTheClosedOneIsNewest() {
    // Resolved before the load, so that the controller already knows the session as closed when
    // the new one is started.
    resolveCurrentSession(fx->service(), QDateTime::currentDateTimeUtc().addSecs(-3600), QStringLiteral("Hà"));
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    rig.controller.startNewSupportSession();
    QVERIFY(rig.controller.state().newSessionPending);
    QCOMPARE(rig.controller.state().closedSessionId, std::optional<QString>(QString::fromLatin1(currentSession)));
    QVERIFY(rig.controller.state().messages.isEmpty());

    // A late message in the closed session must not bring the old conversation back. The silent
    // reload and the full load are both tried, since each handles its page in its own way.
    addSupportMessage(fx->service(), QStringLiteral("late-1"), QString::fromLatin1(currentSession));
    runTask(rig.controller.silentReloadSupport());
    QVERIFY(rig.controller.state().messages.isEmpty());
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(rig.controller.state().messages.isEmpty());
    QVERIFY(!rig.controller.state().hasOlder);
    QVERIFY(rig.controller.state().newSessionPending);

    // The first message opens the new session on the server: it alone is shown.
    const SupportSendResult sent = runTask(rig.controller.sendSupportMessage(QStringLiteral("  Xin chao  ")));
    QVERIFY(sent.sent);
    const SupportChatState& state = rig.controller.state();
    QCOMPARE(state.messages.size(), 1);
    // The spaces around the text are cut off before it is sent.
    QCOMPARE(state.messages.first().body, QStringLiteral("Xin chao"));
    QVERIFY(state.messages.first().sessionId != QString::fromLatin1(currentSession));
    QVERIFY(!state.newSessionPending);
    QVERIFY(!state.closedSessionId);
  }

  // Unlike the test before, the user has not asked for a new session: the controller learns of it
  // from the session id of the stored message.
  void aSendFiledUnderANewSessionShowsOnlyItAndReloadsTheSessions() {
    resolveCurrentSession(fx->service(), QDateTime::currentDateTimeUtc().addSecs(-3600));
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(rig.controller.state().hasOlder);
    const int sessionLoads = supportRequests(fx->service(), "GET", chatSessionsPath);
    const int refreshes = rig.inboxRefreshes;
    QVERIFY(runTask(rig.controller.sendSupportMessage(QStringLiteral("Con loi"))).sent);
    const SupportChatState& state = rig.controller.state();
    QCOMPARE(supportIdsOf(state.messages), storedMessageIds(fx->service()).mid(0, 1));
    QVERIFY(!state.hasOlder);
    QVERIFY(rig.inboxRefreshes > refreshes);
    QTRY_COMPARE(supportRequests(fx->service(), "GET", chatSessionsPath), sessionLoads + 1);
    // The demo conversation starts with three sessions, and the one opened by this message is the
    // fourth.
    QTRY_COMPARE(rig.controller.state().sessions.size(), 4);
  }

  void aSendAlreadyFetchedIsShownOnce() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    // An earlier attempt with this key reached the server, and a reload brought it in.
    addSupportMessage(fx->service(), QStringLiteral("mine-1"), QString::fromLatin1(currentSession), false,
                      rig.controller.sendKey());
    runTask(rig.controller.silentReloadSupport());
    QCOMPARE(rig.controller.state().messages.first().id, QStringLiteral("mine-1"));
    const qsizetype shown = rig.controller.state().messages.size();
    // The text equals the body that addSupportMessage made from the id, and the key is the one
    // already stored. The service therefore answers with mine-1 instead of storing a second
    // message, and the controller must find it in its list.
    QVERIFY(runTask(rig.controller.sendSupportMessage(QStringLiteral("Tin mine-1"))).sent);
    QCOMPARE(rig.controller.state().messages.size(), shown);
    QCOMPARE(rig.controller.state().messages.first().id, QStringLiteral("mine-1"));
  }

  void nothingIsSentForAnEmptyOrTooLongText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces only") << QStringLiteral("   \n ");
    // One more than the longest text allowed.
    QTest::newRow("4001 code points") << QString(4001, u'a');
    QString emoji;
    for (int i = 0; i < 4001; ++i) emoji += QString::fromUtf8("😀");
    QTest::newRow("4001 emoji") << emoji;
  }
  void nothingIsSentForAnEmptyOrTooLongText() {
    QFETCH(QString, text);
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    const qsizetype shown = rig.controller.state().messages.size();
    QVERIFY(!runTask(rig.controller.sendSupportMessage(text)).sent);
    // The text is refused before any request is made, so the service's log stays empty.
    QCOMPARE(supportRequests(fx->service(), "POST", chatMessagesPath), 0);
    QCOMPARE(rig.controller.state().messages.size(), shown);
    QVERIFY(!rig.controller.state().sending);
  }

  // Each of these emoji takes two UTF-16 units, so the text has a QString size of twice the limit.
  // It passes because code points are counted; a check on size() would refuse it.
  void fourThousandEmojiAreSent() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    QString emoji;
    for (int i = 0; i < supportMessageMaxLength; ++i) emoji += QString::fromUtf8("😀");
    QVERIFY(runTask(rig.controller.sendSupportMessage(emoji)).sent);
    QCOMPARE(rig.controller.state().messages.first().body, emoji);
  }

  // A send whose answer was lost, then sent again: an edited text goes with a new key (and is
  // stored as a second message), the same text with the same key (and is stored once).
  void theSendKeyFollowsTheText_data() {
    QTest::addColumn<QString>("again");
    QTest::addColumn<bool>("newKey");
    QTest::newRow("edited") << QStringLiteral("Xin chao, may in hong") << true;
    QTest::newRow("the same text") << QStringLiteral("Xin chao") << false;
    QTest::newRow("the same text, other spaces") << QStringLiteral("  Xin chao ") << false;
  }
  void theSendKeyFollowsTheText() {
    QFETCH(QString, again);
    QFETCH(bool, newKey);
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    const qsizetype stored = storedMessageIds(fx->service()).size();
    // The service stores the message and then drops the answer, so the controller cannot tell
    // whether the send worked.
    fx->service().dropAfterProcessing("POST", chatMessagesPath);
    const SupportSendResult lost = runTask(rig.controller.sendSupportMessage(QStringLiteral("Xin chao")));
    QVERIFY(!lost.sent);
    QVERIFY(lost.failure);
    QVERIFY(!rig.controller.state().sending);
    QVERIFY(runTask(rig.controller.sendSupportMessage(again)).sent);

    const QList<Request> posts = fx->service().requestsTo("POST", chatMessagesPath);
    QCOMPARE(posts.size(), 2);
    // A missing key becomes an empty text, which the check on the first one catches; two missing
    // keys would otherwise pass as equal.
    const QString first = posts.at(0).jsonText("client_request_id").value_or(QString());
    const QString second = posts.at(1).jsonText("client_request_id").value_or(QString());
    QVERIFY(!first.isEmpty());
    QCOMPARE(first != second, newKey);
    // The lost send has already stored one message. An edited text brings a new key and a second
    // message, so 2 are added; the same key finds the first again, so 1 is.
    QCOMPARE(storedMessageIds(fx->service()).size(), stored + (newKey ? 2 : 1));
    // After the success the next message gets a key of its own.
    QVERIFY(rig.controller.sendKey() != second);
  }

  void aSendRefusedForWantOfAnIdentitySetsTheError() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    // Done after the load, so that the send is the first step to be refused.
    dropDemoPerson(fx->service());
    const SupportSendResult result = runTask(rig.controller.sendSupportMessage(QStringLiteral("Xin chao")));
    QVERIFY(!result.sent);
    // This refusal goes into the state's error, and failure stays empty; a lost answer, as in the
    // test above, sets failure instead.
    QVERIFY(!result.failure);
    QVERIFY(isNoIdentityError(rig.controller.state().error));
    QVERIFY(!rig.controller.state().sending);
  }

  void isNoIdentityErrorNeedsTheCodeInAReply() {
    dropDemoPerson(fx->service());
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(isNoIdentityError(rig.controller.state().error));
    QVERIFY(!isNoIdentityError(nullptr));
    // The words alone are not enough, neither as the text of another exception nor, below, as the
    // message of a reply with a different code.
    QVERIFY(!isNoIdentityError(std::make_exception_ptr(std::runtime_error("NO_IDENTITY"))));
    fx->service().queueReplies("GET", chatMessagesPath,
                               {Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("NO_IDENTITY"))});
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(rig.controller.state().error);
    QVERIFY(!isNoIdentityError(rig.controller.state().error));
  }

  // A slow page of the session picked first lands after another was picked: it is dropped.
  void aLatePageOfAnotherSessionIsDropped_data() {
    QTest::addColumn<QString>("late");  // "full" or "silent"
    QTest::newRow("a full load") << QStringLiteral("full");
    QTest::newRow("a silent reload") << QStringLiteral("silent");
  }
  void aLatePageOfAnotherSessionIsDropped() {
    QFETCH(QString, late);
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    // Held: the first request that asks for the current page; the others get session 1's page.
    auto held = std::make_shared<std::optional<Responder>>();
    // The slot is shared because the service keeps this handler beyond the test function, while
    // the test needs to answer the held request itself.
    fx->service().routeAsync("GET", chatMessagesPath, [held](const Request& request, Responder responder) {
      if (!*held && !request.query.hasQueryItem(QStringLiteral("session"))) {
        *held = responder;
        return;
      }
      responder.send(Reply::json(supportPageJson({"p2@inbox-demo-s1", "p1@inbox-demo-s1"})));
    });
    // Spawned rather than run to its end: runTask would wait for an answer that this test sends
    // only later.
    if (late == QLatin1String("full")) {
      platform::spawn(rig.controller.loadSupportMessages(), QStringLiteral("[test] "));
    } else {
      platform::spawn(rig.controller.silentReloadSupport(), QStringLiteral("[test] "));
    }
    // The first request must have arrived before another session is picked, or there would be no
    // late page to drop.
    QTRY_VERIFY(held->has_value());
    rig.controller.selectSupportSession(QStringLiteral("inbox-demo-s1"));
    QTRY_VERIFY(!rig.controller.state().loading);
    QCOMPARE(supportIdsOf(rig.controller.state().messages), (QStringList{"p2", "p1"}));

    QNetworkAccessManager* network = fx->container->read(networkAccessManagerProvider).get();
    // Set up before the held answer goes out, so that its end cannot be missed. The check after it
    // means something only once the late page has come in.
    QSignalSpy finished(network, &QNetworkAccessManager::finished);
    (*held)->send(Reply::json(supportPageJson({"c9@inbox-demo-s3"})));
    QTRY_VERIFY(!finished.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(supportIdsOf(rig.controller.state().messages), (QStringList{"p2", "p1"}));
    // The choice of the session must survive as well, not just its messages.
    QCOMPARE(rig.controller.state().viewedSessionId, std::optional<QString>(QStringLiteral("inbox-demo-s1")));
  }

  void aSilentReloadWaitsForTheOtherLoads() {
    SupportChatRig rig(*fx);
    // Still loading: nothing asked.
    runTask(rig.controller.silentReloadSupport());
    QCOMPARE(supportRequests(fx->service(), "GET", chatMessagesPath), 0);
    runTask(rig.controller.loadSupportMessages());
    // Empties the log, so that the count below belongs to this reload alone.
    fx->service().clearRequests();
    runTask(rig.controller.silentReloadSupport());
    QCOMPARE(supportRequests(fx->service(), "GET", chatMessagesPath), 1);
  }

  void failuresOfTheQuietStepsLeaveThePage() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    const QStringList shown = supportIdsOf(rig.controller.state().messages);
    const Reply broken = Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"));
    // Six failures for two steps leave room for a step that asks more than once.
    fx->service().queueReplies("GET", chatMessagesPath, {broken, broken, broken, broken, broken, broken});
    runTask(rig.controller.silentReloadSupport());
    runTask(rig.controller.loadOlderSupportMessages());
    QCOMPARE(supportIdsOf(rig.controller.state().messages), shown);
    QVERIFY(!rig.controller.state().loadingOlder);
    QVERIFY(rig.controller.state().hasOlder);
    QVERIFY(!rig.controller.state().error);
  }

  void aFailedFullLoadKeepsTheMessages() {
    SupportChatRig rig(*fx);
    runTask(rig.controller.loadSupportMessages());
    const QStringList shown = supportIdsOf(rig.controller.state().messages);
    // One failing request is enough: the session list is refused while the messages could still be
    // fetched, and the whole load counts as failed. A single reply is queued, so the next load
    // gets a normal answer.
    fx->service().queueReplies("GET", chatSessionsPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(rig.controller.state().error);
    QVERIFY(!rig.controller.state().loading);
    QCOMPARE(supportIdsOf(rig.controller.state().messages), shown);
    // A send that works does not clear it; the next full load does.
    QVERIFY(runTask(rig.controller.sendSupportMessage(QStringLiteral("Xin chao"))).sent);
    QVERIFY(rig.controller.state().error);
    runTask(rig.controller.loadSupportMessages());
    QVERIFY(!rig.controller.state().error);
  }

 private:
  std::unique_ptr<test::SignedInStandIn> fx;
};

CORVEL_TEST(SupportChatRulesTest);
CORVEL_TEST(SupportChatControllerTest);

#include "tst_support_chat.moc"
