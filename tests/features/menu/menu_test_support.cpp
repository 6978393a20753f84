#include "tests/features/menu/menu_test_support.h"

#include "app/features/attendance/attendance_providers.h"
#include "app/features/menu/category_editor_dialog.h"
#include "app/features/menu/category_row.h"
#include "app/features/menu/handle_reorder_list.h"
#include "app/features/menu/menu_categories_tab.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/menu/option_groups_tab.h"
#include "app/ui/app_text_field.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "devservice/dev_service.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace corvel::menu_test {
namespace {

// These replace the attendance load in menuOptions. They ignore the Ref and finish at once, so the
// test alone decides whether the staff member is on shift.
QCoro::Task<AttendanceStatus> menuTestOnShift(platform::Ref) { co_return AttendanceStatus{.onShift = true}; }
QCoro::Task<AttendanceStatus> menuTestOffShift(platform::Ref) { co_return AttendanceStatus{.onShift = false}; }

}  // namespace

nlohmann::json categoryEntry(const QString& id, const QString& name, qint64 sortOrder, const QString& status) {
  return {{"id", id.toStdString()},
          {"store_id", "store-demo"},
          {"name", name.toStdString()},
          {"sort_order", sortOrder},
          {"status", status.toStdString()}};
}

void setSeedCategories(devservice::DevService& service, const nlohmann::json& categories) {
  // Assigning replaces the whole list, so categories of the default seed are gone unless the
  // caller passes them again.
  service.state().data()["menu_categories"] = categories;
}

void setSeedCategories(test::ScreenFixture& app, const nlohmann::json& categories) {
  setSeedCategories(app.standIn.service(), categories);
}

test::ScreenOptions menuOptions(bool onShift, QSize size, QLocale locale) {
  test::ScreenOptions options;
  options.size = size;
  options.locale = locale;
  options.overrides.push_back(attendanceStatusProvider.overrideWith(onShift ? menuTestOnShift : menuTestOffShift));
  return options;
}

MenuScreen* openMenu(test::ScreenFixture& app) {
  app.go(QStringLiteral("/menu"));
  app.settle();
  // The cast gives null when another kind of page is on top, and the tab openers hand that null on
  // to the test.
  return qobject_cast<MenuScreen*>(app.topPage());
}

MenuCategoriesTab* openCategories(test::ScreenFixture& app) {
  MenuScreen* screen = openMenu(app);
  if (!screen) return nullptr;
  screen->selectTab(MenuScreen::categoriesIndex);
  MenuCategoriesTab* tab = screen->categoriesTab();
  const bool loaded = QTest::qWaitFor(
      [&app] {
        // Both conditions count, because a provider that reloads can still hold its earlier value.
        const auto categories = app.container->read(menuCategoriesProvider);
        return categories.hasValue() && !categories.isLoading();
      },
      5000);
  if (!loaded) return nullptr;
  app.settle();
  return tab;
}

OptionGroupsTab* openOptionGroups(test::ScreenFixture& app) {
  MenuScreen* screen = openMenu(app);
  if (!screen) return nullptr;
  screen->selectTab(MenuScreen::optionGroupsIndex);
  const bool loaded = QTest::qWaitFor(
      [&app] {
        const auto groups = app.container->read(optionGroupsProvider);
        return groups.hasValue() && !groups.isLoading();
      },
      5000);
  if (!loaded) return nullptr;
  app.settle();
  return screen->optionGroupsTab();
}

void setSeedSection(test::ScreenFixture& app, const char* key, const nlohmann::json& entries) {
  app.standIn.service().state().data()[key] = entries;
}

nlohmann::json groupEntry(const QString& id, const QString& name, const nlohmann::json& options,
                          const QString& status) {
  // The group is optional and allows at most one choice (0 to 1); a test that needs other limits
  // has to change the returned object.
  return {{"id", id.toStdString()},     {"store_id", "store-demo"}, {"name", name.toStdString()},
          {"required", false},          {"min_select", 0},          {"max_select", 1},
          {"status", status.toStdString()}, {"options", options}};
}

nlohmann::json optionEntry(const QString& id, const QString& name, qint64 priceDelta, bool hasRecipe,
                           const QString& status) {
  return {{"id", id.toStdString()},
          {"name", name.toStdString()},
          {"price_delta", priceDelta},
          {"status", status.toStdString()},
          {"has_recipe", hasRecipe}};
}

bool anyShown(test::ScreenFixture& app, const QString& key) {
  // Several widgets may share the key, and hidden ones stay in the window's tree, so the matches
  // are asked one by one until one is visible.
  for (const QWidget* widget : app.window->findChildren<QWidget*>(key)) {
    if (widget->isVisible()) return true;
  }
  return false;
}

void dragHandle(HandleReorderList* list, CategoryRow* row, QPoint to) {
  QWidget* handle = row->handle();
  const QPoint start = handle->rect().center();
  const QPoint startGlobal = handle->mapToGlobal(start);
  const QPoint endGlobal = list->mapToGlobal(to);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(start), QPointF(startGlobal), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &press);
  for (int step = 1; step <= 4; ++step) {
    // Four equal moves, the last exactly on the target: a drag of 100 px passes 25, 50, 75 and
    // 100. The local point is mapped anew each time, because the handle may have moved with its
    // row since the last step.
    const QPoint at = startGlobal + (endGlobal - startGlobal) * step / 4;
    // As in Qt's own move events, no button caused the event while the left one is held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(at)), QPointF(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
  }
  // The released button is already missing from the held buttons, as in a real release.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(handle->mapFromGlobal(endGlobal)), QPointF(endGlobal),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &release);
}

CategoryEditorDialog* shownCategoryEditor(test::ScreenFixture& app) {
  CategoryEditorDialog* editor = nullptr;
  const bool shown = QTest::qWaitFor(
      [&app, &editor] {
        // The dialog can exist before it shows, so its name field must be visible too. After a
        // timeout the result is null even if a hidden dialog was found.
        editor = app.find<CategoryEditorDialog>(QStringLiteral("category-editor"));
        return editor && editor->nameField()->isVisible();
      },
      5000);
  return shown ? editor : nullptr;
}

void tapWidget(QWidget* widget) {
  if (!widget) return;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QStringList toastTexts(test::ScreenFixture& app) {
  QStringList texts;
  for (const Toast* toast : app.window->findChildren<Toast*>()) {
    // A removed toast can still be a child of the window; its text must not count as shown.
    if (toast->phase() == Toast::Phase::removed) continue;
    for (const QLabel* label : toast->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts.append(label->text());
    }
  }
  return texts;
}

int requestCount(test::ScreenFixture& app, const QByteArray& method, const QString& path) {
  return static_cast<int>(app.standIn->requestsTo(method, path).size());
}

}  // namespace corvel::menu_test
