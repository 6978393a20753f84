/*
 * Loads the store's menu lists and sends their writes, which are followed by a reload of the list
 * they change. A build watches the staff member for the store id, while reloads and writes only
 * read it, so only the build depends on it. The three list notifiers share their loading through a
 * base that holds a pointer to the repository's fetch method. A dish's groups and the recipes load
 * per id and never ask for the store. The option lookups send nothing themselves and search the
 * list the container gives them.
 */
#include "app/features/menu/menu_providers.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/config/state_error.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/menu/category_order.h"
#include "app/features/menu/menu_repository.h"
#include "app/features/menu/recipe_controller.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <functional>
#include <utility>

namespace corvel {
namespace {

// A missing id throws, but an empty one is passed on; the two list loads below answer it with an
// empty list.
QString menuStoreIdOrThrow(const CurrentStaff& current) {
  const std::optional<QString> storeId = storeIdOf(current);
  if (!storeId) throw StateError(QStringLiteral("the menu of a store was asked for while nobody is signed in"));
  return *storeId;
}

}  // namespace

// Watching ties the caller to the staff member, so this belongs in a build; a reload or a write
// takes the reading twin below.
QString currentStoreIdOrThrow(platform::Ref ref) { return menuStoreIdOrThrow(ref.watch(currentStaffProvider)); }

QString readCurrentStoreId(platform::Ref ref) { return menuStoreIdOrThrow(ref.read(currentStaffProvider)); }

// Runs as part of a build, so the staff member is watched before the first wait. The repository is
// only read, and its shared pointer sits in the coroutine frame, which keeps it alive for the
// whole request even if its provider is rebuilt meanwhile.
template <typename T>
QCoro::Task<QList<T>> StoreMenuListNotifier<T>::loadList() {
  const platform::Ref ref = this->ref();
  const QString storeId = currentStoreIdOrThrow(ref);
  if (storeId.isEmpty()) co_return QList<T>{};
  const std::shared_ptr<MenuRepository> repository = ref.read(menuRepositoryProvider);
  // fetch_ points to a member function of MenuRepository, so std::invoke takes the object first
  // and the store id after it.
  QCoro::Task<QList<T>> fetched = std::invoke(fetch_, *repository, storeId);
  co_return co_await std::move(fetched);
}

// The same load for the reload path, with the store id read instead of watched, so a reload adds
// no dependency. A failure leaves as an exception, and turning it into the list's error state is
// left to the base class.
template <typename T>
QCoro::Task<QList<T>> StoreMenuListNotifier<T>::fetchForReload() {
  const QString storeId = readCurrentStoreId(this->ref());
  if (storeId.isEmpty()) co_return QList<T>{};
  const std::shared_ptr<MenuRepository> held = repository();
  QCoro::Task<QList<T>> fetched = std::invoke(fetch_, *held, storeId);
  co_return co_await std::move(fetched);
}

template <typename T>
std::shared_ptr<MenuRepository> StoreMenuListNotifier<T>::repository() const {
  return this->ref().read(menuRepositoryProvider);
}

// The template's members are defined in this file, so a new list type needs its own line here, or
// the code using it fails to link.
template class StoreMenuListNotifier<MenuCategory>;
template class StoreMenuListNotifier<Dish>;
template class StoreMenuListNotifier<OptionGroup>;

// ---- categories -----------------------------------------------------------------------------

MenuCategoriesNotifier::MenuCategoriesNotifier() : StoreMenuListNotifier(&MenuRepository::fetchMenuCategories) {}

QCoro::Task<QList<MenuCategory>> MenuCategoriesNotifier::build() {
  // Comes before the wait, so a load that fails has still been registered for the session.
  keepForSession(ref(), menuCategoriesProvider);
  co_return co_await loadList();
}

QCoro::Task<> MenuCategoriesNotifier::reloadMenuCategories() { co_await reloadList(); }

QCoro::Task<> MenuCategoriesNotifier::addMenuCategory(QString name, qint64 sortOrder) {
  const QString storeId = readCurrentStoreId(ref());
  // The temporary pointer from repository() lives until the whole co_await expression ends, which
  // keeps the repository alive through the request and the reload. The other writes of this form
  // rely on the same rule.
  co_await writeThenReload(repository()->createMenuCategory(storeId, name, sortOrder));
}

QCoro::Task<> MenuCategoriesNotifier::editMenuCategory(QString id, QString name, qint64 sortOrder) {
  co_await writeThenReload(repository()->updateMenuCategory(id, name, sortOrder));
}

QCoro::Task<> MenuCategoriesNotifier::toggleMenuCategoryStatus(MenuCategory category) {
  // The opposite status is worked out from the copy passed in, not from the list held now.
  co_await writeThenReload(repository()->setMenuCategoryStatus(category.id, toggledStatus(category.status)));
}

// Both run on past a rebuild of the provider (the menu's data group is refreshed after every
// write), so after their first wait they reach the list through the container, never through
// this notifier, which may have been replaced.
QCoro::Task<> MenuCategoriesNotifier::addMenuCategoryLast(QString name) {
  const QPointer<platform::ProviderContainer> container = &ref().container();
  QCoro::Task<QList<MenuCategory>> loading = container->future(menuCategoriesProvider);
  const QList<MenuCategory> categories = co_await std::move(loading);
  // The container may have been destroyed during the wait. The QPointer is null then, and the add
  // ends quietly without a request.
  if (!container) co_return;
  // Sort orders 2, 5 and 3 give the new category 6.
  QCoro::Task<> adding = container->notifier(menuCategoriesProvider).addMenuCategory(name, nextCategorySortOrder(categories));
  co_await std::move(adding);
}

// With A, B, C at orders 1, 2, 3, moving index 0 to 2 gives B, C, A, and all three are written.
// Moving index 1 to 2 gives A, C, B: A keeps its 1, so only C (now 2) and B (now 3) are sent.
QCoro::Task<> MenuCategoriesNotifier::reorderMenuCategories(QList<MenuCategory> shown, int from, int to) {
  if (from == to) co_return;
  const QPointer<platform::ProviderContainer> container = &ref().container();
  // Held by the coroutine itself, as the loop goes on sending even when this notifier has been
  // replaced or the container is gone.
  const std::shared_ptr<MenuRepository> held = repository();
  std::exception_ptr failure;
  for (const MenuCategory& category : categoriesToRenumber(categoriesMoved(std::move(shown), from, to))) {
    try {
      co_await held->updateMenuCategory(category.id, category.name, category.sortOrder);
    } catch (...) {
      // co_await is not allowed inside a catch block, so the exception is kept until the reload
      // below is done.
      failure = std::current_exception();
      break;
    }
  }
  // Runs after a failure too, since earlier requests of the loop may already have changed some
  // orders and the list has to show them. Without a container only the rethrow is left.
  if (container) co_await container->notifier(menuCategoriesProvider).reloadMenuCategories();
  if (failure) std::rethrow_exception(failure);
}

// ---- dishes ---------------------------------------------------------------------------------

DishesNotifier::DishesNotifier() : StoreMenuListNotifier(&MenuRepository::fetchDishes) {}

QCoro::Task<QList<Dish>> DishesNotifier::build() {
  keepForSession(ref(), dishesProvider);
  co_return co_await loadList();
}

QCoro::Task<> DishesNotifier::reloadDishes() { co_await reloadList(); }

QCoro::Task<> DishesNotifier::addDish(QString categoryId, QString name, QString description, QString imageUrl,
                                      qint64 price) {
  const QString storeId = readCurrentStoreId(ref());
  co_await writeThenReload(repository()->createDish(storeId, categoryId, name, description, imageUrl, price));
}

QCoro::Task<> DishesNotifier::editDish(QString id, QString categoryId, QString name, QString description,
                                       QString imageUrl, qint64 price) {
  co_await writeThenReload(repository()->updateDish(id, categoryId, name, description, imageUrl, price));
}

QCoro::Task<> DishesNotifier::toggleDishStatus(Dish dish) {
  co_await writeThenReload(repository()->setDishStatus(dish.id, toggledStatus(dish.status)));
}

// ---- option groups --------------------------------------------------------------------------

OptionGroupsNotifier::OptionGroupsNotifier() : StoreMenuListNotifier(&MenuRepository::fetchOptionGroups) {}

QCoro::Task<QList<OptionGroup>> OptionGroupsNotifier::build() {
  keepForSession(ref(), optionGroupsProvider);
  co_return co_await loadList();
}

QCoro::Task<> OptionGroupsNotifier::reloadOptionGroups() { co_await reloadList(); }

QCoro::Task<> OptionGroupsNotifier::addOptionGroup(QString name, bool required, qint64 minSelect, qint64 maxSelect) {
  const QString storeId = readCurrentStoreId(ref());
  co_await writeThenReload(repository()->createOptionGroup(storeId, name, required, minSelect, maxSelect));
}

QCoro::Task<> OptionGroupsNotifier::editOptionGroup(QString id, QString name, bool required, qint64 minSelect,
                                                    qint64 maxSelect) {
  co_await writeThenReload(repository()->updateOptionGroup(id, name, required, minSelect, maxSelect));
}

QCoro::Task<> OptionGroupsNotifier::toggleOptionGroupStatus(OptionGroup group) {
  co_await writeThenReload(repository()->setOptionGroupStatus(group.id, toggledStatus(group.status)));
}

// Takes no store id: the group's id alone says where the option goes.
QCoro::Task<> OptionGroupsNotifier::addMenuOption(QString groupId, QString name, qint64 priceDelta) {
  co_await writeThenReload(repository()->createMenuOption(groupId, name, priceDelta));
}

QCoro::Task<> OptionGroupsNotifier::editMenuOption(QString id, QString name, qint64 priceDelta) {
  co_await writeThenReload(repository()->updateMenuOption(id, name, priceDelta));
}

QCoro::Task<> OptionGroupsNotifier::toggleMenuOptionStatus(MenuOption option) {
  co_await writeThenReload(repository()->setMenuOptionStatus(option.id, toggledStatus(option.status)));
}

const platform::AsyncNotifierProvider<MenuCategoriesNotifier> menuCategoriesProvider{
    {.name = QStringLiteral("menuCategoriesProvider")}};
const platform::AsyncNotifierProvider<DishesNotifier> dishesProvider{{.name = QStringLiteral("dishesProvider")}};
const platform::AsyncNotifierProvider<OptionGroupsNotifier> optionGroupsProvider{
    {.name = QStringLiteral("optionGroupsProvider")}};

// ---- families -------------------------------------------------------------------------------

namespace {

// autoDispose would let go of an id that nobody watches, so the load registers this dish's own
// instance with keepForSession, separately from other dishes. The id is a value parameter because
// the coroutine still uses it after a wait, when the caller's string may be gone.
QCoro::Task<QList<OptionGroup>> loadDishOptionGroups(platform::Ref ref, QString dishId) {
  keepForSession(ref, dishOptionGroupsProvider(dishId));
  const std::shared_ptr<MenuRepository> repository = ref.read(menuRepositoryProvider);
  co_return co_await repository->fetchDishOptionGroups(dishId);
}

QCoro::Task<QList<DishRecipeLine>> loadDishRecipe(platform::Ref ref, QString dishId) {
  keepForSession(ref, dishRecipeProvider(dishId));
  // Read, not watched, so a rebuilt repository does not by itself run this load again.
  const std::shared_ptr<MenuRepository> repository = ref.read(menuRepositoryProvider);
  co_return co_await repository->fetchDishRecipe(dishId);
}

QCoro::Task<QList<OptionRecipeLine>> loadOptionRecipe(platform::Ref ref, QString optionId) {
  keepForSession(ref, optionRecipeProvider(optionId));
  const std::shared_ptr<MenuRepository> repository = ref.read(menuRepositoryProvider);
  co_return co_await repository->fetchOptionRecipe(optionId);
}

}  // namespace

const platform::FutureProviderFamily<QList<OptionGroup>, QString> dishOptionGroupsProvider{
    loadDishOptionGroups, {.name = QStringLiteral("dishOptionGroupsProvider"), .autoDispose = true}};
const platform::FutureProviderFamily<QList<DishRecipeLine>, QString> dishRecipeProvider{
    loadDishRecipe, {.name = QStringLiteral("dishRecipeProvider"), .autoDispose = true}};
const platform::FutureProviderFamily<QList<OptionRecipeLine>, QString> optionRecipeProvider{
    loadOptionRecipe, {.name = QStringLiteral("optionRecipeProvider"), .autoDispose = true}};

// ---- option group and recipe editing ---------------------------------------------------------

namespace {

// Watching the repository brings a new controller when the repository is rebuilt, so recipe writes
// do not go on through the old one. The container is passed as a plain pointer and is not owned
// through it.
std::shared_ptr<RecipeController> buildRecipeController(platform::Ref ref) {
  return std::make_shared<RecipeController>(ref.watch(menuRepositoryProvider), &ref.container());
}

}  // namespace

const platform::Provider<std::shared_ptr<RecipeController>> recipeControllerProvider{
    buildRecipeController, {.name = QStringLiteral("recipeControllerProvider")}};

std::optional<OptionGroup> currentOptionGroup(platform::ProviderContainer& container, const QString& groupId) {
  const platform::AsyncValue<QList<OptionGroup>> groups = container.read(optionGroupsProvider);
  // Only the value counts here: if an error state still carries a list, the group is looked up in
  // it.
  if (!groups.hasValue()) return std::nullopt;
  for (const OptionGroup& group : groups.value()) {
    if (group.id == groupId) return group;
  }
  return std::nullopt;
}

QList<MenuOption> optionsOfGroup(platform::ProviderContainer& container, const QString& groupId) {
  const platform::AsyncValue<QList<OptionGroup>> groups = container.read(optionGroupsProvider);
  // Stricter than currentOptionGroup: an error gives no options even when a list is still held.
  if (!groups.hasValue() || groups.hasError()) return {};
  return optionsOfGroupIn(groups.value(), groupId);
}

// Does not stop at the first match, so groups sharing an id have their options joined in list
// order. An id that is not in the list gives an empty result.
QList<MenuOption> optionsOfGroupIn(const QList<OptionGroup>& groups, const QString& groupId) {
  QList<MenuOption> options;
  for (const OptionGroup& group : groups) {
    if (group.id == groupId) options += group.options;
  }
  return options;
}

// Watching the client makes a new repository whenever the client is rebuilt. The client pointer is
// dereferenced at once, so it must not be null.
std::shared_ptr<MenuRepository> buildMenuRepository(platform::Ref ref) {
  return std::make_shared<MenuRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider{
    buildMenuRepository, {.name = QStringLiteral("menuRepositoryProvider")}};

}  // namespace corvel
