/*
 * Fills the service state with generated orders for one store and then plays a fixed sequence of
 * changes over them. benchOrder derives an order from its index, its status and a moment, so
 * seeding twice gives the same floor apart from the times. Both seed functions first drop the
 * store's old orders and append new ones to the same array, which the two count functions and
 * BenchEventScript read. The script edits an order in that array before the matching event goes
 * out, so a client that fetches on hearing it finds the new state. BenchEventPlayer drives the
 * script from a timer once a socket of the store opens.
 */
#include "devservice/bench_seed.h"

#include "devservice/routes.h"

#include <array>
#include <utility>
#include <chrono>

namespace corvel::devservice {
namespace {

struct BenchDish {
  const char* id;
  const char* name;
  qint64 price;
};

// benchOrder picks dishes by position and by the size of this list, so adding, removing or moving
// an entry changes the lines and totals of the seeded orders.
constexpr std::array<BenchDish, 16> benchMenu{{
    {"dish-iced-milk-coffee", "Cà phê sữa đá", 29000},
    {"dish-black-coffee", "Cà phê đen", 25000},
    {"dish-bac-xiu", "Bạc xỉu", 32000},
    {"dish-peach-tea", "Trà đào cam sả", 45000},
    {"dish-milk-tea", "Trà sữa trân châu", 42000},
    {"dish-broken-rice", "Cơm tấm sườn bì chả", 65000},
    {"dish-pho", "Phở bò tái nạm", 70000},
    {"dish-bun-cha", "Bún chả Hà Nội", 60000},
    {"dish-banh-mi", "Bánh mì ốp la", 37000},
    {"dish-spring-rolls", "Gỏi cuốn tôm thịt", 48000},
    {"dish-hu-tieu", "Hủ tiếu Nam Vang", 62000},
    {"dish-bun-bo", "Bún bò Huế", 68000},
    {"dish-fried-rice", "Cơm chiên dương châu", 58000},
    {"dish-lotus-tea", "Trà sen vàng", 39000},
    {"dish-coconut", "Sinh tố bơ dừa", 49000},
    {"dish-flan", "Bánh flan caramen", 22000},
}};

// benchOrder tests for position 1 by number: that option alone carries a price_delta, so moving
// the entries moves the extra charge to another name.
constexpr std::array<const char*, 6> benchOptions{"Ít đá",  "Thêm trân châu", "Không hành",
                                                  "Size L", "Ít ngọt",        "Thêm trứng"};
constexpr std::array<const char*, 4> benchNotes{"Không cay", "Để riêng nước dùng", "Mang ra trước", "Dị ứng đậu phộng"};
constexpr std::array<const char*, 5> benchCustomers{"Nguyễn Thị Hồng", "Trần Văn Đức", "Lê Hoàng Yến", "Phạm Quốc Bảo",
                                                    "Võ Minh Thư"};
constexpr int benchTables = 40;
// With the seconds that benchOrder adds, no order is dated more than 179 minutes and 59 seconds
// before the given moment.
constexpr int benchMinutesSpread = 180;

// Turns a missing or malformed list into an empty array first, so callers can append or iterate
// without checking. It goes through the mutable data(), which is why code that only reads uses
// listIn instead.
nlohmann::json& storeOrders(ServiceState& state) {
  nlohmann::json& orders = state.data()["orders"];
  if (!orders.is_array()) orders = nlohmann::json::array();
  return orders;
}

// Read in place: the script and the counts look at every order of a busy floor.
bool isOfBenchStore(const nlohmann::json& order) { return holdsText(order, "store_id", benchStoreId); }

// READY counts as active here although it is no longer to be cooked: only COMPLETED and CANCELLED
// take an order off the floor.
bool isActive(const nlohmann::json& order) {
  const std::string_view status = textIn(order, "status", "PENDING");
  return status != "COMPLETED" && status != "CANCELLED";
}

bool isToCook(const nlohmann::json& item) {
  const std::string_view status = textIn(item, "status", "PENDING");
  return status == "PENDING" || status == "PREPARING";
}

// Keeps the other stores' orders and drops this store's.
void clearBenchStore(ServiceState& state) {
  // The orders to keep are copied to a new array and put back in one step, since erasing from the
  // array while looping over it would invalidate the loop's iterators.
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& order : storeOrders(state)) {
    if (!isOfBenchStore(order)) kept.push_back(order);
  }
  state.data()["orders"] = std::move(kept);
}

std::string itemStatusFor(const std::string& orderStatus) { return orderStatus == "READY" ? "READY" : orderStatus; }

void send(DevService& service, const nlohmann::json& event) { sendEventToStore(service, benchStoreId, event); }

}  // namespace

// Nothing here is random; each property comes from a remainder of the index. Order 1, for example,
// has 1 + 1 % 3 = 2 lines: dish 7 twice at 60000 and dish 12 once at 58000, a subtotal of 178000.
// It is unpaid and dated 37 minutes and 1 second before now. Callers must keep indexes apart,
// because the id is built from the index alone.
nlohmann::json benchOrder(int index, const std::string& status, const QDateTime& now) {
  const std::string id = "bench-" + std::to_string(index);
  const bool remote = index % 8 == 5;
  const int lines = 1 + index % 3;
  nlohmann::json items = nlohmann::json::array();
  qint64 subtotal = 0;
  for (int n = 0; n < lines; ++n) {
    // 7 shares no factor with the 16 dishes, so the first lines of 16 consecutive orders are all
    // different; the step of 5 keeps the lines within one order on different dishes too.
    const BenchDish& dish = benchMenu[(index * 7 + n * 5) % benchMenu.size()];
    const qint64 quantity = 1 + (index + n) % 2;
    nlohmann::json item = {{"id", id + "-" + std::to_string(n + 1)},
                           {"menu_item_id", dish.id},
                           {"item_name", dish.name},
                           {"quantity", quantity},
                           {"item_price", dish.price},
                           {"status", itemStatusFor(status)}};
    nlohmann::json options = nlohmann::json::array();
    // Two lines in three carry one option; the others keep an empty options array, so the key is
    // present on each line.
    if ((index + n) % 3 != 0) {
      const int option = (index + n) % benchOptions.size();
      options.push_back({{"option_id", "opt-" + std::to_string(option)},
                         {"option_name", benchOptions[option]},
                         {"price_delta", option == 1 ? 10000 : 0}});
    }
    item["options"] = options;
    // The note key is set on about one line in eleven and is absent from the others, unlike
    // options. A sum of 11 picks note 11 % 4 = 3.
    if ((index + n) % 11 == 0) item["note"] = benchNotes[(index + n) % benchNotes.size()];
    subtotal += quantity * dish.price;
    items.push_back(std::move(item));
  }
  const bool paid = index % 4 == 0;
  // 37 shares no factor with 180, so 180 consecutive orders fall in 180 different minutes and
  // creation times do not follow the order of the ids. Order 5 is 185 % 180 = 5 minutes and 5
  // seconds old.
  const QDateTime created = now.addSecs(-60 * (index * 37 % benchMinutesSpread) - index % 60);
  nlohmann::json order = {{"id", id},
                          {"store_id", benchStoreId},
                          {"order_number", 20000 + index},
                          {"status", status},
                          {"payment_status", paid ? "PAID" : "PENDING"},
                          {"payment_method", paid ? "CASH" : ""},
                          {"subtotal", subtotal},
                          {"discount_amount", 0},
                          {"total_amount", subtotal},
                          {"is_remote", remote},
                          {"items", std::move(items)},
                          {"created_at", created.toUTC().toString(Qt::ISODate).toStdString()}};
  // A remote order has customer fields and no table or session. Remote indexes are odd (5, 13,
  // 21), while paid ones are multiples of 4, so a remote order starts out unpaid.
  if (remote) {
    order["customer_name"] = benchCustomers[index % benchCustomers.size()];
    order["customer_phone"] = "09" + std::to_string(10000000 + index);
    order["shipping_fee"] = 15000;
  } else {
    // Tables repeat after 40 orders, so on a larger floor several active orders share a table and
    // its session: orders 1 and 41 both sit at table 2.
    const int table = 1 + index % benchTables;
    order["table_number"] = std::to_string(table);
    order["table_id"] = "table-" + std::to_string(table);
    order["session_id"] = "session-" + std::to_string(table);
  }
  // Only paid orders get the payments key, holding a single payment over the whole subtotal, in
  // line with the PAID status set above.
  if (paid) {
    order["payments"] = nlohmann::json::array(
        {{{"id", "pay-" + id}, {"method", "CASH"}, {"amount", subtotal}, {"status", "COMPLETED"}}});
  }
  if (index % 13 == 0) order["note"] = "Khách quen, ưu tiên";
  return order;
}

void seedBenchOrders(ServiceState& state, int count) {
  clearBenchStore(state);
  // One moment serves the whole seed, so the ages of the orders relate to each other exactly as
  // benchOrder lays them out.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  static constexpr std::array<const char*, 3> statuses{"PENDING", "PREPARING", "READY"};
  nlohmann::json& orders = storeOrders(state);
  for (int i = 0; i < count; ++i) orders.push_back(benchOrder(i, statuses[i % statuses.size()], now));
}

void seedBenchKitchen(ServiceState& state, int openItems) {
  clearBenchStore(state);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  nlohmann::json& orders = storeOrders(state);
  int items = 0;
  // Counts lines, not orders, so the number of orders follows from how many lines each brings.
  // With openItems at 5 the orders bring 1, 2 and 3 lines, and the third is cut to 2. With zero or
  // less the loop does not run and the store is left empty.
  for (int i = 0; items < openItems; ++i) {
    nlohmann::json order = benchOrder(i, "PREPARING", now);
    // Only the last accepted order can be trimmed, and it keeps at least one line because the loop
    // condition guarantees that one is still wanted. The waiting orders take indexes from 500000
    // up, away from the accepted ones, and do not count towards items.
    nlohmann::json& lines = order["items"];
    while (static_cast<int>(lines.size()) > openItems - items) lines.erase(lines.size() - 1);
    items += static_cast<int>(lines.size());
    orders.push_back(std::move(order));
    // Every tenth order waits for staff to accept it.
    if (i % 10 == 9) orders.push_back(benchOrder(500'000 + i, "PENDING", now));
  }
}

int activeBenchOrderCount(const ServiceState& state) {
  int count = 0;
  for (const nlohmann::json& order : listIn(state.data(), "orders")) {
    if (isOfBenchStore(order) && isActive(order)) ++count;
  }
  return count;
}

int openKitchenItemCount(const ServiceState& state) {
  int count = 0;
  for (const nlohmann::json& order : listIn(state.data(), "orders")) {
    // PENDING orders are active but not yet accepted, so their lines stay out; this is what makes
    // the result match the openItems given to seedBenchKitchen.
    if (!isOfBenchStore(order) || !isActive(order) || holdsText(order, "status", "PENDING")) continue;
    for (const nlohmann::json& item : order.value("items", nlohmann::json::array())) {
      if (isToCook(item)) ++count;
    }
  }
  return count;
}

std::vector<std::size_t>& BenchEventScript::activeOrders() {
  // Orders are only added while the script plays, and only the script ends them: the places found
  // once stay, and new orders are taken in from where the last look ended. A new seed (a shorter
  // list) is read anew. Read in place, so that the kept texts of the orders stand.
  const nlohmann::json& orders = listIn(std::as_const(service_.state()).data(), "orders");
  if (orders.size() < seenOrders_) {
    active_.clear();
    seenOrders_ = 0;
  }
  for (; seenOrders_ < orders.size(); ++seenOrders_) {
    // Positions are kept rather than pointers, because appending an order may move the whole array
    // in memory.
    if (isOfBenchStore(orders[seenOrders_]) && isActive(orders[seenOrders_])) active_.push_back(seenOrders_);
  }
  return active_;
}

QString kindName(BenchEvent::Kind kind) {
  switch (kind) {
    case BenchEvent::Kind::status: return QStringLiteral("status");
    case BenchEvent::Kind::itemStatus: return QStringLiteral("item_status");
    case BenchEvent::Kind::payment: return QStringLiteral("payment");
    case BenchEvent::Kind::newOrder: return QStringLiteral("new_order");
    case BenchEvent::Kind::cancel: return QStringLiteral("cancel");
  }
  // Reached only for a value outside the enumeration; the result is then a null string.
  return {};
}

// The step number alone decides the kind and the pick, so two runs over equal seeds with the same
// number of calls touch the same orders in the same way.
BenchEvent BenchEventScript::next() {
  static constexpr std::array kinds{BenchEvent::Kind::status, BenchEvent::Kind::itemStatus, BenchEvent::Kind::payment,
                                    BenchEvent::Kind::newOrder, BenchEvent::Kind::cancel};
  const int step = played_++;
  BenchEvent event;
  event.kind = kinds[step % kinds.size()];
  std::vector<std::size_t>& active = activeOrders();
  // When no active order is left, any kind turns into a new order, so the script cannot run dry
  // and the modulo below does not divide by zero. The added order enters active_ at the next call,
  // when activeOrders reads on from its last position.
  if (event.kind == BenchEvent::Kind::newOrder || active.empty()) {
    event.kind = BenchEvent::Kind::newOrder;
    const nlohmann::json order = benchOrder(nextOrderIndex_++, "PENDING", QDateTime::currentDateTimeUtc());
    event.orderId = QString::fromStdString(order["id"].get<std::string>());
    addStoreOrder(service_, order);
    return event;
  }
  // A stride that is prime to any list size below it visits the orders far apart.
  const std::size_t pick = (static_cast<std::size_t>(step) * 7919u) % active.size();
  // Changed through its id, as the service's own routes change one order: the kept texts of the
  // others stand.
  const std::string id = listIn(std::as_const(service_.state()).data(), "orders")[active[pick]].value("id", "");
  // The fallback by position serves an order that the lookup by id does not find.
  nlohmann::json* found = service_.state().orderById(id);
  nlohmann::json& order = found ? *found : storeOrders(service_.state())[active[pick]];
  event.orderId = QString::fromStdString(id);
  switch (event.kind) {
    case BenchEvent::Kind::status: {
      const std::string now = order.value("status", "PENDING");
      // READY goes back to PREPARING, so status events can go on for any length of time without
      // using up the active orders.
      const std::string next = now == "PENDING" ? "PREPARING" : now == "PREPARING" ? "READY" : "PREPARING";
      order["status"] = next;
      for (nlohmann::json& item : order["items"]) {
        if (item.value("status", "PENDING") != "CANCELLED") item["status"] = next;
      }
      event.value = QString::fromStdString(next);
      // Every other one without the lines' status, as a busy store sends about one event in ten:
      // the client loads the list again for those.
      if ((static_cast<std::size_t>(step) / kinds.size()) % 2 == 1) {
        // Status events fall on steps 0, 5, 10, 15 and so on; steps 5 and 15 come here, steps 0
        // and 10 go to the other branch.
        send(service_, {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", id}, {"status", next}});
      } else {
        send(service_, {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", id}, {"status", next}, {"item_status", next}});
      }
      break;
    }
    case BenchEvent::Kind::itemStatus: {
      nlohmann::json& items = order["items"];
      // The first line still to cook is taken, else the first line of all. That relies on the
      // order having at least one line, as benchOrder gives it.
      nlohmann::json* line = &items[0];
      for (nlohmann::json& item : items) {
        if (isToCook(item)) {
          line = &item;
          break;
        }
      }
      // A line that is already done goes back to PREPARING, so the event still carries a change
      // when nothing is left to cook.
      const std::string next = isToCook(*line) ? "READY" : "PREPARING";
      (*line)["status"] = next;
      event.itemId = QString::fromStdString(line->value("id", ""));
      event.value = QString::fromStdString(next);
      send(service_, {{"type", "ORDER_ITEM_STATUS_UPDATED"},
                      {"order_id", id},
                      {"order_item_id", event.itemId.toStdString()},
                      {"status", next}});
      break;
    }
    case BenchEvent::Kind::payment: {
      // Toggles between the two states. This case neither edits the order nor calls send itself;
      // both are left to setOrderPaymentStatus.
      const std::string next = order.value("payment_status", "PENDING") == "PAID" ? "PENDING" : "PAID";
      event.value = QString::fromStdString(next);
      (void)setOrderPaymentStatus(service_, event.orderId, event.value);
      break;
    }
    case BenchEvent::Kind::cancel:
      // The position must go by hand: activeOrders checks only orders it has not seen yet, so a
      // cancelled one left in the list would be picked again.
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
      order["status"] = "CANCELLED";
      order["cancel_reason_code"] = "CUSTOMER_REQUEST";
      send(service_, {{"type", "ORDER_CANCELLED"}, {"order_id", id}});
      break;
    // New orders have returned before the switch; the label only completes the list of kinds.
    case BenchEvent::Kind::newOrder: break;
  }
  return event;
}

BenchEventPlayer::BenchEventPlayer(DevService& service, int count, double perSecond, QObject* parent)
    : QObject(parent), script_(service), count_(count) {
  // Whole milliseconds, rounded down: 20 per second gives 50 ms, 300 gives 3 ms. A rate of zero or
  // less, or above 1000, gives 0, which fires as often as the event loop turns.
  const auto interval = std::chrono::milliseconds(perSecond > 0 ? static_cast<int>(1000.0 / perSecond) : 0);
  timer_.setInterval(interval);
  connect(&timer_, &QTimer::timeout, this, &BenchEventPlayer::play);
  // The check on played() keeps a reconnecting client from starting the timer again after the
  // script has played its events. Sockets that open while it runs join the same stream.
  connect(&service, &DevService::socketConnected, this, [this](ServerSocket* socket) {
    if (!timer_.isActive() && script_.played() == 0 &&
        socket->request().path == QStringLiteral("/ws/") + QLatin1String(benchStoreId)) {
      timer_.start();
    }
  });
}

void BenchEventPlayer::play() {
  // The timer stops on the tick after the last event, so a count of zero plays nothing.
  if (script_.played() >= count_) {
    timer_.stop();
    return;
  }
  (void)script_.next();
}

}  // namespace corvel::devservice
