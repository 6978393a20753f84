/*
 * Shows the live orders as a grid of cards, one per table or channel, under a row of filter chips
 * with their counts. The constructor builds the tree of widgets once; after that updateView, run
 * by the consumer, by a chip and by a change of language, sets texts, visibility and cards. Each
 * run that has a list counts it, filters it, groups what is left into blocks and hands the blocks
 * to the grid. The counts and the grouping are carried from run to run, so an event on one order
 * costs little.
 */
#include "app/features/orders/order_queue_screen.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/error_texts.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_queue_groups.h"
#include "app/features/orders/order_route.h"
#include "app/features/orders/table_orders_card.h"
#include "app/services/connection_banner.h"
#include "app/shell/work_gate.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/refresh_button.h"
#include "app/ui/scroll/drag_scroll_area.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace corvel {
namespace {

constexpr TextPair title{"Hàng đợi đơn", "Order Queue"};
constexpr TextPair chipAll{"Tất cả · ", "All · "};
constexpr TextPair chipPending{"Chờ nhận · ", "To accept · "};
constexpr TextPair chipPreparing{"Đang làm · ", "In progress · "};
constexpr TextPair noOrders{"Không có đơn đang chờ", "No pending orders"};
constexpr TextPair noOrdersBody{"Đơn mới sẽ tự hiện ở đây ngay khi khách đặt.",
                                "New orders appear here the moment a customer places one."};
constexpr TextPair noOrdersInFilter{"Không có đơn nào ở mục này", "No orders in this filter"};

// Filters, chip texts and chips_ run in parallel: one index stands for the same filter in each, so
// their order must match.
constexpr std::array filters{QueueFilter::all, QueueFilter::pending, QueueFilter::preparing};
constexpr std::array<TextPair, 3> chipTexts{chipAll, chipPending, chipPreparing};
constexpr int chipHeight = 34;
constexpr int chipPadding = 14;
constexpr int sidePadding = 16;
// Blocks are a store's tables, the counter and delivery.
constexpr int keptCards = 256;

// The view comes as a QPointer by value, so the coroutine keeps its own copy. A view that is gone,
// or has no container, ends the reload with nothing done.
QCoro::Task<> reloadQueue(QPointer<QWidget> view) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  co_await container->notifier(liveOrdersProvider).reloadLiveOrders();
}

// Turns the wheel into sideways scrolling for the chip row.
class SidewaysWheel final : public QObject {
 public:
  // A child of the area, so the filter is freed with it.
  explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    // A plain wheel reports in y alone, which then drives the row. One notch toward the user is
    // -120, so a bar at 40 is set to 160, which the bar holds to its maximum.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = area_->horizontalScrollBar();
    // A row that fits has nowhere to go, so the wheel is left to the viewport.
    if (bar->maximum() <= 0) return false;
    bar->setValue(bar->value() - step);
    return true;
  }

 private:
  QScrollArea* area_;
};

}  // namespace

QueueFilterChip::QueueFilterChip(QWidget* parent) : PressableInkTile(parent) {
  setMouseCursor(Qt::PointingHandCursor);
  setFont(appFont(13, 600));
}

void QueueFilterChip::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setSemanticLabel(text);
  // The width comes from the text, so the layout must ask for sizeHint again: a count going from 9
  // to 10 needs a wider chip.
  updateGeometry();
  update();
}

void QueueFilterChip::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

QSize QueueFilterChip::sizeHint() const {
  // A text 60 pixels wide gives 60 + 2 * 14 = 88 by 34.
  return {QFontMetrics(font()).horizontalAdvance(text_) + 2 * chipPadding, chipHeight};
}

void QueueFilterChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the middle of the 1 pixel outline on pixel centres, so its straight
  // edges are drawn sharp; a chip 34 high gets a box of 33 and a radius of 16.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = box.height() / 2;
  if (selected_) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accent));
  } else {
    p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
    p.setBrush(QColor::fromRgb(palette::surface));
  }
  p.drawRoundedRect(box, radius, radius);
  p.setPen(QColor::fromRgb(selected_ ? palette::onAccent : palette::mutedText));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text_);
}

OrderQueueScreen::OrderQueueScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("order-queue-screen"));
  const AppLocalizations& l10n = l10nOf(this);
  // Handed to the reload callbacks instead of this: it turns null when the screen goes, and
  // reloadQueue then does nothing.
  QPointer<QWidget> self(this);

  // Everything is made inside the screen, so that each view finds the scopes from its construction on.
  auto* body = new QWidget(this);
  auto* bodyColumn = makeColumn(body);
  dataView_ = new QWidget(body);
  dataView_->setObjectName(QStringLiteral("order-queue-data"));
  auto* column = makeColumn(dataView_);
  stale_ = new StaleDataBanner(
      l10n.text(state_texts::staleMessage),
      [self] {
        if (self) platform::spawn(reloadQueue(self), QStringLiteral("[orders] "));
      },
      l10n.text(state_texts::retry));

  auto* chipScroll = new QScrollArea(dataView_);
  chipScroll->setObjectName(QStringLiteral("order-queue-chips"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setWidgetResizable(true);
  // The 20 is the chip layout's margins of 10 above and below, so the row is 54 high and a chip
  // gets its full 34.
  chipScroll->setFixedHeight(chipHeight + 20);
  chipScroll->viewport()->setAutoFillBackground(false);
  auto* chips = new QWidget(chipScroll);
  chips->setAutoFillBackground(false);
  auto* chipLayout = new QHBoxLayout(chips);
  chipLayout->setContentsMargins(sidePadding, 10, sidePadding, 10);
  chipLayout->setSpacing(8);
  for (std::size_t i = 0; i < filters.size(); ++i) {
    auto* chip = new QueueFilterChip(chips);
    chip->setObjectName(QStringLiteral("queue-chip-") + valueName(filters[i]));
    const QueueFilter filter = filters[i];
    chip->setOnPressed([this, filter] { setFilter(filter); });
    chipLayout->addWidget(chip);
    chips_[i] = chip;
  }
  chipLayout->addStretch(1);
  chipScroll->setWidget(chips);
  chipScroll->viewport()->installEventFilter(new SidewaysWheel(chipScroll));
  chipRow_ = new DragScrollArea(chipScroll, dataView_);
  column->addWidget(chipRow_);

  scroll_ = new QScrollArea(dataView_);
  scroll_->setObjectName(QStringLiteral("order-queue-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* page = new QWidget(scroll_);
  page->setAutoFillBackground(false);
  // The side margins here are the ones applyGrid takes off the viewport's width; change them
  // together.
  auto* pageColumn = makeColumn(page, 0, QMargins(sidePadding, 4, sidePadding, bottomBarInset(this)));
  emptyAll_ = new QWidget(page);
  emptyAll_->setObjectName(QStringLiteral("order-queue-empty"));
  auto* emptyColumn = makeColumn(emptyAll_, 8, QMargins(24, 48, 24, 24));
  emptyColumn->addWidget(new IconView(QStringLiteral("check_circle"), 56, QColor::fromRgb(palette::success), emptyAll_),
                         0, Qt::AlignHCenter);
  emptyTitle_ = new PlainLabel({}, appFont(16, 700), palette::text, emptyAll_);
  emptyTitle_->setObjectName(QStringLiteral("order-queue-empty-title"));
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyBody_ = new PlainLabel({}, appFont(13.5, 500), palette::mutedText, emptyAll_);
  emptyBody_->setObjectName(QStringLiteral("order-queue-empty-body"));
  emptyBody_->setAlignment(Qt::AlignCenter);
  emptyBody_->setWordWrap(true);
  emptyColumn->addWidget(emptyTitle_);
  emptyColumn->addWidget(emptyBody_);
  pageColumn->addWidget(emptyAll_);
  emptyFilter_ = new PlainLabel({}, appFont(14, 600), palette::mutedText, page);
  emptyFilter_->setObjectName(QStringLiteral("order-queue-filter-empty"));
  emptyFilter_->setAlignment(Qt::AlignCenter);
  emptyFilter_->setContentsMargins(24, 48, 24, 24);
  pageColumn->addWidget(emptyFilter_);
  grid_ = new KeyedList(page);
  grid_->setObjectName(QStringLiteral("order-queue-grid"));
  grid_->buildOnlyInView();
  // A new order puts its block first: the card of each block is kept when it leaves the view, so
  // that coming back it takes the block's new orders instead of being built again.
  grid_->setSparesKept(keptCards);
  pageColumn->addWidget(grid_);
  // The stretch takes the spare height, so a few cards stay at the top.
  pageColumn->addStretch(1);
  scroll_->setWidget(page);
  refreshable_ = new RefreshableScroll(
      scroll_, [self] { return reloadQueue(self); }, dataView_, RefreshScope::callbackOnly);
  column->addWidget(refreshable_, 1);
  states_ = new KeptViewsStack(dataView_, body);
  states_->setObjectName(QStringLiteral("order-queue-content"));
  states_->setStaleBanner(stale_);

  bodyColumn->addWidget(new ConnectionBanner(body));
  bodyColumn->addWidget(gateWork(states_, body), 1);

  auto* refresh = new RefreshButton(
      this, [self] { return reloadQueue(self); }, RefreshScope::callbackOnly);
  refresh->setObjectName(QStringLiteral("order-queue-refresh"));
  makeColumn(this)->addWidget(new WorkScreenScaffold(l10n.text(title), body, {refresh}, this));

  scroll_->viewport()->installEventFilter(this);
  // The columns are set before updateView gives the grid its blocks. That first run is made by
  // hand, as the watch on the orders is set inside it.
  applyGrid();
  updateView();
}

void OrderQueueScreen::setFilter(QueueFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  // No reload: the filter is applied to the list already held.
  updateView();
}

void OrderQueueScreen::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  // Held in a local, since orders below refers to the list inside it until the method ends.
  const platform::AsyncValue<OrderList> value = consumer_.watch(liveOrdersProvider);
  QPointer<QWidget> self(this);
  AsyncViewTexts texts{
      .onRetry =
          [self] {
            if (self) platform::spawn(reloadQueue(self), QStringLiteral("[orders] "));
          },
      .retryLabel = l10n.text(state_texts::retry),
      .retryingMessage = l10n.text(state_texts::retryingMessage),
      .errorText = l10n.text(errors::texts::cannotReachServer),
      .errorTextFor = [&l10n](std::exception_ptr error) -> std::optional<QString> { return errorMessage(error, l10n); },
  };
  // On false the method stops here, before value() is read, and the widgets below keep what they
  // last showed.
  if (!states_->showStateOf(value, texts)) return;

  const OrderList& orders = value.value();
  // Texts are set on each run, as a change of language comes through here as well.
  stale_->messageLabel()->setText(l10n.text(state_texts::staleMessage));
  const bool none = orders.isEmpty();
  chipRow_->setVisible(!none);
  // Counted over the whole list, not the filtered one, so the chips read the same whatever filter
  // is on: five orders, two pending and one preparing, give 5, 2 and 1.
  const QueueFilterCounts& counts = filterCounts_.over(orders);
  for (std::size_t i = 0; i < filters.size(); ++i) {
    chips_[i]->setText(l10n.text(chipTexts[i]) + QString::number(counts.in(filters[i])));
    chips_[i]->setSelected(filters[i] == filter_);
  }
  const OrderList shown = ordersInQueueFilter(orders, filter_);
  emptyAll_->setVisible(none);
  emptyTitle_->setText(l10n.text(noOrders));
  emptyBody_->setText(l10n.text(noOrdersBody));
  // One of three shows: emptyAll_ with no orders, this label when there are orders but the filter
  // keeps none, the grid otherwise.
  emptyFilter_->setVisible(!none && shown.isEmpty());
  emptyFilter_->setText(l10n.text(noOrdersInFilter));
  grid_->setVisible(!shown.isEmpty());

  // Each card takes its orders only when they changed: an event touches one order, so the other
  // cards keep theirs without a copy.
  const QList<OrderQueueBlock> blocks = blocks_.of(shown, l10n);
  const auto open = [self](const Order& order) {
    if (self) pushOrderDetail(self, order.id);
  };
  // Keyed by card key, so a block is matched to its card by table or channel and not by position.
  // Both functions hold shown by copy: a block's places mean nothing without that list, and the
  // copy, which shares the orders, stays usable after this method returns.
  setKeyedValues(
      *grid_, blocks, [](const OrderQueueBlock& block) { return block.cardKey(); },
      [this, open, shown](const OrderQueueBlock& block, int) {
        auto* card = new TableOrdersCard(block.tableNumber, block.channelLabel, block.ordersIn(shown), open, grid_);
        card->setObjectName(block.cardKey());
        return card;
      },
      [shown](QWidget* child, const OrderQueueBlock& block, int) {
        // The cast holds because the function above makes nothing but TableOrdersCard for this
        // grid.
        auto* card = static_cast<TableOrdersCard*>(child);
        if (!block.holdsSameOrders(card->orders(), shown)) card->setOrders(block.ordersIn(shown));
      });
}

void OrderQueueScreen::applyGrid() {
  const int spacing = isDesktop(this) ? desktopGap : gap;
  // A viewport of 800 leaves 800 - 2 * 16 = 768 for the cards.
  const int inner = scroll_->viewport()->width() - 2 * sidePadding;
  grid_->setSpacing(spacing, spacing);
  grid_->setColumns(gridColumnsForWidth(this, inner));
}

bool OrderQueueScreen::eventFilter(QObject* watched, QEvent* event) {
  // The columns follow the width the cards really get.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) applyGrid();
  // Passed on in either case, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void OrderQueueScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The channel labels are read again on this run; when they differ, blocks_ groups every order
  // anew and the channels' blocks get new card keys.
  if (event->type() == QEvent::LocaleChange) updateView();
}

}  // namespace corvel
