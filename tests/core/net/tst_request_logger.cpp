#include "app/core/net/api_client.h"
#include "app/core/net/request_logger.h"
#include "app/core/net/tunnel_headers.h"
#include "tests/core/net/fake_auth_session.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLoggingCategory>
#include <algorithm>
#include <QNetworkAccessManager>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using platform::http::HttpRequest;
using platform::http::MultipartForm;

namespace request_logger_test {

// Qt takes a plain function as its message handler, which cannot capture a local list, so the list
// is reached through this pointer. It is null except while a test collects messages.
QStringList* capturedMessages = nullptr;

// Type and category are ignored, so unrelated messages are collected too and the test has to pick
// out its own by their text.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedMessages) capturedMessages->append(message);
}

}  // namespace request_logger_test

class RequestLoggerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // Each secret has its own number and place: bearer token, request and reply bodies, nested
  // objects, arrays, form fields, file bytes and query. All share one word, so a single search
  // finds a leak and the number tells where it came from.
  void neverPrintsASecret() {
    corvel::test::StandIn standIn;
    QNetworkAccessManager network;
    auto session = std::make_shared<corvel::test::FakeAuthSession>();
    session->accessToken = QStringLiteral("bearer-SECRET-1");
    standIn->route("POST", QStringLiteral("/auth/login"), [](const Request&) {
      // The name beside the nested id_token must still appear in the log, so redaction has to go
      // into the object and not blank it whole.
      return Reply::json({{"access_token", "SECRET-2"},
                          {"refresh_token", "SECRET-3"},
                          {"staff", {{"name", "Lan"}, {"id_token", "SECRET-4"}}}});
    });
    // Replies with status 400, so the body of a failed request is covered as well.
    standIn->route("POST", QStringLiteral("/auth/sinh-trac/huy"), [](const Request&) {
      return Reply::json({{"error", {{"code", "BIOMETRIC_KEY_INVALID"}}}, {"reauth_secret", "SECRET-5"}}, 400);
    });
    standIn->route("POST", QStringLiteral("/me/photo"), [](const Request&) { return Reply::empty(); });
    standIn->route("GET", QStringLiteral("/auth/google/desktop/token"), [](const Request&) { return Reply::empty(); });

    QStringList lines;
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn.apiBaseUrl();
    settings.logSink = [&lines](const QString& line) { lines.append(line); };
    const ApiClient api = makeApiClient(&network, session, settings);

    runTask(api.post(QStringLiteral("/auth/login"),
                     nlohmann::json{{"email", "lan@corvel.vn"},
                                    {"password", "SECRET-6"},
                                    {"nested", {{"old_password", "SECRET-7"}, {"new_password", "SECRET-8"}}},
                                    {"list", {{{"code", "SECRET-9"}, {"code_verifier", "SECRET-10"}}}}}));
    (void)corvel::test::failureOf(
        api.post(QStringLiteral("/auth/sinh-trac/huy"), nlohmann::json{{"khoa_sinh_trac", "SECRET-11"}}));
    MultipartForm form;
    form.addField(QStringLiteral("password"), QStringLiteral("SECRET-12"));
    form.addField(QStringLiteral("caption"), QStringLiteral("ảnh hồ sơ"));
    form.addFile(QStringLiteral("file"), QByteArray("SECRET-13 inside the bytes"), QStringLiteral("me.jpg"),
                 "image/jpeg");
    runTask(api.post(QStringLiteral("/me/photo"), form));
    runTask(api.get(
        QStringLiteral("/auth/google/desktop/token"),
        {{QStringLiteral("code"), QStringLiteral("SECRET-14")}, {QStringLiteral("state"), QStringLiteral("s1")}}));

    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QStringLiteral("SECRET")), qPrintable(all));
    // These checks show that the log was really written. An empty log would pass the search for
    // secrets above.
    QVERIFY(all.contains(QStringLiteral("→ POST /auth/login")));
    QVERIFY(all.contains(QStringLiteral("Authorization: <redacted>")));
    QVERIFY(all.contains(QStringLiteral("lan@corvel.vn")));
    QVERIFY(all.contains(QStringLiteral("\"name\":\"Lan\"")));
    QVERIFY(all.contains(QStringLiteral("← 200 POST /auth/login")));
    // A failed request is logged with its error type, where a successful one shows its status.
    QVERIFY(all.contains(QStringLiteral("✗ POST /auth/sinh-trac/huy [badReply]")));
    QVERIFY(all.contains(QStringLiteral("caption=ảnh hồ sơ")));
    // A file is logged by name, size and type only. The 26 bytes are the length of the content
    // given to addFile.
    QVERIFY(all.contains(QStringLiteral("file=<me.jpg, 26 bytes, image/jpeg>")));
    // Redaction works per query parameter: code is hidden while state stays readable.
    QVERIFY(all.contains(QStringLiteral("GET /auth/google/desktop/token?code=<redacted>&state=s1")));
  }

  // A hostile body never reaches the logger's walk: it fails as a bad reply, and is logged as one.
  void aDeepOrHugeBodyIsABadReplyWithTheLoggerOn_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("20 000 levels deep") << QStringLiteral("deep");
    QTest::newRow("larger than the limit") << QStringLiteral("huge");
  }
  void aDeepOrHugeBodyIsABadReplyWithTheLoggerOn() {
    QFETCH(QString, kind);
    corvel::test::StandIn standIn;
    QNetworkAccessManager network;
    auto session = std::make_shared<corvel::test::FakeAuthSession>();
    session->accessToken = standIn.issueToken();
    standIn->route("GET", QStringLiteral("/stores/s1/orders/pending"), [kind](const Request&) {
      // The size is taken from the client's own limit plus 1024 bytes, so the reply stays just too
      // large if that limit changes.
      return kind == QLatin1String("deep") ? Reply::deepJson(20000)
                                           : Reply::hugeJson(platform::http::maxReplyBodyBytes + 1024);
    });
    QStringList lines;
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn.apiBaseUrl();
    // With a sink set the logger is active, so the body would reach it if the client let it
    // through.
    settings.logSink = [&lines](const QString& line) { lines.append(line); };
    const ApiClient api = makeApiClient(&network, session, settings);

    const std::optional<platform::http::HttpError> failure =
        corvel::test::failureOf(api.get(QStringLiteral("/stores/s1/orders/pending")));
    QVERIFY(failure);
    QCOMPARE(failure->type(), platform::http::HttpErrorType::badReply);
    QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("✗ GET /stores/s1/orders/pending [badReply]")));
  }

  // A body's line shows its first part only, its secrets redacted; the rest is not walked.
  void aLongBodyIsCutInItsLine_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("one long text") << QStringLiteral("text");
    QTest::newRow("many items") << QStringLiteral("items");
    QTest::newRow("long texts of three-byte letters") << QStringLiteral("letters");
  }
  void aLongBodyIsCutInItsLine() {
    QFETCH(QString, kind);
    // The secret sorts first: it is written before the cut.
    nlohmann::json body{{"access_token", "SECRET-1"}};
    if (kind == QLatin1String("text")) {
      // A single value of 2,097,152 letters, so the cut has to fall inside a string and not only
      // between fields.
      body["name"] = std::string(2 * 1024 * 1024, 'x');
    } else if (kind == QLatin1String("items")) {
      body["items"] = nlohmann::json::array();
      // Every item holds a token, so those written before the cut must be redacted as well.
      for (int i = 0; i < 100000; ++i) body["items"].push_back({{"id", i}, {"token", "SECRET-2"}});
    } else {
      // Each text is 9,000 bytes but 3,000 letters, so a cut counted in bytes can fall in the
      // middle of a letter.
      std::string letters;
      for (int i = 0; i < 3000; ++i) letters += "\xE1\xBB\x87";  // ệ
      body["names"] = nlohmann::json::array({letters, letters, letters});
    }
    const QString line = loggedJsonText(body);
    QVERIFY(!line.contains(QStringLiteral("SECRET")));
    QVERIFY(line.contains(QStringLiteral("\"access_token\":\"<redacted>\"")));
    QVERIFY(line.endsWith(QStringLiteral("… (cut)")));
    // The limit is in bytes, hence the conversion; size() on the line would count each of the
    // three-byte letters as one. The cut mark itself takes 9 bytes, which fit in the 16 allowed.
    QVERIFY2(line.toUtf8().size() <= maxLoggedBodyBytes + 16, qPrintable(QString::number(line.size())));
    // What fits is shown whole.
    QCOMPARE(loggedJsonText(nlohmann::json{{"a", 1}, {"token", "t"}}), QStringLiteral("{\"a\":1,\"token\":\"<redacted>\"}"));
  }

  // Without a sink, with debug output off, the logger prints nothing.
  void withDebugOutputOffNothingIsPrinted() {
    corvel::test::StandIn standIn;
    QNetworkAccessManager network;
    auto session = std::make_shared<corvel::test::FakeAuthSession>();
    session->accessToken = standIn.issueToken();
    standIn->route("GET", QStringLiteral("/stores/s1/orders/pending"),
                   [](const Request&) { return Reply::json({{"orders", nlohmann::json::array()}}); });
    // logSink stays unset here, which makes the logger use Qt's debug output.
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn.apiBaseUrl();
    const ApiClient api = makeApiClient(&network, session, settings);

    QStringList messages;
    request_logger_test::capturedMessages = &messages;
    // No check stands between here and the restoring of the handler, because a failing check macro
    // returns at once and would leave the handler installed with a pointer to a dead list.
    const QtMessageHandler previous = qInstallMessageHandler(request_logger_test::captureMessage);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    runTask(api.get(QStringLiteral("/stores/s1/orders/pending")));
    // The same client sends the same request again, so the debug setting has to be looked at for
    // each request and not once when the client is made. It also proves that the handler does
    // catch the line.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    runTask(api.get(QStringLiteral("/stores/s1/orders/pending")));
    QLoggingCategory::setFilterRules(QString());
    // The handler is put back before the pointer is cleared, the reverse of how they were set up.
    qInstallMessageHandler(previous);
    request_logger_test::capturedMessages = nullptr;

    // Only the second request, made with debug output on, printed its request line.
    const qsizetype printed = std::count_if(messages.begin(), messages.end(), [](const QString& message) {
      // Only the line for the outgoing request counts; other messages caught meanwhile are
      // ignored.
      return message.startsWith(QStringLiteral("[net] → GET /stores/s1/orders/pending"));
    });
    QCOMPARE(printed, qsizetype(1));
  }

  void redactionStopsAtTheDepthLimit() {
    nlohmann::json deep = nlohmann::json::array();
    // Wraps the array in another one a thousand times. Moving it avoids copying the growing tree
    // at every level.
    for (int level = 0; level < 1000; ++level) deep = nlohmann::json::array({std::move(deep)});
    const nlohmann::json redacted = redactSecrets(nlohmann::json{{"ticket", "t-1"}, {"deep", deep}});
    QCOMPARE(redacted["ticket"], "<redacted>");
    const std::string text = redacted.dump();
    QVERIFY(text.find("<nested too deep>") != std::string::npos);
    // A thousand levels need at least 2,000 brackets, so a text this short shows that the walk
    // stopped early.
    QVERIFY(text.size() < 400);
  }

  void secretFieldNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");
    // Beside the plain names there are longer ones such as google_id_token, and Password with a
    // capital, so neither a prefix nor the case may hide a secret.
    for (const char* name : {"password", "old_password", "new_password", "access_token", "refresh_token", "id_token",
                             "code", "code_verifier", "reauth_secret", "khoa_sinh_trac", "Password", "current_password",
                             "google_id_token", "client_secret", "ticket"}) {
      QTest::newRow(name) << QString::fromLatin1(name) << true;
    }
    // Near misses: token_type contains the word token, and sinh_trac_tai_khoan shares words with
    // khoa_sinh_trac, yet both stay readable.
    for (const char* name : {"email", "store_id", "error", "message", "amount", "sinh_trac_tai_khoan", "token_type"}) {
      QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
  }

  void secretFieldNames() {
    QFETCH(QString, name);
    QFETCH(bool, secret);
    QCOMPARE(isSecretField(name), secret);
  }

  void tunnelHeaders_data() {
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<bool>("tunnelled");
    QTest::newRow("free app") << "https://abc-12.ngrok-free.app" << true;
    // The case of the host and the path behind it must make no difference.
    QTest::newRow("io, upper case, with a path") << "https://ABC.NGROK.IO/api" << true;
    QTest::newRow("dev") << "https://x.ngrok.dev:8443" << true;
    // A host needs a label in front of the suffix to match, so the domain alone gets no header.
    QTest::newRow("the bare domain") << "https://ngrok.io" << false;
    // The suffix has to end the host name; in the middle of it, or in the query as in the next
    // row, it does not count.
    QTest::newRow("a look-alike") << "https://abc.ngrok.app.example.com" << false;
    QTest::newRow("only in the query") << "https://api.corvel.vn/?h=x.ngrok.io" << false;
    QTest::newRow("the real service") << "https://api.corvel.vn" << false;
    QTest::newRow("not a URL") << "::::" << false;
    QTest::newRow("empty") << "" << false;
  }

  void tunnelHeaders() {
    QFETCH(QString, baseUrl);
    QFETCH(bool, tunnelled);
    const platform::http::HttpHeaders headers = tunnelHeadersFor(baseUrl);
    // Checks the size too, so a host outside the list gets no headers at all and a tunnel host
    // gets just this one.
    QCOMPARE(headers.size(), tunnelled ? 1 : 0);
    if (tunnelled) QCOMPARE(headers.value("ngrok-skip-browser-warning"), std::optional<QByteArray>("true"));
  }

  void theSuffixListIsASettingThatReachesTheBaseOptions() {
    ApiClientSettings settings;
    // This host gets the header only once its suffix is in the settings, so the check before and
    // the one after differ by that setting alone.
    settings.apiBaseUrl = QStringLiteral("https://demo.tunnel.test");
    QVERIFY(!apiBaseOptions(settings).headers.contains("ngrok-skip-browser-warning"));
    settings.tunnelHostSuffixes = {QStringLiteral(".tunnel.test")};
    const platform::http::BaseOptions options = apiBaseOptions(settings);
    QCOMPARE(options.baseUrl, settings.apiBaseUrl);
    QCOMPARE(options.connectTimeout, std::chrono::milliseconds(10000));
    // The tunnel header is added beside the JSON content type and does not replace it.
    QCOMPARE(options.headers.value("Content-Type"), std::optional<QByteArray>("application/json"));
    QCOMPARE(options.headers.value("ngrok-skip-browser-warning"), std::optional<QByteArray>("true"));
  }
};
CORVEL_TEST(RequestLoggerTest);

#include "tst_request_logger.moc"
