#include "devservice/reply.h"
#include "devservice/service_state.h"
#include "tests/support/json_metatype.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <utility>

using corvel::devservice::Reply;
using corvel::devservice::ServiceState;
using nlohmann::json;

namespace snapshot_reply_test {

// An order of the store with this many lines.
json orderWithLines(const std::string& id, int lines) {
  json order = {{"id", id},         {"store_id", "store-1"}, {"status", "PENDING"}, {"items", json::array()},
                {"total", 90000.5}, {"note", nullptr},       {"is_remote", false}};
  for (int i = 0; i < lines; ++i) {
    order["items"].push_back({{"id", id + "-" + std::to_string(i)},
                              {"item_name", "Cơm tấm sườn bì chả \"đặc biệt\""},
                              {"item_price", 45000},
                              {"options", json::array({{{"name", "Thêm trứng"}}})}});
  }
  return order;
}

ServiceState stateWithOrders(int lines) {
  return ServiceState(json{{"staff", json::array({{{"id", "staff-1"}, {"store_id", "store-1"}}})},
                           {"orders", json::array({orderWithLines("a", lines), orderWithLines("b", 1)})}});
}

// The body as the client receives it: written at once, or by its writer when it is sent.
QByteArray textOf(const Reply& reply) {
  return reply.jsonText ? reply.jsonText() : reply.body;
}

enum class Shape { one, list, listUnderKey };

// The reply of that shape for the seed's orders, read from a snapshot; and the text a copy of them gives.
std::pair<Reply, QByteArray> replyOf(const ServiceState& state, Shape shape) {
  const json& orders = state.data()["orders"];
  if (shape == Shape::one) {
    return {Reply::jsonOf(state.snapshot(), orders[0]), QByteArray::fromStdString(orders[0].dump())};
  }
  std::vector<const json*> entries{&orders[0], &orders[1]};
  const json list = json::array({orders[0], orders[1]});
  if (shape == Shape::list) return {Reply::jsonOf(state.snapshot(), entries), QByteArray::fromStdString(list.dump())};
  return {Reply::jsonOf(state.snapshot(), entries, "orders"),
          QByteArray::fromStdString(json{{"orders", list}}.dump())};
}

}  // namespace snapshot_reply_test

using namespace snapshot_reply_test;
Q_DECLARE_METATYPE(snapshot_reply_test::Shape)

// The stand-in's read routes answer entries of the seed from a snapshot, without copying them:
// the text is a copy's, and it is the seed as it stood when the request was handled.
class SnapshotReplyTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void writesTheTextOfACopy_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("aside");
    for (const auto& [name, shape] : {std::pair{"one", Shape::one}, std::pair{"list", Shape::list},
                                      std::pair{"list under a key", Shape::listUnderKey}}) {
      QTest::addRow("%s, small", name) << shape << 2 << false;
      QTest::addRow("%s, large", name) << shape << 2000 << true;
    }
  }
  void writesTheTextOfACopy() {
    QFETCH(Shape, shape);
    QFETCH(int, lines);
    QFETCH(bool, aside);
    const ServiceState state = stateWithOrders(lines);
    const auto [reply, copied] = replyOf(state, shape);
    QCOMPARE(static_cast<bool>(reply.jsonText), aside);
    QCOMPARE(reply.body.isEmpty(), aside);
    QCOMPARE(reply.headers, (QList<QPair<QByteArray, QByteArray>>{{"Content-Type", "application/json"}}));
    QCOMPARE(textOf(reply), copied);
  }

  // A list of the orders written from the texts kept of an earlier list is the text a copy of
  // them gives, and so is the next one after a change of one order or of the whole document.
  void aListFromKeptTextsIsTheTextOfACopy_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("underKey");
    QTest::newRow("small") << 2 << false;
    QTest::newRow("small, under a key") << 2 << true;
    QTest::newRow("large") << 2000 << false;
    QTest::newRow("large, under a key") << 2000 << true;
  }
  void aListFromKeptTextsIsTheTextOfACopy() {
    QFETCH(int, lines);
    QFETCH(bool, underKey);
    ServiceState state = stateWithOrders(lines);
    const auto listed = [&] {
      const Reply reply = Reply::ordersOf(state, {0, 1}, underKey ? "orders" : nullptr);
      return std::pair{textOf(reply), textOf(replyOf(state, underKey ? Shape::listUnderKey : Shape::list).first)};
    };
    const auto [first, copied] = listed();
    QCOMPARE(first, copied);
    QCOMPARE(listed().first, copied);  // from the kept texts

    (*state.orderById("b"))["status"] = "READY";
    const auto [afterOne, copiedAfterOne] = listed();
    QCOMPARE(afterOne, copiedAfterOne);
    QVERIFY(afterOne != first);

    state.data()["orders"][0]["status"] = "PREPARING";
    const auto [afterWhole, copiedAfterWhole] = listed();
    QCOMPARE(afterWhole, copiedAfterWhole);
    QVERIFY(afterWhole.contains("\"status\":\"PREPARING\""));
  }

  // A change made while a large reply waits to be written goes to the state alone: the reply
  // still writes the seed as it was, the next read sees the change, and what a handler read
  // before the change stays readable until the state lets go of it.
  void aChangeWhileTheReplyWaitsIsNotInIt_data() {
    QTest::addColumn<Shape>("shape");
    QTest::newRow("one") << Shape::one;
    QTest::newRow("list under a key") << Shape::listUnderKey;
  }
  void aChangeWhileTheReplyWaitsIsNotInIt() {
    QFETCH(Shape, shape);
    ServiceState state = stateWithOrders(2000);
    const json& staffBefore = *state.staffById(QStringLiteral("staff-1"));
    auto [reply, before] = replyOf(state, shape);
    QVERIFY(reply.jsonText);

    (*state.orderById("a"))["status"] = "READY";
    state.data()["orders"].push_back(orderWithLines("c", 1));
    QCOMPARE(textOf(reply), before);
    reply = Reply();  // the writer lets go of its snapshot
    QCOMPARE(staffBefore["store_id"], "store-1");
    state.releaseLeftBehind();

    QCOMPARE((*std::as_const(state).orderById("a"))["status"], "READY");
    QVERIFY(std::as_const(state).orderById("c"));
    const QByteArray after = textOf(replyOf(state, shape).first);
    QVERIFY(after != before);
    QVERIFY(after.contains("\"status\":\"READY\""));
  }
};

CORVEL_TEST(SnapshotReplyTest);

#include "tst_snapshot_reply.moc"
