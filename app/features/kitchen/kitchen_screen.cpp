/*
 * Draws the kitchen's work board from the live orders and lets the cook mark portions as done. One
 * path leads to the screen: updateView lays the local item statuses over the live list, groups it
 * into dish lines and previews, and stops if nothing it shows has changed. Otherwise it shows a
 * loading or error view, the lanes of cards, or the empty state. Marking a portion holds its old
 * status locally while the write and the exit animation run, then drops that hold and updates
 * again. The cards, the busy ids and the maps of exit handles are shared by these steps, so state
 * is changed first and updateView is called after.
 */
#include "app/features/kitchen/kitchen_screen.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/error_texts.h"
#include "app/features/kitchen/kitchen_style.h"
#include "app/features/kitchen/kitchen_texts.h"
#include "app/features/kitchen/pending_dish_preview.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/services/connection_banner.h"
#include "app/shell/work_gate.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/exit_collapse.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/settle_layouts.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace corvel {
namespace {

const QString kitchenLogTag = QStringLiteral("[kitchen] ");
// Bounds the settling of one update: filling a card can bring in further cards, and without a
// limit one update could keep laying out a long board.
constexpr int settleRounds = 3;

QWidget* kitchenLaneHeader(const QString& text, QWidget* parent) {
  QLabel* header = kitchenLabel(text, parent, 15, true, palette::mutedText);
  header->setObjectName(QStringLiteral("kitchen-lane-header"));
  return header;
}

// The pointer is taken by value, so the coroutine holds its own copy while suspended. If the
// container is gone when it starts, it finishes without reloading.
QCoro::Task<> reloadKitchenOrders(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  co_await container->notifier(liveOrdersProvider).reloadLiveOrders();
}

// A null handle finishes at once. That is the case for a card or row that has no widget at that
// moment, so marking it ready does not wait for an animation that cannot play.
QCoro::Task<> playKitchenExit(QPointer<ExitCollapse> handle) {
  if (!handle) co_return;
  co_await handle->runExitAnimation();
}

// Shows a card in full again, cutting its exit short: its line still has work.
void restoreKitchenCard(ExitCollapse* exit) {
  // Each controller is stopped before its position is set, so that a running animation does not
  // carry on from there. The two rest at opposite ends: the fade at its start, the size at its
  // end.
  exit->fadeController()->stop();
  exit->fadeController()->setCurrentTime(0);
  exit->sizeController()->stop();
  exit->sizeController()->jumpToEnd();
}

}  // namespace

// Builds the whole widget tree once, for every state the screen can be in; updateView later shows,
// hides and fills its parts. It is called last because it uses nearly all the members set here.
KitchenScreen::KitchenScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kitchen-screen"));
  const AppLocalizations& l10n = l10nOf(this);
  // The reload callbacks capture this guarded pointer instead of the screen, and
  // reloadKitchenOrders checks it, so a callback that runs after the container has gone does
  // nothing.
  const QPointer<platform::ProviderContainer> container(&consumer_.container());

  actions_ = new QWidget(this);
  actions_->setObjectName(QStringLiteral("kitchen-actions"));
  actionRow_ = new QHBoxLayout(actions_);
  actionRow_->setContentsMargins(0, 0, 0, 0);
  actionRow_->setSpacing(6);
  feedback_ = new SecondaryButton(QString(), actions_);
  feedback_->setObjectName(QStringLiteral("kitchen-feedback"));
  feedback_->setIconName(QStringLiteral("rate_review"));
  feedback_->setFixedSize(44, 44);
  feedback_->setHorizontalPadding(0);
  feedback_->setToolTip(l10n.text(kitchen_texts::feedbackTip));
  feedback_->setOnPressed([this] {
    // The router is looked up at the press, not at construction, and without one the press does
    // nothing.
    if (platform::Router* router = platform::Router::of(this)) {
      platform::spawn(router->push(QStringLiteral("/kitchen/feedback")), kitchenLogTag);
    }
  });
  refresh_ = new RefreshButton(
      actions_, [container] { return reloadKitchenOrders(container); }, RefreshScope::callbackOnly);
  refresh_->setObjectName(QStringLiteral("kitchen-refresh"));
  refresh_->setToolTip(l10n.text(kitchen_texts::refreshTip));
  actionRow_->addWidget(feedback_);
  actionRow_->addWidget(refresh_);

  auto* body = new QWidget(this);
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(0);
  bodyColumn->addWidget(new ConnectionBanner(body));

  boardBox_ = new QWidget(body);
  auto* board = new QVBoxLayout(boardBox_);
  board->setContentsMargins(0, 0, 0, 0);
  board->setSpacing(0);
  stale_ = new StaleDataBanner(
      l10n.text(state_texts::staleMessage),
      [container] { platform::spawn(reloadKitchenOrders(container), kitchenLogTag); }, l10n.text(state_texts::retry),
      boardBox_);
  board->addWidget(stale_);
  waitingBanner_ = new QWidget(boardBox_);
  waitingBanner_->setObjectName(QStringLiteral("kitchen-waiting-banner"));
  auto* waitingRow = new QHBoxLayout(waitingBanner_);
  waitingRow->setContentsMargins(16, 10, 16, 10);
  waitingRow->addWidget(new IconView(QStringLiteral("schedule"), 18, QColor::fromRgb(kitchenAmber), waitingBanner_));
  waitingText_ = kitchenLabel(QString(), waitingBanner_, 13, true, kitchenAmber);
  capKitchenLines(waitingText_, 2);
  waitingRow->addWidget(waitingText_, 1);
  board->addWidget(waitingBanner_);

  auto* scroll = new QScrollArea(boardBox_);
  scroll->setObjectName(QStringLiteral("kitchen-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  // The page and the lanes paint a plain surface or nothing: when a card changes height they grow
  // or shrink without painting again, and only the card and those it moves repaint.
  content->setAttribute(Qt::WA_StaticContents);
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(16, 12, 16, 24);
  contentColumn->setSpacing(12);

  lanes_ = new QWidget(content);
  lanes_->setObjectName(QStringLiteral("kitchen-lanes"));
  lanes_->setAttribute(Qt::WA_StaticContents);
  auto* lanesColumn = new QVBoxLayout(lanes_);
  lanesColumn->setContentsMargins(0, 0, 0, 0);
  lanesColumn->setSpacing(10);
  lanesColumn->addWidget(kitchenLaneHeader(l10n.text(kitchen_texts::inProgress), lanes_));
  cards_ = new KeyedList(lanes_);
  cards_->setObjectName(QStringLiteral("kitchen-cards"));
  // Cards are made as they come into view, so a line of the board may have no widget yet. Code
  // that looks up a card or its exit has to accept finding none.
  cards_->buildOnlyInView();
  cards_->setSpacing(cardGap, cardGap);
  lanesColumn->addWidget(cards_);
  pendingHeader_ = kitchenLaneHeader(l10n.text(kitchen_texts::toAccept), lanes_);
  lanesColumn->addWidget(pendingHeader_);
  pending_ = new KeyedList(lanes_);
  pending_->buildOnlyInView();
  pending_->setSpacing(cardGap, cardGap);
  lanesColumn->addWidget(pending_);
  contentColumn->addWidget(lanes_);

  empty_ = new QWidget(content);
  empty_->setObjectName(QStringLiteral("kitchen-empty"));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(0, 24, 0, 0);
  emptyColumn->setSpacing(10);
  emptyIcon_ = new QLabel(empty_);
  emptyColumn->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
  emptyTitle_ = kitchenLabel(QString(), empty_, 17, true);
  emptyTitle_->setObjectName(QStringLiteral("kitchen-empty-title"));
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyTitle_);
  emptyBody_ = kitchenLabel(QString(), empty_, 14, false, palette::mutedText);
  emptyBody_->setObjectName(QStringLiteral("kitchen-empty-body"));
  emptyBody_->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyBody_);
  emptyPendingHeader_ = kitchenLaneHeader(l10n.text(kitchen_texts::toAccept), empty_);
  emptyColumn->addWidget(emptyPendingHeader_);
  // The empty state has its own preview list beside the one under the cards. updateView fills one
  // of the two and empties the other, so a waiting line is not built twice.
  emptyPending_ = new KeyedList(empty_);
  emptyPending_->buildOnlyInView();
  emptyPending_->setSpacing(cardGap, cardGap);
  emptyColumn->addWidget(emptyPending_);
  contentColumn->addWidget(empty_);
  contentColumn->addStretch(1);
  scroll->setWidget(content);

  board->addWidget(
      new RefreshableScroll(
          scroll, [container] { return reloadKitchenOrders(container); }, boardBox_, RefreshScope::callbackOnly),
      1);
  // The board is handed over as the data view; updateView then switches between it and the loading
  // or error view through showData and showStateView.
  states_ = new KeptViewsStack(boardBox_, body);
  states_->setStateViewKey(QStringLiteral("kitchen-state"));
  bodyColumn->addWidget(gateWork(states_, body), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new WorkScreenScaffold(l10n.text(kitchen_texts::kitchenTitle), body, {actions_}, this));
  updateView();
}

// The column count and the form factor follow the size. A resize that changes neither ends at the
// comparison of inputs in updateView, so dragging a window edge does not refill the board.
void KitchenScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  consumer_.scheduleUpdate();
}

// Gives the status as the provider holds it, without the local overrides, from the first item with
// this id. There is none while the orders have no value or when the item has left the list. It
// uses read, not watch, as it is a single look from an action and not part of drawing.
std::optional<QString> KitchenScreen::liveItemStatus(const QString& itemId) {
  const platform::AsyncValue<OrderList> live = consumer_.read(liveOrdersProvider);
  if (!live.hasValue()) return std::nullopt;
  for (const Order& order : live.value()) {
    for (const OrderItem& item : order.items) {
      if (item.id == itemId) return item.status;
    }
  }
  return std::nullopt;
}

void KitchenScreen::updateActions(qint64 itemsToMake) {
  const FormFactor form = formFactorOf(this);
  const AppLocalizations& l10n = l10nOf(this);
  const QString full = QString::number(itemsToMake) + l10n.text(kitchen_texts::itemsToMakeSuffix);
  // The chip is made again for another form only (its icon); a new count shows in place.
  const QString key = itemsToMake > 0 ? QString::number(static_cast<int>(form)) : QString();
  const bool mobile = form == FormFactor::mobile;
  // Going from 3 to 5 items on one form keeps the key, so the label alone changes. Going from 3 to
  // 0 empties the key, and the branch below deletes the chip. Staying at 0 enters neither branch,
  // as the keys match and there is no chip.
  if (key == itemsChipKey_ && itemsChip_) {
    itemsChip_->setLabel(mobile ? QString::number(itemsToMake) : full, itemsChip_->tone());
    if (mobile) itemsChip_->setToolTip(full);
  } else if (key != itemsChipKey_) {
    itemsChipKey_ = key;
    delete itemsChip_;
    itemsChip_ = nullptr;
    if (itemsToMake > 0) {
      itemsChip_ = new StatusChip(mobile ? QString::number(itemsToMake) : full, ChipTone::warning,
                                  mobile ? QStringLiteral("soup_kitchen") : QString(), false, actions_);
      itemsChip_->setObjectName(QStringLiteral("kitchen-items-chip"));
      if (mobile) itemsChip_->setToolTip(full);
      // Place 0 keeps the chip ahead of the two buttons, which were added to the row at
      // construction.
      actionRow_->insertWidget(0, itemsChip_);
    }
  }
  feedback_->setVisible(form == FormFactor::desktop);
  // On mobile the button is hidden, but the scroll area around the board still offers the same
  // reload.
  refresh_->setVisible(form != FormFactor::mobile);
}

// Used both for a card just made and for one the list keeps. The widget passed in is the outer
// ExitCollapse, and the card is found inside it by object name, so the name set in updateView and
// the one searched here must stay the same.
void KitchenScreen::fillCard(QWidget* exit, const KitchenDishLine& line) {
  auto* card = exit->findChild<KitchenTicketCard*>(QStringLiteral("ve:") + line.key);
  if (!card) return;
  // Recorded before the early return below, so that markPortionReady finds the present widget even
  // when the card itself needs no refill. The cast relies on the card list's maker returning an
  // ExitCollapse.
  lineExitKeys_.insert(line.key, static_cast<ExitCollapse*>(exit));
  // A card whose line, state and busy portions stay keeps its rows and its actions: an event
  // changes one or two lines of the board.
  const bool expanded = !collapsedLineKeys_.contains(line.key);
  if (card->showsLine(line, expanded, busyItemIds_)) return;
  // The card's actions read the line of this build.
  const QPointer<KitchenScreen> self(this);
  // The actions hold copies of the line and a guarded pointer to the screen, so they can outlive
  // both this call and the screen. That is also why they are replaced whenever the card's line
  // changes: old ones would mark portions of an earlier build.
  KitchenTicketCard::Actions actions{.toggle =
                                         [self, key = line.key] {
                                           if (self) self->toggleLine(key);
                                         },
                                     .doneFirst =
                                         [self, line] {
                                           // The first portion is the one next in the board's own
                                           // order, which puts older orders ahead.
                                           if (self && !line.portions.isEmpty()) {
                                             platform::spawn(self->markPortionReady(line, line.portions.first()),
                                                             kitchenLogTag);
                                           }
                                         },
                                     .done =
                                         [self, line](const KitchenPortion& portion) {
                                           if (self) platform::spawn(self->markPortionReady(line, portion), kitchenLogTag);
                                         }};
  card->setActions(std::move(actions));
  card->setLine(line, expanded, busyItemIds_);
  // Layout is left to settleChangedCards, which handles the changed cards of an update together.
  changedCards_.append(exit);
}

void KitchenScreen::settleChangedCards() {
  // Laying out the board may bring more cards into view, and they are filled as they come; what
  // is left after a few rounds settles on the next turns.
  for (int round = 0; round < settleRounds && !changedCards_.isEmpty(); ++round) {
    // The list is emptied before the loop because settling can call fillCard, which appends to it.
    // Those additions are taken by the next round instead of changing the list being walked.
    const QList<QPointer<QWidget>> changed = std::exchange(changedCards_, {});
    // Cards settle from the inside first, so that the layouts above the list then work with their
    // new heights.
    for (const QPointer<QWidget>& card : changed) settleLayoutsWithin(card);
    settleLayoutsAbove(cards_);
  }
}

void KitchenScreen::toggleLine(const QString& key) {
  // The set holds the closed lines, so a new dish starts open. If remove finds the key the line
  // opens; otherwise it is added and the line closes. Being keyed by line and not by widget, the
  // choice outlasts a card that is rebuilt.
  if (!collapsedLineKeys_.remove(key)) collapsedLineKeys_.insert(key);
  updateView();
}

// Can be called at any time and any number of times: it derives everything from the live orders
// and the screen's own sets, and touches no widget when the result is the one already shown.
void KitchenScreen::updateView() {
  const platform::AsyncValue<OrderList> live = consumer_.watch(liveOrdersProvider);
  const OrderList orders = live.hasValue() ? live.value() : OrderList{};
  // The overrides go in before grouping. If a portion being marked was PREPARING and the live list
  // already has it finished, it is still grouped as PREPARING, so its row stays on the board until
  // the exit has played.
  const OrderList shown = applyLocalItemStatuses(orders, localItemStatuses_);
  const KitchenBoard board = boardBuilder_.build(shown);
  // A second builder is needed because buildPreview runs build on the accepted copies of the
  // waiting orders. With one builder for both, each call would be compared with the other's list
  // and lose what was kept from the last update.
  const QList<KitchenDishLine> pendingLines = previewBuilder_.buildPreview(shown);
  const AppLocalizations& l10n = l10nOf(this);
  const AsyncPhase phase = phaseOf(live);
  // 32 is the left and right margin of the content, 16 each. A width of 20, as before the first
  // layout, would give -12, so it is held at 0, and the column count at 1 or more.
  const double innerWidth = std::max(0, width() - 32);
  const int columns = std::max(1, gridColumnsForWidth(this, innerWidth));
  // Holds everything the drawing below depends on. A new value that affects the view has to be
  // added here too, or a change in it alone would be taken for no change and not be drawn.
  BoardInputs inputs{.phase = phase,
                     .stale = live.hasError(),
                     .error = live.error(),
                     .board = board,
                     .pendingLines = pendingLines,
                     .columns = columns,
                     .form = formFactorOf(this),
                     .localeName = l10n.localeName(),
                     .busyItemIds = busyItemIds_,
                     .collapsedLineKeys = collapsedLineKeys_};
  if (shownInputs_ == inputs) return;
  // The inputs took copies of the board and the pending lines, so both locals stay usable after
  // the move.
  shownInputs_ = std::move(inputs);
  // Runs before the phase is looked at, so the chip also follows the states without a board: with
  // no value the list is empty, the count is 0 and the chip goes.
  updateActions(board.itemsToMake());

  if (phase != AsyncPhase::data) {
    const QPointer<platform::ProviderContainer> container(&consumer_.container());
    AsyncViewTexts texts{.onRetry = [container] { platform::spawn(reloadKitchenOrders(container), kitchenLogTag); },
                         .retryLabel = l10n.text(state_texts::retry),
                         .retryingMessage = l10n.text(state_texts::retryingMessage),
                         .errorText = l10n.text(errors::texts::cannotReachServer),
                         .errorTextFor = [&l10n](std::exception_ptr error) -> std::optional<QString> {
                           if (!error) return std::nullopt;
                           return errorMessage(error, l10n);
                         }};
    const KeptViewsStack::Shown shown = KeptViewsStack::shownIn(phase);
    const std::exception_ptr error = live.error();
    states_->showStateView(shown, QString(),
                           [phase, &texts, &error] { return asyncStateViewFor(phase, texts, error); });
    // The board's widgets are left as they are; the next update with data brings them up to date
    // by key.
    return;
  }
  states_->showData();
  // In the data phase an error means that a reload failed while earlier orders are still held:
  // they stay on screen under the banner.
  stale_->setVisible(live.hasError());
  const bool hasLines = !board.lines.isEmpty();
  // Without lines to cook the banner stays hidden, since the empty state gives the waiting count
  // in its own text.
  waitingBanner_->setVisible(hasLines && board.waitingOrderCount > 0);
  waitingText_->setText(QString::number(board.waitingOrderCount) + l10n.text(kitchen_texts::waitingSuffix));

  // The prefix keeps previews apart from cards: a dish both in progress and waiting, made the same
  // way, has the same line key in both lists.
  auto makePending = [this](const KitchenDishLine& line, int) -> QWidget* {
    auto* preview = new PendingDishPreview(this);
    preview->setObjectName(QStringLiteral("waiting:") + line.key);
    preview->setLine(line);
    return preview;
  };
  auto updatePending = [](QWidget* child, const KitchenDishLine& line, int) {
    static_cast<PendingDishPreview*>(child)->setLine(line);
  };
  auto pendingKey = [](const KitchenDishLine& line) -> QString { return QStringLiteral("waiting:") + line.key; };

  lanes_->setVisible(hasLines);
  empty_->setVisible(!hasLines);
  if (hasLines) {
    cards_->setColumns(columns);
    pending_->setColumns(columns);
    setKeyedValues(
        *cards_, board.lines, [](const KitchenDishLine& line) -> QString { return QStringLiteral("ve:") + line.key; },
        [this](const KitchenDishLine& line, int index) -> QWidget* {
          const QString key = line.key;
          // The card gets the address of the map from which markPortionReady takes the exit of a
          // single row. It is wrapped in the entrance fade and then in the exit, so the list's own
          // child is the ExitCollapse.
          auto* card = new KitchenTicketCard({}, &portionExitKeys_, this);
          card->setObjectName(QStringLiteral("ve:") + key);
          auto* fade = new StaggeredFadeIn(index, card);
          fade->setKey(QStringLiteral("ve:") + key);
          auto* exit = new ExitCollapse(fade, this);
          exit->setObjectName(QStringLiteral("ve-exit:") + key);
          fillCard(exit, line);
          return exit;
        },
        [this](QWidget* exit, const KitchenDishLine& line, int) { fillCard(exit, line); });
    pendingHeader_->setVisible(!pendingLines.isEmpty());
    // The cards take their places first: the previews below them then build what is in view
    // where they now are, not a screen of them where the board ended before it grew.
    settleChangedCards();
    setKeyedValues(*pending_, pendingLines, pendingKey, makePending, updatePending);
    emptyPending_->setItems({}, [](int) -> QWidget* { return nullptr; });
    settleLayoutsWithin(pending_);
    settleLayoutsAbove(pending_);
    return;
  }
  // Both lists of the hidden lanes are emptied, so no card is kept for a line that has left the
  // board.
  cards_->setItems({}, [](int) -> QWidget* { return nullptr; });
  pending_->setItems({}, [](int) -> QWidget* { return nullptr; });
  const bool onlyWaiting = board.onlyWaiting();
  // With two PENDING orders and nothing accepted this is the amber cart and the waiting text; with
  // no order left to cook it is the check mark in the success colour.
  emptyIcon_->setPixmap(iconPixmap(onlyWaiting ? QStringLiteral("shopping_cart") : QStringLiteral("check_circle"), 56,
                                   QColor::fromRgb(onlyWaiting ? kitchenAmber : palette::success)));
  emptyTitle_->setText(l10n.text(onlyWaiting ? kitchen_texts::waitingTitle : kitchen_texts::nothingTitle));
  emptyBody_->setText(onlyWaiting
                          ? l10n.text(kitchen_texts::waitingBodyPrefix) + QString::number(board.waitingOrderCount) +
                                l10n.text(kitchen_texts::waitingBodySuffix)
                          : l10n.text(kitchen_texts::nothingBody));
  emptyPendingHeader_->setVisible(!pendingLines.isEmpty());
  emptyPending_->setColumns(1);
  setKeyedValues(*emptyPending_, pendingLines, pendingKey, makePending, updatePending);
  // The cards noted as changed went with the list emptied above, so there is nothing left to
  // settle for them.
  changedCards_.clear();
  settleLayoutsWithin(emptyPending_);
  settleLayoutsAbove(emptyPending_);
}

// Line and portion are taken by value because the updateView below may replace the card's actions,
// and with them the closure whose line and portion were passed in. References would then dangle
// while the coroutine waits.
QCoro::Task<> KitchenScreen::markPortionReady(KitchenDishLine line, KitchenPortion portion) {
  const QString itemId = portion.itemId;
  // A second tap on a portion still being written ends here, so one portion is not sent twice.
  if (busyItemIds_.contains(itemId)) co_return;
  const QPointer<KitchenScreen> self(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  const std::optional<QString> previous = liveItemStatus(itemId);
  busyItemIds_.insert(itemId);
  // The status is read before the write starts, as afterwards the live list may already hold the
  // new one. An item no longer in the live list gets no override.
  if (previous) localItemStatuses_.insert(itemId, *previous);
  updateView();

  // The exit is looked up when it is due, so it plays on the widget of the build then shown.
  const bool wholeCard = line.portions.size() <= 1;
  // This lambda is not a coroutine itself: it finds the handle and returns the task of
  // playKitchenExit, which owns its copy. The captures are therefore not needed once the task has
  // been made.
  std::function<QCoro::Task<>()> waitForExit = [self, itemId, key = line.key, wholeCard]() {
    QPointer<ExitCollapse> handle;
    if (self) handle = wholeCard ? self->lineExitKeys_.value(key) : self->portionExitKeys_.value(itemId);
    return playKitchenExit(handle);
  };
  std::exception_ptr failure;
  try {
    if (!container) co_return;
    co_await container->notifier(liveOrdersProvider).markItemReady(itemId, std::move(waitForExit));
  } catch (...) {
    // Kept until after the check below, because showing the message needs a living screen.
    failure = std::current_exception();
  }
  // The screen may have been closed during the wait, so no member may be used before this check.
  if (!self) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  if (failure) {
    showToast(this, errorMessage(failure, l10n), false);
  } else {
    showToast(this, l10n.text(kitchen_texts::markedReady) + line.name, true);
  }
  // All traces of the action are dropped before the update, on success and failure alike. The
  // board then follows the live status: a finished portion is gone, while one whose write failed
  // is back with its actions enabled.
  portionExitKeys_.remove(itemId);
  busyItemIds_.remove(itemId);
  localItemStatuses_.remove(itemId);
  updateView();
  // A card that played its exit but whose line still has work (the write failed, or another
  // portion of the dish came in meanwhile) shows again.
  if (wholeCard) {
    // Looked up after the update, so a line that has gone, or has no card in view, gives null and
    // is skipped.
    if (auto* exit = qobject_cast<ExitCollapse*>(cards_->childFor(QStringLiteral("ve:") + line.key))) {
      restoreKitchenCard(exit);
    }
  }
}

}  // namespace corvel
