/*
 * Builds dish entries for the seed and drives the menu page to its dishes tab and on to a dish's
 * editor. The two openers chain: the tab from openDishes goes into openDishEditorFrom, and each
 * step returns null instead of going on once an earlier one has failed, so a test can check one
 * pointer at a time.
 */
#include "tests/features/menu/dish_test_support.h"

#include "app/features/menu/dish_card.h"
#include "app/features/menu/dish_editor_dialog.h"
#include "app/features/menu/dishes_tab.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/ui/primary_button.h"
#include "tests/features/menu/menu_test_support.h"

#include <QTest>

namespace corvel::menu_test {

nlohmann::json dishEntry(const QString& id, const QString& categoryId, const QString& name, qint64 price,
                         const QString& status, const QString& imageUrl) {
  return {{"id", id.toStdString()},
          {"store_id", "store-demo"},
          {"category_id", categoryId.toStdString()},
          {"name", name.toStdString()},
          {"description", ""},
          {"image_url", imageUrl.toStdString()},
          {"price", price},
          {"status", status.toStdString()}};
}

DishesTab* openDishes(test::ScreenFixture& app) {
  MenuScreen* screen = openMenu(app);
  if (!screen) return nullptr;
  screen->selectTab(MenuScreen::dishesIndex);
  const bool loaded = QTest::qWaitFor(
      [&app] {
        // A value that is still being reloaded does not count, so the cards a test looks at come
        // from a finished load.
        const auto dishes = app.container->read(dishesProvider);
        return dishes.hasValue() && !dishes.isLoading();
      },
      5000);
  if (!loaded) return nullptr;
  app.settle();
  return screen->dishesTab();
}

DishEditorDialog* openDishEditorFrom(test::ScreenFixture& app, DishesTab* tab, const QString& dishId) {
  if (!tab) return nullptr;
  // Both branches need a common type, so the button is cast to QWidget* and the card converts to
  // it.
  QWidget* opener = dishId.isEmpty() ? static_cast<QWidget*>(tab->addButton()->button()) : tab->cardFor(dishId);
  if (!opener) return nullptr;
  tapWidget(opener);
  return shownOnTop<DishEditorDialog>(app, QStringLiteral("dish-editor"));
}

}  // namespace corvel::menu_test
