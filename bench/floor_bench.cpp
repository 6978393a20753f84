#include "bench/floor_bench.h"

#include "app/auth/auth_providers.h"
#include "app/core/config/base_urls.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/kitchen/kitchen_screen.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_queue_screen.h"
#include "app/features/orders/table_order_row.h"
#include "app/services/store_event_socket.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/lists/keyed_list.h"
#include "devservice/routes.h"
#include "tests/support/test_ca.h"

#include <QThreadPool>
#include <algorithm>
#include <stdexcept>

namespace corvel::bench {
namespace {

// Applies to each wait, not to the whole opening. In open() running out is an error; in prepare()
// it just ends that round of the wait.
constexpr auto openLimit = std::chrono::minutes(5);

// Takes the place of the attendance lookup and answers at once that the staff member is on shift.
QCoro::Task<AttendanceStatus> onShift(platform::Ref) { co_return AttendanceStatus{.onShift = true}; }

// The fallback covers a missing key only. A key that is present but holds something other than a
// string, null included, makes the JSON library throw.
QString textOf(const nlohmann::json& json, const char* key, const char* fallback = "") {
  return QString::fromStdString(json.value(key, std::string(fallback)));
}

// Defined by the two final statuses, so an unfamiliar status counts as active, and so does a
// missing one, which reads as PENDING.
bool isActive(const nlohmann::json& order) {
  const QString status = textOf(order, "status", "PENDING");
  return status != QLatin1String("COMPLETED") && status != QLatin1String("CANCELLED");
}

bool isToCook(const QString& status) {
  return status == QLatin1String("PENDING") || status == QLatin1String("PREPARING");
}

// Whether the order's lines on screen carry the stand-in's statuses.
bool sameLines(const QList<OrderItem>& shown, const nlohmann::json& order) {
  const nlohmann::json items = order.value("items", nlohmann::json::array());
  if (shown.size() != static_cast<qsizetype>(items.size())) return false;
  // Lines are matched by position: the same statuses in another order do not pass. Only the status
  // of a line is compared.
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown[i].status != textOf(items[static_cast<std::size_t>(i)], "status", "PENDING")) return false;
  }
  return true;
}

}  // namespace

FloorBench::FloorBench(FloorScreen screen, int n, bool virtualTime) : screen_(screen), n_(n) {
  test::trustTestCa();
  std::vector<platform::Override> overrides;
  overrides.push_back(attendanceStatusProvider.overrideWith(onShift));
  if (virtualTime) {
    virtual_ = std::make_unique<platform::VirtualScheduler>(QDateTime::currentDateTime());
    // Both overrides get the same object, so the session's timers and the device's time move
    // together. They hold plain pointers to it, so virtual_ must live as long as the fixture uses
    // them.
    overrides.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(virtual_.get())));
    overrides.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(virtual_.get())));
  }
  // The list is moved into the fixture, so every override must have been added by now.
  fixture_ = std::make_unique<test::ScreenFixture>(test::ScreenOptions{.overrides = std::move(overrides)});
}

FloorBench::~FloorBench() = default;

void FloorBench::prepare() {
  // Runs once. open() calls it too, so a caller may call it earlier to keep the seeding out of
  // what it measures.
  if (prepared_) return;
  prepared_ = true;
  devservice::ServiceState& state = service().state();
  const double beforeSeed = residentMiB();
  const std::int64_t seeding = nowNs();
  const double seedingCpu = threadCpuSeconds();
  if (screen_ == FloorScreen::queue) {
    devservice::seedBenchOrders(state, n_);
  } else {
    devservice::seedBenchKitchen(state, n_);
  }
  seedMiB_ = residentMiB() - beforeSeed;
  seedMs_ = static_cast<double>(nowNs() - seeding) / 1e6;
  seedCpuMs_ = (threadCpuSeconds() - seedingCpu) * 1000.0;
  test::StandIn& standIn = fixture_->standIn;
  configureBaseUrls(AppSettings{standIn.apiBaseUrl(), standIn.wsBaseUrl(), {}});
  // The home's requests go out once the loop runs: at rest when the stand-in has answered every
  // one it had and the program has read the answers without asking for more.
  qsizetype asked = 0;
  qsizetype answered = 0;
  const QMetaObject::Connection received =
      QObject::connect(&service(), &devservice::DevService::requestReceived, [&asked](const devservice::Request& request) {
        if (!request.webSocket) ++asked;
      });
  const QMetaObject::Connection written = QObject::connect(
      &service(), &devservice::DevService::answerWritten,
      [&answered](const devservice::Request&, qint64, qint64) { ++answered; });
  // Each round waits for the answers to all requests so far, then gives the program a chance to
  // ask for more. From -1 the first round always runs: with nothing asked yet it goes straight to
  // the turns; if these send 4 requests, the second round waits for 4 answers, and if its turns
  // add none, 4 equals 4 and the loop ends.
  for (qsizetype before = -1; before != asked;) {
    before = asked;
    (void)runUntil([&] { return answered >= asked && QThreadPool::globalInstance()->activeThreadCount() == 0; },
                   openLimit);
    // Reading an answer can take more than one pass, as one handler posts work for the next, so a
    // single turn could miss a follow-up request.
    for (int turn = 0; turn < 3; ++turn) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // The handlers refer to the local counters, so they must be gone before this function returns.
  QObject::disconnect(received);
  QObject::disconnect(written);
}

void FloorBench::open() {
  prepare();
  platform::ProviderContainer& container = *fixture_->container;
  container.read(storeEventSocketProvider)
      ->startStoreSocket(QString::fromLatin1(devservice::benchStoreId), storeSocketStateWriter(container));
  fixture_->go(screen_ == FloorScreen::queue ? QStringLiteral("/orders") : QStringLiteral("/kitchen"));
  const QString socketPath = QStringLiteral("/ws/") + QLatin1String(devservice::benchStoreId);
  // Counted once: nothing changes the seed while the screen opens, and counting reads every order
  // of it, which the loop below would do at each of its many wakes.
  const int atStandIn = rowsAtStandIn();
  const bool ready = runUntil(
      [&] {
        return !service().sockets(socketPath).isEmpty() &&
               container.read(storeSocketStateProvider) == WsConnectionState::connected &&
               rowsOnScreen() == atStandIn && (atStandIn == 0 || rowsBuilt() > 0);
      },
      openLimit);
  if (!ready) {
    // Speaks first, so that a wrong row count is reported with its numbers; the general message is
    // left for a timeout in which the counts agree.
    checkRows();
    throw std::runtime_error("the store socket did not connect");
  }
}

void FloorBench::checkRows() const {
  const int shown = rowsOnScreen();
  const int held = rowsAtStandIn();
  // Fewer built rows than listed ones is normal, as those out of view have no widget. More built
  // than listed means that stale rows are left.
  if (shown != held || rowsBuilt() > shown) {
    throw std::runtime_error("the screen shows " + std::to_string(shown) + " rows (" + std::to_string(rowsBuilt()) +
                             " built), the stand-in holds " + std::to_string(held));
  }
}

int FloorBench::rowsOnScreen() const {
  // Gives 0 until the list has loaded and a page is up, so the wait in open() just goes on.
  const platform::AsyncValue<OrderList> live = fixture_->container->read(liveOrdersProvider);
  if (!live.hasValue() || !fixture_->topPage()) return 0;
  if (screen_ == FloorScreen::queue) {
    auto* screen = qobject_cast<OrderQueueScreen*>(fixture_->topPage());
    // One key in the grid is enough to take the list as shown; the figure itself is the number of
    // live orders, not of cards.
    return screen && !screen->grid()->keys().isEmpty() ? static_cast<int>(live.value().size()) : 0;
  }
  auto* screen = qobject_cast<KitchenScreen*>(fixture_->topPage());
  auto* cards = screen ? screen->findChild<KeyedList*>(QStringLiteral("kitchen-cards")) : nullptr;
  if (!cards) return 0;
  // Grouping reads every order and this runs at each wake of the loop, so the result is kept for
  // as long as the live list still shares its data with the one last counted.
  if (countedPortions_ < 0 || !live.value().isSharedWith(countedList_)) {
    const KitchenBoard board = groupKitchenLines(live.value());
    int portions = 0;
    for (const KitchenDishLine& line : board.lines) portions += static_cast<int>(line.portions.size());
    countedList_ = live.value();
    countedLines_ = board.lines.size();
    countedPortions_ = portions;
  }
  // The portions count only once there is a card for each dish line. With lines of 2, 1 and 4
  // portions this gives 0 while two cards exist and 7 when the third is there.
  return cards->count() == countedLines_ ? countedPortions_ : 0;
}

int FloorBench::rowsBuilt() const {
  QWidget* window = fixture_->window.get();
  int shown = 0;
  if (screen_ == FloorScreen::queue) {
    // isVisibleTo leaves out rows that are hidden, or in a hidden parent, below the window. Rows
    // that are merely scrolled or clipped still count.
    for (const TableOrderRow* row : window->findChildren<TableOrderRow*>()) shown += row->isVisibleTo(window) ? 1 : 0;
  } else {
    for (const PortionRow* row : window->findChildren<PortionRow*>()) shown += row->isVisibleTo(window) ? 1 : 0;
  }
  return shown;
}

// Counts orders for the queue and single items for the kitchen, the same units as rowsOnScreen, so
// that the two can be compared.
int FloorBench::rowsAtStandIn() const {
  const devservice::ServiceState& state = fixture_->standIn->state();
  return screen_ == FloorScreen::queue ? devservice::activeBenchOrderCount(state)
                                       : devservice::openKitchenItemCount(state);
}

const nlohmann::json* FloorBench::seededOrder(const QString& orderId) const {
  // The check runs after every wake of the loop: the stand-in's index by id keeps it from reading
  // every order each time.
  return fixture_->standIn->state().orderById(orderId.toStdString());
}

bool FloorBench::shows(const QString& orderId) const {
  const nlohmann::json* order = seededOrder(orderId);
  if (!order) return false;
  return screen_ == FloorScreen::queue ? queueShows(*order) : kitchenShows(*order);
}

bool FloorBench::queueShows(const nlohmann::json& order) const {
  QWidget* window = fixture_->window.get();
  auto* screen = qobject_cast<OrderQueueScreen*>(fixture_->topPage());
  if (!screen) return false;
  // The seeded orders sit at a table or are remote: a table's card, or the one channel card.
  QString cardKey = QStringLiteral("khoi:") + textOf(order, "table_number");
  if (order.value("is_remote", false)) {
    // A remote order has no table card of its own; if no channel card exists yet, the table key
    // stays and the lookups below find nothing for it.
    for (const QString& key : screen->grid()->keys()) {
      if (key.startsWith(QLatin1String("kenh:"))) cardKey = key;
    }
  }
  QWidget* card = screen->grid()->childFor(cardKey);
  const QString rowKey = QStringLiteral("dong:") + textOf(order, "id");
  // The card's rows are its one keyed list.
  const auto* rows = card ? card->findChild<KeyedList*>() : nullptr;
  auto* row = rows ? qobject_cast<TableOrderRow*>(rows->childFor(rowKey)) : nullptr;
  if (row && !row->isVisibleTo(window)) row = nullptr;
  // A finished order has to be gone from both places: no visible row on the card, and no entry in
  // the live list.
  if (!isActive(order)) return row == nullptr && liveListHolds(order);
  // A row out of view has no widget: the list it reads holds the order.
  if (!row) {
    // With the card built, its own list must name the row; without it, only the card's key in the
    // grid can be checked.
    const bool listed = rows ? rows->keys().contains(rowKey) : screen->grid()->keys().contains(cardKey);
    // A row that has a widget but is hidden was set to null above. The second childFor tells it
    // from a row that was never built, and it does not count as shown.
    return listed && (!rows || !rows->childFor(rowKey)) && liveListHolds(order);
  }
  const Order& shown = row->order();
  const auto* badge = row->findChild<StatusBadge*>(QStringLiteral("order-row-status"));
  // The badge is compared as well as the row's order, because the row may hold the new data while
  // its badge still has the old status.
  return shown.status == textOf(order, "status") && (!badge || badge->status() == shown.status) &&
         shown.paymentStatus == textOf(order, "payment_status") && sameLines(shown.items, order);
}

// For a completed or cancelled order the sense turns round: true means that the list no longer has
// it.
bool FloorBench::liveListHolds(const nlohmann::json& order) const {
  const platform::AsyncValue<OrderList> live = fixture_->container->read(liveOrdersProvider);
  if (!live.hasValue()) return false;
  const QString id = textOf(order, "id");
  const Order* held = nullptr;
  for (const Order& candidate : live.value()) {
    if (candidate.id != id) continue;
    held = &candidate;
    break;
  }
  if (!isActive(order)) return held == nullptr;
  return held && held->status == textOf(order, "status") && held->paymentStatus == textOf(order, "payment_status") &&
         sameLines(held->items, order);
}

bool FloorBench::kitchenShows(const nlohmann::json& order) const {
  QWidget* window = fixture_->window.get();
  auto* screen = qobject_cast<KitchenScreen*>(fixture_->topPage());
  auto* cards = screen ? screen->findChild<KeyedList*>(QStringLiteral("kitchen-cards")) : nullptr;
  if (!cards) return false;
  if (!liveListHolds(order)) return false;
  // Each line has its portion row exactly while it is to cook in an accepted order; the dish line
  // that holds it is the one the board makes of the order once accepted.
  const Order parsed = Order::fromJson(order);
  QList<OrderItem> toCook;
  // The copy is grouped as if the whole order were still to cook, whatever its real progress. A
  // finished line needs its key too, since its card must be searched to see that its row has gone.
  for (const OrderItem& item : parsed.items) toCook.append(item.copyWith(QStringLiteral("PENDING")));
  QHash<QString, QString> lineKeyOfItem;
  const KitchenBoard board = groupKitchenLines({parsed.copyWith(QStringLiteral("PREPARING"), std::nullopt, toCook)});
  for (const KitchenDishLine& line : board.lines) {
    for (const KitchenPortion& portion : line.portions) lineKeyOfItem.insert(portion.itemId, line.key);
  }
  const bool accepted = isActive(order) && textOf(order, "status") != QLatin1String("PENDING");
  for (const nlohmann::json& item : order.value("items", nlohmann::json::array())) {
    const QString itemId = textOf(item, "id");
    const QString status = textOf(item, "status", "PENDING");
    // In a PREPARING order, a PREPARING line must have a row and a COMPLETED one must not. While
    // the order itself is PENDING, none of its lines may have one.
    const bool expected = accepted && isToCook(status);
    const QString cardKey = QStringLiteral("ve:") + lineKeyOfItem.value(itemId);
    QWidget* exit = cards->childFor(cardKey);
    // findChild searches below the widget it is called on: the list's child is a wrapper, and the
    // card inside it carries the same key as its object name.
    const auto* card = exit ? exit->findChild<KitchenTicketCard*>(cardKey) : nullptr;
    // The card's own index of its rows: searching its widgets cost what the card holds.
    const PortionRow* row = card ? card->portionRow(itemId) : nullptr;
    if (row && !row->isVisibleTo(window)) row = nullptr;
    if (!row && expected) {
      // Out of view it has no widget: the lists hold it.
      if (!card) {
        // Without a card widget the portion cannot be looked up on it; the card's key, together
        // with the live list checked at the start, has to do.
        if (!cards->keys().contains(cardKey)) return false;
        continue;
      }
      const auto* rows = card->findChild<KeyedList*>(QStringLiteral("kitchen-ticket-rows"));
      const QStringList keys = rows ? rows->keys() : QStringList{};
      const bool listed = std::any_of(keys.begin(), keys.end(), [&itemId](const QString& key) {
        // A row's key is the item id, alone or followed by "#" and more. The "#" in the test
        // matters: for the id "a1" it accepts "a1#2" but not "a12".
        return key == itemId || key.startsWith(itemId + QLatin1Char('#'));
      });
      if (!listed) return false;
      continue;
    }
    // An expected row that is missing was dealt with above, so what fails here is a row still
    // visible for a line that should have none.
    if ((row != nullptr) != expected) return false;
    if (row) {
      const auto* badge = row->findChild<StatusBadge*>();
      if (badge && badge->status() != status) return false;
    }
  }
  return true;
}

}  // namespace corvel::bench
