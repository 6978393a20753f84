/*
 * Checks how the app's addresses are chosen and which of them are accepted. Settings start from
 * the built-in values, readAppSettings lays the environment's values over them, and
 * configureBaseUrls checks the schemes before apiBaseUrl and wsBaseUrl hand the addresses out. The
 * environment is a plain map behind lookupIn, so the process's own variables play no part. A
 * refusal arrives as a StateError, which stateErrorOf turns into text, so that success and failure
 * fit into one column of a table.
 */
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/core/config/state_error.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

// Lets AppSettings be the type of a test data column.
Q_DECLARE_METATYPE(AppSettings)

namespace {

using Environment = QMap<QString, QString>;

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
// A name that is not in the map gives an empty text, the same as a variable set to nothing.
EnvironmentLookup lookupIn(Environment environment) {
  return [environment](const char* name) { return environment.value(QString::fromLatin1(name)); };
}

// The text of the state error that f throws; empty when it throws nothing.
template <class F>
QString stateErrorOf(F&& f) {
  // An exception of another type is not caught here and fails the test instead of passing for an
  // accepted address.
  try {
    f();
  } catch (const StateError& error) {
    return error.text();
  }
  return QString();
}

}  // namespace

class BaseUrlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void requireSchemeNamesTheRequiredPrefixAndTheUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("error");
    QTest::newRow("https") << "https://api.corvel.vn"
                           << "https://" << QString();
    QTest::newRow("wss") << "wss://api.corvel.vn"
                         << "wss://" << QString();
    QTest::newRow("plain http") << "http://api.corvel.vn"
                                << "https://"
                                << "Bản phát hành phải dùng https:// — đang là http://api.corvel.vn";
    QTest::newRow("capitals") << "HTTPS://api.corvel.vn"
                              << "https://"
                              << "Bản phát hành phải dùng https:// — đang là HTTPS://api.corvel.vn";
    QTest::newRow("https for a socket") << "https://api.corvel.vn"
                                        << "wss://"
                                        << "Bản phát hành phải dùng wss:// — đang là https://api.corvel.vn";
    QTest::newRow("plain ws") << "ws://127.0.0.1:8443"
                              << "wss://"
                              << "Bản phát hành phải dùng wss:// — đang là ws://127.0.0.1:8443";
    // The message ends in a space, because the empty address is put after it.
    QTest::newRow("empty") << ""
                           << "https://"
                           << "Bản phát hành phải dùng https:// — đang là ";
    // Only the beginning is compared, so an address without a host passes this check.
    QTest::newRow("scheme only") << "https://"
                                 << "https://" << QString();
    // The address is not trimmed before the check. Of the two spaces in the message, one belongs
    // to the sentence and one to the address.
    QTest::newRow("leading space") << " https://api.corvel.vn"
                                   << "https://"
                                   << "Bản phát hành phải dùng https:// — đang là  https://api.corvel.vn";
  }
  void requireSchemeNamesTheRequiredPrefixAndTheUrl() {
    QFETCH(QString, url);
    QFETCH(QString, prefix);
    QFETCH(QString, error);
    QCOMPARE(stateErrorOf([&] { requireScheme(url, prefix); }), error);
  }

  void requireSchemeDefaultsToHttps() {
    QCOMPARE(stateErrorOf([] { requireScheme(QStringLiteral("wss://x")); }),
             QStringLiteral("Bản phát hành phải dùng https:// — đang là wss://x"));
  }

  void settingsComeFromTheBuildUnlessTheEnvironmentSetsThem_data() {
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<AppSettings>("expected");
    const AppSettings built = builtInSettings();
    QTest::newRow("nothing set") << Environment{} << built;
    // An empty value and one of blanks alone both count as not set, so neither can wipe out a
    // built-in address.
    QTest::newRow("empty values") << Environment{{"CORVEL_API_BASE_URL", ""}, {"CORVEL_WS_BASE_URL", "  "}} << built;
    QTest::newRow("stand-in") << Environment{{"CORVEL_API_BASE_URL", "https://127.0.0.1:8443"},
                                             {"CORVEL_WS_BASE_URL", "wss://127.0.0.1:8443"},
                                             {"CORVEL_CA_FILE", "/tmp/certs/ca.pem"}}
                              << AppSettings{"https://127.0.0.1:8443", "wss://127.0.0.1:8443", "/tmp/certs/ca.pem"};
    QTest::newRow("trailing slashes dropped") << Environment{{"CORVEL_API_BASE_URL", "https://h.vn/api//"}}
                                              << AppSettings{"https://h.vn/api", built.wsBaseUrl, QString()};
  }
  void settingsComeFromTheBuildUnlessTheEnvironmentSetsThem() {
    QFETCH(Environment, environment);
    QFETCH(AppSettings, expected);
    // The fields are compared one by one because the rows fill in only these three; an AppSettings
    // made from three values says nothing about the others, such as termsUrl.
    const AppSettings settings = readAppSettings(lookupIn(environment));
    QCOMPARE(settings.apiBaseUrl, expected.apiBaseUrl);
    QCOMPARE(settings.wsBaseUrl, expected.wsBaseUrl);
    QCOMPARE(settings.caFile, expected.caFile);
  }

  void theBuiltInSettingsPassTheirOwnCheck() {
    const AppSettings built = builtInSettings();
    // A successful call also stores the addresses that the two getters below return.
    QCOMPARE(stateErrorOf([&] { configureBaseUrls(built); }), QString());
    QCOMPARE(apiBaseUrl(), built.apiBaseUrl);
    QCOMPARE(wsBaseUrl(), built.wsBaseUrl);
    // Request paths such as /auth/me begin with a slash, so one at the end of the base would be
    // doubled.
    QVERIFY(!apiBaseUrl().endsWith('/'));
    // An extra CA file comes from the environment alone; the build names none.
    QVERIFY(built.caFile.isEmpty());
  }

  // Each built-in address lands in its own field.
  void theBuiltInAddressesAreTheirOwn() {
    // The fields hold plain texts, so two swapped values would still compile. The three pages are
    // therefore compared with siteUrl and their own path.
    const AppSettings built = builtInSettings();
    QCOMPARE(built.googleAuthEndpoint, QStringLiteral("https://accounts.google.com"));
    QCOMPARE(built.termsUrl, built.siteUrl + QStringLiteral("/dieu-khoan"));
    QCOMPARE(built.privacyUrl, built.siteUrl + QStringLiteral("/bao-mat"));
    QCOMPARE(built.deletionGuideUrl, built.siteUrl + QStringLiteral("/xoa-tai-khoan"));
    QVERIFY(built.supportEmail.contains(QLatin1Char('@')));
    QVERIFY(!built.ownerAppName.isEmpty());
  }

  void configureBaseUrlsChecksTheApiFirstThenTheSockets_data() {
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("ws");
    QTest::addColumn<QString>("error");
    QTest::newRow("both right") << "https://127.0.0.1:8443"
                                << "wss://127.0.0.1:8443" << QString();
    QTest::newRow("plain http API") << "http://127.0.0.1:8443"
                                    << "wss://127.0.0.1:8443"
                                    << "Bản phát hành phải dùng https:// — đang là http://127.0.0.1:8443";
    QTest::newRow("plain ws") << "https://127.0.0.1:8443"
                              << "ws://127.0.0.1:8443"
                              << "Bản phát hành phải dùng wss:// — đang là ws://127.0.0.1:8443";
    QTest::newRow("both wrong") << "http://a"
                                << "ws://a"
                                << "Bản phát hành phải dùng https:// — đang là http://a";
  }
  void configureBaseUrlsChecksTheApiFirstThenTheSockets() {
    QFETCH(QString, api);
    QFETCH(QString, ws);
    QFETCH(QString, error);
    QCOMPARE(stateErrorOf([&] { configureBaseUrls(AppSettings{api, ws, QString()}); }), error);
    // The getters are compared only after an accepted pair; for a refused one the table makes no
    // statement about what they return.
    if (error.isEmpty()) {
      QCOMPARE(apiBaseUrl(), api);
      QCOMPARE(wsBaseUrl(), ws);
    }
  }
};

CORVEL_TEST(BaseUrlsTest);
#include "tst_base_urls.moc"
