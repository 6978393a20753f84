#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/menu/dish_recipe_sheet.h"
#include "app/features/menu/menu_icon_button.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/menu/open_dish_recipe_sheet.h"
#include "app/features/menu/option_recipe_sheet.h"
#include "app/features/menu/recipe_amount_text.h"
#include "app/features/menu/recipe_line_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/elided_label.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "devservice/dev_service.h"
#include "platform/async/spawn.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"
#include "tests/support/unnamed_elements.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace corvel;
using namespace corvel::menu_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace recipe_sheets_test {

// These ids are contained in the request paths below and carried by the seeded lines, so a line
// made by dishLine or optionLine belongs to the sheet that openSheet opens. Changing an id means
// changing its path too.
const QString dishId = QStringLiteral("dish-iced-milk-coffee");
const QString optionId = QStringLiteral("option-size-l");
const QString dishRecipePath = QStringLiteral("/menu/items/dish-iced-milk-coffee/recipes");
const QString optionRecipePath = QStringLiteral("/menu/options/option-size-l/recipes");
const QString stockPath = QStringLiteral("/stores/store-demo/inventory/items");

// The quantity stays a json value so that its number type survives: 5 goes out as an integer and
// shows as "5 g", while 5.0 goes out as a decimal and shows as "5.0 g". A double parameter would
// lose that difference.
json dishLine(const QString& id, const QString& itemId, const QString& name, const QString& unit, json quantity) {
  return {{"id", id.toStdString()},
          {"menu_item_id", dishId.toStdString()},
          {"inventory_item_id", itemId.toStdString()},
          {"inventory_item_name", name.toStdString()},
          {"inventory_item_unit", unit.toStdString()},
          {"quantity_required", quantity}};
}

// With an empty itemId the three stock keys are left out altogether, which is how the PERCENT
// lines are built. Otherwise the name and the unit are the same fixed texts whatever id is passed,
// so a test that gives another id should not rely on them.
json optionLine(const QString& id, const QString& mode, const QString& itemId, json quantity) {
  json line{{"id", id.toStdString()},
            {"option_id", optionId.toStdString()},
            {"consume_mode", mode.toStdString()},
            {"quantity_required", quantity}};
  if (!itemId.isEmpty()) {
    line["inventory_item_id"] = itemId.toStdString();
    line["inventory_item_name"] = "Cà phê hạt";
    line["inventory_item_unit"] = "g";
  }
  return line;
}

Dish theDish() {
  Dish dish;
  dish.id = dishId;
  dish.name = QStringLiteral("Cà phê sữa đá");
  return dish;
}

MenuOption theOption() {
  MenuOption option;
  option.id = optionId;
  option.name = QStringLiteral("Lớn");
  return option;
}

// Opens the menu page, then the sheet of the dish or the option over it.
RecipeSheet* openSheet(ScreenFixture& app, bool ofOption) {
  MenuScreen* screen = openMenu(app);
  if (!screen) return nullptr;
  if (ofOption) {
    platform::spawn(openOptionRecipeSheet(screen, theOption()), QStringLiteral("[test] "));
    return shownOnTop<RecipeSheet>(app, QStringLiteral("option-recipe-sheet"));
  }
  platform::spawn(openDishRecipeSheet(screen, theDish()), QStringLiteral("[test] "));
  return shownOnTop<RecipeSheet>(app, QStringLiteral("dish-recipe-sheet"));
}

// Waits until the sheet shows its lines (or its error) after a load.
bool settled(ScreenFixture& app, RecipeSheet* sheet) {
  // Anything but the loader ends the wait, an error included, so tests that expect lines find out
  // by their own checks. After 5 seconds the wait gives up and the function returns false, which
  // the callers turn into a failure with QVERIFY.
  const bool done = QTest::qWaitFor([sheet] { return sheet->shown() != RecipeSheet::Shown::loader; }, 5000);
  app.settle();
  return done;
}

// Returns once the dialog is on top, which can be before its stock list has arrived. Tests that
// need a stock item then wait for the item picker or for an interactive save button.
RecipeLineDialog* openAddDialog(ScreenFixture& app, RecipeSheet* sheet) {
  tapWidget(sheet->addButton());
  return shownOnTop<RecipeLineDialog>(app, QStringLiteral("recipe-line-dialog"));
}

// Counts the shows of a widget.
class ShowCounter : public QObject {
 public:
  // The counter is a child of the widget it watches, so it is deleted along with it and the test
  // need not own it. Counting starts here: earlier shows are not in the number.
  explicit ShowCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
  int shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

}  // namespace recipe_sheets_test

using namespace recipe_sheets_test;

// The amounts as the sheets write them.
class RecipeAmountTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The value 5 appears both as whole and as decimal, because the text depends on the kind of
  // quantity and not on the value alone: "5" against "5.0". The 0.00001 row guards against an
  // exponent form such as 1e-05.
  void plainNumbers_data() {
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a whole 5") << true << 5.0 << "5";
    QTest::newRow("a decimal 5") << false << 5.0 << "5.0";
    QTest::newRow("a decimal 0.25") << false << 0.25 << "0.25";
    QTest::newRow("a tiny decimal without exponent") << false << 0.00001 << "0.00001";
    QTest::newRow("a whole 0") << true << 0.0 << "0";
  }
  void plainNumbers() {
    QFETCH(bool, whole);
    QFETCH(double, value);
    const StockQuantity quantity =
        whole ? StockQuantity::whole(static_cast<qint64>(value)) : StockQuantity::decimal(value);
    QTEST(plainNumberText(quantity), "text");
  }
};

// The sheets of a dish's recipe and of an option's consumption, on the menu page.
class RecipeSheetsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // The number types in the seed matter here: 5, 0.1 and 5.0 must come out as "5 g", "0.1 hộp" and
  // "5.0 g". The dish's sheet is closed and gone before the option's is opened from the menu page.
  void theRowsShowTheLinesAsSent() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes",
                   json::array({dishLine("d1", "inv-coffee", "Cà phê hạt", "g", 5),
                                dishLine("d2", "inv-milk", "Sữa đặc", "hộp", 0.1)}));
    setSeedSection(app, "option_recipes",
                   json::array({optionLine("o1", "ABSOLUTE", "inv-coffee", 5.0), optionLine("o2", "PERCENT", {}, 20)}));
    RecipeSheet* dish = openSheet(app, false);
    QVERIFY(dish);
    QVERIFY(settled(app, dish));
    QCOMPARE(dish->titleLabel()->text(), QStringLiteral("Recipe · Cà phê sữa đá"));
    QCOMPARE(dish->rows()->keys(), QStringList({"d1", "d2"}));
    QCOMPARE(dish->rowFor("d1")->labelView()->text(), QStringLiteral("Cà phê hạt"));
    QCOMPARE(dish->rowFor("d1")->amountView()->text(), QStringLiteral("5 g"));
    QCOMPARE(dish->rowFor("d2")->amountView()->text(), QStringLiteral("0.1 hộp"));
    QCOMPARE(dish->rowFor("d1")->removeButton()->label(), QStringLiteral("Remove from recipe · Cà phê hạt"));
    QCOMPARE(dish->rowFor("d1")->removeButton()->width(), 44);
    QVERIFY(dish->addButton()->isVisible());
    const QString unnamed = test::unnamedElementsReport(dish);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    tapWidget(dish->closeButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-recipe-sheet")));

    RecipeSheet* option = openSheet(app, true);
    QVERIFY(option);
    QVERIFY(settled(app, option));
    QCOMPARE(option->titleLabel()->text(), QStringLiteral("Ingredient consumption · Lớn"));
    QCOMPARE(option->rowFor("o1")->amountView()->text(), QStringLiteral("5.0 g"));
    // A PERCENT line names no stock item, so its label is a fixed text, its amount is the number
    // with a percent sign, and its remove button carries no item name.
    QCOMPARE(option->rowFor("o2")->labelView()->text(), QStringLiteral("% of the dish recipe"));
    QCOMPARE(option->rowFor("o2")->amountView()->text(), QStringLiteral("20%"));
    QCOMPARE(option->rowFor("o2")->removeButton()->label(), QStringLiteral("Remove from recipe"));
    const QString unnamedInOption = test::unnamedElementsReport(option);
    QVERIFY2(unnamedInOption.isEmpty(), qPrintable(unnamedInOption));
  }

  void anEmptyRecipeSaysSo() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes", json::array());
    RecipeSheet* sheet = openSheet(app, false);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    QVERIFY(sheet->emptyLabel()->isVisible());
    QCOMPARE(sheet->emptyLabel()->text(), QStringLiteral("No ingredients yet"));
    QVERIFY(sheet->addButton()->isVisible());
  }

  // The option's sheet always loads again when it opens: a line the service added meanwhile shows.
  void theOptionSheetReloadsWhenItOpens() {
    // The provider is read to its end with one line in the service, before the sheet exists. The
    // seed then grows to two lines, so a sheet that kept the first answer would show just o1 and
    // fail the last check.
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_recipes", json::array({optionLine("o1", "PERCENT", {}, 10)}));
    (void)test::runTask(app.container->future(optionRecipeProvider(optionId)));
    setSeedSection(app, "option_recipes",
                   json::array({optionLine("o1", "PERCENT", {}, 10), optionLine("o2", "PERCENT", {}, 5)}));
    RecipeSheet* sheet = openSheet(app, true);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    QCOMPARE(sheet->rows()->keys(), QStringList({"o1", "o2"}));
  }

  // The two sheets treat a failed load differently: the dish's shows its message without Retry and
  // hides the add button, the option's offers both.
  void aFailedLoad_data() {
    QTest::addColumn<bool>("ofOption");
    QTest::newRow("dish: the message alone") << false;
    QTest::newRow("option: Retry and the add button") << true;
  }
  void aFailedLoad() {
    QFETCH(bool, ofOption);
    ScreenFixture app(menuOptions());
    // A reply of the wrong shape until told otherwise: a failure the container does not try again.
    auto failing = std::make_shared<bool>(true);
    const QString pattern = ofOption ? QStringLiteral("/menu/options/:id/recipes") : QStringLiteral("/menu/items/:id/recipes");
    app.standIn->route("GET", pattern, [failing](const Request&) {
      // No error status is sent: recipes holds a string where a list belongs, so the failure comes
      // from reading the reply. The flag is shared with the handler, and clearing it turns the
      // next answer into an empty list.
      return Reply::json({{"recipes", *failing ? json("not a list") : json::array()}});
    });
    RecipeSheet* sheet = openSheet(app, ofOption);
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->shown(), RecipeSheet::Shown::error);
    app.settle();
    QVERIFY(sheet->errorView() && sheet->errorView()->isVisible());
    auto* retry = sheet->errorView()->findChild<SecondaryButton*>(QStringLiteral("error-retry-action"));
    QCOMPARE(retry != nullptr, ofOption);
    QCOMPARE(sheet->addButton()->isVisible(), ofOption);
    if (!ofOption) return;
    *failing = false;
    tapWidget(retry);
    // An empty list still counts as lines and not as a state of its own. With the error over,
    // errorView gives null again.
    QTRY_COMPARE(sheet->shown(), RecipeSheet::Shown::lines);
    QVERIFY(!sheet->errorView());
  }

  void removing_data() {
    QTest::addColumn<bool>("ofOption");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("dish, Cancel") << false << false;
    QTest::newRow("dish, remove") << false << true;
    QTest::newRow("option, Cancel") << true << false;
    QTest::newRow("option, remove") << true << true;
  }
  void removing() {
    QFETCH(bool, ofOption);
    QFETCH(bool, confirm);
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes", json::array({dishLine("d1", "inv-coffee", "Cà phê hạt", "g", 20)}));
    setSeedSection(app, "option_recipes", json::array({optionLine("d1", "ABSOLUTE", "inv-coffee", 20)}));
    RecipeSheet* sheet = openSheet(app, ofOption);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    tapWidget(sheet->rowFor("d1")->removeButton());
    auto* ask = shownOnTop<AppDialog>(app, QStringLiteral("remove-recipe-line-dialog"));
    QVERIFY(ask);
    // The dish's dialog spells out the line in a detail label, here "Cà phê hạt · 20 g". The
    // option's dialog has no such label, so null is the expected result there.
    auto* detail = ask->findChild<QLabel*>(QStringLiteral("remove-recipe-line-detail"));
    QCOMPARE(detail != nullptr, !ofOption);
    if (detail) QCOMPARE(detail->text(), QStringLiteral("Cà phê hạt · 20 g"));
    QCOMPARE(ask->findChild<PrimaryButton*>(QStringLiteral("remove-recipe-line-confirm"))->text(),
             QStringLiteral("Remove from recipe"));
    const QString path = (ofOption ? optionRecipePath : dishRecipePath) + QStringLiteral("/d1");
    tapWidget(ask->findChild<QWidget*>(confirm ? QStringLiteral("remove-recipe-line-confirm")
                                               : QStringLiteral("remove-recipe-line-cancel")));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("remove-recipe-line-dialog")));
    // After Cancel there is no request to wait for. The app is settled first to give a stray
    // DELETE time to arrive, as the count could otherwise be zero just because it was read too
    // early.
    if (!confirm) {
      app.settle();
      QCOMPARE(requestCount(app, "DELETE", path), 0);
      QVERIFY(sheet->rowFor("d1"));
      return;
    }
    QCOMPARE(app.standIn.waitForRequests("DELETE", path).size(), 1);
    QTRY_VERIFY(sheet->emptyLabel()->isVisible());
  }

  void aFailedRemovalToasts() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes", json::array({dishLine("d1", "inv-coffee", "Cà phê hạt", "g", 20)}));
    // One 500 is queued for this exact line ahead of the tap. The failure has to reach the user as
    // a toast, and the row must stay, as the removal did not go through.
    app.standIn->queueReplies("DELETE", dishRecipePath + QStringLiteral("/d1"),
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    RecipeSheet* sheet = openSheet(app, false);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    tapWidget(sheet->rowFor("d1")->removeButton());
    auto* ask = shownOnTop<AppDialog>(app, QStringLiteral("remove-recipe-line-dialog"));
    QVERIFY(ask);
    tapWidget(ask->findChild<QWidget*>(QStringLiteral("remove-recipe-line-confirm")));
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(sheet->rowFor("d1"));
  }

  // The add dialog's rule and what it sends, by the text typed, the mode and the stock list.
  void addALine_data() {
    QTest::addColumn<bool>("ofOption");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("stock");  // "items", "failing" or "empty"
    QTest::addColumn<QString>("typed");  // null: the "1" it opens with
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<json>("body");
    // A null json fills the body column of the rows whose save button is disabled; addALine
    // returns for them before it compares a body.
    const json none;
    QTest::newRow("the first item at once") << false << false << "items" << QString() << true
                                            << json{{"inventory_item_id", "inv-coffee"}, {"quantity_required", 1}};
    // The "" makes an empty but non-null string, which addALine tells from QString() by isNull:
    // this row clears the field, while the one above leaves the preset "1" in it.
    QTest::newRow("empty") << false << false << "items" << "" << false << none;
    QTest::newRow("a lone point") << false << false << "items" << "." << false << none;
    QTest::newRow("zero") << false << false << "items" << "0" << false << none;
    QTest::newRow("two points") << false << false << "items" << "1.2.3" << false << none;
    QTest::newRow("a half") << false << false << "items" << "0.5" << true
                            << json{{"inventory_item_id", "inv-coffee"}, {"quantity_required", 0.5}};
    QTest::newRow("two, whole") << false << false << "items" << "2" << true
                                << json{{"inventory_item_id", "inv-coffee"}, {"quantity_required", 2}};
    // A fixed amount needs a stock item, so without a usable stock list saving is disabled
    // although the preset "1" is a valid quantity.
    QTest::newRow("dish, stock failing") << false << false << "failing" << QString() << false << none;
    QTest::newRow("dish, no stock items") << false << false << "empty" << QString() << false << none;
    QTest::newRow("option fixed, stock failing") << true << false << "failing" << QString() << false << none;
    QTest::newRow("option fixed") << true << false << "items" << "3" << true
                                  << json{{"inventory_item_id", "inv-coffee"},
                                          {"quantity_required", 3},
                                          {"consume_mode", "ABSOLUTE"}};
    // A percentage needs no stock item: it can be saved when the list fails or is empty, and its
    // body carries no inventory_item_id.
    QTest::newRow("option percent, stock failing")
        << true << true << "failing" << "20" << true << json{{"quantity_required", 20}, {"consume_mode", "PERCENT"}};
    QTest::newRow("option percent, no stock items")
        << true << true << "empty" << "12.5" << true << json{{"quantity_required", 12.5}, {"consume_mode", "PERCENT"}};
  }
  void addALine() {
    QFETCH(bool, ofOption);
    QFETCH(bool, percent);
    QFETCH(QString, stock);
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(json, body);
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes", json::array());
    setSeedSection(app, "option_recipes", json::array());
    if (stock == QLatin1String("empty")) setSeedSection(app, "inventory_items", json::array());
    if (stock == QLatin1String("failing")) {
      app.standIn->route("GET", QStringLiteral("/stores/:storeId/inventory/items"), [](const Request&) {
        return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no inventory permission"));
      });
    }
    RecipeSheet* sheet = openSheet(app, ofOption);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    RecipeLineDialog* dialog = openAddDialog(app, sheet);
    QVERIFY(dialog);
    QCOMPARE(dialog->quantityField()->text(), QStringLiteral("1"));
    // The signal is emitted directly instead of working the picker's popup. Index 1 is the
    // percentage and index 0 the fixed amount.
    if (percent) Q_EMIT dialog->modePicker()->picker()->activated(1);
    // The stock load has to end before the states can be compared. After it, exactly one of error,
    // empty text and item picker shows for a fixed amount, and none of them for a percentage.
    QTRY_VERIFY(!anyShown(app, QStringLiteral("recipe-line-stock-loading")));
    QCOMPARE(anyShown(app, QStringLiteral("recipe-line-stock-error")), stock == QLatin1String("failing") && !percent);
    QCOMPARE(anyShown(app, QStringLiteral("recipe-line-stock-empty")), stock == QLatin1String("empty") && !percent);
    QCOMPARE(dialog->itemPicker()->isVisible(), stock == QLatin1String("items") && !percent);
    if (!typed.isNull()) {
      if (typed.isEmpty()) {
        // There are no characters to type for an empty text, so the field is cleared and its
        // changed signal emitted by hand to tell the dialog.
        dialog->quantityField()->lineEdit()->clear();
        Q_EMIT dialog->quantityField()->changed(QString());
      } else {
        QVERIFY(app.type(QStringLiteral("recipe-line-quantity"), typed));
      }
    }
    app.settle();
    QCOMPARE(dialog->saveButton()->isInteractive(), enabled);
    const QString path = ofOption ? optionRecipePath : dishRecipePath;
    // The button is tapped even when it is disabled, to prove that the tap sends nothing and not
    // just that the button reports itself as disabled.
    tapWidget(dialog->saveButton());
    if (!enabled) {
      app.settle();
      QCOMPARE(requestCount(app, "POST", path), 0);
      return;
    }
    const QList<Request> sent = app.standIn.waitForRequests("POST", path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), body);
    // json compares 2 and 2.0 as equal, so the body check alone would accept either. This one
    // makes sure that "2" goes out as an integer and "0.5" as a decimal.
    QCOMPARE(sent.first().json()["quantity_required"].is_number_integer(),
             body["quantity_required"].is_number_integer());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("recipe-line-dialog")));
  }

  // A saved line shows in the open sheet from the service's list, the sheet keeping its rows
  // while it reloads.
  void aSavedLineAppearsWithoutTheLoader() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "dish_recipes", json::array({dishLine("d1", "inv-milk", "Sữa đặc", "hộp", 1)}));
    RecipeSheet* sheet = openSheet(app, false);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    // Attached after the first load has settled, so the loader's first appearance is not counted,
    // and a single later show fails the test.
    auto* loaderShows = new ShowCounter(sheet->findChild<CenteredLoader*>(QStringLiteral("recipe-sheet-loading")));
    RecipeLineDialog* dialog = openAddDialog(app, sheet);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->saveButton()->isInteractive());
    // The dialog opens on the first stock item with the amount 1. The seeded line is for another
    // item, so this save adds a second row instead of replacing the first.
    tapWidget(dialog->saveButton());
    QTRY_COMPARE(sheet->rows()->count(), 2);
    // The second row may be on screen while the provider still reports loading. Waiting for the
    // end leaves no reload running that could show the loader after the count was read.
    QTRY_VERIFY(!app.container->read(dishRecipeProvider(dishId)).isLoading());
    app.settle();
    QCOMPARE(loaderShows->shows, 0);
    QCOMPARE(sheet->shown(), RecipeSheet::Shown::lines);
  }

  void aDeclaredItemShowsThatSavingReplaces() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_recipes",
                   json::array({optionLine("o1", "ABSOLUTE", "inv-milk", 2), optionLine("o2", "PERCENT", {}, 10)}));
    RecipeSheet* sheet = openSheet(app, true);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    RecipeLineDialog* dialog = openAddDialog(app, sheet);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->itemPicker()->isVisible());
    QVERIFY(!anyShown(app, QStringLiteral("recipe-line-replaces-note")));  // the first item, not declared
    // The picker's entries join name and unit, as in "Sữa đặc (hộp)". findText gives -1 for a
    // missing text, which the next check catches before the index is used.
    const int milk = dialog->itemPicker()->picker()->findText(QStringLiteral("Sữa đặc (hộp)"));
    QVERIFY(milk >= 0);
    Q_EMIT dialog->itemPicker()->picker()->activated(milk);
    app.settle();
    QVERIFY(dialog->alreadyDeclared());
    QVERIFY(anyShown(app, QStringLiteral("recipe-line-replaces-note")));

    // A percentage hides the picker and the note, and sends no stock item.
    Q_EMIT dialog->modePicker()->picker()->activated(1);
    app.settle();
    QVERIFY(!dialog->itemPicker()->isVisible());
    QVERIFY(!anyShown(app, QStringLiteral("recipe-line-replaces-note")));
    QVERIFY(anyShown(app, QStringLiteral("recipe-line-percent-note")));
    QCOMPARE(dialog->quantityField()->accessibleName(), QStringLiteral("Percentage (%)"));
    // Back to the fixed amount. The choice of inv-milk has survived the switch: the note returns
    // without picking again, and the body below names that item.
    Q_EMIT dialog->modePicker()->picker()->activated(0);
    app.settle();
    QVERIFY(anyShown(app, QStringLiteral("recipe-line-replaces-note")));
    QCOMPARE(dialog->quantityField()->accessibleName(), QStringLiteral("Quantity per serving"));

    // Saving sends the same request as for a new line; the service replaces the amount.
    tapWidget(dialog->saveButton());
    const QList<Request> sent = app.standIn.waitForRequests("POST", optionRecipePath);
    QCOMPARE(sent.first().json(),
             (json{{"inventory_item_id", "inv-milk"}, {"quantity_required", 1}, {"consume_mode", "ABSOLUTE"}}));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("recipe-line-dialog")));
    // This is polled while the sheet reloads, so a moment without the row o1 has to read as an
    // empty text instead of going through a null row. The seeded amount was 2, so "1 hộp" can be
    // told from the old line; the count of 2 below shows that nothing was added.
    QTRY_COMPARE(sheet->rowFor("o1") ? sheet->rowFor("o1")->amountView()->text() : QString(),
                 QStringLiteral("1 hộp"));
    QCOMPARE(sheet->rows()->count(), 2);
  }

  void aDoubleClickOnSaveSendsOnce() {
    ScreenFixture app(menuOptions());
    // The handler keeps each responder and answers nothing, so the request stays open until the
    // test sends a reply, and the dialog stays busy meanwhile. The list is shared because the
    // handler holds its own reference to it.
    auto held = std::make_shared<QList<Responder>>();
    app.standIn->routeAsync("POST", QStringLiteral("/menu/options/:id/recipes"),
                            [held](const Request&, Responder responder) { held->push_back(responder); });
    RecipeSheet* sheet = openSheet(app, true);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    RecipeLineDialog* dialog = openAddDialog(app, sheet);
    QVERIFY(dialog);
    // A percentage can be saved without a stock item, so the two taps need not wait for the stock
    // list.
    Q_EMIT dialog->modePicker()->picker()->activated(1);
    tapWidget(dialog->saveButton());
    tapWidget(dialog->saveButton());
    QTRY_COMPARE(held->size(), 1);
    QVERIFY(dialog->isBusy());
    QVERIFY(!dialog->saveButton()->isInteractive());
    app.settle();
    // QTRY_COMPARE above passes as soon as the first request is there; this second look, after
    // settling, is the one that would catch a late duplicate.
    QCOMPARE(held->size(), 1);
    held->first().send(Reply::json({{"id", "new"}}, 201));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("recipe-line-dialog")));
  }

  void aFailedSaveKeepsTheDialog() {
    ScreenFixture app(menuOptions());
    // A single failure is queued, so the first save meets the 500 and the second one gets the
    // service's normal answer.
    app.standIn->queueReplies("POST", dishRecipePath,
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    RecipeSheet* sheet = openSheet(app, false);
    QVERIFY(sheet);
    QVERIFY(settled(app, sheet));
    RecipeLineDialog* dialog = openAddDialog(app, sheet);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->saveButton()->isInteractive());
    QVERIFY(app.type(QStringLiteral("recipe-line-quantity"), QStringLiteral("4")));
    tapWidget(dialog->saveButton());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(anyShown(app, QStringLiteral("recipe-line-dialog")));
    // The typed 4 must survive the failure and the button must work again, so that the same line
    // can be sent without typing it anew.
    QCOMPARE(dialog->quantityField()->text(), QStringLiteral("4"));
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->saveButton()->isInteractive());
    tapWidget(dialog->saveButton());
    QCOMPARE(app.standIn.waitForRequests("POST", dishRecipePath, 2).size(), 2);
    QTRY_VERIFY(!anyShown(app, QStringLiteral("recipe-line-dialog")));
  }

  // Looks at the sheets and the add dialog (saved when CORVEL_PNG_DIR is set).
  void pictures() {
    const QString dir = qEnvironmentVariable("CORVEL_PNG_DIR");
    // A plain run skips this test. It writes pictures for a person to look at and compares them
    // with nothing.
    if (dir.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(dir);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenFixture app(menuOptions(true, {width, 800}, locale));
        // The file names tell the runs apart by language and width, for example
        // recipe-en-390-dish.png and recipe-vi-1280-add.png.
        const QString name = QStringLiteral("%1/recipe-%2-%3").arg(dir, locale.name().left(2)).arg(width);
        RecipeSheet* dish = openSheet(app, false);
        QVERIFY(dish);
        QVERIFY(settled(app, dish));
        app.window->grab().save(name + QStringLiteral("-dish.png"));
        tapWidget(dish->rowFor(dish->rows()->keys().first())->removeButton());
        QVERIFY(shownOnTop<AppDialog>(app, QStringLiteral("remove-recipe-line-dialog")));
        app.settle();
        app.window->grab().save(name + QStringLiteral("-dish-remove.png"));
        tapWidget(app.find<QWidget>(QStringLiteral("remove-recipe-line-cancel")));
        QTRY_VERIFY(!anyShown(app, QStringLiteral("remove-recipe-line-dialog")));
        tapWidget(dish->closeButton());
        QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-recipe-sheet")));
        RecipeSheet* option = openSheet(app, true);
        QVERIFY(option);
        QVERIFY(settled(app, option));
        app.window->grab().save(name + QStringLiteral("-option.png"));
        RecipeLineDialog* dialog = openAddDialog(app, option);
        QVERIFY(dialog);
        // The picker has to be there before an item is chosen from it, and it shows only once the
        // stock list has loaded. Index 1 below is the second item.
        QTRY_VERIFY(dialog->itemPicker()->isVisible());
        Q_EMIT dialog->itemPicker()->picker()->activated(1);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-add.png"));
        Q_EMIT dialog->modePicker()->picker()->activated(1);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-add-percent.png"));
      }
    }
  }
};

CORVEL_TEST(RecipeAmountTextTest);
CORVEL_TEST(RecipeSheetsTest);

#include "tst_recipe_sheets.moc"
