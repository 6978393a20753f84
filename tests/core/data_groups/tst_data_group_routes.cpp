/*
 * Checks which data groups dataGroupsForRequest gives for an HTTP method and path. Each row holds
 * a method, a path and the expected groups as one comma-joined text, and groupsText brings the
 * result into the same form so that both sides compare as strings. Three outcomes have to stay
 * apart: some groups, a matched request with no groups, and no match. A second test walks the
 * route table itself and checks its size and its patterns. The two tests share no state.
 */
#include "app/core/data_groups/data_group_routes.h"
#include "app/core/data_groups/data_groups.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

namespace {

// "don,ban", "" for the empty set, "none" when no route matches.
QString groupsText(const std::optional<QList<NhomDuLieu>>& groups) {
  if (!groups) return QStringLiteral("none");
  QStringList names;
  // The order of the list is kept, so the expected strings fix order as well as membership:
  // "ban,don" does not equal "don,ban".
  for (const NhomDuLieu group : *groups) names << valueName(group);
  return names.join(QLatin1Char(','));
}

}  // namespace

class DataGroupRoutesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void groupsOfARequest_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("groups");
    const QString orderGroups = QStringLiteral("don,ban,kho,giaoHang");
    QTest::newRow("order status") << "PATCH"
                                  << "/orders/o1/status" << orderGroups;
    QTest::newRow("method in any case") << "patch"
                                        << "/order-items/i1/cancel" << orderGroups;
    // The same path gives four groups with PATCH above, so the empty result here comes from the
    // method alone.
    QTest::newRow("GET names nothing") << "GET"
                                       << "/orders/o1/status"
                                       << "";
    QTest::newRow("HEAD names nothing") << "head"
                                        << "/payments"
                                        << "";
    // With POST this path gives "none" further down. The empty set here shows that the method is
    // enough to settle the answer, even for a path without a route.
    QTest::newRow("OPTIONS names nothing") << "OPTIONS"
                                           << "/support/contact"
                                           << "";
    QTest::newRow("sign-in matches and names nothing") << "POST"
                                                       << "/auth/login"
                                                       << "";
    QTest::newRow("presence matches and names nothing") << "POST"
                                                        << "/attendance/presence"
                                                        << "";
    QTest::newRow("clock-out claim") << "POST"
                                     << "/attendance/r1/clockout-claim"
                                     << "ca";
    QTest::newRow("workplace switch: every group")
        << "POST"
        << "/auth/switch-workplace"
        << "ca,nghiPhep,viec,giaoHang,don,ban,kho,thucDon,yeuCau,hoSo,danhGia,luong,quan";
    // One segment more than the switch route, and the groups are gone. The answer is still the
    // empty set and not "none", so the path counts as matched.
    QTest::newRow("another auth path") << "POST"
                                       << "/auth/switch-workplace/x"
                                       << "";
    QTest::newRow("account itself") << "DELETE"
                                    << "/me/account"
                                    << "";
    QTest::newRow("account contact") << "PATCH"
                                     << "/me/account/contact"
                                     << "hoSo";
    QTest::newRow("account deletion") << "POST"
                                      << "/me/account/deletion-request"
                                      << "hoSo";
    // nghiPhep stands before ca here, while the workplace switch row has ca first: the order
    // belongs to the route and is not sorted.
    QTest::newRow("leave cancel") << "POST"
                                  << "/me/leave-requests/l1/cancel"
                                  << "nghiPhep,ca";
    // The query has to be dropped before matching, so that this is looked up as "/payments".
    QTest::newRow("query cut off") << "POST"
                                   << "/payments?order_id=o1&x=1"
                                   << "ban,don";
    QTest::newRow("payment refund") << "POST"
                                    << "/payments/p1/refund"
                                    << "ban,don";
    // Differs from the refund row only in its last segment, so a payment action must not match by
    // its prefix.
    QTest::newRow("payment action without a route") << "POST"
                                                    << "/payments/p1/void"
                                                    << "none";
    QTest::newRow("table session close") << "POST"
                                         << "/table-sessions/s1/close"
                                         << "ban,don";
    QTest::newRow("charge paid") << "POST"
                                 << "/stores/s1/table-sessions/t1/charge/paid"
                                 << "ban,don";
    QTest::newRow("delivery") << "POST"
                              << "/stores/s1/deliveries/d1/return"
                              << "giaoHang,don";
    QTest::newRow("upload") << "DELETE"
                            << "/stores/s1/uploads/u1"
                            << "";
    QTest::newRow("menu prefix") << "PATCH"
                                 << "/menu/items/m1/availability"
                                 << "thucDon";
    QTest::newRow("store menu") << "POST"
                                << "/stores/s1/option-groups"
                                << "thucDon";
    QTest::newRow("stock adjust") << "POST"
                                  << "/inventory/items/k1/adjust"
                                  << "kho";
    QTest::newRow("task") << "POST"
                          << "/me/tasks/t1/cant-do"
                          << "viec";
    QTest::newRow("unmatched path") << "POST"
                                    << "/support/contact"
                                    << "none";
    QTest::newRow("case-sensitive") << "PATCH"
                                    << "/Orders/o1/status"
                                    << "none";
    // The id part of a route covers exactly one segment: "o1" fits, "o1/x" does not.
    QTest::newRow("one segment per id") << "PATCH"
                                        << "/orders/o1/x/status"
                                        << "none";
  }
  void groupsOfARequest() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, groups);
    QCOMPARE(groupsText(dataGroupsForRequest(method, path)), groups);
  }

  void everyRouteIsAValidPattern() {
    // The exact count makes an added or dropped route fail here until this number is changed with
    // it.
    QCOMPARE(dataGroupRoutes().size(), 29);
    for (const auto& [pattern, groups] : dataGroupRoutes()) {
      // An invalid QRegularExpression matches nothing, so a broken pattern would otherwise show up
      // only as missing groups for its requests.
      QVERIFY2(pattern.isValid(), qPrintable(pattern.pattern() + QStringLiteral(": ") + pattern.errorString()));
    }
  }
};

CORVEL_TEST(DataGroupRoutesTest);
#include "tst_data_group_routes.moc"
