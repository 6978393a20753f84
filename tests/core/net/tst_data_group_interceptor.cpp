#include "app/core/errors/server_error.h"
#include "app/core/net/api_client.h"
#include "app/core/net/api_client_provider.h"
#include "platform/reactive/provider_container.h"
#include "tests/core/net/fake_auth_session.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/group_member_stand_ins.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::FakeAuthSession;
using corvel::test::StandIn;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;

class DataGroupInterceptorTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  // Rebuilt for each data row. settings() reads its address, so a client can only be built between
  // init and cleanup.
  std::unique_ptr<StandIn> standIn_;
  // The client holds this same object, so a test can raise generationValue while a request is
  // under way.
  std::shared_ptr<FakeAuthSession> session_;
  // What the client marked dirty, one entry per mark.
  QList<QStringList> marked_;

  ApiClientSettings settings() const {
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn_->apiBaseUrl();
    settings.logSink = [](const QString&) {};
    return settings;
  }

  ApiClient api() {
    // One callback call adds one entry, even for several groups, so a write marked twice shows up
    // as two entries. The callback captures this, so the client must not outlive the test object.
    return makeApiClient(network_.get(), session_, settings(), [this](const QList<NhomDuLieu>& groups) {
      QStringList names;
      for (const NhomDuLieu group : groups) names << valueName(group);
      marked_ << names;
    });
  }

  // Sends method on path through `client`; the HTTP error it failed with, if any.
  std::optional<HttpError> send(const ApiClient& client, const QByteArray& method, const QString& path) {
    HttpRequest request;
    request.method = method;
    request.path = path;
    return corvel::test::failureOf(client.fetch(std::move(request)));
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  void init() {
    standIn_ = std::make_unique<StandIn>();
    session_ = std::make_shared<FakeAuthSession>();
    // The same test object runs every function and data row, so marks left here would count
    // against the next row.
    marked_.clear();
  }
  void cleanup() {
    standIn_.reset();
    session_.reset();
  }
  void cleanupTestCase() { network_.reset(); }

  void repliesAndConflictsMarkTheirGroups_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("order status") << QByteArray("PATCH") << "/orders/o1/status" << 200
                                  << QStringList{"don", "ban", "kho", "giaoHang"};
    // The next rows send the same path with another status or method, so a difference in the
    // groups comes from that alone.
    QTest::newRow("conflict on a session close")
        << QByteArray("POST") << "/table-sessions/s1/close" << 409 << QStringList{"ban", "don"};
    QTest::newRow("other failure") << QByteArray("POST") << "/table-sessions/s1/close" << 500 << QStringList{};
    QTest::newRow("read") << QByteArray("GET") << "/table-sessions/s1/close" << 200 << QStringList{};
    QTest::newRow("route naming nothing") << QByteArray("POST") << "/attendance/presence" << 200 << QStringList{};
    QTest::newRow("no route") << QByteArray("POST") << "/support/contact" << 200 << QStringList{};
  }
  void repliesAndConflictsMarkTheirGroups() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QStringList, groups);
    // Both failing statuses carry the code CONFLICT, the 500 too, so the check of the error code
    // below holds for either.
    const Reply reply = status == 200 ? Reply::json({{"ok", true}})
                                      : Reply::error(status, QStringLiteral("CONFLICT"), QStringLiteral("x"));
    standIn_->service().queueReplies(method, path, {reply});
    const std::optional<HttpError> error = send(api(), method, path);
    // A success gives no error to take a status from, so 200 is filled in. Rows can therefore use
    // only 200 or a failing status.
    QCOMPARE(error ? error->status() : 200, status);
    if (error) {
      // Passed on unchanged.
      QCOMPARE(error->type(), HttpErrorType::badReply);
      QCOMPARE(serverErrorCode(error->response()->body), QStringLiteral("CONFLICT"));
    }
    // With no groups the callback must not run at all: a call with an empty list would leave one
    // empty entry and fail. For the PATCH row the list holds one entry of four names, in that
    // order.
    QCOMPARE(marked_, groups.isEmpty() ? QList<QStringList>{} : QList<QStringList>{groups});
  }

  // A reply that arrives after the sign-in changed belongs to the earlier one.
  void aStaleGenerationMarksNothing() {
    standIn_->service().route("POST", QStringLiteral("/payments"), [this](const Request&) {
      ++session_->generationValue;  // signed out and in again while the write was under way
      return Reply::json({{"id", "p1"}});
    });
    const ApiClient client = api();
    QVERIFY(!send(client, "POST", QStringLiteral("/payments")));
    QVERIFY(marked_.isEmpty());

    // The queued reply answers in place of the handler above, which would raise the generation
    // again. The same client and path now do mark, so the silence before came from the changed
    // generation.
    standIn_->service().queueReplies("POST", QStringLiteral("/payments"), {Reply::json({{"id", "p2"}})});
    QVERIFY(!send(client, "POST", QStringLiteral("/payments")));
    QCOMPARE(marked_, (QList<QStringList>{{"ban", "don"}}));
  }

  // The app's client marks the one refresher, which reloads the members of the groups.
  void theAppClientReloadsTheGroupsOfItsWrites() {
    corvel::test::GroupMemberStandIns members;
    // network_ keeps ownership of the manager, so the shared pointer given to the container has a
    // deleter that does nothing. A normal one would delete the manager a second time.
    platform::ProviderContainer container({
        authSessionProvider.overrideWithValue(std::shared_ptr<AuthSession>(session_)),
        apiClientSettingsProvider.overrideWithValue(settings()),
        networkAccessManagerProvider.overrideWithValue(
            std::shared_ptr<QNetworkAccessManager>(network_.get(), [](QNetworkAccessManager*) {})),
    });
    const auto& tables = corvel::test::GroupMemberStandIns::provider(QStringLiteral("tablesStatusProvider"));
    // The listener has to last until the end of the test, because a member nobody watches is not
    // reloaded.
    const auto watch = container.listen(tables, [](const auto&, const auto&) {});
    (void)corvel::test::runTask(container.future(tables));
    standIn_->service().queueReplies("POST", QStringLiteral("/table-sessions/s1/close"),
                                     {Reply::error(409, QStringLiteral("ALREADY_CLOSED"), QStringLiteral("x"))});
    QVERIFY(send(*container.read(apiClientProvider), "POST", QStringLiteral("/table-sessions/s1/close")));
    // The first load is the run before the write, the second is the reload caused by the 409. That
    // reload may finish after send() returns, so the check waits for it.
    QTRY_COMPARE(members.loads(QStringLiteral("tablesStatusProvider")), 2);
    QCOMPARE(members.loads(QStringLiteral("liveOrdersProvider")), 0);  // not watched: nothing to reload
  }
};

CORVEL_TEST(DataGroupInterceptorTest);
#include "tst_data_group_interceptor.moc"
