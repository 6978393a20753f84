#include "app/auth/session_resets.h"
#include "app/core/config/state_error.h"
#include "app/core/data_groups/data_groups.h"
#include "app/core/net/api_client_provider.h"
#include "app/features/menu/menu_init.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_repository.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <functional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

using MenuWrite = std::function<QCoro::Task<>(const MenuRepository&)>;
// Lets a write travel through QVariant, which is how `QFETCH` hands a table cell to the test. The
// macro specialises a Qt template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(MenuWrite)

namespace {

// Reads one value as the named model.
void readAs(const QString& model, const json& value) {
  // The models are dropped, as the caller cares about the exception alone. A name that matches
  // none of the six reads nothing and therefore throws nothing.
  if (model == QLatin1String("MenuCategory")) (void)MenuCategory::fromJson(value);
  if (model == QLatin1String("Dish")) (void)Dish::fromJson(value);
  if (model == QLatin1String("OptionGroup")) (void)OptionGroup::fromJson(value);
  if (model == QLatin1String("MenuOption")) (void)MenuOption::fromJson(value);
  if (model == QLatin1String("DishRecipeLine")) (void)DishRecipeLine::fromJson(value);
  if (model == QLatin1String("OptionRecipeLine")) (void)OptionRecipeLine::fromJson(value);
}

// Whether every number of `a` has the kind (integer or decimal) of the same number in `b`.
bool sameNumberKinds(const json& a, const json& b) {
  // `is_number_integer` holds for signed and unsigned values alike, so those two count as one
  // kind. With 5 against 5.0 it gives true against false, and the answer is false.
  if (a.is_number() && b.is_number()) return a.is_number_integer() == b.is_number_integer();
  if (a.is_object() && b.is_object()) {
    // Walks the keys of `a` and skips those that `b` lacks. Differences in the keys or in the
    // values are not reported here, so call this after an equality check, as `writeBodies` does.
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (b.contains(it.key()) && !sameNumberKinds(it.value(), b.at(it.key()))) return false;
    }
    return true;
  }
  // Arrays of different length are not walked and fall through to true, for the same reason as
  // above: length is the equality check's business.
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameNumberKinds(a[i], b[i])) return false;
    }
  }
  // Also the answer for two texts, two nulls or a mixed pair: without two numbers there is no kind
  // to compare.
  return true;
}

}  // namespace

// The menu's models as the service sends them.
class MenuModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Counts, prices and sort orders drop their fraction, while an option's price delta keeps it.
  void wholeNumbersAreCutAndDeltasKept() {
    // The fraction is cut toward zero: 2.9 gives 2, and -2.9 below gives -2, where rounding down
    // would give -3.
    const MenuCategory category = MenuCategory::fromJson({{"id", "c"}, {"sort_order", 2.9}});
    QCOMPARE(category.sortOrder, 2);
    // The JSON above has no status at all, so this is the default. A status of null, further down,
    // ends in the same default.
    QCOMPARE(category.status, QStringLiteral("ACTIVE"));
    QCOMPARE(MenuCategory::fromJson({{"id", "c"}, {"sort_order", -2.9}}).sortOrder, -2);
    // A price written as a decimal is accepted and becomes the whole number 25000, so the service
    // may write it either way.
    QCOMPARE(Dish::fromJson({{"id", "d"}, {"price", 25000.0}}).price, 25000);
    // Must not be cut like the price: 2500.5 has to come back as 2500.5, not as 2500.
    QCOMPARE(MenuOption::fromJson({{"id", "o"}, {"price_delta", 2500.5}}).priceDelta, 2500.5);
    // Null is read like an absent key. The two absent numbers differ, though: the item count stays
    // empty, so "not told" can be told from 0, while the selection limit falls back to 0.
    const OptionGroup bare = OptionGroup::fromJson({{"id", "g"}, {"status", nullptr}});
    QCOMPARE(bare.itemCount, std::nullopt);
    QCOMPARE(bare.maxSelect, 0);
    QCOMPARE(bare.status, QStringLiteral("ACTIVE"));
    const OptionGroup group = OptionGroup::fromJson(
        {{"id", "g"}, {"item_count", 3.7}, {"options", json::array({{{"id", "o1"}}, {{"id", "o2"}}})}});
    // The optional count is cut as the plain numbers are: 3.7 gives 3.
    QCOMPARE(group.itemCount, std::optional<qint64>(3));
    QCOMPARE(group.options.size(), 2);
    QCOMPARE(group.options[1].id, QStringLiteral("o2"));
    // A line without `consume_mode` is read as an absolute amount.
    QCOMPARE(OptionRecipeLine::fromJson({{"id", "r"}, {"option_id", "o"}}).consumeMode, QStringLiteral("ABSOLUTE"));
  }

  // A quantity remembers how the JSON wrote it. 5 and 5.0 have the same `value()` and differ in
  // `isWhole()`, which later decides how the number is sent back, as the rows of `writeBodies`
  // show.
  void recipeQuantitiesKeepTheirKind() {
    const StockQuantity whole = DishRecipeLine::fromJson({{"id", "r"}, {"quantity_required", 5}}).quantityRequired;
    QVERIFY(whole.isWhole());
    QCOMPARE(whole.value(), 5.0);
    const StockQuantity decimal =
        OptionRecipeLine::fromJson({{"id", "r"}, {"quantity_required", 5.0}}).quantityRequired;
    QVERIFY(!decimal.isWhole());
    QCOMPARE(decimal.value(), 5.0);
    // An absent quantity is a whole 0, not a decimal one.
    QCOMPARE(DishRecipeLine::fromJson({{"id", "r"}}).quantityRequired, StockQuantity::whole(0));
    // Beyond the signed 64-bit range a whole number is read as a decimal one.
    const StockQuantity huge =
        DishRecipeLine::fromJson({{"id", "r"}, {"quantity_required", std::uint64_t(1) << 63}}).quantityRequired;
    // 1 << 63 is 9223372036854775808, one more than the largest signed 64-bit number, so this is
    // the smallest positive whole number that takes the decimal path.
    QVERIFY(!huge.isWhole());
  }

  // `model` is what gets read, `failingModel` and `key` are what the error has to name. They part
  // ways for options nested in a group, where the error names the inner model.
  void aWrongKindFails_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("failingModel");
    QTest::addColumn<QString>("key");
    // A required key that is absent is reported like one of the wrong kind, under its own name.
    QTest::newRow("category without id") << "MenuCategory" << json{{"name", "x"}} << "MenuCategory"
                                         << "id";
    QTest::newRow("category sort order a text")
        << "MenuCategory" << json{{"id", "c"}, {"sort_order", "2"}} << "MenuCategory"
        << "sort_order";
    QTest::newRow("dish price a text") << "Dish" << json{{"id", "d"}, {"price", "25000"}} << "Dish"
                                       << "price";
    // A number is not turned into text: an id of 7 is an error, not "7".
    QTest::newRow("dish id a number") << "Dish" << json{{"id", 7}} << "Dish"
                                      << "id";
    QTest::newRow("group required a text") << "OptionGroup" << json{{"id", "g"}, {"required", "true"}} << "OptionGroup"
                                           << "required";
    // An object in place of the list fails, though it is as empty as an empty list would be.
    QTest::newRow("group options not a list")
        << "OptionGroup" << json{{"id", "g"}, {"options", json::object()}} << "OptionGroup"
        << "options";
    // The group itself is well formed; the error comes from its first option and so names
    // MenuOption, not the group that was asked for.
    QTest::newRow("option without id inside a group")
        << "OptionGroup" << json{{"id", "g"}, {"options", json::array({{{"name", "x"}}})}} << "MenuOption"
        << "id";
    // The element is a text, so it has no keys at all, and the error's key is empty.
    QTest::newRow("option not an object inside a group")
        << "OptionGroup" << json{{"id", "g"}, {"options", json::array({"x"})}} << "MenuOption"
        << "";
    // A bool is not taken as 1 or 0, although C++ would convert it without complaint.
    QTest::newRow("option delta a bool") << "MenuOption" << json{{"id", "o"}, {"price_delta", true}} << "MenuOption"
                                         << "price_delta";
    QTest::newRow("option recipe option_id a number")
        << "OptionRecipeLine" << json{{"id", "r"}, {"option_id", 3}} << "OptionRecipeLine"
        << "option_id";
    QTest::newRow("dish recipe quantity a text")
        << "DishRecipeLine" << json{{"id", "r"}, {"quantity_required", "1"}} << "DishRecipeLine"
        << "quantity_required";
  }
  // Runs one row: the read must throw a format error that carries the row's model and key.
  void aWrongKindFails() {
    QFETCH(QString, model);
    QFETCH(json, value);
    QFETCH(QString, failingModel);
    QFETCH(QString, key);
    // `readAs` gives nothing back, so the 0 at the end of the lambda has no meaning. What counts
    // is the error thrown before it is reached.
    verifyFormatError(
        [&] {
          readAs(model, value);
          return 0;
        },
        failingModel, key);
  }
};

namespace {

// Sets the menu's data group aside while it lives: the providers that an earlier test bound (as the
// app's init does) are unbound, and bound again at the end.
struct MenuDataGroupSetAside {
  // `bound` takes its list before the first unbind, and the loop walks that list. With no provider
  // bound both loops do nothing, so the guard works whether or not an earlier test ran `initMenu`.
  MenuDataGroupSetAside() : bound(providersForGroup(NhomDuLieu::thucDon)) {
    for (const platform::AnyProvider& provider : bound) unbindDataGroupProvider(provider);
  }
  // Runs on an early way out as well: a failing `QVERIFY` returns from the test function, and the
  // group is still bound again for the tests that follow.
  ~MenuDataGroupSetAside() {
    for (const platform::AnyProvider& provider : bound) bindDataGroupProvider(provider);
  }
  // A copy would bind the same providers a second time when it ends, so copying is ruled out.
  MenuDataGroupSetAside(const MenuDataGroupSetAside&) = delete;
  MenuDataGroupSetAside& operator=(const MenuDataGroupSetAside&) = delete;
  // Constant, so that what is bound at the end is exactly what was unbound at the start.
  const QList<platform::AnyProvider> bound;
};

}  // namespace

// The repository, the notifiers and the families on the stand-in.
class MenuRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<MenuRepository> repository() { return fx->container->read(menuRepositoryProvider); }

  // The status of a POST of `body` to `path` (0 without a reply).
  int postStatus(const QString& path, const json& body) {
    // 200 here means that the post threw no HttpError; it is not read from the reply. A refusal
    // comes as the exception, which carries the real status.
    try {
      (void)runTask(fx->container->read(apiClientProvider)->post(path, body));
      return 200;
    } catch (const platform::http::HttpError& error) {
      return error.status();
    }
  }

  // The body of the last request to method and path.
  json lastBody(const QByteArray& method, const QString& path) {
    // Filters by method and path, so the reloads that follow a write, being GETs, do not hide the
    // write's own request.
    const QList<Request> sent = fx->service().requestsTo(method, path);
    // A text stands in when nothing was sent. It equals none of the expected bodies, so the
    // comparison fails and its output names the cause.
    if (sent.isEmpty()) return json("no request");
    // An empty body holds no JSON to parse and becomes null, which is what a row expecting no body
    // compares with.
    return sent.last().body.isEmpty() ? json() : sent.last().json();
  }

 private Q_SLOTS:
  void theListsLoadTheStoresMenu() {
    const QList<MenuCategory> categories = runTask(fx->container->future(menuCategoriesProvider));
    QVERIFY(!categories.isEmpty());
    const QList<OptionGroup> groups = runTask(fx->container->future(optionGroupsProvider));
    // The count is optional, and an empty optional is not greater than 0, so a group without a
    // count does not satisfy this. At least one group has to bring a real one.
    QVERIFY(std::any_of(groups.begin(), groups.end(), [](const OptionGroup& group) { return group.itemCount > 0; }));
    const QList<Dish> dishes = runTask(fx->container->future(dishesProvider));
    QVERIFY(!dishes.isEmpty());
    const QList<OptionGroup> attached =
        runTask(fx->container->future(dishOptionGroupsProvider(QStringLiteral("dish-milk-tea"))));
    // Three groups with options inside: the family returns whole groups, not just their ids.
    QCOMPARE(attached.size(), 3);
    QVERIFY(!attached.first().options.isEmpty());
    QVERIFY(!runTask(fx->container->future(dishRecipeProvider(QStringLiteral("dish-iced-milk-coffee")))).isEmpty());
    QVERIFY(!runTask(fx->container->future(optionRecipeProvider(QStringLiteral("option-ice-extra")))).isEmpty());
  }

  // An absent or null list counts as an empty one, whereas a value of the wrong kind fails the
  // whole load.
  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("categories") << json{{"categories", json::array({{{"id", "c1"}}, {{"id", "c2"}}})}} << 2;
    QTest::newRow("no categories key") << json::object() << 0;
    QTest::newRow("null categories") << json{{"categories", nullptr}} << 0;
    // One bad element fails the list instead of being left out: the good "c1" before it does not
    // make the count 1.
    QTest::newRow("an element without id")
        << json{{"categories", json::array({{{"id", "c1"}}, {{"name", "x"}}})}} << -1;
    QTest::newRow("categories not a list") << json{{"categories", "x"}} << -1;
    // The elements are valid here, yet they have to sit under the "categories" key; the list on
    // its own is refused.
    QTest::newRow("a bare list") << json::array({{{"id", "c1"}}}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    // The reply has to be in the queue before the fetch below, which uses the same store id and so
    // the same path.
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/menu/categories"), {Reply::json(reply)});
    verifyListCount([&] { return runTask(repository()->fetchMenuCategories(QStringLiteral("store-demo"))); }, count);
  }

  // Each row holds one call and the request it must cause: method, escaped path and complete body.
  // Since the body is compared as a whole, a key too many fails just as one too few does.
  void writeBodies_data() {
    using Write = MenuWrite;
    QTest::addColumn<Write>("write");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    QTest::newRow("create a category") << Write([](const MenuRepository& r) {
      return r.createMenuCategory("store-demo", "Sinh tố", 5);
    }) << QByteArray("POST") << "/stores/store-demo/menu/categories"
                                       << json{{"name", "Sinh tố"}, {"sort_order", 5}};
    // An empty category leaves `category_id` out of the body, while an empty description and image
    // address are sent as empty texts. The next row passes a category, and the key appears.
    QTest::newRow("edit a dish without a category")
        << Write([](const MenuRepository& r) { return r.updateDish("dish-bac-xiu", "", "Bạc xỉu", "", "", 33000); })
        << QByteArray("PATCH") << "/menu/items/dish-bac-xiu"
        << json{{"name", "Bạc xỉu"}, {"description", ""}, {"image_url", ""}, {"price", 33000}};
    QTest::newRow("edit a dish with a category") << Write([](const MenuRepository& r) {
      return r.updateDish("dish-bac-xiu", "cat-tea", "Bạc xỉu", "d", "u", 33000);
    }) << QByteArray("PATCH") << "/menu/items/dish-bac-xiu"
                                                 << json{{"name", "Bạc xỉu"},
                                                         {"description", "d"},
                                                         {"image_url", "u"},
                                                         {"price", 33000},
                                                         {"category_id", "cat-tea"}};
    QTest::newRow("create a dish") << Write([](const MenuRepository& r) {
      return r.createDish("store-demo", "cat-tea", "Trà chanh", "", "", 20000);
    }) << QByteArray("POST") << "/stores/store-demo/menu/items"
                                   << json{{"category_id", "cat-tea"},
                                           {"name", "Trà chanh"},
                                           {"description", ""},
                                           {"image_url", ""},
                                           {"price", 20000}};
    // The call has no argument for the order, yet the body carries a `sort_order` of 0. The edit
    // in the next row sends no `sort_order` at all.
    QTest::newRow("create an option group")
        << Write([](const MenuRepository& r) { return r.createOptionGroup("store-demo", "Nhiệt độ", true, 1, 1); })
        << QByteArray("POST") << "/stores/store-demo/option-groups"
        << json{{"name", "Nhiệt độ"}, {"required", true}, {"min_select", 1}, {"max_select", 1}, {"sort_order", 0}};
    QTest::newRow("edit an option group")
        << Write([](const MenuRepository& r) { return r.updateOptionGroup("group-ice", "Đá", false, 0, 2); })
        << QByteArray("PATCH") << "/menu/option-groups/group-ice"
        << json{{"name", "Đá"}, {"required", false}, {"min_select", 0}, {"max_select", 2}};
    QTest::newRow("create an option") << Write([](const MenuRepository& r) {
      return r.createMenuOption("group-topping", "Khúc bạch", 7000);
    }) << QByteArray("POST") << "/menu/option-groups/group-topping/options"
                                      << json{{"name", "Khúc bạch"}, {"price_delta", 7000}};
    // The caller passes "inv-coffee", but a percentage line goes without `inventory_item_id`. The
    // absolute line in the next row does send its item.
    QTest::newRow("an option recipe line by percent") << Write([](const MenuRepository& r) {
      return r.saveOptionRecipeLine("option-size-l", "PERCENT", "inv-coffee", StockQuantity::whole(30));
    }) << QByteArray("POST") << "/menu/options/option-size-l/recipes"
                                                      << json{{"quantity_required", 30}, {"consume_mode", "PERCENT"}};
    QTest::newRow("an absolute option recipe line")
        << Write([](const MenuRepository& r) {
             return r.saveOptionRecipeLine("option-size-l", "ABSOLUTE", "inv-coffee", StockQuantity::decimal(2.5));
           })
        << QByteArray("POST") << "/menu/options/option-size-l/recipes"
        << json{{"inventory_item_id", "inv-coffee"}, {"quantity_required", 2.5}, {"consume_mode", "ABSOLUTE"}};
    // A dish's line has no `consume_mode`, unlike an option's: just the item and the amount are
    // sent.
    QTest::newRow("a dish recipe line") << Write([](const MenuRepository& r) {
      return r.saveDishRecipeLine("dish-bac-xiu", "inv-milk", StockQuantity::decimal(0.25));
    }) << QByteArray("POST") << "/menu/items/dish-bac-xiu/recipes"
                                        << json{{"inventory_item_id", "inv-milk"}, {"quantity_required", 0.25}};
    // A whole 2 has to arrive as 2, not 2.0. The equality of the bodies would accept both, so it
    // is `sameNumberKinds` that holds this row.
    QTest::newRow("a whole dish quantity goes as an integer") << Write([](const MenuRepository& r) {
      return r.saveDishRecipeLine("dish-bac-xiu", "inv-milk", StockQuantity::whole(2));
    }) << QByteArray("POST") << "/menu/items/dish-bac-xiu/recipes"
                                                              << json{{"inventory_item_id", "inv-milk"},
                                                                      {"quantity_required", 2}};
    // The mirror of the row before: a decimal 5.0 stays 5.0 although nothing follows the point, so
    // the kind read from the service survives being saved again.
    QTest::newRow("a decimal whole option quantity stays decimal") << Write([](const MenuRepository& r) {
      return r.saveOptionRecipeLine("option-size-l", "PERCENT", {}, StockQuantity::decimal(5.0));
    }) << QByteArray("POST") << "/menu/options/option-size-l/recipes"
                                                                   << json{{"quantity_required", 5.0},
                                                                           {"consume_mode", "PERCENT"}};
    // The expected null is what `lastBody` gives for a request with an empty body.
    QTest::newRow("attach a group without a body")
        << Write([](const MenuRepository& r) { return r.attachOptionGroup("dish-bac-xiu", "group-topping"); })
        << QByteArray("POST") << "/menu/items/dish-bac-xiu/option-groups/group-topping" << json();
    // The slash becomes %2F and the question mark %3F. Unescaped, "a/b?c" would be split into two
    // path segments and the start of a query, and the request would go to another address.
    QTest::newRow("an id with a slash is one segment")
        << Write([](const MenuRepository& r) { return r.setDishStatus("a/b?c", "ACTIVE"); }) << QByteArray("PATCH")
        << "/menu/items/a%2Fb%3Fc/status" << json{{"status", "ACTIVE"}};
  }
  // Runs the row's write on a repository from the container and compares what reached the service.
  void writeBodies() {
    using Write = MenuWrite;
    QFETCH(Write, write);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(json, body);
    fx->service().queueReplies(method, path, {Reply::empty(204)});
    runTask(write(*repository()));
    const json sent = lastBody(method, path);
    // Comes before the check of the number kinds, which relies on both bodies having the same keys
    // and lengths.
    QCOMPARE(sent, body);
    // json's == holds 2 == 2.0: the kinds of the numbers are compared as well.
    QVERIFY2(sameNumberKinds(sent, body), sent.dump().c_str());
  }

  // The stand-in keeps what the writes change: attached groups and recipe lines come and go.
  void attachmentsAndRecipesRoundTrip() {
    const std::shared_ptr<MenuRepository> menu = repository();
    const QString dish = QStringLiteral("dish-bac-xiu");
    runTask(menu->attachOptionGroup(dish, QStringLiteral("group-topping")));
    // The dish starts with one group: attaching makes 2, detaching brings it back to 1.
    QCOMPARE(runTask(menu->fetchDishOptionGroups(dish)).size(), 2);
    runTask(menu->detachOptionGroup(dish, QStringLiteral("group-topping")));
    QCOMPARE(runTask(menu->fetchDishOptionGroups(dish)).size(), 1);

    // The number of lines is taken first and later counts are measured against it, so the test
    // does not depend on how many lines the dish starts with.
    const qsizetype dishLinesBefore = runTask(menu->fetchDishRecipe(dish)).size();
    runTask(menu->saveDishRecipeLine(dish, QStringLiteral("inv-milk"), StockQuantity::decimal(0.25)));
    QList<DishRecipeLine> lines = runTask(menu->fetchDishRecipe(dish));
    QCOMPARE(lines.size(), dishLinesBefore + 1);
    QCOMPARE(lines.last().inventoryItemName, QStringLiteral("Sữa đặc"));
    QCOMPARE(lines.last().quantityRequired, StockQuantity::decimal(0.25));
    // The same stock item again replaces its amount.
    runTask(menu->saveDishRecipeLine(dish, QStringLiteral("inv-milk"), StockQuantity::whole(2)));
    lines = runTask(menu->fetchDishRecipe(dish));
    // Still one more than at the start, not two: saving "inv-milk" again did not add a line. The
    // amount goes from a decimal 0.25 to a whole 2, so its kind is replaced too.
    QCOMPARE(lines.size(), dishLinesBefore + 1);
    QCOMPARE(lines.last().quantityRequired, StockQuantity::whole(2));
    // Deleting goes by the line's own id, not the stock item's, which is why the list has to be
    // fetched before.
    runTask(menu->deleteDishRecipeLine(dish, lines.last().id));
    QCOMPARE(runTask(menu->fetchDishRecipe(dish)).size(), dishLinesBefore);

    const QString option = QStringLiteral("option-size-l");
    const qsizetype optionLinesBefore = runTask(menu->fetchOptionRecipe(option)).size();
    // A percentage line names no stock item, and it comes back with an empty item id.
    runTask(menu->saveOptionRecipeLine(option, QStringLiteral("PERCENT"), QString(), StockQuantity::whole(30)));
    const QList<OptionRecipeLine> optionLines = runTask(menu->fetchOptionRecipe(option));
    QCOMPARE(optionLines.size(), optionLinesBefore + 1);
    QCOMPARE(optionLines.last().consumeMode, QStringLiteral("PERCENT"));
    QCOMPARE(optionLines.last().inventoryItemId, QString());
    QCOMPARE(optionLines.last().quantityRequired, StockQuantity::whole(30));
  }

  // An option's "has_recipe" follows its lines: set by the first, cleared with the last.
  void anOptionsRecipeFlagFollowsItsLines() {
    const std::shared_ptr<MenuRepository> menu = repository();
    // Fetches the groups anew at each call, because the flag sits on the option inside its group
    // and an earlier copy would not show the change.
    const auto flagOf = [&](const QString& optionId) {
      for (const OptionGroup& group : runTask(menu->fetchOptionGroups(QStringLiteral("store-demo")))) {
        for (const MenuOption& option : group.options) {
          if (option.id == optionId) return option.hasRecipe;
        }
      }
      // An option that is not found also gives false. The check for true in the middle of the test
      // shows that the id exists, so the two checks for false do speak about the flag.
      return false;
    };
    const QString option = QStringLiteral("option-pearls");
    // Clears whatever lines the option starts with, so that the line saved below is its first.
    for (const OptionRecipeLine& line : runTask(menu->fetchOptionRecipe(option))) {
      runTask(menu->deleteOptionRecipeLine(option, line.id));
    }
    QVERIFY(!flagOf(option));
    runTask(menu->saveOptionRecipeLine(option, QStringLiteral("ABSOLUTE"), QStringLiteral("inv-sugar"),
                                       StockQuantity::whole(10)));
    QVERIFY(flagOf(option));
    const QList<OptionRecipeLine> lines = runTask(menu->fetchOptionRecipe(option));
    // Exactly one line, so the delete that follows removes the last one, which is the case under
    // test.
    QCOMPARE(lines.size(), 1);
    runTask(menu->deleteOptionRecipeLine(option, lines.first().id));
    QVERIFY(!flagOf(option));
  }

  // The stand-in refuses what the service refuses.
  void recipeLinesAreValidated_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    QTest::newRow("no quantity") << "/menu/items/dish-bac-xiu/recipes" << json{{"inventory_item_id", "inv-milk"}};
    // A quantity that is present but 0 is refused like an absent one.
    QTest::newRow("a quantity of 0") << "/menu/items/dish-bac-xiu/recipes"
                                     << json{{"inventory_item_id", "inv-milk"}, {"quantity_required", 0}};
    QTest::newRow("no stock item") << "/menu/items/dish-bac-xiu/recipes" << json{{"quantity_required", 1}};
    QTest::newRow("a stock item of no store") << "/menu/items/dish-bac-xiu/recipes"
                                              << json{{"inventory_item_id", "inv-none"}, {"quantity_required", 1}};
    QTest::newRow("an unknown mode") << "/menu/options/option-size-l/recipes"
                                     << json{{"quantity_required", 1}, {"consume_mode", "HALF"}};
  }
  void recipeLinesAreValidated() {
    QFETCH(QString, path);
    QFETCH(json, body);
    // Just 400 will do: `postStatus` gives 200 when the line is accepted and 0 when it throws an
    // HttpError without a reply.
    QCOMPARE(postStatus(path, body), 400);
  }

  // Each write runs, then the notifier's reload: the state holds the new list when it returns.
  // The notifier's own reload: with the menu's data group bound, the write's refresh of the group
  // rebuilds the lists instead.
  void aWriteAwaitsTheReload() {
    // Has to be a named object: a temporary would end with this statement and bind the group again
    // before the first write.
    const MenuDataGroupSetAside setAside;
    (void)runTask(fx->container->future(menuCategoriesProvider));
    // The task ends after the reload, so the state can be read right below without waiting for
    // anything.
    runTask(fx->container->notifier(menuCategoriesProvider).addMenuCategory(QStringLiteral("Sinh tố"), 5));
    const platform::AsyncValue<QList<MenuCategory>> state = fx->container->read(menuCategoriesProvider);
    QVERIFY(state.isData());
    QVERIFY(std::any_of(state.value().begin(), state.value().end(),
                        [](const MenuCategory& category) { return category.name == QStringLiteral("Sinh tố"); }));

    (void)runTask(fx->container->future(optionGroupsProvider));
    // Options have no notifier of their own. Adding one goes through the groups' notifier, and the
    // new option shows up inside its group.
    runTask(fx->container->notifier(optionGroupsProvider)
                .addMenuOption(QStringLiteral("group-topping"), QStringLiteral("Khúc bạch"), 7000));
    // Copied into a local, as the iterator found below points into this list and must not outlive
    // it.
    const QList<OptionGroup> groups = fx->container->read(optionGroupsProvider).value();
    const auto topping = std::find_if(groups.begin(), groups.end(), [](const OptionGroup& group) {
      return group.id == QStringLiteral("group-topping");
    });
    // Guards the next line, which follows the iterator.
    QVERIFY(topping != groups.end());
    QCOMPARE(topping->options.last().name, QStringLiteral("Khúc bạch"));
  }

  // A failed write reaches the caller and nothing reloads.
  void aFailedWriteDoesNotReload() {
    (void)runTask(fx->container->future(dishesProvider));
    // Forgets the GET of the first load. Without this the last check would find that request and
    // take it for a reload.
    fx->service().clearRequests();
    fx->service().queueReplies("PATCH", QStringLiteral("/menu/items/dish-bac-xiu"),
                               {Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("x"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(fx->container->notifier(dishesProvider)
                                                                    .editDish(QStringLiteral("dish-bac-xiu"), {},
                                                                              QStringLiteral("x"), {}, {}, 1)));
    QVERIFY(fx->service().requestsTo("GET", QStringLiteral("/stores/store-demo/menu/items")).isEmpty());
  }

  // A reload shows loading without the old list, ends in the error and never throws.
  void aReloadShowsLoadingAndKeepsItsError() {
    (void)runTask(fx->container->future(dishesProvider));
    // Queued after the first load has ended, so that the reload gets the error and not the load.
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/menu/items"),
                               {Reply::error(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("x"))});
    auto& notifier = fx->container->notifier(dishesProvider);
    // A QCoro task runs at once up to its first suspension, so the state is already loading when
    // the call returns. The event loop has not turned in between, so the answer cannot have
    // arrived yet.
    QCoro::Task<> reload = notifier.reloadDishes();
    const platform::AsyncValue<QList<Dish>> during = fx->container->read(dishesProvider);
    QVERIFY(during.isLoading());
    QVERIFY(!during.hasValue());
    // A task can be moved but not copied. The run returns normally although the service answered
    // 400: the error is found in the state alone.
    runTask(std::move(reload));
    const platform::AsyncValue<QList<Dish>> after = fx->container->read(dishesProvider);
    QVERIFY(after.hasError());
    QVERIFY(!after.hasValue());
  }

  // Two reloads answered out of order: the newer one's list stays.
  void anOlderReloadNeverLandsOverANewerOne() {
    (void)runTask(fx->container->future(menuCategoriesProvider));
    // Shared between the test and the route's handler, so the list lives as long as either of them
    // needs it.
    auto held = std::make_shared<QList<Responder>>();
    // Routed after the first load, which is answered as usual. From here on requests for the list
    // wait until the test answers them.
    fx->service().routeAsync("GET", QStringLiteral("/stores/:storeId/menu/categories"),
                             [held](const Request&, Responder responder) { held->push_back(responder); });
    auto& notifier = fx->container->notifier(menuCategoriesProvider);
    QCoro::Task<> older = notifier.reloadMenuCategories();
    // The first request has to arrive before the second reload starts. That makes index 0 the
    // older request and index 1 the newer.
    QTRY_COMPARE(held->size(), 1);
    QCoro::Task<> newer = notifier.reloadMenuCategories();
    QTRY_COMPARE(held->size(), 2);
    // Answered in reverse: the newer request first, then the older one, whose list would overwrite
    // the state if the last answer won.
    held->at(1).send(Reply::json({{"categories", json::array({{{"id", "newer"}}})}}));
    runTask(std::move(newer));
    held->at(0).send(Reply::json({{"categories", json::array({{{"id", "older"}}})}}));
    // The older reload still comes to its end; just its list is dropped.
    runTask(std::move(older));
    const platform::AsyncValue<QList<MenuCategory>> state = fx->container->read(menuCategoriesProvider);
    QVERIFY(state.isData());
    QCOMPARE(state.value().size(), 1);
    QCOMPARE(state.value().first().id, QStringLiteral("newer"));
  }

  // The word ACTIVE, in exactly this spelling, turns to INACTIVE. Anything else turns to ACTIVE,
  // be it an unknown word or "active" in small letters.
  void togglesSendTheOppositeStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("sent");
    QTest::newRow("active") << "ACTIVE"
                            << "INACTIVE";
    QTest::newRow("inactive") << "INACTIVE"
                              << "ACTIVE";
    QTest::newRow("another word") << "PAUSED"
                                  << "ACTIVE";
    QTest::newRow("lower case") << "active"
                                << "ACTIVE";
  }
  void togglesSendTheOppositeStatus() {
    QFETCH(QString, status);
    QFETCH(QString, sent);
    const json expected{{"status", sent.toStdString()}};
    // Built by hand with an id and a status. The toggle is expected to go by the status of the
    // object it is given, so the row can use words the service would not send.
    MenuCategory category;
    category.id = QStringLiteral("cat-coffee");
    category.status = status;
    runTask(fx->container->notifier(menuCategoriesProvider).toggleMenuCategoryStatus(category));
    // The notifier may fetch its list again after the write; `lastBody` looks at the PATCH to this
    // path alone.
    QCOMPARE(lastBody("PATCH", QStringLiteral("/menu/categories/cat-coffee/status")), expected);
    Dish dish;
    dish.id = QStringLiteral("dish-bac-xiu");
    dish.status = status;
    runTask(fx->container->notifier(dishesProvider).toggleDishStatus(dish));
    QCOMPARE(lastBody("PATCH", QStringLiteral("/menu/items/dish-bac-xiu/status")), expected);
    OptionGroup group;
    group.id = QStringLiteral("group-ice");
    group.status = status;
    runTask(fx->container->notifier(optionGroupsProvider).toggleOptionGroupStatus(group));
    QCOMPARE(lastBody("PATCH", QStringLiteral("/menu/option-groups/group-ice/status")), expected);
    MenuOption option;
    option.id = QStringLiteral("option-ice-less");
    option.status = status;
    // Toggled through the groups' notifier, like the adding of an option.
    runTask(fx->container->notifier(optionGroupsProvider).toggleMenuOptionStatus(option));
    QCOMPARE(lastBody("PATCH", QStringLiteral("/menu/options/option-ice-less/status")), expected);
  }

  // Without a store the lists fail with the no-store error and an add throws it before any
  // request; the families load by id all the same.
  void aStaffMemberWithoutAStore() {
    Staff staff = corvel::test::SignedInStandIn::demoStaff();
    // The staff member stays signed in and loses just the store, which separates this case from
    // having nobody signed in.
    staff.storeId = std::nullopt;
    fx->setCurrentStaff(staff);
    fx->service().clearRequests();
    // The failed builds retry on virtual time; the error shows at once.
    platform::VirtualScheduler scheduler;
    fx->container->setScheduler(scheduler);
    // The callbacks are empty because the test reads the states itself; listening is there to have
    // both lists watched while their builds fail.
    auto categories = fx->container->listen(menuCategoriesProvider, [](const auto&, const auto&) {});
    auto dishes = fx->container->listen(dishesProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(menuCategoriesProvider).hasError());
    QTRY_VERIFY(fx->container->read(dishesProvider).hasError());
    // The state keeps the error as an exception pointer, so it is thrown again to check its type.
    QVERIFY_THROWS_EXCEPTION(NoCurrentStoreError,
                             std::rethrow_exception(fx->container->read(menuCategoriesProvider).error()));
    QVERIFY_THROWS_EXCEPTION(NoCurrentStoreError, std::rethrow_exception(fx->container->read(dishesProvider).error()));
    QVERIFY_THROWS_EXCEPTION(
        NoCurrentStoreError,
        runTask(fx->container->notifier(optionGroupsProvider).addOptionGroup(QStringLiteral("x"), false, 0, 0)));
    // Covers the two lists and the refused add together. It has to stand before the next line,
    // which does send a request.
    QVERIFY(fx->service().requests().isEmpty());
    QCOMPARE(runTask(fx->container->future(dishOptionGroupsProvider(QStringLiteral("dish-milk-tea")))).size(), 3);
  }

  // With no staff member at all the load fails through its future with a StateError, here for the
  // option groups.
  void nobodySignedInIsAStateError() {
    fx->setCurrentStaff(std::nullopt);
    QVERIFY_THROWS_EXCEPTION(StateError, runTask(fx->container->future(optionGroupsProvider)));
  }

  // The init function binds the six to their session resets and to the menu's data group.
  void theProvidersAreBound() {
    // Called here although an earlier test may have bound the providers already; the count below
    // has to be six in either case.
    initMenu();
    const QList<platform::AnyProvider> group = providersForGroup(NhomDuLieu::thucDon);
    // A provider added to the group changes this count, and its name belongs in the list below.
    QCOMPARE(group.size(), 6);
    // The family is bound as a whole, without an id, so one binding stands for the option groups
    // of all dishes.
    QVERIFY(group.contains(platform::AnyProvider(dishOptionGroupsProvider)));
    const QStringList unbound = unboundSessionResets();
    // The resets are looked up by the providers' names as text. Being absent from the unbound ones
    // is the success, and the name doubles as the message of a failure.
    for (const char* name : {"menuCategoriesProvider", "dishesProvider", "optionGroupsProvider",
                             "dishOptionGroupsProvider", "dishRecipeProvider", "optionRecipeProvider"}) {
      QVERIFY2(!unbound.contains(QString::fromLatin1(name)), name);
    }
  }
};

CORVEL_TEST(MenuModelsTest);
CORVEL_TEST(MenuRepositoryTest);

#include "tst_menu_data.moc"
