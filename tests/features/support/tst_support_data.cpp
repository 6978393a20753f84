#include "app/auth/session_resets.h"
#include "app/core/startup/device_clock.h"
#include "app/features/support/support_event.h"
#include "app/features/support/support_inbox.h"
#include "app/features/support/support_message.h"
#include "app/features/support/support_providers.h"
#include "app/features/support/support_repository.h"
#include "app/root/root_init.h"
#include "platform/async/clock.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;

// The optional is the column's type, so a row can expect no event at all.
Q_DECLARE_METATYPE(std::optional<corvel::SupportEvent>)

namespace {

// A fixed moment, used both by the device clock and as the fallback time of messages, so times can
// be compared exactly.
const QDateTime supportTestNow = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);

// Runs a task to its end without rethrowing: whether it failed, and the HTTP status it failed with.
struct SupportTaskEnd {
  bool done = false;
  // Stays 0 when the task succeeded. It is final only once done is true.
  int failedStatus = 0;
};

// Both pointers are taken by value: the coroutine keeps its own copies while it is suspended,
// whatever the caller does with its own.
QCoro::Task<> driveMarkRead(std::shared_ptr<SupportRepository> repository, std::shared_ptr<SupportTaskEnd> end) {
  try {
    co_await repository->markRead();
  } catch (const platform::http::HttpError& error) {
    end->failedStatus = error.status();
  }
  // Reached after success and after an HTTP error. An exception of another kind skips it, and a
  // test waiting for done then times out.
  end->done = true;
}

}  // namespace

// The support conversation's data, its repository on the stand-in and its providers.
class SupportDataTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }
  void init() {
    fx = std::make_unique<test::SignedInStandIn>(std::vector<platform::Override>{
        deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock))});
  }
  void cleanup() { fx.reset(); }

  // initRoot has to bind the inbox's reset. Left unbound, one user's inbox could remain after the
  // session ends.
  void theInboxIsResetWithTheSession() {
    initRoot();
    QVERIFY(!unboundSessionResets().contains(QStringLiteral("supportInboxProvider")));
  }

  void parseSupportEventReadsTheThreeTypes_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<std::optional<SupportEvent>>("event");
    QTest::newRow("message") << R"({"type":"support.message","id":"m1"})" << std::optional(SupportEvent::message);
    QTest::newRow("resolved") << R"({"type":"support.resolved"})" << std::optional(SupportEvent::resolved);
    QTest::newRow("reopened") << R"({"type":"support.reopened"})" << std::optional(SupportEvent::reopened);
    // An unknown type, or one in another case, gives no event instead of an error, so a frame of a
    // new kind does not disturb the conversation.
    QTest::newRow("unknown type") << R"({"type":"support.typing"})" << std::optional<SupportEvent>();
    QTest::newRow("type of another case") << R"({"type":"SUPPORT.MESSAGE"})" << std::optional<SupportEvent>();
    QTest::newRow("type not a text") << R"({"type":1})" << std::optional<SupportEvent>();
    QTest::newRow("no type") << R"({"id":"m1"})" << std::optional<SupportEvent>();
    QTest::newRow("not an object") << R"(["support.message"])" << std::optional<SupportEvent>();
    QTest::newRow("not json") << "support.message" << std::optional<SupportEvent>();
  }
  void parseSupportEventReadsTheThreeTypes() {
    QFETCH(QString, frame);
    QFETCH(std::optional<SupportEvent>, event);
    QCOMPARE(parseSupportEvent(frame), event);
  }

  void theModelsReadTheirKeys() {
    // Some keys are read leniently: 2.9 unread becomes 2, which with one notice gives a count of
    // 3, and a bad date or a session that is a plain text is taken as absent.
    const SupportInbox inbox = SupportInbox::fromJson({{"id", "in-1"},
                                                       {"kind", "STAFF"},
                                                       {"unread_chat", 2.9},
                                                       {"unread_notice", 1},
                                                       {"awaiting_since", "not a date"},
                                                       {"latest_session", "s-3"}});
    QCOMPARE(inbox.unreadChat, 2);
    QCOMPARE(inbox.unreadCount(), 3);
    QVERIFY(!inbox.awaitingSince);
    QVERIFY(!inbox.latestSession);
    // Keys may be missing altogether. The resolved time alone is what makes this session closed.
    const SupportInbox withSession = SupportInbox::fromJson(
        {{"latest_session", {{"id", "s-3"}, {"seq", 3}, {"resolved_at", "2026-03-01T10:00:00Z"}}}});
    QVERIFY(withSession.latestSession);
    QCOMPARE(withSession.latestSession->seq, 3);
    QVERIFY(!withSession.latestSession->isOpen());

    // Without created_at the message takes the time passed in.
    const SupportMessage message = SupportMessage::fromJson(
        {{"id", "m-1"}, {"side", "PLATFORM"}, {"kind", "NOTICE"}, {"body", "Bảo trì"}}, supportTestNow);
    QVERIFY(message.fromPlatform);
    QVERIFY(message.isNotice);
    QCOMPARE(message.createdAt, supportTestNow);
    // The side is compared exactly: lower-case "platform" does not count as the support side. A
    // created_at that is present wins over the passed time.
    const SupportMessage mine = SupportMessage::fromJson(
        {{"side", "platform"}, {"kind", "CHAT"}, {"created_at", "2026-03-01T10:00:00Z"}}, supportTestNow);
    QVERIFY(!mine.fromPlatform);
    QVERIFY(!mine.isNotice);
    QCOMPARE(mine.createdAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));

    // Other keys are strict. A wrong type raises a format error that names the model and the key,
    // and the key is empty when the element itself is not an object, as in the session list below.
    verifyFormatError([] { return SupportMessage::fromJson({{"body", 12}}, supportTestNow); },
                      QStringLiteral("SupportMessage"), QStringLiteral("body"));
    verifyFormatError([] { return SupportInbox::fromJson({{"kind", 1}}); }, QStringLiteral("SupportInbox"),
                      QStringLiteral("kind"));
    verifyFormatError([] { return parseSupportSessions(json::array({"s-1"})); }, QStringLiteral("SupportSession"),
                      QString());
  }

  // The seed's conversation: an agent in charge, two resolved sessions and an open one, two unread
  // replies and an unread announcement.
  void theRepositoryReadsTheSeededConversation() {
    const auto repository = (**fx).read(supportRepositoryProvider);
    const SupportInbox inbox = runTask(repository->fetchInbox());
    QCOMPARE(inbox.id, QStringLiteral("inbox-demo"));
    QVERIFY(!inbox.assigneeName.isEmpty());
    QCOMPARE(inbox.unreadChat, 2);
    QCOMPARE(inbox.unreadNotice, 1);
    QVERIFY(inbox.latestSession && inbox.latestSession->isOpen());
    QCOMPARE(inbox.latestSession->seq, 3);

    const QList<SupportSession> sessions = runTask(repository->fetchSessions());
    QCOMPARE(sessions.size(), 3);
    // Sessions come newest first, so the open third one leads and index 1 is a resolved one.
    QCOMPARE(sessions.first().seq, 3);
    QVERIFY(!sessions[1].isOpen());
    QVERIFY(!sessions[1].resolvedByName.isEmpty());

    // Pages of 50, the newest first; "before" walks back.
    const QList<SupportMessage> newest = runTask(repository->fetchMessages({}, {}));
    QCOMPARE(newest.size(), supportMessagePageSize);
    QVERIFY(newest.first().createdAt > newest.last().createdAt);
    const QList<SupportMessage> older = runTask(repository->fetchMessages({}, newest.last().id));
    // The seed holds 55 messages: one full page of 50 and these five.
    QCOMPARE(older.size(), 5);
    QVERIFY(older.first().createdAt < newest.last().createdAt);
    // Both pages are searched together, so the check does not depend on which page holds the
    // announcement.
    const QList<SupportMessage> notices = [&] {
      QList<SupportMessage> found;
      for (const SupportMessage& message : newest + older) {
        if (message.isNotice) found << message;
      }
      return found;
    }();
    QCOMPARE(notices.size(), 1);
  }

  void fetchMessagesSendsOnlyTheGivenParameters_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("query");
    // An empty argument leaves its parameter out of the address altogether, instead of sending it
    // with no value.
    QTest::newRow("newest page") << "" << "" << "";
    QTest::newRow("before") << "" << "sup-m30" << "before=sup-m30";
    QTest::newRow("session") << "inbox-demo-s2" << "" << "session=inbox-demo-s2";
    QTest::newRow("both") << "inbox-demo-s2" << "sup-m30" << "before=sup-m30&session=inbox-demo-s2";
  }
  void fetchMessagesSendsOnlyTheGivenParameters() {
    QFETCH(QString, session);
    QFETCH(QString, before);
    QFETCH(QString, query);
    const QList<SupportMessage> page = runTask((**fx).read(supportRepositoryProvider)->fetchMessages(session, before));
    const QList<Request> sent = fx->service().requestsTo("GET", QStringLiteral("/me/support/messages"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.toString(), query);
    for (const SupportMessage& message : page) {
      // Only foreign messages fail here; an empty page passes.
      if (!session.isEmpty()) QCOMPARE(message.sessionId, session);
    }
  }

  // A message sent twice with one request id is stored once; after a resolve the next message
  // opens a new session.
  void sendMessageIsStoredOnceAndOpensASessionAfterAResolve() {
    // A reference into the service's live data: resolving the third session here changes what its
    // later answers contain.
    json& sessions = fx->service().state().data()["support"]["sessions"];
    for (json& session : sessions) {
      if (session["seq"] == 3) session["resolved_at"] = "2026-03-01T10:00:00Z";
    }
    const auto repository = (**fx).read(supportRepositoryProvider);
    const SupportMessage first = runTask(repository->sendMessage(QStringLiteral("Máy in lại hỏng"), "req-1"));
    const SupportMessage again = runTask(repository->sendMessage(QStringLiteral("Máy in lại hỏng"), "req-1"));
    QCOMPARE(again.id, first.id);
    QCOMPARE(first.body, QStringLiteral("Máy in lại hỏng"));
    QVERIFY(!first.fromPlatform);
    const SupportInbox inbox = runTask(repository->fetchInbox());
    // The third session was resolved, so the first message opened the fourth, and the repeated one
    // joined it without adding another.
    QCOMPARE(inbox.latestSession->seq, 4);
    QCOMPARE(inbox.latestSession->id, first.sessionId);
    QVERIFY(inbox.awaitingSince);

    (void)runTask(repository->sendMessage(QStringLiteral("Không khoá"), QString()));
    // All three sends reached the service, the repeated one too: the repository does not filter
    // it, and the service recognises the request id.
    const QList<Request> posts = fx->service().requestsTo("POST", QStringLiteral("/me/support/messages"));
    QCOMPARE(posts.size(), 3);
    QCOMPARE(posts.first().json(),
             (json{{"body", "Máy in lại hỏng"}, {"image_url", ""}, {"client_request_id", "req-1"}}));
    // An empty request id is left out of the body, while an empty image address is still sent.
    QCOMPARE(posts.last().json(), (json{{"body", "Không khoá"}, {"image_url", ""}}));
  }

  void markReadClearsBothCounts() {
    const auto repository = (**fx).read(supportRepositoryProvider);
    runTask(repository->markRead());
    // The seed starts with two unread replies and one notice, so 0 shows that both kinds were
    // cleared.
    const SupportInbox inbox = runTask(repository->fetchInbox());
    QCOMPARE(inbox.unreadCount(), 0);
    QStringList kinds;
    for (const Request& request : fx->service().requestsTo("POST", QStringLiteral("/me/support/read"))) {
      kinds << request.query.toString();
    }
    // The two requests go out together and may arrive in either order.
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"kind=CHAT", "kind=NOTICE"}));
  }

  // Both requests go out at once; the one that failed is reported only after the other ended.
  void markReadFailsAfterBothEnded() {
    // Keeping both responders lets the test choose which request ends first.
    std::optional<Responder> chat;
    std::optional<Responder> notice;
    fx->service().routeAsync("POST", QStringLiteral("/me/support/read"),
                             [&chat, &notice](const Request& request, Responder responder) {
                               const bool isChat =
                                   request.query.queryItemValue(QStringLiteral("kind")) == QLatin1String("CHAT");
                               (isChat ? chat : notice) = responder;
                             });
    const auto end = std::make_shared<SupportTaskEnd>();
    // The task starts at once and runs on without being awaited; its outcome is read from end.
    driveMarkRead((**fx).read(supportRepositoryProvider), end);
    QTRY_VERIFY(chat.has_value() && notice.has_value());
    chat->send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x")));
    // Let the failure reach the client: it still waits for the other request.
    QTRY_VERIFY(!chat->isOpen());
    // Nothing signals that something did not happen, so the event loop gets fifty turns in which a
    // premature end would show.
    for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    QVERIFY(!end->done);
    notice->send(Reply::empty());
    QTRY_VERIFY(end->done);
    // The success that came later does not cover the earlier failure.
    QCOMPARE(end->failedStatus, 500);
  }

  // A reload keeps the count until the new inbox lands; no count without an inbox; a session reset
  // drops it.
  void theUnreadCountFollowsTheInboxItHolds() {
    platform::ProviderContainer& container = **fx;
    initRoot();
    // Emptied after each answer, so that the next wait sees a new request and not the one already
    // answered.
    std::optional<Responder> held;
    fx->service().routeAsync("GET", QStringLiteral("/me/support"),
                             [&held](const Request&, Responder responder) { held = responder; });
    // The callback does nothing. The subscription is held to the end of the test, so the count has
    // a listener throughout.
    auto keep = container.listen(supportUnreadCountProvider, [](const auto&, const auto&) {});
    QCOMPARE(container.read(supportUnreadCountProvider), 0);
    QTRY_VERIFY(held.has_value());
    held->send(Reply::json({{"id", "in-1"}, {"unread_chat", 2}, {"unread_notice", 1}}));
    held.reset();
    QTRY_COMPARE(container.read(supportUnreadCountProvider), 3);

    container.refresh(supportInboxProvider);
    QTRY_VERIFY(held.has_value());
    // The provider is loading again, yet the count stays at 2 + 1 = 3 and does not flicker to 0.
    QVERIFY(container.read(supportInboxProvider).isLoading());
    QCOMPARE(container.read(supportUnreadCountProvider), 3);
    held->send(Reply::json({{"id", "in-1"}, {"unread_chat", 0}, {"unread_notice", 1}}));
    held.reset();
    QTRY_COMPARE(container.read(supportUnreadCountProvider), 1);

    runSessionResets(container);
    // Unlike a refresh, a reset drops the count at once, before the new request is answered. The
    // 404 that follows must not bring the old 1 back.
    QCOMPARE(container.read(supportUnreadCountProvider), 0);
    QTRY_VERIFY(held.has_value());
    held->send(Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("x")));
    QTRY_VERIFY(container.read(supportInboxProvider).hasError());
    QCOMPARE(container.read(supportUnreadCountProvider), 0);
  }

  // The number in place of the e-mail makes the contact unreadable. The future still completes,
  // with an empty contact instead of an exception, so screens need no error case for it.
  void aFailedContactIsTheEmptyContact() {
    fx->service().route("GET", QStringLiteral("/support/contact"),
                        [](const Request&) { return Reply::json({{"email", 12}}); });
    QCOMPARE(runTask((**fx).future(supportContactProvider)), SupportContact{});
  }

 private:
  platform::ManualClock clock{supportTestNow};
  std::unique_ptr<test::SignedInStandIn> fx;
};

CORVEL_TEST(SupportDataTest);

#include "tst_support_data.moc"
