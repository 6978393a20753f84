/*
 * Shows the stock list as a searchable grid of cards, with loading, failure, empty and no-match
 * views. The constructor builds the widgets once; updateView() then picks the view from the
 * provider's state and hands a loaded list to showItems(), which filters it by the typed query and
 * updates the grid by item key. Buttons and cards spawn coroutines that open the dialogs or reload
 * the list. Margins and column count follow the width through updateLayoutForWidth().
 */
#include "app/features/inventory/inventory_screen.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/error_texts.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_item_add_dialog.h"
#include "app/features/inventory/inventory_item_edit_dialog.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/stock_adjust_dialog.h"
#include "app/features/inventory/stock_item_card.h"
#include "app/features/inventory/stock_item_status.h"
#include "app/shell/work_gate.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/app_text_field.h"
#include "app/ui/form_factor.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString inventoryScreenTag = QStringLiteral("[inventory] ");
constexpr int inventoryLoaderPadding = 32;
constexpr int inventoryAddSize = 44;

// Waits for the next list after a refresh of the data groups.
QCoro::Task<> awaitInventoryItems(QPointer<platform::ProviderContainer> container) {
  // The guarded pointer is null once the container is destroyed, which a late callback may find.
  if (!container) co_return;
  (void)co_await container->future(inventoryItemsProvider);
}

// The retry action of the failure view: unlike awaitInventoryItems(), it starts a reload itself.
QCoro::Task<> reloadStockList(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).reloadInventoryItems();
}

// The grid matches cards to items by this key, so it rests on the id alone; a renamed item keeps
// its card.
QString stockCardKey(const InventoryItem& item) { return QStringLiteral("kho:") + item.id; }

}  // namespace

// Each bound belongs to the wider step: 1024 gives 32, 1023 and 744 give 28, 743 gives 16.
int inventorySideMargin(double screenWidth) {
  if (screenWidth >= 1024) return 32;
  if (screenWidth >= 744) return 28;
  return 16;
}

InventoryScreen::InventoryScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("inventory-screen"));
  const AppLocalizations& l10n = l10nOf(this);
  // The refresh callbacks capture this guarded pointer by value, so they need neither the screen
  // nor a living container.
  const QPointer<platform::ProviderContainer> container(&consumer_.container());

  // Built inside the page so that every view below finds the app's scopes from the start.
  auto* body = new QWidget(this);
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  // Holds both the empty view and the list view; showItems() shows one of the two at a time.
  dataView_ = new QWidget(body);
  dataColumn_ = new QVBoxLayout(dataView_);
  dataColumn_->setContentsMargins(0, 0, 0, 0);
  dataColumn_->setSpacing(0);
  empty_ = new EmptyStateView(l10n.text(inventory_texts::noIngredients), QStringLiteral("inventory"), std::nullopt,
                              false, dataView_);
  empty_->setObjectName(QStringLiteral("inventory-empty"));
  dataColumn_->addWidget(empty_, 1);

  listView_ = new QWidget(dataView_);
  auto* listColumn = new QVBoxLayout(listView_);
  listColumn->setContentsMargins(0, 12, 0, 0);
  listColumn->setSpacing(12);
  search_ = new AppTextField(listView_);
  search_->setObjectName(QStringLiteral("inventory-search"));
  search_->setHint(l10n.text(inventory_texts::searchHint));
  search_->setPrefixIcon(QStringLiteral("search"));
  search_->setAccessibleName(l10n.text(inventory_texts::searchHint));
  // Typing only filters the list already loaded; no request is sent.
  connect(search_, &AppTextField::changed, this, [this](const QString& text) {
    query_ = text;
    updateView();
  });
  listColumn->addWidget(search_);
  // Sits below the search field and trades places with the scrolling grid, so the query can still
  // be changed when nothing matches.
  noMatch_ = new EmptyStateView(l10n.text(inventory_texts::noMatch), QStringLiteral("search"), std::nullopt, false,
                                listView_);
  noMatch_->setObjectName(QStringLiteral("inventory-no-match"));
  listColumn->addWidget(noMatch_, 1);

  scroll_ = new QScrollArea(listView_);
  scroll_->setObjectName(QStringLiteral("inventory-grid-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* gridBox = new QWidget(scroll_);
  gridColumn_ = new QVBoxLayout(gridBox);
  grid_ = new KeyedList(gridBox);
  grid_->setObjectName(QStringLiteral("inventory-grid"));
  grid_->buildOnlyInView();
  grid_->setSpacing(gridGap, gridGap);
  gridColumn_->addWidget(grid_);
  // Takes the spare height, so that a few cards stay at the top and are not stretched over the
  // page.
  gridColumn_->addStretch(1);
  // Wraps the whole grid box and becomes the scroll area's widget in its place, so the cards'
  // fade-ins sit below one shared scope.
  stagger_ = new StaggerScope(gridBox);
  scroll_->setWidget(stagger_);
  stagger_->setAutoFillBackground(false);  // setWidget() turned it on
  // The callback only waits for the provider's next list; it does not ask for a reload itself.
  refreshable_ =
      new RefreshableScroll(scroll_, [container] { return awaitInventoryItems(container); }, listView_);
  listColumn->addWidget(refreshable_, 1);
  dataColumn_->addWidget(listView_, 1);
  states_ = new KeptViewsStack(dataView_, body);

  auto* refresh = new RefreshButton(this, [container] { return awaitInventoryItems(container); });
  refresh->setObjectName(QStringLiteral("inventory-refresh"));
  auto* add = new SecondaryButton(QString(), this);
  add->setObjectName(QStringLiteral("inventory-add"));
  add->setIconName(QStringLiteral("add"));
  add->setFixedSize(inventoryAddSize, inventoryAddSize);
  add->setHorizontalPadding(0);
  add->setToolTip(l10n.text(inventory_texts::addIngredient));
  add->setAccessibleName(l10n.text(inventory_texts::addIngredient));
  // A press handler cannot await, so the dialog's coroutine is spawned and runs on after the
  // handler returns.
  add->setOnPressed([this] { platform::spawn(openAddIngredient(this), inventoryScreenTag); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bodyColumn->addWidget(gateWork(states_, body));
  layout->addWidget(new WorkScreenScaffold(l10n.text(inventory_texts::title), body, {refresh, add}, this));
  // Margins and columns are set before updateView() can add the first cards, and both calls need
  // the widgets built above.
  updateLayoutForWidth();
  updateView();
}

// Safe to repeat: it works from the provider's current value and the stored query, and the
// constructor and each search edit call it.
void InventoryScreen::updateView() {
  const platform::AsyncValue<QList<InventoryItem>> value = consumer_.watch(inventoryItemsProvider);
  const AsyncPhase phase = phaseOf(value);
  // Failure and loading return early, because value.value() is read only in the data phase.
  if (phase == AsyncPhase::failed) {
    const AppLocalizations& l10n = l10nOf(this);
    const QString message = errorMessage(value.error(), l10n);
    // The builder captures l10n and message by reference, so it has to run before showStateView()
    // returns. The message is also passed on its own, beside the builder.
    states_->showStateView(KeptViewsStack::Shown::failure, message, [this, &l10n, &message] {
      const QPointer<platform::ProviderContainer> container(&consumer_.container());
      auto* view = new ErrorRetryView(
          message, [container] { platform::spawn(reloadStockList(container), inventoryScreenTag); },
          l10n.text(inventory_texts::retry), this);
      view->setObjectName(QStringLiteral("inventory-state"));
      return view;
    });
    return;
  }
  if (phase != AsyncPhase::data) {
    states_->showStateView(KeptViewsStack::Shown::loading, QString(), [this] {
      auto* view = new CenteredLoader(inventoryLoaderPadding, this);
      view->setObjectName(QStringLiteral("inventory-state"));
      return view;
    });
    return;
  }
  // Switches back from a loading or failure view; the data widgets were kept, so the search text
  // is still there.
  states_->showData();
  showItems(value.value());
}

void InventoryScreen::showItems(const QList<InventoryItem>& items) {
  // Taken from the unfiltered list, which separates an empty stock from a search without hits.
  // With 5 items and no hit, the list view stays and noMatch_ shows; with 0 items, only empty_
  // shows and noMatch is false.
  const bool none = items.isEmpty();
  empty_->setVisible(none);
  listView_->setVisible(!none);
  const QList<InventoryItem> shown = filterInventoryItems(items, query_);
  const bool noMatch = !none && shown.isEmpty();
  noMatch_->setVisible(noMatch);
  refreshable_->setVisible(!noMatch);
  const auto onEdit = [this](const InventoryItem& item) { openEditorFor(item); };
  const auto onImport = [this](const InventoryItem& item) { openAdjustFor(item); };
  // An item with a new key gets a slot from the first lambda; for a key already in the grid, the
  // second one updates the slot in place.
  setKeyedValues(
      *grid_, shown, stockCardKey,
      [this, onEdit, onImport](const InventoryItem& item, int index) -> QWidget* {
        auto* card = new StockItemCard(item, onEdit, onImport, grid_);
        auto* slot = new StaggeredFadeIn(index, card, grid_);
        // Must be the same key that stockCardKey gives the grid for this item, or the slot would
        // not be found again.
        slot->setKey(stockCardKey(item));
        return slot;
      },
      [](QWidget* slot, const InventoryItem& item, int index) {
        // The cast holds because the builder above returns nothing but StaggeredFadeIn slots; the
        // index is set again since filtering can move a card.
        static_cast<StaggeredFadeIn*>(slot)->setIndex(index);
        if (auto* card = slot->findChild<StockItemCard*>()) card->setItem(item);
      });
}

// The coroutine takes its item by value, so the editor does not depend on the card's reference
// after this call returns.
void InventoryScreen::openEditorFor(const InventoryItem& item) {
  platform::spawn(openIngredientEditor(this, item), inventoryScreenTag);
}

void InventoryScreen::openAdjustFor(const InventoryItem& item) {
  platform::spawn(openStockAdjust(this, item), inventoryScreenTag);
}

// The margin comes from the screen's width but the columns from this widget's own: on a 1024 wide
// screen with the page 900 wide, the margin is 32 and the columns are chosen for 836.
void InventoryScreen::updateLayoutForWidth() {
  const int margin = inventorySideMargin(screenWidth(this));
  search_->setContentsMargins(margin, 0, margin, 0);
  // The last row has to clear the bottom bar: a margin of 16 with an inset of 34 gives 34, with an
  // inset of 0 it stays 16.
  gridColumn_->setContentsMargins(margin, 0, margin, std::max(margin, bottomBarInset(this)));
  const double inner = width() - 2.0 * margin;
  grid_->setColumns(gridColumnsForWidth(this, inner));
}

// width() already holds the new size when Qt delivers this event, so the columns are computed for
// the new layout.
void InventoryScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayoutForWidth();
}

}  // namespace corvel
