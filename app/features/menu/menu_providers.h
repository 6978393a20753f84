#pragma once
// The store's menu as the screens load it: the categories, the dishes and the option groups of
// the signed-in staff member's store, each in a notifier with its writes, and per id the option
// groups of a dish and the recipes of a dish or an option. They live for the session and build
// again on every session change and whenever the "thucDon" data group is invalidated.
//
// Reloads are sequenced per notifier: the result of an older reload never lands over a newer
// one, and one of an earlier build (another staff member, another store) lands nowhere.

#include "app/features/menu/dish.h"
#include "app/features/menu/menu_category.h"
#include "app/features/menu/menu_repository.h"
#include "app/features/menu/no_current_store_error.h"
#include "app/features/menu/option_group.h"
#include "app/features/menu/recipe_line.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/reloading_async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class MenuRepository;
class RecipeController;

// The store id of the signed-in staff member, watching the staff member (the caller builds again
// when it changes). Throws StateError when nobody is signed in and NoCurrentStoreError when the
// staff member has no store.
QString currentStoreIdOrThrow(platform::Ref ref);
// The same without watching: for the notifiers' reloads and writes.
QString readCurrentStoreId(platform::Ref ref);

// What the three store lists share: the build's load for the current store and the reload
// (sequenced, with writeThenReload, by ReloadingAsyncNotifier).
template <typename T>
class StoreMenuListNotifier : public platform::ReloadingAsyncNotifier<QList<T>> {
 public:
  using Fetch = QCoro::Task<QList<T>> (MenuRepository::*)(QString) const;

 protected:
  explicit StoreMenuListNotifier(Fetch fetch) : fetch_(fetch) {}

  // The list of the current store, watching the staff member; an empty store id gives the empty
  // list without a request.
  [[nodiscard]] QCoro::Task<QList<T>> loadList();
  // Sets loading (without the previous list), then the list or the error. Never throws; a result
  // that a later reload or a rebuild has overtaken is dropped.
  [[nodiscard]] QCoro::Task<> reloadList() { return this->reload(); }
  // The repository for a write.
  std::shared_ptr<MenuRepository> repository() const;

 private:
  [[nodiscard]] QCoro::Task<QList<T>> fetchForReload() override;

  Fetch fetch_;
};

class MenuCategoriesNotifier final : public StoreMenuListNotifier<MenuCategory> {
 public:
  MenuCategoriesNotifier();

  [[nodiscard]] QCoro::Task<QList<MenuCategory>> build() override;
  [[nodiscard]] QCoro::Task<> reloadMenuCategories();
  // Each write sends its request, then awaits the reload; a failed request reaches the caller and
  // nothing is reloaded. An add throws NoCurrentStoreError before any request without a store.
  [[nodiscard]] QCoro::Task<> addMenuCategory(QString name, qint64 sortOrder);
  [[nodiscard]] QCoro::Task<> editMenuCategory(QString id, QString name, qint64 sortOrder);
  // Sends the opposite of the category's status ("INACTIVE" for "ACTIVE", else "ACTIVE").
  [[nodiscard]] QCoro::Task<> toggleMenuCategoryStatus(MenuCategory category);
  // Adds the category after the others: awaits the current list (loading it when needed), then
  // adds it with the largest sort order plus 1, or 1 into an empty list. A failed load reaches the
  // caller and nothing is sent.
  [[nodiscard]] QCoro::Task<> addMenuCategoryLast(QString name);
  // Moves the category at `from` of the shown list to `to` (into the list without it) and writes
  // the new 1-based positions, one request at a time and only for the categories whose sort order
  // changes; stops at the first failure. Nothing when from equals to; otherwise always reloads at
  // the end, then rethrows a failure.
  [[nodiscard]] QCoro::Task<> reorderMenuCategories(QList<MenuCategory> shown, int from, int to);
};

class DishesNotifier final : public StoreMenuListNotifier<Dish> {
 public:
  DishesNotifier();

  [[nodiscard]] QCoro::Task<QList<Dish>> build() override;
  [[nodiscard]] QCoro::Task<> reloadDishes();
  [[nodiscard]] QCoro::Task<> addDish(QString categoryId, QString name, QString description, QString imageUrl,
                                      qint64 price);
  [[nodiscard]] QCoro::Task<> editDish(QString id, QString categoryId, QString name, QString description,
                                       QString imageUrl, qint64 price);
  [[nodiscard]] QCoro::Task<> toggleDishStatus(Dish dish);
};

class OptionGroupsNotifier final : public StoreMenuListNotifier<OptionGroup> {
 public:
  OptionGroupsNotifier();

  [[nodiscard]] QCoro::Task<QList<OptionGroup>> build() override;
  [[nodiscard]] QCoro::Task<> reloadOptionGroups();
  [[nodiscard]] QCoro::Task<> addOptionGroup(QString name, bool required, qint64 minSelect, qint64 maxSelect);
  [[nodiscard]] QCoro::Task<> editOptionGroup(QString id, QString name, bool required, qint64 minSelect,
                                              qint64 maxSelect);
  [[nodiscard]] QCoro::Task<> toggleOptionGroupStatus(OptionGroup group);
  // The options live inside the groups: their writes reload the groups.
  [[nodiscard]] QCoro::Task<> addMenuOption(QString groupId, QString name, qint64 priceDelta);
  [[nodiscard]] QCoro::Task<> editMenuOption(QString id, QString name, qint64 priceDelta);
  [[nodiscard]] QCoro::Task<> toggleMenuOptionStatus(MenuOption option);
};

extern const platform::AsyncNotifierProvider<MenuCategoriesNotifier> menuCategoriesProvider;
extern const platform::AsyncNotifierProvider<DishesNotifier> dishesProvider;
extern const platform::AsyncNotifierProvider<OptionGroupsNotifier> optionGroupsProvider;

// Per id, whatever the current store: the option groups attached to a dish (with their options),
// the recipe of a dish, the recipe of an option.
extern const platform::FutureProviderFamily<QList<OptionGroup>, QString> dishOptionGroupsProvider;
extern const platform::FutureProviderFamily<QList<DishRecipeLine>, QString> dishRecipeProvider;
extern const platform::FutureProviderFamily<QList<OptionRecipeLine>, QString> optionRecipeProvider;

// ---- option group and recipe editing ---------------------------------------------------------

// The writes of the recipe sheets.
extern const platform::Provider<std::shared_ptr<RecipeController>> recipeControllerProvider;

// The options of the group with that id in the option groups' current list, in order; empty while
// the groups have no list (a first load), after a failure and for an id the list does not hold.
QList<MenuOption> optionsOfGroup(platform::ProviderContainer& container, const QString& groupId);
// The options of the groups with that id in the list, in order.
QList<MenuOption> optionsOfGroupIn(const QList<OptionGroup>& groups, const QString& groupId);
// The group with that id in the option groups' current value; none while they have none.
std::optional<OptionGroup> currentOptionGroup(platform::ProviderContainer& container, const QString& groupId);

std::shared_ptr<MenuRepository> buildMenuRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider;

}  // namespace corvel
