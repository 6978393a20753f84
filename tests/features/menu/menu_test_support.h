#pragma once
// What the menu's screen tests share: the seed's categories replaced, the menu page opened on a
// staff member who is on shift (or not), and the toasts shown.

#include "app/features/attendance/attendance_status.h"
#include "tests/support/screen_fixture.h"

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>

class QWidget;

namespace corvel {
class CategoryEditorDialog;
class CategoryRow;
class HandleReorderList;
class MenuCategoriesTab;
class MenuScreen;
class OptionGroupsTab;
}  // namespace corvel

namespace corvel::menu_test {

// A category of the demo store as the seed holds it.
nlohmann::json categoryEntry(const QString& id, const QString& name, qint64 sortOrder,
                             const QString& status = QStringLiteral("ACTIVE"));
// Replaces the categories of the stand-in's seed.
void setSeedCategories(test::ScreenFixture& app, const nlohmann::json& categories);
void setSeedCategories(devservice::DevService& service, const nlohmann::json& categories);

// Options of a fixture whose staff member is on shift (or off shift), in English unless told.
test::ScreenOptions menuOptions(bool onShift = true, QSize size = {1280, 800},
                                QLocale locale = QLocale(QLocale::English));

// Opens "/menu" and waits for the page.
MenuScreen* openMenu(test::ScreenFixture& app);
// Opens "/menu" on the categories tab and waits until the categories show.
MenuCategoriesTab* openCategories(test::ScreenFixture& app);

// Opens "/menu" on the option groups tab and waits until the groups show.
OptionGroupsTab* openOptionGroups(test::ScreenFixture& app);
// Replaces a section of the stand-in's seed ("option_groups", "dish_recipes", "option_recipes",
// "inventory_items").
void setSeedSection(test::ScreenFixture& app, const char* key, const nlohmann::json& entries);
// An option group of the demo store with its options.
nlohmann::json groupEntry(const QString& id, const QString& name, const nlohmann::json& options,
                          const QString& status = QStringLiteral("ACTIVE"));
nlohmann::json optionEntry(const QString& id, const QString& name, qint64 priceDelta = 0, bool hasRecipe = false,
                           const QString& status = QStringLiteral("ACTIVE"));

// The visible widget of type T with that element key on top (the newest when several), once one
// shows; null when none shows in 5 s.
template <typename T>
T* shownOnTop(test::ScreenFixture& app, const QString& key) {
  T* found = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        found = nullptr;
        for (T* candidate : app.window->findChildren<T*>(key)) {
          if (candidate->isVisible()) found = candidate;
        }
        return found != nullptr;
      },
      5000);
  return found;
}
// Whether a visible widget of that key is in the window now.
bool anyShown(test::ScreenFixture& app, const QString& key);

// Sends the mouse events of a drag of the row's handle to `to` (in the list's coordinates).
void dragHandle(HandleReorderList* list, CategoryRow* row, QPoint to);
// The category editor once it shows (null when none opens).
CategoryEditorDialog* shownCategoryEditor(test::ScreenFixture& app);
// Presses the widget in its middle as a mouse does.
void tapWidget(QWidget* widget);
// The texts of the toasts now shown in the window.
QStringList toastTexts(test::ScreenFixture& app);

// The requests to method and path so far.
int requestCount(test::ScreenFixture& app, const QByteArray& method, const QString& path);

}  // namespace corvel::menu_test
