#include "app/auth/auth_status.h"
#include "app/auth/session_state.h"
#include "app/core/net/api_client_provider.h"
#include "app/root/app_routes.h"
#include "platform/router/router.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"
#include "tests/support/unnamed_elements.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace accessible_names_test {

// Every page of the route table as the router names its pattern: "/orders/:orderId", "/me/profile".
void collectPatterns(const std::vector<platform::Route>& routes, const QString& parent, QStringList& patterns) {
  for (const platform::Route& route : routes) {
    if (route.isShell()) {
      collectPatterns(route.routes, QString(), patterns);
      continue;
    }
    const QString pattern = route.path.startsWith(u'/') ? route.path : parent + u'/' + route.path;
    patterns << pattern;
    collectPatterns(route.routes, pattern, patterns);
  }
}

QStringList routePatterns() {
  QStringList patterns;
  collectPatterns(appRoutes(), QString(), patterns);
  return patterns;
}

QString firstId(const json& items, const char* statusKey, const char* status) {
  if (!items.is_array()) return {};
  for (const json& item : items) {
    if (item.value(statusKey, std::string()) == status) return QString::fromStdString(item.value("id", std::string()));
  }
  return {};
}

// The ids the walk puts into a route's parameters: a pending order (with a pending payment of its
// own, made here) and an open table session of the stand-in.
std::map<QString, QString> parameterValues(ScreenFixture& app) {
  json& data = app.standIn->state().data();
  const QString orderId = firstId(data["orders"], "status", "PENDING");
  const QString paymentId = QStringLiteral("pay-walk");
  if (!data["payments"].is_array()) data["payments"] = json::array();
  data["payments"].push_back({{"id", paymentId.toStdString()},
                              {"order_id", orderId.toStdString()},
                              {"method", "CASH"},
                              {"amount", 95000},
                              {"status", "PENDING"},
                              {"created_at", "2026-03-01T08:15:00Z"}});
  return {{QStringLiteral("orderId"), orderId},
          {QStringLiteral("paymentId"), paymentId},
          {QStringLiteral("sessionId"), firstId(data["table_sessions"], "status", "OPEN")}};
}

// What a page reads from the query besides its path.
const std::map<QString, QString> queries{{QStringLiteral("/payments/:paymentId/confirm"), QStringLiteral("?orderId=:orderId")}};

// The location that opens the pattern's page; empty with `missing` set when a parameter has no value.
QString locationFor(const QString& pattern, const std::map<QString, QString>& values, QString& missing) {
  QString location = pattern;
  if (const auto query = queries.find(pattern); query != queries.end()) location += query->second;
  static const QRegularExpression parameter(QStringLiteral(":([A-Za-z]+)"));
  QRegularExpressionMatch match;
  while ((match = parameter.match(location)).hasMatch()) {
    const auto value = values.find(match.captured(1));
    if (value == values.end() || value->second.isEmpty()) {
      missing = match.captured(1);
      return {};
    }
    location.replace(match.capturedStart(), match.capturedLength(), value->second);
  }
  return location;
}

// Lets the page load: waits until no request has been in flight for two looks in a row (a load that
// starts another one is waited for too). A page that keeps asking is walked as it is after the wait.
void letLoadsEnd(ScreenFixture& app) {
  const std::shared_ptr<QNetworkAccessManager> network = app.container->read(networkAccessManagerProvider);
  int quietLooks = 0;
  const auto quiet = [&] {
    app.settle();
    const QList<QNetworkReply*> replies = network->findChildren<QNetworkReply*>();
    const bool busy = std::any_of(replies.begin(), replies.end(), [](QNetworkReply* r) { return !r->isFinished(); });
    quietLooks = busy ? 0 : quietLooks + 1;
    return quietLooks >= 2;
  };
  (void)QTest::qWaitFor(quiet, 5000);
}

// The sessions a page may need, in the order the walk tries them: a page is walked in the first one
// whose router lets it open.
struct Session {
  const char* name;
  std::function<void(ScreenFixture&)> enter;
};

const std::vector<Session> sessions{
    {"signed in with every permission", [](ScreenFixture& app) { app.signIn(); }},
    {"signed in without a store", [](ScreenFixture& app) { app.signIn(corvel::test::everyPermission, false); }},
    {"terms to accept",
     [](ScreenFixture& app) {
       app.signIn();
       app.container->notifier(termsRequiredProvider).set(true);
       app.settle();
     }},
    {"signed out", [](ScreenFixture& app) { app.signOut(); }},
    {"session not known yet",
     [](ScreenFixture& app) {
       app.signOut();
       app.container->notifier(authStatusProvider).set(AuthStatus::unknown);
       app.settle();
     }},
};

}  // namespace accessible_names_test

// Every page of the route table, walked as a screen reader would: no button, field, switch or
// pressable card that it reaches is announced without a name. A page joins by being in the table.
class AccessibleNamesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // What the walk reports: shown, enabled elements to operate that have no name, with their key.
  void theWalkListsTheUnnamedElementsAScreenReaderReaches() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* unnamed = new QToolButton;
    unnamed->setObjectName(QStringLiteral("icon-only"));
    auto* named = new QToolButton;
    named->setAccessibleName(QStringLiteral("Ẩn thông báo"));
    auto* hidden = new QToolButton;
    auto* disabled = new QToolButton;
    disabled->setEnabled(false);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("search"));
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("table-card"));
    card->setCursor(Qt::PointingHandCursor);
    auto* inCard = new QLabel(QStringLiteral("Bàn 3"), card);
    inCard->setObjectName(QStringLiteral("card-title"));
    auto* box = new QCheckBox(QStringLiteral("Ghi nhớ"));
    for (QWidget* widget : std::initializer_list<QWidget*>{unnamed, named, hidden, disabled, field, readOnly, card, box}) {
      column->addWidget(widget);
    }
    window.setObjectName(QStringLiteral("walk-window"));
    window.show();
    hidden->hide();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList found;
    for (const corvel::test::UnnamedElement& element : corvel::test::unnamedElements(&window)) {
      found << element.describe();
    }
    QCOMPARE(found, QStringList({"walk-window > icon-only QToolButton (Button)", "walk-window > search QLineEdit (EditableText)",
                                 "walk-window > table-card QWidget (Client)"}));
    QVERIFY(corvel::test::unnamedElementsReport(named).isEmpty());
    QVERIFY(corvel::test::unnamedElementsReport(&window, QStringLiteral("here")).startsWith(QStringLiteral("here: ")));
  }

  void everyPageNamesWhatItOffers_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("390 px") << 390 << QLocale(QLocale::Vietnamese);
    QTest::newRow("800 px") << 800 << QLocale(QLocale::Vietnamese);
    QTest::newRow("1280 px") << 1280 << QLocale(QLocale::Vietnamese);
    QTest::newRow("1280 px in English") << 1280 << QLocale(QLocale::English);
  }
  void everyPageNamesWhatItOffers() {
    QFETCH(int, width);
    QFETCH(QLocale, locale);
    ScreenFixture app(ScreenOptions{.size = QSize(width, 800), .locale = locale, .overrides = {}});
    const std::map<QString, QString> values = accessible_names_test::parameterValues(app);
    QStringList waiting = accessible_names_test::routePatterns();
    QVERIFY(waiting.contains(QStringLiteral("/orders")));
    QStringList failures;
    QSet<QString> reported;  // the shell's own elements are reported on the first page only
    for (const accessible_names_test::Session& session : accessible_names_test::sessions) {
      session.enter(app);
      for (const QString& pattern : QStringList(waiting)) {
        QString missing;
        const QString location = accessible_names_test::locationFor(pattern, values, missing);
        if (location.isEmpty()) {
          failures << pattern + QStringLiteral(": no value for :") + missing + QStringLiteral(" in the walk");
          waiting.removeAll(pattern);
          continue;
        }
        app.go(location);
        accessible_names_test::letLoadsEnd(app);
        if (app.router->state().fullPath != pattern) continue;
        waiting.removeAll(pattern);
        QStringList lines;
        for (const corvel::test::UnnamedElement& element : corvel::test::unnamedElements(app.window.get())) {
          const QString line = element.describe();
          if (!reported.contains(line)) lines << QStringLiteral("  ") + line;
          reported.insert(line);
        }
        if (!lines.isEmpty()) {
          failures << QStringLiteral("%1 at %2 px (%3):").arg(location).arg(width).arg(QLatin1String(session.name));
          failures << lines;
        }
      }
    }
    for (const QString& pattern : waiting) failures << pattern + QStringLiteral(": opened in none of the walk's sessions");
    // Each on a line of its own: the whole list is longer than a test message may be.
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), "pages with elements a screen reader announces without a name: see the warnings above");
  }
};

CORVEL_TEST(AccessibleNamesTest);
#include "tst_accessible_names.moc"
