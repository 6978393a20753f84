#include "app/core/net/api_client.h"
#include "app/core/net/idempotency_key.h"
#include "app/core/net/new_uuid_v4.h"
#include "tests/core/net/fake_auth_session.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace corvel;
using namespace std::chrono_literals;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

// A refund as a form would send it.
QCoro::Task<HttpResponse> refund(ApiClient api, QString paymentId, qint64 amount, QString key) {
  const QString path = QStringLiteral("/payments/") + paymentId + QStringLiteral("/refund");
  nlohmann::json body = nlohmann::json::object();
  body["amount"] = amount;
  body["client_request_id"] = key.toStdString();
  // The arguments were taken by value and path and body are locals, so all of them live in the
  // coroutine frame while the request is pending.
  HttpResponse response = co_await api.post(path, body);
  co_return response;
}

// Notes the key it was given, then fails after a pause: with a 409 if conflict is true, otherwise
// with an exception that has nothing to do with HTTP. The caller must keep seen alive until the
// note is made.
QCoro::Task<int> failLater(QString key, QString* seen, bool conflict) {
  *seen = key;
  // The pause makes the exception arrive after a real suspension, as it would from a network call.
  co_await QCoro::sleepFor(1ms);
  HttpRequest request;
  if (conflict) {
    throw HttpError(HttpErrorType::badReply, request, QStringLiteral("conflict"),
                    HttpResponse{409, {}, nullptr, request});
  }
  throw std::runtime_error("disk full");
}

// The key is noted before the pause, and the pause gives a test time to destroy the key's holder
// while the task is still open.
QCoro::Task<> succeedLater(QString key, QString* seen) {
  *seen = key;
  co_await QCoro::sleepFor(1ms);
}

}  // namespace

class IdempotencyKeyTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // Against the wire: a refund sent twice after a network failure carries the same id; after it
  // succeeds, and after a 409, the form's next refund carries a new one.
  void aRefundKeepsItsKeyAcrossANetworkFailureAndRenewsItOnceSettled() {
    corvel::test::StandIn standIn;
    QNetworkAccessManager network;
    auto session = std::make_shared<corvel::test::FakeAuthSession>();
    session->accessToken = standIn.issueToken();
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn.apiBaseUrl();
    settings.logSink = [](const QString&) {};
    const ApiClient api = makeApiClient(&network, session, settings);
    const QString path = QStringLiteral("/payments/p1/refund");
    // The network fails first (the write is never sent again on a dropped connection), then the
    // refund goes through, then one is refused with 409.
    enum class Phase { down, accept, conflict };
    Phase phase = Phase::down;
    // The handler reads phase by reference, so this one route drops, accepts or refuses depending
    // on what the test has set before each submit.
    standIn->route("POST", path, [&phase](const Request&) {
      if (phase == Phase::down) return Reply::drop();
      if (phase == Phase::conflict)
        return Reply::error(409, QStringLiteral("REFUND_EXCEEDS_PAYMENT"), QStringLiteral("too much"));
      return Reply::json({{"refunded", true}});
    });

    IdempotencyKey key;
    const auto submit = [&](qint64 amount) -> std::optional<HttpError> {
      return corvel::test::failureOf(
          key.runWithKey([&](QString id) { return refund(api, QStringLiteral("p1"), amount, id); }));
    };
    const auto idsSent = [&] {
      QStringList ids;
      for (const Request& request : standIn->requestsTo("POST", path)) {
        ids.append(QString::fromStdString(request.json()["client_request_id"]));
      }
      return ids;
    };
    const QString first = key.key();
    const std::optional<HttpError> offline = submit(5000);
    QVERIFY(offline);
    QCOMPARE(offline->type(), HttpErrorType::connectionError);
    QCOMPARE(key.key(), first);

    phase = Phase::accept;
    QVERIFY(!submit(5000));
    const QStringList untilSuccess = idsSent();
    // One dropped request and one accepted one. If the client had repeated the write by itself,
    // there would be more.
    QCOMPARE(untilSuccess.size(), 2);
    QCOMPARE(QSet<QString>(untilSuccess.begin(), untilSuccess.end()), QSet<QString>{first});
    const QString second = key.key();
    QVERIFY(second != first);

    phase = Phase::conflict;
    const std::optional<HttpError> refused = submit(9000);
    QVERIFY(refused);
    QCOMPARE(refused->status(), 409);
    // The refused refund still went out with the key made after the success; only its 409 replaced
    // that key.
    QCOMPARE(idsSent().last(), second);
    QVERIFY(key.key() != second);

    phase = Phase::accept;
    QVERIFY(!submit(1000));
    const QString third = idsSent().last();
    QVERIFY(third != second && third != first);
    QVERIFY(key.key() != third);
  }

  void runWithKeyRenewsOnlyWhenSettled() {
    int made = 0;
    // The counting maker makes each renewal visible. key-1 survives the runtime_error, is used
    // again and given up on the 409, key-2 goes with the success, and key-3 is replaced by
    // rotate().
    IdempotencyKey key([&made] { return QStringLiteral("key-%1").arg(++made); });
    QCOMPARE(key.key(), QStringLiteral("key-1"));
    QString seen;

    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             runTask(key.runWithKey([&seen](QString id) { return failLater(id, &seen, false); })));
    QCOMPARE(seen, QStringLiteral("key-1"));
    QCOMPARE(key.key(), QStringLiteral("key-1"));

    // The second attempt still sees key-1, which shows that the failure before it did not renew
    // the key.
    QVERIFY_THROWS_EXCEPTION(HttpError,
                             runTask(key.runWithKey([&seen](QString id) { return failLater(id, &seen, true); })));
    QCOMPARE(seen, QStringLiteral("key-1"));
    QCOMPARE(key.key(), QStringLiteral("key-2"));

    runTask(key.runWithKey([&seen](QString id) { return succeedLater(id, &seen); }));
    QCOMPARE(seen, QStringLiteral("key-2"));
    QCOMPARE(key.key(), QStringLiteral("key-3"));
    // rotate() returns the new key, not the one it replaces.
    QCOMPARE(key.rotate(), QStringLiteral("key-4"));
  }

  // A form may close while its write is in flight.
  void theHolderMayGoAwayDuringTheWrite() {
    auto key = std::make_unique<IdempotencyKey>();
    QString seen;
    auto task = key->runWithKey([&seen](QString id) { return succeedLater(id, &seen); });
    // The task is still in its pause here, so whatever runWithKey does after the write has to work
    // without the holder.
    key.reset();
    runTask(std::move(task));
    // The default maker gives a UUID: 32 hex digits and 4 dashes.
    QCOMPARE(seen.size(), 36);
  }

  void uuidsHaveTheVersion4Shape() {
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    QSet<QChar> variants;
    for (int i = 0; i < 500; ++i) {
      const QString uuid = newUuidV4();
      QVERIFY2(shape.match(uuid).hasMatch(), qPrintable(uuid));
      // Position 14 starts the third group (8 + 1 + 4 + 1), and position 19 starts the fourth (14
      // + 4 + 1).
      QCOMPARE(uuid.at(14), QLatin1Char('4'));
      variants.insert(uuid.at(19));
      seen.insert(uuid);
    }
    QCOMPARE(seen.size(), 500);
    // With random digits, the chance that 500 ids miss one of the four is too small to matter.
    QCOMPARE(variants.size(), 4);  // 8, 9, a and b all occur
  }

  // The bytes come from the given generator, in order, with the version and variant bits set.
  void uuidsComeFromTheGivenGenerator() {
    // Three generators with one seed give the same sequence: two feed the function, the third
    // rebuilds the expected id by hand.
    QRandomGenerator a(1234);
    QRandomGenerator b(1234);
    QRandomGenerator draws(1234);
    QByteArray bytes;
    // One draw per byte. An implementation that cut several bytes out of each draw would give a
    // different id from the same seed.
    for (int i = 0; i < 16; ++i) bytes.append(static_cast<char>(draws.bounded(256)));
    // Keeps the low four bits and sets the high four to 4, so 0xA7 becomes 0x47. The next line
    // sets the top two bits to 10, so 0xD2 becomes 0x92.
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex());
    const QString expected = hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) +
                             QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20);
    QCOMPARE(newUuidV4(&a), expected);
    QCOMPARE(newUuidV4(&b), expected);
    // The first call moved this generator on by 16 draws, so the second id comes from later ones.
    QVERIFY(newUuidV4(&a) != expected);
  }
};
CORVEL_TEST(IdempotencyKeyTest);

#include "tst_idempotency_key.moc"
