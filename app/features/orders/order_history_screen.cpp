/*
 * Shows the orders of a date range and keeps the view in step with ordersInRangeProvider. The
 * constructor builds the widgets and sets the range; from then on everything passes through
 * updateView(), which watches the provider under the range's key and runs again when the consumer
 * reports a change. It shows the list, an error or the loading view, and showOrders() fills the
 * summary and two nested keyed lists, days outside and cards inside. A picked range only changes
 * from_ and to_ before calling updateView(), while refreshing reloads the provider and lets the
 * consumer bring the result. Widths are worked out again when the scroll area's viewport resizes.
 */
#include "app/features/orders/order_history_screen.h"

#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/startup/device_clock.h"
#include "app/features/orders/history_day_header.h"
#include "app/features/orders/history_order_card.h"
#include "app/features/orders/history_range_button.h"
#include "app/features/orders/history_range_picker.h"
#include "app/features/orders/history_summary_bar.h"
#include "app/features/orders/order_history.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/services/connection_banner.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/refresh_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair historyTitle{"Lịch sử đơn hàng", "Order history"};
constexpr TextPair historyNoOrders{"Không có đơn hàng", "No orders found"};

// The refresh callbacks have to return a task, but the reload reports through the watched
// provider, so there is nothing to wait for.
QCoro::Task<void> historyDoneAtOnce() { co_return; }

// Today's local date on the device clock.
QDate historyTodayOf(const QWidget* view) { return sessionTimeOf(view).clock.now().toLocalTime().date(); }

// One day: its header, then its cards in rows of the screen's columns.
class HistoryDayGroupView final : public QWidget {
 public:
  explicit HistoryDayGroupView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("history-day-group"));
    auto* column = makeColumn(this, 4);
    header = new HistoryDayHeader(this);
    column->addWidget(header);
    cards = new KeyedList(this);
    // Cards are built when they come into view, so a day with many orders does not create all of
    // them at once.
    cards->buildOnlyInView();
    cards->setSpacing(OrderHistoryScreen::cardGap, OrderHistoryScreen::cardGap);
    column->addWidget(cards);
  }

  HistoryDayHeader* header;
  KeyedList* cards;
};

// The slot of a card: it enters with the stagger at its place across all groups.
QWidget* historyMakeCardSlot(const Order& order, int index, QWidget* parent) {
  auto* card = new HistoryOrderCard(order, parent);
  auto* slot = new StaggeredFadeIn(index, card, parent);
  // showOrders() makes the same string in its key function; the two have to stay alike.
  const QString key = QStringLiteral("lichsu:") + order.id;
  slot->setObjectName(key);
  slot->setKey(key);
  return slot;
}

}  // namespace

OrderHistoryScreen::OrderHistoryScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("order-history-screen"));
  const AppLocalizations& l = l10nOf(this);
  const QDate today = historyTodayOf(this);
  // On 18 March this gives 1 to 18 March; on the first of a month the range is that one day.
  from_ = QDate(today.year(), today.month(), 1);
  to_ = today;

  auto* body = new QWidget(this);
  auto* bodyColumn = makeColumn(body);
  bodyColumn->addWidget(new ConnectionBanner(body));
  scroll_ = new QScrollArea(body);
  scroll_->setObjectName(QStringLiteral("history-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_ = new QWidget(scroll_);
  auto* listColumn = makeColumn(list_, 8);
  summary_ = new HistorySummaryBar(list_);
  listColumn->addWidget(summary_);
  empty_ = new EmptyStateView(l.text(historyNoOrders), QStringLiteral("history"), std::nullopt, true, list_);
  empty_->setObjectName(QStringLiteral("history-empty"));
  listColumn->addWidget(empty_);
  groups_ = new KeyedList(list_);
  groups_->buildOnlyInView();
  groups_->setSpacing(0, 4);
  listColumn->addWidget(groups_);
  listColumn->addStretch(1);
  scroll_->setWidget(new StaggerScope(list_));
  // The viewport is watched rather than the screen because the card columns depend on its width,
  // which a vertical scroll bar can change while the screen keeps its size.
  scroll_->viewport()->installEventFilter(this);
  dataView_ = new RefreshableScroll(
      scroll_,
      [this] {
        refreshRange();
        return historyDoneAtOnce();
      },
      body, RefreshScope::callbackOnly);
  states_ = new KeptViewsStack(dataView_, body);
  bodyColumn->addWidget(states_, 1);

  rangeButton_ = new HistoryRangeButton(this);
  rangeButton_->setOnPressed([this] { platform::spawn(pickHistoryRange(), QStringLiteral("[history] ")); });
  QList<QWidget*> actions{rangeButton_};
  // On mobile there is no button; refreshing is left to the scroll view, which calls the same
  // refreshRange().
  if (!isMobile(this)) {
    auto* refresh = new RefreshButton(
        this,
        [this] {
          refreshRange();
          return historyDoneAtOnce();
        },
        RefreshScope::callbackOnly);
    refresh->setObjectName(QStringLiteral("history-refresh"));
    actions.push_back(refresh);
  }
  auto* scaffold = new WorkScreenScaffold(l.text(historyTitle), body, actions, this);
  makeColumn(this)->addWidget(scaffold);
  // Has to come last: it writes to the range button and the stack, and may fill the list straight
  // away.
  updateView();
}

QString OrderHistoryScreen::rangeKey() const { return historyRangeKey(from_, to_); }

// Reloads only the range shown now. Without a provider container above the screen nothing happens.
void OrderHistoryScreen::refreshRange() {
  if (platform::ProviderContainer* container = platform::providerContainerOf(this)) {
    container->refresh(ordersInRangeProvider(rangeKey()));
  }
}

QCoro::Task<> OrderHistoryScreen::pickHistoryRange() {
  // The screen can be destroyed while the dialog is open, so the members may be touched after the
  // wait only if this pointer still holds. The dialog's builder gets copies of the dates for the
  // same reason and does not read the screen.
  const QPointer<OrderHistoryScreen> self(this);
  const HistoryRange shown{from_, to_};
  const QDate today = historyTodayOf(this);
  const QDate first = historyFirstDay;
  QCoro::Task<std::optional<HistoryRange>> picking =
      showAppDialog<HistoryRange>(this, [first, today, shown](ModalRoute* route) -> QWidget* {
        return new HistoryRangePicker(route, first, today, shown);
      });
  const std::optional<HistoryRange> picked = co_await std::move(picking);
  // Closing without a range gives an empty result, and the screen keeps the range it had.
  if (!self || !picked) co_return;
  from_ = picked->first;
  to_ = picked->second;
  // The key now names the new range, so this watches another member of the provider.
  updateView();
}

// Reads the key anew on each call, so the button's text and the watched orders always belong to
// the same range.
void OrderHistoryScreen::updateView() {
  rangeButton_->setRangeText(historyRangeText(from_, to_));
  const platform::AsyncValue<QList<Order>> orders = consumer_.watch(ordersInRangeProvider(rangeKey()));
  const AppLocalizations& l = l10nOf(this);
  // A failed reload shows its error, over a list held too; a reload under way keeps the list.
  const bool failed = orders.hasError() && !orders.isLoading();
  // A held list stays during a reload, even one that follows a failure, since failed is false
  // while loading.
  if (orders.hasValue() && !failed) {
    showOrders(orders.value());
    states_->showData();
  } else if (orders.hasError()) {
    // Reached by a finished failure, with or without a held list, and by a retry that has no list
    // to fall back on: the error then stays up until the retry ends.
    const QString message = errorMessage(orders.error(), l);
    states_->showStateView(KeptViewsStack::Shown::failure, message, [this, &message] {
      auto* error = new ErrorRetryView(
          message, [this] { refreshRange(); }, std::nullopt, this);
      error->setObjectName(QStringLiteral("history-error"));
      return error;
    });
  } else {
    // Neither a list nor an error exists yet, as on the first load of a range.
    states_->showStateView(KeptViewsStack::Shown::loading, QString(), [] {
      QWidget* loading = asyncStateViewFor(AsyncPhase::loading, {}, nullptr);
      loading->setObjectName(QStringLiteral("history-loading"));
      return loading;
    });
  }
}

void OrderHistoryScreen::showOrders(const QList<Order>& orders) {
  // The summary gets the whole list and picks out the completed orders itself, while the groups
  // below show orders of every status.
  summary_->setSummary(summarizeHistory(orders));
  empty_->setVisible(orders.isEmpty());
  const QList<HistoryDayGroup> days = groupOrdersByDay(orders);
  const QDate today = historyTodayOf(this);
  // The stagger counts the cards across all groups.
  QList<int> firstIndex;
  // Each group records how many cards come before it: days with 3, 2 and 4 orders get the first
  // indexes 0, 3 and 5.
  int running = 0;
  for (const HistoryDayGroup& day : days) {
    firstIndex.push_back(running);
    running += static_cast<int>(day.orders.size());
  }
  // Kept by the lists, which build a group or a card when it comes into view: it owns what it reads.
  const auto fillGroup = [this, today, firstIndex](QWidget* child, const HistoryDayGroup& day, int index) {
    auto* group = static_cast<HistoryDayGroupView*>(child);
    group->header->setLabel(historyDayLabel(l10nOf(this), day.day, today));
    // A group built later, on scrolling, was not there for the last relayout(), so it has to take
    // its columns here.
    group->cards->setColumns(cardColumns());
    const int base = firstIndex[index];
    KeyedList* cards = group->cards;
    setKeyedValues(
        *cards, day.orders, [](const Order& order) -> QString { return QStringLiteral("lichsu:") + order.id; },
        [base, cards](const Order& order, int i) { return historyMakeCardSlot(order, base + i, cards); },
        [base](QWidget* slot, const Order& order, int i) {
          auto* fade = static_cast<StaggeredFadeIn*>(slot);
          // Earlier groups may have grown or shrunk since the slot was made: one more order in a
          // first group of 3 moves the next group's base from 3 to 4.
          fade->setIndex(base + i);
          // The card sits inside the fade, so it is looked up there; setOrder() ignores an
          // unchanged order.
          if (auto* card = slot->findChild<HistoryOrderCard*>()) card->setOrder(order);
        });
  };
  // The date is the key, as in "2025-03-18", and no two groups share one. A day that is still in
  // the list is updated by the last callback instead of being built again.
  setKeyedValues(
      *groups_, days, [](const HistoryDayGroup& day) { return day.day.toString(Qt::ISODate); },
      [this, fillGroup](const HistoryDayGroup& day, int index) {
        auto* group = new HistoryDayGroupView(groups_);
        fillGroup(group, day, index);
        return group;
      },
      [fillGroup](QWidget* child, const HistoryDayGroup& day, int index) { fillGroup(child, day, index); });
  relayout();
}

// Takes the side margins off both sides of the viewport. At a screen width of 800 the padding is
// 24, so a viewport 700 wide leaves 700 − 48 = 652 for the cards.
int OrderHistoryScreen::cardColumns() const {
  const int padding = historySidePadding(screenWidth(this));
  const double contentWidth = scroll_->viewport()->width() - 2.0 * padding;
  return gridColumnsForWidth(this, contentWidth);
}

void OrderHistoryScreen::relayout() {
  const int padding = historySidePadding(screenWidth(this));
  list_->layout()->setContentsMargins(padding, 12, padding, 24);
  const int columns = cardColumns();
  // Reaches only the groups built so far; the others get their columns from fillGroup when they
  // are built.
  for (QWidget* group : groups_->findChildren<HistoryDayGroupView*>(Qt::FindDirectChildrenOnly)) {
    static_cast<HistoryDayGroupView*>(group)->cards->setColumns(columns);
  }
}

bool OrderHistoryScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) relayout();
  // The event is passed on after relayout(), so the scroll area still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvel
