#include "app/features/leave/leave_providers.h"
#include "app/features/leave/leave_repository.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

// The leave values as the service sends them.
class LeaveModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A missing or null status reads as PENDING. Any other text is kept as sent and compared with
  // case, so "pending" stays in lower case and does not count as pending. That row has no days
  // either, which fixes the default at 0.
  void request_data() {
    QTest::addColumn<json>("item");
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("pending");
    QTest::newRow("no status") << json{{"id", "a"}, {"days", 2}} << 2.0 << "PENDING" << true;
    QTest::newRow("null status") << json{{"status", nullptr}, {"days", 1.5}} << 1.5 << "PENDING" << true;
    QTest::newRow("lower case") << json{{"status", "pending"}} << 0.0 << "pending" << false;
    QTest::newRow("approved") << json{{"status", "APPROVED"}, {"days", 0.25}} << 0.25 << "APPROVED" << false;
  }
  void request() {
    QFETCH(json, item);
    QFETCH(double, days);
    QFETCH(QString, status);
    QFETCH(bool, pending);
    const LeaveRequest read = LeaveRequest::fromJson(item);
    QCOMPARE(read.days, days);
    QCOMPARE(read.status, status);
    QCOMPARE(read.isPending(), pending);
  }

  // One bad item fails the whole list instead of being skipped. A null body is an empty list, yet
  // an empty object in its place fails.
  void wrongKindsFailTheList_data() {
    QTest::addColumn<int>("kind");  // 0 requests, 1 balances, 2 types
    QTest::addColumn<json>("body");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("days as text") << 0 << json::array({{{"days", "2"}}}) << -1;
    QTest::newRow("id as number") << 0 << json::array({{{"id", 3}}}) << -1;
    QTest::newRow("null body") << 0 << json() << 0;
    QTest::newRow("object body") << 0 << json::object() << -1;
    QTest::newRow("item not an object") << 0 << json::array({"x"}) << -1;
    QTest::newRow("entitled as text") << 1 << json::array({{{"entitled", "12"}}}) << -1;
    // The empty object counts as a balance: missing keys are accepted, and only a value of the
    // wrong kind fails.
    QTest::newRow("two balances") << 1 << json::array({json::object(), {{"unlimited", true}}}) << 2;
    QTest::newRow("is_paid as text") << 2 << json::array({{{"id", "t"}, {"is_paid", "yes"}}}) << -1;
    QTest::newRow("no is_paid") << 2 << json::array({{{"id", "t"}, {"name", "Phép"}}}) << 1;
  }
  void wrongKindsFailTheList() {
    QFETCH(int, kind);
    QFETCH(json, body);
    QFETCH(int, count);
    // The parse is wrapped in a lambda so that it runs inside verifyListCount, which can then
    // treat a failure as the expected outcome for -1.
    if (kind == 0) verifyListCount([&] { return parseLeaveRequestsReply(body); }, count);
    if (kind == 1) verifyListCount([&] { return parseLeaveBalancesReply(body); }, count);
    if (kind == 2) verifyListCount([&] { return parseLeaveTypesReply(body); }, count);
  }

  // A balance is limited when entitled is above 0 and unlimited is not set: 12 is limited, 0 is
  // not, and unlimited wins over an entitled of 12.
  void balanceLimit_data() {
    QTest::addColumn<json>("item");
    QTest::addColumn<bool>("limited");
    QTest::newRow("no unlimited, entitled 0") << json{{"entitled", 0}} << false;
    QTest::newRow("entitled 12") << json{{"entitled", 12}, {"remaining", 8}} << true;
    QTest::newRow("unlimited with entitled") << json{{"unlimited", true}, {"entitled", 12}} << false;
  }
  void balanceLimit() {
    QFETCH(json, item);
    QFETCH(bool, limited);
    QCOMPARE(LeaveBalance::fromJson(item).isLimited(), limited);
  }

  // The number 1 is not taken as true. The error has to name is_paid even though id and name are
  // absent too.
  void formatErrorNamesTheKey() {
    verifyFormatError(
        [] {
          return LeaveType::fromJson({{"is_paid", 1}});
        },
        QStringLiteral("LeaveType"), QStringLiteral("is_paid"));
  }

  // Five keys are in the body whatever the input; client_request_id is the sixth, added only for a
  // non-empty key. An empty reason keeps its place as "", so it does not lower the count.
  void createBody_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("keys");
    QTest::newRow("without a key") << QString() << QStringLiteral("ốm") << 5;
    QTest::newRow("with a key, empty reason") << QStringLiteral("k-1") << QString() << 6;
  }
  void createBody() {
    QFETCH(QString, key);
    QFETCH(QString, reason);
    QFETCH(int, keys);
    const json body =
        leaveRequestBody(key, QStringLiteral("t1"), QStringLiteral("2024-03-03"), QStringLiteral("2024-03-05"), reason);
    QCOMPARE(int(body.size()), keys);
    QCOMPARE(body.at("half_day"), json(false));
    // toStdString gives UTF-8, so the "ốm" row also checks that accented text arrives unchanged.
    QCOMPARE(body.at("reason"), json(reason.toStdString()));
    QCOMPARE(body.contains("client_request_id"), !key.isEmpty());
  }
};

// The repository against the stand-in.
class LeaveRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void readsTheSeed() {
    const std::shared_ptr<LeaveRepository> repository = fx->container->read(leaveRepositoryProvider);
    QCOMPARE(runTask(repository->fetchLeaveTypes()).size(), 2);
    const QList<LeaveBalance> balances = runTask(repository->fetchLeaveBalances());
    QCOMPARE(balances.size(), 2);
    QCOMPARE(balances.at(0).remaining, 8.5);
    QVERIFY(!runTask(repository->fetchLeaveRequests()).isEmpty());
  }

  void nullReplyIsEmpty() {
    // The seeded list is not empty, as readsTheSeed checks, so an empty result here can only come
    // from the queued null body.
    fx->service().queueReplies("GET", QStringLiteral("/me/leave-requests"), {Reply::json(json())});
    const std::shared_ptr<LeaveRepository> repository = fx->container->read(leaveRepositoryProvider);
    QVERIFY(runTask(repository->fetchLeaveRequests()).isEmpty());
  }

  void createSendsTheBody() {
    const std::shared_ptr<LeaveRepository> repository = fx->container->read(leaveRepositoryProvider);
    // The null QString at the end is the reason; it must go out as "" and not as a JSON null.
    runTask(repository->createLeaveRequest(QStringLiteral("key-1"), QStringLiteral("leave-type-annual"),
                                           QStringLiteral("2024-03-03"), QStringLiteral("2024-03-05"), QString()));
    const QList<devservice::Request> sent = fx->service().requestsTo("POST", QStringLiteral("/me/leave-requests"));
    QCOMPARE(sent.size(), 1);
    const json body = sent.at(0).json();
    QCOMPARE(body.at("client_request_id"), json("key-1"));
    QCOMPARE(body.at("type_id"), json("leave-type-annual"));
    QCOMPARE(body.at("reason"), json(""));
  }

  // The slash in the id "a/b" has to go out as %2F, or the id would split into two path segments.
  // The reply holds an unknown key to show that its content does not make the call fail.
  void cancelSendsOneSegmentAndNoBody() {
    fx->service().queueReplies("POST", QStringLiteral("/me/leave-requests/a%2Fb/cancel"),
                               {Reply::json({{"whatever", 1}})});
    const std::shared_ptr<LeaveRepository> repository = fx->container->read(leaveRepositoryProvider);
    runTask(repository->cancelLeaveRequest(QStringLiteral("a/b")));
    const QList<devservice::Request> sent =
        fx->service().requestsTo("POST", QStringLiteral("/me/leave-requests/a%2Fb/cancel"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.at(0).body.isEmpty());
  }
};

CORVEL_TEST(LeaveModelsTest);
CORVEL_TEST(LeaveRepositoryTest);

#include "tst_leave_data.moc"
