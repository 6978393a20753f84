#pragma once
// What the dish tests share: the dishes tab opened, a dish's editor opened from its card (or the
// add button), and dishes of the demo store as the seed holds them.

#include "tests/support/screen_fixture.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace corvel {
class DishEditorDialog;
class DishesTab;
}  // namespace corvel

namespace corvel::menu_test {

// A dish of the demo store.
nlohmann::json dishEntry(const QString& id, const QString& categoryId, const QString& name, qint64 price,
                         const QString& status = QStringLiteral("ACTIVE"), const QString& imageUrl = {});

// Opens "/menu" (it opens on the dishes) and waits until the dishes show; null when they do not.
DishesTab* openDishes(test::ScreenFixture& app);
// Taps the dish's card, or "Add dish" without an id, and waits for the editor.
DishEditorDialog* openDishEditorFrom(test::ScreenFixture& app, DishesTab* tab, const QString& dishId = {});

}  // namespace corvel::menu_test
