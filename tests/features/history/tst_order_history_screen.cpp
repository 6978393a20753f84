#include "app/core/startup/device_clock.h"
#include "app/features/orders/history_day_header.h"
#include "app/features/orders/history_order_card.h"
#include "app/features/orders/history_range_button.h"
#include "app/features/orders/history_range_picker.h"
#include "app/features/orders/history_stat_cell.h"
#include "app/features/orders/order_history_screen.h"
#include "app/ui/elided_label.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/refresh_button.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "platform/async/clock.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QCalendarWidget>
#include <QTest>
#include <utility>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

// The concrete path under which requests are recorded; the route itself is registered with a
// :storeId placeholder.
const QString ordersPath = QStringLiteral("/stores/store-demo/orders");

// Builds one order as the server would send it. The id doubles as the order number, and therefore
// names the card widget; the single line has quantity 2, which is what the "2 items" on a card
// comes from.
json screenOrder(const char* id, const char* status, qint64 total, const char* createdAt) {
  return {{"id", id},
          {"order_number", id},
          {"status", status},
          {"total_amount", total},
          {"created_at", createdAt},
          {"items", json::array({{{"id", std::string(id) + "-1"}, {"quantity", 2}}})}};
}

// The screen's world: a device clock that stands on `today` at noon, and the app around it.
struct HistoryWorld {
  // The cast gives the override a pointer of the interface type the provider holds, not of the
  // concrete ManualClock.
  explicit HistoryWorld(QDate today, QSize size = {1280, 800}, QLocale locale = QLocale(QLocale::English))
      : clock(QDateTime(today, QTime(12, 0))),
        app(ScreenOptions{
            .size = size,
            .locale = locale,
            .overrides = {deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock))}}) {}

  // The history's requests (those of another year than the app's own) get `orders`.
  void open(const json& orders) {
    // The route has to be in place before navigation, because opening the screen sends its first
    // request.
    answer(orders);
    app.go(QStringLiteral("/history"));
  }
  // Keeps the orders in a member and registers a handler that reads the member through the
  // captured this. A test can therefore assign answers or failing later without registering again,
  // but the world must stay at one address while the route is live.
  void answer(const json& orders) {
    answers = orders;
    app.standIn->route("GET", QStringLiteral("/stores/:storeId/orders"), [this](const devservice::Request& request) {
      if (request.query.queryItemValue(QStringLiteral("from")).startsWith(QLatin1String("2025"))) {
        // Checked per request and inside the year test, so a failure hits the history alone while
        // the app's other order requests still get an empty list.
        if (failing) {
          return Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x"));
        }
        return Reply::json({{"orders", answers}});
      }
      return Reply::json({{"orders", json::array()}});
    });
  }
  // Applies the same year test as the handler in answer, so it lists the requests that were given
  // the test's orders or the failure.
  QList<devservice::Request> historyRequests() {
    QList<devservice::Request> mine;
    for (const devservice::Request& request : app.standIn->requestsTo("GET", ordersPath)) {
      if (request.query.queryItemValue(QStringLiteral("from")).startsWith(QLatin1String("2025")))
        mine.push_back(request);
    }
    return mine;
  }
  // The query of the last history request the stand-in has received; empty before the first.
  QString lastHistoryQuery() {
    const QList<devservice::Request> requests = historyRequests();
    return requests.isEmpty() ? QString() : requests.last().query.toString();
  }
  OrderHistoryScreen* screen() const { return app.find<OrderHistoryScreen>(QStringLiteral("order-history-screen")); }
  // A missing cell gives an empty string, so the caller's comparison fails with a readable message
  // instead of dereferencing null.
  QString cell(const char* key) const {
    auto* cell = app.find<HistoryStatCell>(QString::fromLatin1(key));
    return cell ? cell->value() : QString();
  }

  // Declared before app because app's provider override points at it: members are built in this
  // order and destroyed in reverse, so the clock outlives the app.
  platform::ManualClock clock;
  ScreenFixture app;
  json answers;
  bool failing = false;
};

// Returns null while the route is still opening as well as when something else, or nothing, is on
// top. Polling it therefore waits until the picker has finished opening and can take clicks.
HistoryRangePicker* pickerOnTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening()) return nullptr;
  return qobject_cast<HistoryRangePicker*>(route->surface());
}

}  // namespace

// The order history screen on the stand-in.
class OrderHistoryScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this once before the first test function, so the test CA is set up before a
  // fixture exists.
  void initTestCase() { test::trustTestCa(); }

  void theRangeStartsOnTheFirstOfTheMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::newRow("the 18th") << QDate(2025, 3, 18) << "01–18/03"
                              << "from=2025-03-01&to=2025-03-18";
    // On the 1st the range starts and ends on the same day: the label shrinks to one date, while
    // the query still carries both ends.
    QTest::newRow("the 1st: one day") << QDate(2025, 3, 1) << "01/03"
                                      << "from=2025-03-01&to=2025-03-01";
  }
  void theRangeStartsOnTheFirstOfTheMonth() {
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QFETCH(QString, query);
    HistoryWorld w(today);
    w.open(json::array());
    QTRY_VERIFY(w.screen());
    auto* button = w.app.find<HistoryRangeButton>(QStringLiteral("history-range-button"));
    QCOMPARE(button->rangeText(), text);
    QCOMPARE(button->toolTip(), QStringLiteral("Pick date"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Pick date · ") + text);
    // Polled because the request leaves after the screen appears; once the count is 1, index 0
    // below is valid.
    QTRY_COMPARE(w.historyRequests().size(), 1);
    QCOMPARE(w.historyRequests()[0].query.toString(), query);
  }

  void theListShowsTheSummaryAndTheDays() {
    HistoryWorld w(QDate(2025, 3, 2));
    // The two completed orders give the count 2 and the revenue 120000 + 80000 = 200000; the
    // cancelled 50000 must be in neither. At +07:00, the offset the other orders carry, 23:30Z on
    // the 1st is 06:30 on the 2nd.
    w.open(json::array({screenOrder("a", "COMPLETED", 120000, "2025-03-02T09:00:00+07:00"),
                        screenOrder("b", "COMPLETED", 80000, "2025-03-01T10:00:00+07:00"),
                        screenOrder("c", "CANCELLED", 50000, "2025-03-01T23:30:00Z")}));
    QTRY_VERIFY(w.app.find(QStringLiteral("history-card-c")));
    QCOMPARE(w.cell("history-completed"), QStringLiteral("2"));
    QCOMPARE(w.cell("history-revenue"), QStringLiteral("200.000đ"));
    // The empty state is still in the tree when there are orders, merely hidden, so visibility is
    // tested and not presence.
    QVERIFY(!w.app.find(QStringLiteral("history-empty"))->isVisibleTo(w.screen()));
    const QList<HistoryDayHeader*> headers = w.screen()->findChildren<HistoryDayHeader*>();
    QCOMPARE(headers.size(), 2);
    QCOMPARE(headers[0]->label(), QStringLiteral("Today · 02/03"));
    QCOMPARE(headers[1]->label(), QStringLiteral("01/03/2025"));
    // The order of 23:30 UTC on the 1st is one of today's, under the first header.
    QVERIFY(headers[0]->parentWidget()->findChild<QWidget*>(QStringLiteral("history-card-c")));
    QVERIFY(w.app.find(QStringLiteral("lichsu:a")));
    auto* card = w.app.find<HistoryOrderCard>(QStringLiteral("history-card-a"));
    QCOMPARE(card->findChild<ElidedLabel*>(QStringLiteral("history-card-details"))->text(),
             QStringLiteral("2 items · At the counter"));
    QVERIFY(w.app.click(QStringLiteral("history-card-a")));
    QTRY_COMPARE(w.app.location(), QStringLiteral("/orders/a"));
  }

  // The time beside an order's number takes at most half of its line, the half of the width the
  // card's left column really has once the list has laid the cards out, whatever the form factor.
  void aCardPlacesItsTimeFromTheWidthItGets_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("mobile") << QSize(390, 800);
    QTest::newRow("tablet") << QSize(800, 800);
    QTest::newRow("desktop") << QSize(1280, 800);
  }
  void aCardPlacesItsTimeFromTheWidthItGets() {
    QFETCH(QSize, size);
    HistoryWorld w(QDate(2025, 3, 2), size);
    w.open(json::array({screenOrder("a", "COMPLETED", 120000, "2025-03-02T09:00:00+07:00"),
                        screenOrder("b", "COMPLETED", 80000, "2025-03-02T10:00:00+07:00")}));
    QTRY_VERIFY(w.app.find(QStringLiteral("history-card-b")));
    for (const auto& [id, clock] : {std::pair{"history-card-a", "· 09:00"}, std::pair{"history-card-b", "· 10:00"}}) {
      auto* card = w.app.find<HistoryOrderCard>(QString::fromLatin1(id));
      // QRect::right() is x + width - 1, so the position check below adds 1 to reach the first
      // free pixel and 4 for the gap. A number at x 0 and 40 wide has right() 39 and puts the time
      // at 44.
      auto* number = card->findChild<QWidget*>(QStringLiteral("history-card-number"));
      auto* time = card->findChild<ElidedLabel*>(QStringLiteral("history-card-time"));
      const QWidget* column = time->parentWidget();
      // Polled because the maximum follows a layout pass that may come after the card is first
      // found. The division is an integer one, so an odd width of 301 gives 150.
      QTRY_COMPARE(time->maximumWidth(), column->width() / 2);
      QCOMPARE(time->text(), QString::fromUtf8(clock));
      // Right after the number, and the whole text shown: half of the line holds it.
      QCOMPARE(time->x(), number->geometry().right() + 1 + 4);
      // A width below the size hint would mean the label had to elide its text; the message prints
      // the actual width.
      QVERIFY2(time->width() >= time->sizeHint().width(), qPrintable(QString::number(time->width())));
    }
  }

  void anEmptyListStillShowsTheSummary() {
    HistoryWorld w(QDate(2025, 3, 18));
    w.open(json::array());
    // The first half guards the second: until the widget exists, the poll must not dereference it.
    QTRY_VERIFY(w.app.find(QStringLiteral("history-empty")) &&
                w.app.find(QStringLiteral("history-empty"))->isVisibleTo(w.screen()));
    QCOMPARE(w.cell("history-completed"), QStringLiteral("0"));
    QCOMPARE(w.cell("history-revenue"), QStringLiteral("0đ"));
  }

  void theRefreshButtonIsLeftOutOnTheMobileForm_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("button");
    QTest::newRow("mobile") << QSize(390, 800) << false;
    QTest::newRow("tablet") << QSize(800, 800) << true;
    QTest::newRow("desktop") << QSize(1280, 800) << true;
  }
  void theRefreshButtonIsLeftOutOnTheMobileForm() {
    QFETCH(QSize, size);
    QFETCH(bool, button);
    HistoryWorld w(QDate(2025, 3, 18), size);
    w.open(json::array());
    QTRY_VERIFY(w.screen());
    QCOMPARE(w.app.find(QStringLiteral("history-refresh")) != nullptr, button);
    if (!button) return;
    // Assigning the member is enough, since the handler reads it on the request that the refresh
    // sends.
    w.answers = json::array({screenOrder("n", "COMPLETED", 1000, "2025-03-18T09:00:00+07:00")});
    w.app.find<RefreshButton>(QStringLiteral("history-refresh"))->tile()->activate();
    QTRY_VERIFY(w.app.find(QStringLiteral("history-card-n")));
  }

  void aFailureOffersRetry() {
    HistoryWorld w(QDate(2025, 3, 18));
    // Set before open so that the first load already fails. The order is stored all the same,
    // ready for the retry.
    w.failing = true;
    w.open(json::array({screenOrder("r", "COMPLETED", 1000, "2025-03-18T09:00:00+07:00")}));
    QTRY_VERIFY(w.app.find<ErrorRetryView>(QStringLiteral("history-error")));
    // A failed load must not lock the range, so that another one can still be picked.
    QVERIFY(w.app.find(QStringLiteral("history-range-button"))->isEnabled());
    auto* error = w.app.find<ErrorRetryView>(QStringLiteral("history-error"));
    auto* retry = error->findChild<PressableInkTile*>();
    QVERIFY(retry);
    // Has to come before the tile is activated: the handler looks at the flag when the retry's
    // request arrives, and would fail it again.
    w.failing = false;
    retry->activate();
    QTRY_VERIFY(w.app.find(QStringLiteral("history-card-r")));
  }

  void thePickerOffersTheRangeFrom2024ToTodayAndSetsIt() {
    HistoryWorld w(QDate(2025, 3, 18));
    w.open(json::array());
    QTRY_VERIFY(w.screen());
    QVERIFY(w.app.click(QStringLiteral("history-range-button")));
    QTRY_VERIFY(pickerOnTop(w.app));
    HistoryRangePicker* picker = pickerOnTop(w.app);
    // The lower bound is a fixed date, while the upper one follows the pinned device clock.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2024, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2025, 3, 18));
    QCOMPARE(picker->range(), (HistoryRange{QDate(2025, 3, 1), QDate(2025, 3, 18)}));
    // The picker opens with a complete range, so this pick begins a new one and the next pick
    // closes it.
    picker->pick(QDate(2025, 2, 25));
    picker->pick(QDate(2025, 2, 10));  // before the start: the two swap
    QCOMPARE(picker->range(), (HistoryRange{QDate(2025, 2, 10), QDate(2025, 2, 25)}));
    QVERIFY(w.app.click(QStringLiteral("history-range-confirm")));
    // The key is the two ISO dates joined by a bar, and it changes on confirm, not while picking.
    QTRY_COMPARE(w.screen()->rangeKey(), QStringLiteral("2025-02-10|2025-02-25"));
    QCOMPARE(w.app.find<HistoryRangeButton>(QStringLiteral("history-range-button"))->rangeText(),
             QStringLiteral("10–25/02"));
    QTRY_COMPARE(w.lastHistoryQuery(), QStringLiteral("from=2025-02-10&to=2025-02-25"));
  }

  void cancellingThePickerKeepsTheRange() {
    HistoryWorld w(QDate(2025, 3, 18));
    w.open(json::array());
    QTRY_VERIFY(w.screen());
    QVERIFY(w.app.click(QStringLiteral("history-range-button")));
    QTRY_VERIFY(pickerOnTop(w.app));
    pickerOnTop(w.app)->pick(QDate(2025, 2, 1));
    QVERIFY(w.app.click(QStringLiteral("history-range-cancel")));
    // The picker has to leave the top first; the key checked after that shows that the pick was
    // dropped with it.
    QTRY_VERIFY(!pickerOnTop(w.app));
    QCOMPARE(w.screen()->rangeKey(), QStringLiteral("2025-03-01|2025-03-18"));
  }
};

CORVEL_TEST(OrderHistoryScreenTest);

#include "tst_order_history_screen.moc"
