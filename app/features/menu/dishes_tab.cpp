/*
 * Binds the dishes provider to a column of keyed cards and sends the user's actions back to that
 * provider. The constructor builds the widgets once; from then on updateView, which is also the
 * consumer's callback, is the one way provider data reaches the cards. Edits, switches and reloads
 * run as spawned coroutines that hold guarded pointers, because the tab or a card can be destroyed
 * while they wait. Their results are not written into the list here: the watched provider brings
 * them back through updateView.
 */
#include "app/features/menu/dishes_tab.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/dish_card.h"
#include "app/features/menu/dish_editor_dialog.h"
#include "app/features/menu/dish_texts.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_card_grid.h"
#include "app/features/menu/menu_empty_state.h"
#include "app/features/menu/menu_layout.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_providers.h"
#include "app/ui/column.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/states/page_state_stack.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString dishesTabTag = QStringLiteral("[menu] ");

// The guarded pointer is taken by value, so the coroutine owns it. A view that is already gone
// gives no container, and the reload ends without doing anything.
QCoro::Task<> reloadDishesOf(QPointer<QWidget> view) {
  const QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  co_await container->notifier(dishesProvider).reloadDishes();
}

// An empty dish comes from the add button and a filled one from a card. Nothing opens unless the
// menu page is shown at that moment.
QCoro::Task<> editDishFromTab(QPointer<QWidget> tab, std::optional<Dish> dish) {
  if (!menuPageShown(tab)) co_return;
  QCoro::Task<> editing = openDishEditor(tab, std::move(dish));
  co_await std::move(editing);
}

QCoro::Task<> toggleDishFromCard(QPointer<QWidget> tab, QPointer<DishCard> card,
                                 QPointer<platform::ProviderContainer> container, Dish dish) {
  if (!container) co_return;
  QCoro::Task<> toggling = container->notifier(dishesProvider).toggleDishStatus(dish);
  // The attempt hands an exception back as a value, so the lines after the wait also run on
  // failure. Card and tab are tested separately there, since either can have gone in the meantime.
  const auto attempted = co_await platform::attempt(std::move(toggling));
  const std::exception_ptr failure = attempted.failure();
  if (!failure) co_return;
  if (card) card->showLoadedStatus();
  if (menuPageShown(tab)) showToast(tab, errorMessage(failure, l10nOf(tab)), false);
}

}  // namespace

DishesTab::DishesTab(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("dishes-tab"));
  const AppLocalizations& l10n = l10nOf(this);
  // The reload callback captures this guard instead of the bare pointer, so a call after the tab's
  // end reaches reloadDishesOf with null.
  const QPointer<QWidget> self(this);
  states_ = new PageStateStack([self] { return reloadDishesOf(self); }, this, RefreshScope::callbackOnly);
  makeColumn(this)->addWidget(states_);
  QWidget* page = states_->content();
  column_ = makeColumn(page, sectionGap, menuListPadding(this));
  empty_ = new MenuEmptyState(l10n.text(dish_texts::noDishes), std::nullopt, page);
  empty_->setObjectName(QStringLiteral("dishes-empty"));
  column_->addWidget(empty_);
  grid_ = new MenuCardGrid(minTileWidth, page);
  grid_->setObjectName(QStringLiteral("dishes-grid"));
  column_->addWidget(grid_);
  add_ = new MenuAddButton(l10n.text(dish_texts::addDish), {}, std::nullopt, page);
  add_->setObjectName(QStringLiteral("menu-add-dish"));
  column_->addWidget(add_);
  column_->addStretch(1);
  updateView();
}

// Null when no card stands under the id; toggleDishFromCard tests for that.
DishCard* DishesTab::cardFor(const QString& dishId) const {
  return qobject_cast<DishCard*>(grid_->list()->childFor(dishId));
}

void DishesTab::updateView() {
  const platform::AsyncValue<QList<Dish>> dishes = consumer_.watch(dishesProvider);
  // This comes before the early return below, so the button follows the categories even while the
  // dishes are loading or have failed.
  updateAddButton();
  const QPointer<QWidget> self(this);
  const bool showPage = states_->showStateOf(dishes, [self] {
    if (self) platform::spawn(reloadDishesOf(self), dishesTabTag);
  });
  if (!showPage) return;
  QHash<QString, QString> categoryNames;
  const platform::AsyncValue<QList<MenuCategory>> categories = consumer_.watch(menuCategoriesProvider);
  // Cards do not wait for the categories. Until those have loaded, each lookup yields an empty
  // name, and a later update fills it in through setDish.
  if (categories.hasValue()) {
    for (const MenuCategory& category : categories.value()) categoryNames.insert(category.id, category.name);
  }
  showDishes(dishes.value(), categoryNames);
  states_->showPage();
}

void DishesTab::updateAddButton() {
  const platform::AsyncValue<QList<MenuCategory>> categories = consumer_.watch(menuCategoriesProvider);
  const bool loaded = categories.hasValue();
  // Not loaded: no action and no note. Loaded but empty: no action, with the note. At least one
  // category: the action and no note.
  const bool none = !loaded || categories.value().isEmpty();
  add_->setOnPressed(none ? std::function<void()>() : [this] { editDish(std::nullopt); });
  add_->setNote(loaded && categories.value().isEmpty()
                    ? std::optional<QString>(l10nOf(this).text(dish_texts::addCategoryFirst))
                    : std::nullopt);
}

void DishesTab::showDishes(const QList<Dish>& dishes, const QHash<QString, QString>& categoryNames) {
  const bool none = dishes.isEmpty();
  empty_->setVisible(none);
  grid_->setVisible(!none);
  NetworkImageLoader* images = consumer_.read(networkImageLoaderProvider).get();
  setKeyedValues(
      *grid_->list(), dishes, [](const Dish& dish) { return dish.id; },
      [this, categoryNames, images](const Dish& dish, int) -> QWidget* {
        auto* card = new DishCard(
            dish, categoryNames.value(dish.categoryId), images, [this](const Dish& edited) { editDish(edited); },
            [this](const Dish& toggled) { toggleDish(toggled); }, grid_->list());
        card->setObjectName(QStringLiteral("dish-card-") + dish.id);
        return card;
      },
      [categoryNames](QWidget* child, const Dish& dish, int) {
        // The cast relies on the builder above creating nothing but DishCards.
        static_cast<DishCard*>(child)->setDish(dish, categoryNames.value(dish.categoryId));
      });
}

void DishesTab::editDish(const std::optional<Dish>& dish) { platform::spawn(editDishFromTab(this, dish), dishesTabTag); }

void DishesTab::toggleDish(const Dish& dish) {
  platform::spawn(toggleDishFromCard(this, cardFor(dish.id), platform::providerContainerOf(this), dish), dishesTabTag);
}

void DishesTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  column_->setContentsMargins(menuListPadding(this));
}

void DishesTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    add_->setLabel(l10nOf(this).text(dish_texts::addDish));
    // The note under the button is translated text too, so it has to be set again.
    updateAddButton();
  }
}

}  // namespace corvel
