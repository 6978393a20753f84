/*
 * Takes the menu page away in the middle of a write and checks that the late failure shows nothing
 * and causes no further write. Each table row gives an HTTP method, a route pattern and a function
 * that starts the write by working the widgets as a user would. The test opens the tab, holds the
 * answers of that route, starts the write, leaves the page and then sends the error. This order
 * matters: a route held too late would let the write be answered while the page still stands. The
 * option group and dish tests share `leaveMidWrite` for these steps, while the categories test
 * spells them out.
 */
#include "app/features/menu/category_editor_dialog.h"
#include "app/features/menu/category_row.h"
#include "app/features/menu/handle_reorder_list.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_categories_tab.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_switch.h"
#include "app/features/menu/labeled_switch_row.h"
#include "app/features/menu/add_group_chip.h"
#include "app/features/menu/attached_group_chip.h"
#include "app/features/menu/dish.h"
#include "app/features/menu/dish_card.h"
#include "app/features/menu/dish_editor_dialog.h"
#include "app/features/menu/dish_option_groups_panel.h"
#include "app/features/menu/dish_option_groups_sheet.h"
#include "app/features/menu/dishes_tab.h"
#include "app/features/menu/menu_icon_button.h"
#include "app/features/menu/store_image_field.h"
#include "app/features/menu/open_dish_recipe_sheet.h"
#include "app/features/menu/option_editor_dialog.h"
#include "app/features/menu/option_group_card.h"
#include "app/features/menu/option_group_editor_dialog.h"
#include "app/features/menu/option_groups_tab.h"
#include "app/features/menu/option_row.h"
#include "app/features/menu/recipe_line_dialog.h"
#include "app/features/menu/recipe_sheet.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/async/spawn.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "tests/features/menu/dish_test_support.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/features/menu/photo_test_support.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <functional>

using namespace corvel;
using namespace corvel::menu_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;

namespace menu_page_gone_test {

// Starts one write of the categories tab.
using StartMenuWrite = std::function<void(ScreenFixture& app, MenuCategoriesTab* tab)>;

// Opens the category editor by tapping `opener`, types the name and saves. The add button and a
// category's row both serve as openers, so adding and renaming share this path. A failing
// `QVERIFY` leaves just this helper; the write is then not sent, and the test stops at its wait
// for the request.
void startFromEditor(ScreenFixture& app, QWidget* opener, const QString& name) {
  tapWidget(opener);
  CategoryEditorDialog* editor = shownCategoryEditor(app);
  QVERIFY(editor);
  QVERIFY(app.type(QStringLiteral("category-name-field"), name));
  tapWidget(editor->saveButton());
}

}  // namespace menu_page_gone_test

// The macro has to stand outside every namespace, so the test's namespace is closed before it. The
// type is written with its full name because the using directive comes after.
Q_DECLARE_METATYPE(menu_page_gone_test::StartMenuWrite)

using namespace menu_page_gone_test;

// Every write of the menu page, its page taken away while the service has not answered: the late
// answer (a failure, which would be shown) touches nothing that has gone and shows nothing.
class MenuPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first row, so the test certificate authority is trusted by
  // the time a fixture connects.
  void initTestCase() { test::trustTestCa(); }

  // The pattern names the one write that is held back; `leaveTo` is the page the app goes to while
  // the write waits.
  void aLateAnswerShowsNothing_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<StartMenuWrite>("start");
    QTest::addColumn<QString>("leaveTo");
    QTest::newRow("add a category, then go elsewhere")
        << QByteArray("POST") << "/stores/:storeId/menu/categories"
        << StartMenuWrite([](ScreenFixture& app, MenuCategoriesTab* tab) {
             startFromEditor(app, tab->addButton()->button(), QStringLiteral("Sinh to"));
           })
        << "/home";
    // Tapping the row itself opens the editor with that category, so Save sends a PATCH where the
    // row above sent a POST.
    QTest::newRow("rename a category, then go elsewhere")
        << QByteArray("PATCH") << "/menu/categories/:id"
        << StartMenuWrite([](ScreenFixture& app, MenuCategoriesTab* tab) {
             startFromEditor(app, tab->rowFor(QStringLiteral("cat-tea")), QStringLiteral("Tra sua"));
           })
        << "/orders";
    // The switch writes at once, without an editor, so what goes away here is the tab alone.
    QTest::newRow("show or hide a category")
        << QByteArray("PATCH") << "/menu/categories/:id/status"
        << StartMenuWrite([](ScreenFixture&, MenuCategoriesTab* tab) {
             tapWidget(tab->rowFor(QStringLiteral("cat-tea"))->statusSwitch());
           })
        << "/home";
    // Moving a category is written as a PATCH of the category itself, so the pattern is the same
    // as for renaming.
    QTest::newRow("reorder the categories")
        << QByteArray("PATCH") << "/menu/categories/:id"
        << StartMenuWrite([](ScreenFixture&, MenuCategoriesTab* tab) {
             HandleReorderList* list = tab->reorderList();
             auto* first = qobject_cast<CategoryRow*>(list->list()->childFor(list->list()->keys().first()));
             // The point lies at the middle of the width and 30 pixels below the list's lower
             // edge: for a list 400 wide and 300 high that is (200, 330). Being past the end, it
             // takes the first row beyond all the others.
             dragHandle(list, first, QPoint(list->width() / 2, list->height() + 30));
           })
        << "/home";
  }
  void aLateAnswerShowsNothing() {
    QFETCH(QByteArray, method);
    QFETCH(QString, pattern);
    QFETCH(StartMenuWrite, start);
    QFETCH(QString, leaveTo);
    // A fresh app for each row, so neither a held route nor an open editor carries over to the
    // next.
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    auto held = std::make_shared<QList<Responder>>();
    // Routed once the tab is open and before the write starts. The handler just stores the
    // responder, so the request stays open until the test sends an answer.
    app.standIn->routeAsync(method, pattern, [held](const Request&, Responder responder) { held->push_back(responder); });
    start(app, tab);
    // From here on the write is known to have reached the service, which makes leaving the page a
    // departure in the middle of it.
    QTRY_COMPARE(held->size(), 1);

    app.go(leaveTo);
    app.settle();
    // Guards the meaning of the test: if the app were still on the menu, showing the error would
    // be right.
    QVERIFY(app.location() != QStringLiteral("/menu"));
    held->first().send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
    // One turn of the event loop, so that the answer sets off before the app is left to settle.
    QTest::qWait(0);
    app.settle();
    // The answer may start a reload of the categories. It has to be over before the toasts are
    // looked at, or something shown at its end would go unseen.
    QTRY_VERIFY(!app.container->read(menuCategoriesProvider).isLoading());
    app.settle();
    QVERIFY(toastTexts(app).isEmpty());
    // The held route counts each request of the same method and pattern, so a second category
    // written after a failed reorder would show up here.
    QCOMPARE(held->size(), 1);  // nothing more was written
    // Polled, as the editor may take a moment to disappear. Rows that open no editor pass at once.
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
  }
};

// Starts one write of the option groups tab or of a recipe sheet.
using StartGroupWrite = std::function<void(ScreenFixture& app, OptionGroupsTab* tab)>;

namespace menu_page_gone_test {

// Holds the write that `start` sends, takes the page away, then answers with a failure: nothing
// shows, nothing more is written, and none of the views of `keys` is left on screen. `settled`
// tells when a reload that the answer may start has ended.
void leaveMidWrite(ScreenFixture& app, const QByteArray& method, const QString& pattern,
                   const std::function<void()>& start, const std::function<bool()>& settled,
                   const QList<const char*>& keys) {
  // Shared with the route's handler, which may still hold it when this helper returns. A failing
  // check below returns from this helper, not from the calling test, so the callers make it their
  // last step.
  auto held = std::make_shared<QList<Responder>>();
  app.standIn->routeAsync(method, pattern, [held](const Request&, Responder responder) { held->push_back(responder); });
  start();
  QTRY_COMPARE(held->size(), 1);

  app.go(QStringLiteral("/home"));
  app.settle();
  QVERIFY(app.location() != QStringLiteral("/menu"));
  // Sent when the page and its dialogs are meant to be gone, so code that resumes now must not
  // reach for them.
  held->first().send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
  (void)QTest::qWaitFor(settled, 2000);
  // The wait above gives up after 2000 ms without failing the test; the checks below decide.
  app.settle();
  QVERIFY(toastTexts(app).isEmpty());
  QCOMPARE(held->size(), 1);  // nothing more was written
  // Each view gets time to close, and its key is the message if it stays. Keys of views that the
  // row did not open pass at once.
  for (const char* key : keys) QTRY_VERIFY2(!anyShown(app, QString::fromLatin1(key)), key);
}

// Tapping the group's card opens its editor. The result can be null, so callers check it before
// use.
OptionGroupEditorDialog* openSizeGroup(ScreenFixture& app, OptionGroupsTab* tab) {
  tapWidget(tab->cardFor(QStringLiteral("group-size")));
  return shownOnTop<OptionGroupEditorDialog>(app, QStringLiteral("option-group-editor"));
}

// An empty id opens the editor for a new option, any other id the editor of that option. Either
// way is through the group's editor, so two dialogs are stacked when the page goes.
OptionEditorDialog* openSizeOption(ScreenFixture& app, OptionGroupsTab* tab, const QString& optionId) {
  OptionGroupEditorDialog* group = openSizeGroup(app, tab);
  if (!group) return nullptr;
  if (optionId.isEmpty()) {
    tapWidget(group->addOptionButton());
  } else {
    tapWidget(group->rowFor(optionId)->editButton());
  }
  return shownOnTop<OptionEditorDialog>(app, QStringLiteral("option-editor"));
}

// Goes through the group's editor and the option's editor to the sheet, so three layers are open
// when the page is taken away.
RecipeSheet* openLargeSizeSheet(ScreenFixture& app, OptionGroupsTab* tab) {
  OptionEditorDialog* option = openSizeOption(app, tab, QStringLiteral("option-size-l"));
  if (!option) return nullptr;
  tapWidget(option->consumptionButton());
  auto* sheet = shownOnTop<RecipeSheet>(app, QStringLiteral("option-recipe-sheet"));
  // The sheet shows its lines after loading them, and removing needs a row to tap. The sheet is
  // returned even if the 5 seconds run out; `removeFirstLine` then stops at its check of the row
  // count.
  if (sheet) (void)QTest::qWaitFor([sheet] { return sheet->shown() == RecipeSheet::Shown::lines; }, 5000);
  return sheet;
}

// Opens a dish's sheet straight from the option groups tab, without the dish's editor. An id and a
// name are all that is filled in.
RecipeSheet* openCoffeeSheet(ScreenFixture& app, OptionGroupsTab* tab) {
  Dish dish;
  dish.id = QStringLiteral("dish-iced-milk-coffee");
  dish.name = QStringLiteral("Cà phê sữa đá");
  // Spawned rather than awaited, since the test has to go on and work the sheet that this task
  // opens.
  platform::spawn(openDishRecipeSheet(tab, dish), QStringLiteral("[test] "));
  auto* sheet = shownOnTop<RecipeSheet>(app, QStringLiteral("dish-recipe-sheet"));
  if (sheet) (void)QTest::qWaitFor([sheet] { return sheet->shown() == RecipeSheet::Shown::lines; }, 5000);
  return sheet;
}

// Adds a line through the dialog and leaves the preset values as they are, apart from the mode. A
// null sheet, from an opener that failed, stops here.
void saveFromAddDialog(ScreenFixture& app, RecipeSheet* sheet, bool percent) {
  QVERIFY(sheet);
  tapWidget(sheet->addButton());
  auto* dialog = shownOnTop<RecipeLineDialog>(app, QStringLiteral("recipe-line-dialog"));
  QVERIFY(dialog);
  // Emits the picker's signal directly, as if its second entry (index 1) had been chosen, without
  // opening the list.
  if (percent) Q_EMIT dialog->modePicker()->picker()->activated(1);
  // Save may not be ready when the dialog appears. Waiting up to 5 seconds makes sure that the tap
  // lands on a button that reacts.
  QVERIFY(QTest::qWaitFor([dialog] { return dialog->saveButton()->isInteractive(); }, 5000));
  tapWidget(dialog->saveButton());
}

// Removes a line in two steps, the row's button and then the question; the DELETE is expected
// after the second.
void removeFirstLine(ScreenFixture& app, RecipeSheet* sheet) {
  // The order of the two conditions matters: a null sheet ends the test of the condition before
  // its rows are touched. At least one row is needed, because `first()` below must not be called
  // on an empty list.
  QVERIFY(sheet && sheet->rows()->count() > 0);
  tapWidget(sheet->rowFor(sheet->rows()->keys().first())->removeButton());
  auto* ask = shownOnTop<AppDialog>(app, QStringLiteral("remove-recipe-line-dialog"));
  QVERIFY(ask);
  // The confirm button is found by its object name inside the question, so a renamed button has to
  // be changed here too.
  tapWidget(ask->findChild<QWidget*>(QStringLiteral("remove-recipe-line-confirm")));
}

}  // namespace menu_page_gone_test

Q_DECLARE_METATYPE(StartGroupWrite)

// Every write of the option groups tab, its editors and the recipe sheets, the page taken away
// while the service has not answered: the late failure shows nothing and writes nothing more.
class OptionGroupsPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // No column for the page to go to: `leaveMidWrite` goes to /home in each row.
  void aLateAnswerShowsNothing_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<StartGroupWrite>("start");
    QTest::newRow("add an option group") << QByteArray("POST") << "/stores/:storeId/option-groups"
                                         << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                              tapWidget(tab->addButton()->button());
                                              auto* editor = shownOnTop<OptionGroupEditorDialog>(
                                                  app, QStringLiteral("option-group-editor"));
                                              QVERIFY(editor);
                                              // The new group is given a name before saving; the
                                              // other fields stay as the editor presets them.
                                              QVERIFY(app.type(QStringLiteral("option-group-name-field"),
                                                               QStringLiteral("Nhiet do")));
                                              tapWidget(editor->saveButton());
                                            });
    // Nothing is changed before the tap: saving an untouched group still sends its PATCH, and the
    // row relies on that.
    QTest::newRow("edit an option group") << QByteArray("PATCH") << "/menu/option-groups/:id"
                                          << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                               OptionGroupEditorDialog* editor = openSizeGroup(app, tab);
                                               QVERIFY(editor);
                                               tapWidget(editor->saveButton());
                                             });
    QTest::newRow("an option group's status after its update")
        << QByteArray("PATCH") << "/menu/option-groups/:id/status"
        << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
             OptionGroupEditorDialog* editor = openSizeGroup(app, tab);
             QVERIFY(editor);
             tapWidget(editor->inUseRow()->switchControl());
             tapWidget(editor->saveButton());
           });
    // Unlike the switch of the group above, an option's switch in the group's editor writes at
    // once, without Save.
    QTest::newRow("switch an option") << QByteArray("PATCH") << "/menu/options/:id/status"
                                      << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                           OptionGroupEditorDialog* editor = openSizeGroup(app, tab);
                                           QVERIFY(editor);
                                           tapWidget(editor->rowFor(QStringLiteral("option-size-m"))->statusSwitch());
                                         });
    QTest::newRow("add an option") << QByteArray("POST") << "/menu/option-groups/:id/options"
                                   << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                        // The empty id asks for a new option instead of an
                                        // existing one.
                                        OptionEditorDialog* editor = openSizeOption(app, tab, {});
                                        QVERIFY(editor);
                                        QVERIFY(app.type(QStringLiteral("option-name-field"),
                                                         QStringLiteral("Sieu lon")));
                                        tapWidget(editor->saveButton());
                                      });
    // As with the group, saving an unchanged option is enough to send the PATCH.
    QTest::newRow("edit an option") << QByteArray("PATCH") << "/menu/options/:id"
                                    << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                         OptionEditorDialog* editor =
                                             openSizeOption(app, tab, QStringLiteral("option-size-m"));
                                         QVERIFY(editor);
                                         tapWidget(editor->saveButton());
                                       });
    // Saved by percentage, with the add dialog on top of the sheet and both editors below it.
    QTest::newRow("save an option's line") << QByteArray("POST") << "/menu/options/:id/recipes"
                                           << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                                saveFromAddDialog(app, openLargeSizeSheet(app, tab), true);
                                              });
    QTest::newRow("remove an option's line") << QByteArray("DELETE") << "/menu/options/:id/recipes/:lineId"
                                             << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                                  removeFirstLine(app, openLargeSizeSheet(app, tab));
                                                });
    // A dish's lines have no mode, so the mode picker is left alone.
    QTest::newRow("save a dish's line") << QByteArray("POST") << "/menu/items/:id/recipes"
                                        << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                             saveFromAddDialog(app, openCoffeeSheet(app, tab), false);
                                           });
    QTest::newRow("remove a dish's line") << QByteArray("DELETE") << "/menu/items/:id/recipes/:lineId"
                                          << StartGroupWrite([](ScreenFixture& app, OptionGroupsTab* tab) {
                                               removeFirstLine(app, openCoffeeSheet(app, tab));
                                             });
  }
  void aLateAnswerShowsNothing() {
    QFETCH(QByteArray, method);
    QFETCH(QString, pattern);
    QFETCH(StartGroupWrite, start);
    ScreenFixture app(menuOptions());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    // A reload of the groups is what the answer may start, so that is waited for. The keys name
    // the editors, sheets and dialogs of all rows together, which lets one list serve the whole
    // table.
    leaveMidWrite(
        app, method, pattern, [&] { start(app, tab); },
        [&app] { return !app.container->read(optionGroupsProvider).isLoading(); },
        {"option-group-editor", "option-editor", "option-recipe-sheet", "dish-recipe-sheet", "recipe-line-dialog",
         "remove-recipe-line-dialog"});
  }
};

// Starts one write of the dishes tab, the dish editor or its option groups.
using StartDishWrite = std::function<void(ScreenFixture& app, DishesTab* tab)>;

namespace dishes_page_gone_test {

// The dish's editor is the way into most rows of the table below, so the dish is named in one
// place.
DishEditorDialog* openBacXiu(ScreenFixture& app, DishesTab* tab) {
  return openDishEditorFrom(app, tab, QStringLiteral("dish-bac-xiu"));
}

// Gives the panel of attached groups inside the dish's editor, or null if the editor did not open.
DishOptionGroupsPanel* bacXiuGroups(ScreenFixture& app, DishesTab* tab) {
  DishEditorDialog* editor = openBacXiu(app, tab);
  if (!editor) return nullptr;
  // The panel belongs to the editor and fills later. The wait below, up to 5 seconds, is for two
  // things: the chip of "group-sugar", which the detach row taps, and an add chip that reacts,
  // which the attach row needs.
  DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
  (void)QTest::qWaitFor([panel] { return panel->chipFor(QStringLiteral("group-sugar")) && panel->addChip()->isInteractive(); },
                        5000);
  return panel;
}

}  // namespace dishes_page_gone_test

Q_DECLARE_METATYPE(StartDishWrite)

// Every write of the dishes tab, the dish editor and its option groups, the page taken away while
// the service has not answered: the late failure shows nothing and writes nothing more.
class DishesPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // The rows cover writes from the card, from the editor, from its photo field and from its panel
  // of option groups.
  void aLateAnswerShowsNothing_data() {
    using namespace dishes_page_gone_test;
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<StartDishWrite>("start");
    QTest::newRow("add a dish") << QByteArray("POST") << "/stores/:storeId/menu/items"
                                << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
                                     // The add button may not react yet when the tab opens, and a
                                     // tap too early would open no editor.
                                     QVERIFY(QTest::qWaitFor(
                                         [tab] { return tab->addButton()->button()->isInteractive(); }, 5000));
                                     // Without a dish's id the editor opens for a new dish.
                                     DishEditorDialog* editor = openDishEditorFrom(app, tab);
                                     QVERIFY(editor);
                                     QVERIFY(app.type(QStringLiteral("dish-name-field"), QStringLiteral("Tra chanh")));
                                     tapWidget(editor->saveButton());
                                   });
    // The dish is saved unchanged, which still sends its PATCH.
    QTest::newRow("edit a dish") << QByteArray("PATCH") << "/menu/items/:id"
                                 << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
                                      DishEditorDialog* editor = openBacXiu(app, tab);
                                      QVERIFY(editor);
                                      tapWidget(editor->saveButton());
                                    });
    QTest::newRow("a dish's status after its update")
        << QByteArray("PATCH") << "/menu/items/:id/status" << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
             DishEditorDialog* editor = openBacXiu(app, tab);
             QVERIFY(editor);
             tapWidget(editor->onSaleRow()->switchControl());
             tapWidget(editor->saveButton());
           });
    // The same route as the row before, reached by a single tap on the card with no editor open.
    QTest::newRow("switch a dish on its card") << QByteArray("PATCH") << "/menu/items/:id/status"
                                               << StartDishWrite([](ScreenFixture&, DishesTab* tab) {
                                                    tapWidget(tab->cardFor(QStringLiteral("dish-bac-xiu"))->statusSwitch());
                                                  });
    QTest::newRow("upload a dish photo") << QByteArray("POST") << "/stores/:storeId/uploads/:kind"
                                         << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
                                              DishEditorDialog* editor = openBacXiu(app, tab);
                                              QVERIFY(editor);
                                              app.platform.fileSelector().nextFile =
                                                  platform::SelectedFile{QStringLiteral("a.jpg"), jpegOfSize(300)};
                                              tapWidget(editor->photoField()->chooseButton());
                                            });
    // Tapping a card in the sheet attaches the group at once. The sheet lies over the dish's
    // editor, so both have to be gone at the end.
    QTest::newRow("attach an option group")
        << QByteArray("POST") << "/menu/items/:id/option-groups/:groupId"
        << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
             DishOptionGroupsPanel* panel = bacXiuGroups(app, tab);
             QVERIFY(panel);
             tapWidget(panel->addChip());
             auto* sheet = shownOnTop<DishOptionGroupsSheet>(app, QStringLiteral("dish-option-groups-sheet"));
             QVERIFY(sheet);
             tapWidget(sheet->cardFor(QStringLiteral("group-ice")));
           });
    // Uses the chip that `bacXiuGroups` waited for; its remove button writes without asking first.
    QTest::newRow("detach an option group") << QByteArray("DELETE") << "/menu/items/:id/option-groups/:groupId"
                                            << StartDishWrite([](ScreenFixture& app, DishesTab* tab) {
                                                 DishOptionGroupsPanel* panel = bacXiuGroups(app, tab);
                                                 QVERIFY(panel);
                                                 tapWidget(panel->chipFor(QStringLiteral("group-sugar"))->removeButton());
                                               });
  }
  void aLateAnswerShowsNothing() {
    QFETCH(QByteArray, method);
    QFETCH(QString, pattern);
    QFETCH(StartDishWrite, start);
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    // Stops here if the tab did not open, since the functions of the table follow `tab` without
    // checking it.
    QVERIFY(tab);
    // The same steps as for the option groups, with the dishes as the list whose reload is waited
    // for. Both lambdas hold `app` by reference, which is fine as they are used up before this
    // call returns.
    leaveMidWrite(
        app, method, pattern, [&] { start(app, tab); },
        [&app] { return !app.container->read(dishesProvider).isLoading(); },
        {"dish-editor", "dish-option-groups-sheet"});
  }
};

CORVEL_TEST(MenuPageGoneTest);
CORVEL_TEST(OptionGroupsPageGoneTest);
CORVEL_TEST(DishesPageGoneTest);

#include "tst_menu_page_gone.moc"
