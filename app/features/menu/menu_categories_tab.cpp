/*
 * Shows the menu's categories from two watched providers and sends the user's edits back through
 * the categories notifier. updateView() picks one of three views: data, error or loader;
 * showData() sorts the categories into shown_ and syncs the keyed rows with it. Row and button
 * callbacks spawn coroutines that outlive the event that started them, so these hold QPointers to
 * the tab, row and container and check them before use. Failures of a toggle or a reorder end as a
 * toast, and only while the menu page is shown.
 */
#include "app/features/menu/menu_categories_tab.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/category_editor_dialog.h"
#include "app/features/menu/category_order.h"
#include "app/features/menu/category_row.h"
#include "app/features/menu/handle_reorder_list.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_empty_state.h"
#include "app/features/menu/menu_layout.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString categoriesTabTag = QStringLiteral("[menu] ");

// The container is looked up from the view when the reload starts; with the view gone or no
// container there is nothing to reload and the task ends quietly.
QCoro::Task<> reloadCategoriesOf(QPointer<QWidget> view) {
  const QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  co_await container->notifier(menuCategoriesProvider).reloadMenuCategories();
}

// The dishes of each category in the dishes' current list; none while they load or after a failure.
QHash<QString, int> dishCountsOf(const platform::AsyncValue<QList<Dish>>& dishes) {
  QHash<QString, int> counts;
  // A value that comes with an error is not counted either, so each row then gets the count 0.
  if (!dishes.hasValue() || dishes.hasError()) return counts;
  // operator[] starts a missing key at 0, so two dishes of category "a" and one of "b" give a = 2,
  // b = 1.
  for (const Dish& dish : dishes.value()) ++counts[dish.categoryId];
  return counts;
}

QCoro::Task<> toggleCategoryFromRow(QPointer<CategoryRow> row, QPointer<platform::ProviderContainer> container,
                                    MenuCategory category) {
  if (!container) co_return;
  QCoro::Task<> toggling = container->notifier(menuCategoriesProvider).toggleMenuCategoryStatus(category);
  // attempt() turns an exception into a value, so the failure can be handled below in plain code
  // after the await.
  const auto attempted = co_await platform::attempt(std::move(toggling));
  const std::exception_ptr failure = attempted.failure();
  // The row may have been deleted during the await, so it is tested again before it is used. A
  // success needs nothing here.
  if (!failure || !row) co_return;
  // Runs even when the page is not shown; only the toast depends on that.
  row->showLoadedStatus();
  if (menuPageShown(row)) showToast(row, errorMessage(failure, l10nOf(row)), false);
}

QCoro::Task<> reorderCategoriesFromTab(QPointer<QWidget> tab, QPointer<platform::ProviderContainer> container,
                                       QList<MenuCategory> shown, int from, int to) {
  // The list comes as a copy together with the indexes, so from and to keep meaning the same rows
  // if the tab's list changes while the write runs.
  if (!container) co_return;
  QCoro::Task<> reordering =
      container->notifier(menuCategoriesProvider).reorderMenuCategories(std::move(shown), from, to);
  const auto attempted = co_await platform::attempt(std::move(reordering));
  const std::exception_ptr failure = attempted.failure();
  if (failure && menuPageShown(tab)) showToast(tab, errorMessage(failure, l10nOf(tab)), false);
}

QCoro::Task<> editCategoryFromTab(QPointer<QWidget> tab, std::optional<MenuCategory> category) {
  // Guards the opening of the dialog: a tab whose page is no longer shown opens no editor.
  if (!menuPageShown(tab)) co_return;
  QCoro::Task<> editing = openCategoryEditor(tab, std::move(category));
  co_await std::move(editing);
}

}  // namespace

MenuCategoriesTab::MenuCategoriesTab(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("menu-categories-tab"));
  const AppLocalizations& l10n = l10nOf(this);
  const QPointer<QWidget> self(this);
  data_ = new QWidget(this);
  data_->setObjectName(QStringLiteral("menu-categories-data"));
  scroll_ = new QScrollArea(data_);
  scroll_->setObjectName(QStringLiteral("menu-categories-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* page = new QWidget(scroll_);
  pageColumn_ = makeColumn(page, rowGap, menuListPadding(this));
  empty_ = new MenuEmptyState(l10n.text(menu_texts::noCategories), std::nullopt, page);
  pageColumn_->addWidget(empty_);
  rows_ = new HandleReorderList(page);
  rows_->setObjectName(QStringLiteral("menu-categories-rows"));
  rows_->list()->setSpacing(0, rowGap);
  rows_->setOnReorder([this](int from, int to) { onRowsReordered(from, to); });
  pageColumn_->addWidget(rows_);
  add_ = new MenuAddButton(l10n.text(menu_texts::addCategory), [this] { addCategory(); }, std::nullopt, page);
  add_->setObjectName(QStringLiteral("menu-add-category"));
  pageColumn_->addWidget(add_);
  pageColumn_->addStretch(1);
  scroll_->setWidget(page);
  page->setAutoFillBackground(false);  // setWidget() turned it on
  refreshable_ = new RefreshableScroll(
      scroll_, [self] { return reloadCategoriesOf(self); }, data_, RefreshScope::callbackOnly);
  makeColumn(data_)->addWidget(refreshable_);
  states_ = new KeptViewsStack(data_, this);
  makeColumn(this)->addWidget(states_);

  // The first build also makes consumer_ watch both providers. It comes last because the views it
  // fills must exist by then.
  updateView();
}

CategoryRow* MenuCategoriesTab::rowFor(const QString& categoryId) const {
  return qobject_cast<CategoryRow*>(rows_->list()->childFor(categoryId));
}

void MenuCategoriesTab::updateView() {
  const platform::AsyncValue<QList<MenuCategory>> categories = consumer_.watch(menuCategoriesProvider);
  // Both providers are watched before any branch returns, so the dishes are followed even while
  // the categories are still loading.
  const platform::AsyncValue<QList<Dish>> dishes = consumer_.watch(dishesProvider);
  // A value is tested first, so the rows stay on screen when a reload or an error leaves the old
  // value in place.
  if (categories.hasValue()) {
    showData(categories.value(), dishCountsOf(dishes));
    return;
  }
  // An error that is being loaded again falls through to the loader instead of showing the error
  // view.
  if (categories.hasError() && !categories.isLoading()) {
    showError(categories.error());
    return;
  }
  states_->showStateView(KeptViewsStack::Shown::loading, QString(), [this] {
    auto* loader = new CenteredLoader(0, this);
    loader->setObjectName(QStringLiteral("menu-categories-loading"));
    return loader;
  });
}

void MenuCategoriesTab::showError(std::exception_ptr error) {
  const AppLocalizations& l10n = l10nOf(this);
  const QString message = errorMessage(error, l10n);
  states_->showStateView(KeptViewsStack::Shown::failure, message, [this, &l10n, &message] {
    const QPointer<QWidget> self(this);
    auto* view = new ErrorRetryView(
        message,
        [self] {
          // Retry can be pressed again and again, so each press starts its own reload; the pointer
          // is checked because the closure may outlive the tab.
          if (self) platform::spawn(reloadCategoriesOf(self), categoriesTabTag);
        },
        l10n.text(menu_texts::retry), this);
    view->setObjectName(QStringLiteral("menu-categories-error"));
    return view;
  });
}

void MenuCategoriesTab::showData(const QList<MenuCategory>& categories, const QHash<QString, int>& dishCounts) {
  states_->showData();
  // shown_ must hold the sorted order before the rows are synced, since onRowsReordered() reads
  // drag indexes against it.
  shown_ = categoriesBySortOrder(categories);
  const bool none = shown_.isEmpty();
  empty_->setVisible(none);
  rows_->setVisible(!none);
  const QPointer<QWidget> self(this);
  // Rows are matched by category id: the first builder makes a widget for a new id, the second
  // updates the row an id already has. Both capture dishCounts by value, so they do not depend on
  // this call's argument staying alive.
  setKeyedValues(
      *rows_->list(), shown_, [](const MenuCategory& category) { return category.id; },
      [this, dishCounts](const MenuCategory& category, int) -> QWidget* {
        // QHash::value() gives 0 for an absent id, so a category without dishes shows 0.
        auto* row = new CategoryRow(
            category, dishCounts.value(category.id), [this](const MenuCategory& edited) { editCategory(edited); },
            [this](const MenuCategory& toggled) { toggleCategory(toggled); }, rows_->list());
        row->setObjectName(QStringLiteral("category-row-") + category.id);
        // The drag handle belongs to the row, so it is registered with the reorder list each time
        // a row is built.
        rows_->setHandle(row, row->handle());
        return row;
      },
      [dishCounts](QWidget* child, const MenuCategory& category, int) {
        static_cast<CategoryRow*>(child)->setCategory(category, dishCounts.value(category.id));
      });
}

void MenuCategoriesTab::onRowsReordered(int from, int to) {
  platform::spawn(reorderCategoriesFromTab(this, platform::providerContainerOf(this), shown_, from, to),
                  categoriesTabTag);
}

void MenuCategoriesTab::editCategory(const MenuCategory& category) {
  platform::spawn(editCategoryFromTab(this, category), categoriesTabTag);
}

void MenuCategoriesTab::addCategory() { platform::spawn(editCategoryFromTab(this, std::nullopt), categoriesTabTag); }

void MenuCategoriesTab::toggleCategory(const MenuCategory& category) {
  // The row may be null if the list has no child for the id; the toggle is still sent, and only
  // the feedback on failure is skipped.
  auto* row = rowFor(category.id);
  platform::spawn(toggleCategoryFromRow(row, platform::providerContainerOf(this), category), categoriesTabTag);
}

void MenuCategoriesTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The padding is computed from the tab, so it is taken again at each new size.
  pageColumn_->setContentsMargins(menuListPadding(this));
}

void MenuCategoriesTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    const AppLocalizations& l10n = l10nOf(this);
    add_->setLabel(l10n.text(menu_texts::addCategory));
  }
}

}  // namespace corvel
