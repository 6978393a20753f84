/*
 * Checks how a location string becomes a chain of routes, which route tables are refused, and how
 * queries are encoded and read back. Slots ending in _data fill a table, and Qt Test runs the slot
 * of the same name once per row. The matching slots use RouteTable's tree; the order and
 * malformed-table slots build small tables of their own. Matching works on route data alone, so no
 * widget is made there.
 */
#include "platform/router/location.h"
#include "platform/router/route_matcher.h"
#include "tests/platform/router/router_fixture.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

using namespace corvel::platform;
using corvel::test::RouteTable;
using Parameters = QMap<QString, QString>;

class RouteMatchingTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // chain holds the patterns as declared, matched the piece of the location that each one took.
  // Neither keeps the query or the fragment, and both list the parent before its child.
  void matchesTheChainOfRoutes_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("chain");  // full patterns, outermost first
    QTest::addColumn<QStringList>("matched");
    QTest::addColumn<bool>("inShell");
    QTest::addColumn<Parameters>("parameters");
    using P = Parameters;
    QTest::newRow("top-level") << "/login" << QStringList{"/login"} << QStringList{"/login"} << false << P{};
    QTest::newRow("shell tab") << "/orders" << QStringList{"/orders"} << QStringList{"/orders"} << true << P{};
    QTest::newRow("child stacks on its parent")
        << "/me/profile" << QStringList{"/me", "/me/profile"} << QStringList{"/me", "/me/profile"} << true << P{};
    QTest::newRow("child of two segments") << "/me/account/delete" << QStringList{"/me", "/me/account/delete"}
                                           << QStringList{"/me", "/me/account/delete"} << true << P{};
    // The shell's /orders tab fits the first segment but has no child to take "7". The matcher has
    // to give that branch up and go on to the later top-level route, which lies outside the shell.
    QTest::newRow("backs out of the shell tab to the detail route")
        << "/orders/7" << QStringList{"/orders/:orderId"} << QStringList{"/orders/7"} << false << P{{"orderId", "7"}};
    QTest::newRow("parameter in the middle")
        << "/payments/p-9/confirm?orderId=42" << QStringList{"/payments/:paymentId/confirm"}
        << QStringList{"/payments/p-9/confirm"} << false << P{{"paymentId", "p-9"}};
    // The path must be split before it is decoded. Decoding first would turn a%2Fb into two
    // segments, and /orders/:orderId takes one. The matched location stays encoded; the parameter
    // alone is decoded.
    QTest::newRow("parameter decoded") << "/orders/a%2Fb%20c" << QStringList{"/orders/:orderId"}
                                       << QStringList{"/orders/a%2Fb%20c"} << false << P{{"orderId", "a/b c"}};
    QTest::newRow("trailing and doubled slashes")
        << "//me//profile/" << QStringList{"/me", "/me/profile"} << QStringList{"/me", "/me/profile"} << true << P{};
    QTest::newRow("fragment ignored") << "/home#top" << QStringList{"/home"} << QStringList{"/home"} << true << P{};
  }
  void matchesTheChainOfRoutes() {
    QFETCH(QString, location);
    QFETCH(QStringList, chain);
    QFETCH(QStringList, matched);
    QFETCH(bool, inShell);
    QFETCH(Parameters, parameters);
    RouteTable table;
    const std::vector<Route> routes = table.routes();
    const MatchList match = matchRoutes(routes, location);
    QStringList gotChain, gotMatched;
    for (const RouteMatch& m : match.matches) {
      gotChain << m.fullPath;
      gotMatched << m.matchedLocation;
    }
    QCOMPARE(gotChain, chain);
    QCOMPARE(gotMatched, matched);
    QCOMPARE(match.shell != nullptr, inShell);
    // Index 3 is the shell's place in RouteTable::routes(), so a route inserted before it there
    // breaks this line. The match points into the vector, which is why routes is a named local
    // that outlives it.
    if (inShell) QCOMPARE(match.shell, &routes[3]);
    QCOMPARE(match.pathParameters, parameters);
  }

  // A partial fit counts as no match: /me fits the start of /me/nothing, yet the leftover segment
  // empties the result. In /payments//confirm the doubled slash yields no empty segment, so two
  // segments meet a pattern of three.
  void findsNothingWhereNoRouteFits_data() {
    QTest::addColumn<QString>("location");
    QTest::newRow("unknown") << "/nowhere";
    QTest::newRow("unknown child") << "/me/nothing";
    QTest::newRow("too long for the detail route") << "/orders/7/extra";
    QTest::newRow("parameter missing") << "/payments//confirm";
    QTest::newRow("root without a route") << "/";
    QTest::newRow("literal compared case by case") << "/Login";
  }
  void findsNothingWhereNoRouteFits() {
    QFETCH(QString, location);
    RouteTable table;
    QVERIFY(matchRoutes(table.routes(), location).isEmpty());
  }

  // Declaration order decides, not how specific a pattern is: "new" is taken as an orderId because
  // that pattern comes first. A literal route has to be declared before the parameter route that
  // would swallow it.
  void firstDeclaredRouteWins() {
    RouteTable table;
    std::vector<Route> routes;
    routes.push_back(table.page(QStringLiteral("/orders/:orderId")));
    routes.push_back(table.page(QStringLiteral("/orders/new")));
    QCOMPARE(matchRoutes(routes, QStringLiteral("/orders/new")).matches.back().fullPath,
             QStringLiteral("/orders/:orderId"));
  }

  // The numbers select the cases of the switch in the test slot, so a new row needs a new case
  // with the same number.
  void refusesMalformedTables_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("relative top-level path") << 0;
    QTest::newRow("absolute child path") << 1;
    QTest::newRow("no builder") << 2;
    QTest::newRow("nested shell") << 3;
    QTest::newRow("parameter without a name") << 4;
  }
  void refusesMalformedTables() {
    QFETCH(int, fault);
    RouteTable table;
    std::vector<Route> routes;
    switch (fault) {
      case 0: routes.push_back(table.page(QStringLiteral("home"))); break;
      case 1:
        routes.push_back(table.page(QStringLiteral("/me"), {}, {table.page(QStringLiteral("/me/profile"))}));
        break;
      case 2: routes.push_back(Route{QStringLiteral("/home"), {}, {}, {}, {}}); break;
      case 3: {
        Route parent = table.page(QStringLiteral("/me"));
        // The shell builder may return nullptr because validation has to refuse the table before a
        // builder is called.
        parent.routes.push_back(shellRoute([](const RouterState&, QWidget*, QWidget*) { return nullptr; }, {}));
        routes.push_back(parent);
        break;
      }
      case 4: routes.push_back(table.page(QStringLiteral("/orders/:"))); break;
    }
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, validateRoutes(routes));
    // The constructor must refuse the same table, so a malformed one fails at start and not at the
    // first navigation.
    RouterConfig config;
    config.routes = routes;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Router{config});
  }

  // Bytes outside the unreserved set become %XX of their UTF-8 form: "à" is two bytes and gives
  // %C3%A0. A space becomes %20 and a plus %2B, so the two stay apart when read back.
  void encodesQueryComponents_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("refused location") << "/inventory"
                                      << "%2Finventory";
    QTest::newRow("query characters") << "a=b&c?d#e"
                                      << "a%3Db%26c%3Fd%23e";
    QTest::newRow("spaces and plus") << "a b+c"
                                     << "a%20b%2Bc";
    QTest::newRow("unreserved kept") << "Az09-._~"
                                     << "Az09-._~";
    QTest::newRow("Vietnamese as UTF-8") << "Bàn 3"
                                         << "B%C3%A0n%203";
    QTest::newRow("empty") << ""
                           << "";
  }
  // Goes round the full circle: "a b+c" is encoded to a%20b%2Bc, put behind /home?tu_choi=, and
  // parsed back to the same text.
  void encodesQueryComponents() {
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(encodeQueryComponent(text), encoded);
    const QString location = locationWithQuery(QStringLiteral("/home"), {{QStringLiteral("tu_choi"), text}});
    QCOMPARE(location, QStringLiteral("/home?tu_choi=") + encoded);
    QCOMPARE(parseLocation(location).queryParameters.value(QStringLiteral("tu_choi")), text);
  }

  // Of a repeated name the first value stays (a is 1), a name without "=" reads as empty text, and
  // "=x" is dropped for want of a name. The normalized location loses the slash before "?" but
  // keeps the query text as written. The broken escape is expected to read just as QUrl decodes
  // it.
  void readsTheQuery() {
    const ParsedLocation parsed = parseLocation(QStringLiteral("/home/?tu_choi=%2Fkitchen&a=1&a=2&flag&=x&b=%E0%"));
    QCOMPARE(parsed.path, QStringLiteral("/home"));
    QCOMPARE(parsed.location, QStringLiteral("/home?tu_choi=%2Fkitchen&a=1&a=2&flag&=x&b=%E0%"));
    const QMap<QString, QString> expected{
        {"tu_choi", "/kitchen"}, {"a", "1"}, {"flag", ""}, {"b", QUrl::fromPercentEncoding("%E0%")}};
    QCOMPARE(parsed.queryParameters, expected);
    // No parameters means no "?" either. An empty location becomes the root, a missing leading
    // slash is added and a bare "?" is cut off.
    QCOMPARE(locationWithQuery(QStringLiteral("/home"), {}), QStringLiteral("/home"));
    QCOMPARE(normalizeLocation(QString()), QStringLiteral("/"));
    QCOMPARE(normalizeLocation(QStringLiteral("orders?")), QStringLiteral("/orders"));
  }
};
// The moc include below is needed because a Q_OBJECT class is defined in a source file, not in a
// header.
CORVEL_TEST(RouteMatchingTest);

#include "tst_route_matching.moc"
