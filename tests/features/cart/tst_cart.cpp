#include "app/features/tables/cart_line.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/client_order_id_keeper.h"
#include "app/features/tables/dish_options_sheet.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "platform/async/spawn.h"
#include "tests/support/json_metatype.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

// Makes the type known to Qt's meta-type system, which the QList<MenuOption> columns of the data
// tables rely on.
Q_DECLARE_METATYPE(corvel::MenuOption)

namespace {

// The id doubles as the name, and whatever is not set here keeps the defaults of Dish.
Dish dishOf(const QString& id, qint64 price) {
  Dish dish;
  dish.id = id;
  dish.name = id;
  dish.price = price;
  return dish;
}

// The delta is a double so that rows can pass fractions, NaN and huge values. Without a name the
// id stands in, which keeps label checks readable.
MenuOption optionOf(const QString& id, double delta = 0, const QString& name = {}) {
  MenuOption option;
  option.id = id;
  option.name = name.isEmpty() ? id : name;
  option.priceDelta = delta;
  return option;
}

CartLine lineOf(const Dish& dish, int quantity, QList<MenuOption> options = {}, const QString& note = {}) {
  return CartLine{dish, quantity, std::move(options), note};
}

}  // namespace

// A line's price, labels, key and JSON.
class CartLineTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The expected values hold for the line that derivedValues() builds: dish "d" at 30000, quantity
  // 2. QFETCH checks the column type, hence the explicit qint64 around the prices.
  void derivedValues_data() {
    QTest::addColumn<QList<MenuOption>>("options");
    QTest::addColumn<QString>("note");
    QTest::addColumn<qint64>("unitPrice");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("key");
    QTest::addColumn<json>("expected");
    QTest::newRow("bare") << QList<MenuOption>{} << "" << qint64(30000) << ""
                          << "d||" << json{{"menu_item_id", "d"}, {"quantity", 2}};
    // 2500.9 counts as 2500, so the unit price is 30000 + 2500 = 32500 and the line total 65000.
    QTest::newRow("a fractional delta is cut")
        << QList<MenuOption>{optionOf("o1", 2500.9, "Lớn")} << "" << qint64(32500) << "Lớn"
        << "d|o1|" << json{{"menu_item_id", "d"}, {"quantity", 2}, {"options", json::array({{{"option_id", "o1"}}})}};
    // The cut goes toward zero and is made per option: 5000 - 1000 gives 34000, while cutting the
    // sum 33999.3 at the end would give 33999. The label and the JSON keep the order in which the
    // options were given; just the key sorts the ids.
    QTest::newRow("a negative delta lowers, ids sorted in the key")
        << QList<MenuOption>{optionOf("o2", 5000, "Lớn"), optionOf("o1", -1000.7, "Ít đường")} << "ít đá"
        << qint64(34000) << "Lớn · Ít đường · ít đá"
        << "d|o1,o2|ít đá"
        << json{{"menu_item_id", "d"},
                {"quantity", 2},
                {"note", "ít đá"},
                {"options", json::array({{{"option_id", "o2"}}, {{"option_id", "o1"}}})}};
    // The key keeps both bars when there are no options, so a note cannot be mistaken for an
    // option id. The JSON leaves "options" out rather than sending an empty array.
    QTest::newRow("a note alone") << QList<MenuOption>{} << "không hành" << qint64(30000) << "không hành"
                                  << "d||không hành"
                                  << json{{"menu_item_id", "d"}, {"quantity", 2}, {"note", "không hành"}};
  }
  void derivedValues() {
    QFETCH(QList<MenuOption>, options);
    QFETCH(QString, note);
    QFETCH(qint64, unitPrice);
    QFETCH(QString, detail);
    QFETCH(QString, key);
    QFETCH(json, expected);
    const CartLine line = lineOf(dishOf(QStringLiteral("d"), 30000), 2, options, note);
    QCOMPARE(line.unitPrice(), unitPrice);
    QCOMPARE(line.lineTotal(), 2 * unitPrice);
    QCOMPARE(line.detailLabel(), detail);
    QCOMPARE(line.cartLineKey(), key);
    // The comparison covers the whole object, so an extra empty "note" or "options" would fail
    // too. The order of the options array counts; the order of the object's keys does not.
    QCOMPARE(line.toJson(), expected);
  }

  void aDeltaThatIsNoNumberAddsNothing() {
    // NaN and 1e300 have no qint64 value, and casting them in C++ is undefined behaviour, so they
    // must be caught before the cast. They add 0 and the valid option still counts: 100 + 0 + 0 +
    // 1 = 101.
    const CartLine line = lineOf(dishOf(QStringLiteral("d"), 100), 1,
                                 {optionOf("nan", std::nan("")), optionOf("huge", 1e300), optionOf("small", 1)});
    QCOMPARE(line.unitPrice(), 101);
  }
};

// Adding, merging and changing the quantities of the cart.
class CartModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The test adds quantity 1 first and 2 second, so {3} means the lines merged and {1, 2} that
  // they stayed apart, in the order of adding.
  void addingMergesLinesWithOneKey_data() {
    QTest::addColumn<QList<MenuOption>>("firstOptions");
    QTest::addColumn<QString>("firstNote");
    QTest::addColumn<QList<MenuOption>>("secondOptions");
    QTest::addColumn<QString>("secondNote");
    QTest::addColumn<QList<int>>("quantities");
    const MenuOption a = optionOf("a");
    const MenuOption b = optionOf("b");
    QTest::newRow("the same dish twice") << QList<MenuOption>{} << "" << QList<MenuOption>{} << "" << QList<int>{3};
    QTest::newRow("other notes") << QList<MenuOption>{} << "ít cay" << QList<MenuOption>{} << "" << QList<int>{1, 2};
    // Both lines get the key "d|a,b|" because the ids are sorted in it, so the order of tapping
    // does not split a dish in two lines.
    QTest::newRow("the same options tapped in another order")
        << QList<MenuOption>{a, b} << "" << QList<MenuOption>{b, a} << "" << QList<int>{3};
    QTest::newRow("other options") << QList<MenuOption>{a} << "" << QList<MenuOption>{b} << "" << QList<int>{1, 2};
  }
  void addingMergesLinesWithOneKey() {
    QFETCH(QList<MenuOption>, firstOptions);
    QFETCH(QString, firstNote);
    QFETCH(QList<MenuOption>, secondOptions);
    QFETCH(QString, secondNote);
    QFETCH(QList<int>, quantities);
    CartModel cart;
    const Dish dish = dishOf(QStringLiteral("d"), 10000);
    cart.addCartLine(lineOf(dish, 1, firstOptions, firstNote));
    cart.addCartLine(lineOf(dish, 2, secondOptions, secondNote));
    QList<int> held;
    for (const CartLine& line : cart.lines()) held.push_back(line.quantity);
    QCOMPARE(held, quantities);
    // A merge raises the quantity of the line already held and leaves its options in their first
    // order: a, b stays a, b after adding b, a.
    QCOMPARE(cart.lines().first().options, firstOptions);
    // The count adds up quantities, not lines, so it is 3 whether or not the two merged.
    QCOMPARE(cart.cartItemCount(), 3);
  }

  void quantitiesOfDishesWithOneOrSeveralLines() {
    CartModel cart;
    // The spy must be there before the first change, since the count at the end covers the adds as
    // well.
    QSignalSpy changed(&cart, &CartModel::changed);
    const Dish tea = dishOf(QStringLiteral("tea"), 20000);
    const Dish rice = dishOf(QStringLiteral("rice"), 50000);
    cart.addCartLine(lineOf(tea, 2));
    cart.addCartLine(lineOf(tea, 1, {}, QStringLiteral("ít đá")));
    cart.addCartLine(lineOf(rice, 3, {optionOf("egg", 6000)}));
    // Tea has two lines here, with and without a note, and then the quantity of the dish reads 0,
    // not 2 + 1 = 3. A dish that is not in the cart reads 0 as well, so 0 does not prove absence.
    QCOMPARE(cart.cartQuantityOf(tea), 0);
    QCOMPARE(cart.cartQuantityOf(rice), 3);
    QCOMPARE(cart.cartQuantityOf(dishOf(QStringLiteral("none"), 1)), 0);
    // With two lines it is not clear which one the new quantity is for, so the call changes
    // neither. Lines have to be changed through setLineQuantity in that case.
    cart.setDishQuantity(tea, 5);
    QCOMPARE(cart.lines()[0].quantity, 2);
    QCOMPARE(cart.lines()[1].quantity, 1);
    QCOMPARE(cart.cartItemCount(), 6);
    // The egg's 6000 is part of the rice's unit price, 56000, and counts once per portion: 60000 +
    // 168000 = 228000.
    QCOMPARE(cart.cartTotal(), 3 * 20000 + 3 * 56000);

    // Down to 0 removes the line; then the dish has one line again.
    cart.setLineQuantity(cart.lines()[1], 0);
    QCOMPARE(cart.lines().size(), 2);
    QCOMPARE(cart.cartQuantityOf(tea), 2);
    cart.setDishQuantity(tea, 4);
    QCOMPARE(cart.cartQuantityOf(tea), 4);
    // A quantity below 0 acts like 0 and removes the line, so no negative quantity reaches the
    // total.
    cart.setDishQuantity(rice, -1);
    QCOMPARE(cart.lines().size(), 1);
    QCOMPARE(cart.lines().first().item.id, QStringLiteral("tea"));
    // Three adds, one setLineQuantity and two setDishQuantity calls that took effect make 6. The
    // ignored setDishQuantity(tea, 5) sends no signal.
    QCOMPARE(changed.count(), 6);
  }
};

// The client order id of a send, on a manual clock.
class ClientOrderIdKeeperTest : public QObject {
  Q_OBJECT

  static json itemsOf(int quantity) {
    // The quantity goes to the tea alone while the rice stays at 1, so two calls with different
    // numbers differ in a single field of the items.
    return json::array({lineOf(dishOf(QStringLiteral("tea"), 20000), quantity).toJson(),
                        lineOf(dishOf(QStringLiteral("rice"), 50000), 1).toJson()});
  }

 private Q_SLOTS:
  // An id is reused while the same items are sent again within ten minutes and no reply has come.
  // Repeating the id is what lets a resend be recognised as the same order instead of a second
  // one.
  void reuseWithinTheWindow_data() {
    QTest::addColumn<int>("laterMs");
    QTest::addColumn<int>("secondQuantity");
    QTest::addColumn<bool>("replied");
    QTest::addColumn<bool>("same");
    QTest::newRow("same items, no reply") << 0 << 2 << false << true;
    QTest::newRow("9:59 later") << 599000 << 2 << false << true;
    // The window's end is outside it: 599000 ms still reuses the id, 600000 ms makes a new one.
    QTest::newRow("exactly 10:00 later") << 600000 << 2 << false << false;
    // A negative age counts as inside the window, so setting the clock back does not give a resend
    // a new id.
    QTest::newRow("9:59 earlier (clock set back)") << -599000 << 2 << false << true;
    QTest::newRow("after a reply") << 1000 << 2 << true << false;
    QTest::newRow("one quantity changed") << 1000 << 3 << false << false;
  }
  void reuseWithinTheWindow() {
    QFETCH(int, laterMs);
    QFETCH(int, secondQuantity);
    QFETCH(bool, replied);
    QFETCH(bool, same);
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    int made = 0;
    // The source counts up, so a new id can never equal an earlier one and comparing ids is enough
    // to see whether the keeper reused one.
    ClientOrderIdKeeper keeper(clock, [&made] { return QStringLiteral("id-%1").arg(++made); });
    const QString first = keeper.idFor(itemsOf(2));
    QCOMPARE(first, QStringLiteral("id-1"));
    // Forgetting comes before the second idFor(); the items and the time alone would otherwise
    // still allow reuse, as the row is just one second later.
    if (replied) keeper.forget(first);
    clock.advance(std::chrono::milliseconds(laterMs));
    QCOMPARE(keeper.idFor(itemsOf(secondQuantity)) == first, same);
  }

  void everyReuseMovesTheWindowOn() {
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    int made = 0;
    ClientOrderIdKeeper keeper(clock, [&made] { return QStringLiteral("id-%1").arg(++made); });
    const QString id = keeper.idFor(itemsOf(1));
    // Three steps of 6 minutes reach 18 minutes after the first use. A window counted from the
    // making of the id would end during the second step, at 12 minutes; it holds because it counts
    // from the last use.
    for (int step = 0; step < 3; ++step) {
      clock.advance(std::chrono::minutes(6));
      QCOMPARE(keeper.idFor(itemsOf(1)), id);
    }
    // Forgetting an id other than the held one has no effect, so a late reply to an older send
    // cannot drop the id of the current one.
    keeper.forget(QStringLiteral("another id"));
    QCOMPARE(keeper.idFor(itemsOf(1)), id);
    QCOMPARE(keeper.entry()->lastUsed, clock.now());
  }

  void theDefaultSourceMakesUuids() {
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    ClientOrderIdKeeper keeper(clock);
    const QString id = keeper.idFor(itemsOf(1));
    QCOMPARE(id.size(), 36);
    // In the 8-4-4-4-12 text form without braces, 36 characters long, index 14 is the first digit
    // of the third group, which holds the UUID version: 4 means random.
    QCOMPARE(id[14], QLatin1Char('4'));
  }
};

// The choices of the options sheet.
class DishOptionsChoiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The chosen ids are listed oldest first. That order decides which one gives way when the group
  // is full.
  void anOptionalGroupTap_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<qint64>("maxSelect");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("up to 2: the oldest goes") << QStringList{"A", "B"} << "C" << qint64(2) << QStringList{"B", "C"};
    // The group is full here, yet nothing is pushed out: a tap on a chosen option takes it off
    // before the limit matters.
    QTest::newRow("a chosen one is unchosen") << QStringList{"B", "C"} << "B" << qint64(2) << QStringList{"C"};
    QTest::newRow("0 is unlimited") << QStringList{"A", "B", "C"} << "D" << qint64(0)
                                    << QStringList{"A", "B", "C", "D"};
    QTest::newRow("below 0 is unlimited") << QStringList{"A"} << "B" << qint64(-1) << QStringList{"A", "B"};
    QTest::newRow("up to 1 swaps") << QStringList{"A"} << "B" << qint64(1) << QStringList{"B"};
  }
  void anOptionalGroupTap() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, tapped);
    QFETCH(qint64, maxSelect);
    QFETCH(QStringList, after);
    QCOMPARE(optionalGroupChoice(chosen, tapped, maxSelect), after);
  }

  void theOptionsFollowTheGroupsNotTheTaps() {
    OptionGroup first;
    first.id = QStringLiteral("g1");
    first.options = {optionOf("o1"), optionOf("o2")};
    OptionGroup second;
    second.id = QStringLiteral("g2");
    second.options = {optionOf("o3"), optionOf("o4", 5000)};
    // The taps came as o4, o3, and the result still lists o3 first, as the group does. "gone"
    // matches no group and is dropped, so a stale choice cannot reach the order.
    const ChosenOptionIds chosen{
        {QStringLiteral("g2"), {"o4", "o3"}}, {QStringLiteral("g1"), {"o2"}}, {"gone", {"o9"}}};
    const QList<MenuOption> options = chosenOptions({first, second}, chosen);
    QStringList ids;
    for (const MenuOption& option : options) ids.push_back(option.id);
    QCOMPARE(ids, (QStringList{"o2", "o3", "o4"}));
    // The delta is cut before multiplying: (30000 + 5000) * 3 = 105000. Cutting at the end would
    // give 105002.
    QCOMPARE(optionsSheetTotal(30000, {optionOf("o", 5000.7)}, 3), 105000);
  }

  void pillTexts_data() {
    QTest::addColumn<double>("delta");
    QTest::addColumn<bool>("showPrice");
    QTest::addColumn<QString>("text");
    QTest::newRow("a price shown") << 5000.0 << true << "Trân châu +5.000đ";
    QTest::newRow("a fraction cut") << 12500.9 << true << "Trân châu +12.500đ";
    QTest::newRow("prices not shown") << 5000.0 << false << "Trân châu";
    QTest::newRow("no delta") << 0.0 << true << "Trân châu";
    QTest::newRow("a negative delta") << -2000.0 << true << "Trân châu";
    // 0.9 is cut to 0 and then treated as no delta, so the pill never reads "+0đ".
    QTest::newRow("below one đồng") << 0.9 << true << "Trân châu";
  }
  void pillTexts() {
    QFETCH(double, delta);
    QFETCH(bool, showPrice);
    QFETCH(QString, text);
    QCOMPARE(optionPillText(optionOf("t", delta, QStringLiteral("Trân châu")), showPrice), text);
  }
};

namespace {

using SheetResult = std::shared_ptr<std::optional<std::optional<CartLine>>>;

// The outer optional is filled once the sheet has closed; the inner one holds the line, or nothing
// when the user gave up. The dish and the shared pointer are taken by value because the coroutine
// goes on after its caller has returned.
QCoro::Task<> recordSheet(QWidget* context, Dish dish, SheetResult out) {
  *out = co_await showDishOptionsSheet(context, std::move(dish));
}

json optionJson(const char* id, const char* name, int delta, const char* status = "ACTIVE") {
  return json{{"id", id}, {"name", name}, {"price_delta", delta}, {"status", status}};
}

// A size (required), a topping (optional, up to 2), extras (optional, no limit) listed before
// the size, and a group out of use.
json testGroups() {
  // "required" is missing from the extras and "status" from the groups in use, so the tests also
  // cover the defaults: optional and active. The topping stands before the size so that the form's
  // order and the reply's order differ.
  return json::array({
      {{"id", "g-top"},
       {"name", "Topping"},
       {"required", false},
       {"max_select", 2},
       {"options", json::array({optionJson("t1", "Pearls", 5000), optionJson("t2", "Jelly", 0),
                                optionJson("t3", "Pudding", 8000, "INACTIVE")})}},
      {{"id", "g-size"},
       {"name", "Size"},
       {"required", true},
       {"max_select", 1},
       {"options", json::array({optionJson("s1", "Small", 0), optionJson("s2", "Large", 10000)})}},
      {{"id", "g-extra"},
       {"name", "Extras"},
       {"max_select", 0},
       {"options", json::array({optionJson("e1", "Egg", 6000)})}},
      {{"id", "g-off"}, {"name", "Off"}, {"status", "INACTIVE"}, {"options", json::array({optionJson("x1", "X", 0)})}},
  });
}

}  // namespace

// The options sheet on screen, over the stand-in.
class DishOptionsSheetTest : public QObject {
  Q_OBJECT

  static DishOptionsSheet* sheetOnTop(ScreenFixture& f) {
    // Gives null while the route is opening or shows a snapshot, so polling with QTRY_VERIFY goes
    // on once the real sheet can be used. Tests must wait for it before using the pointer.
    ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
    if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
    return qobject_cast<DishOptionsSheet*>(route->surface());
  }

  // Opens the sheet for a dish whose groups the stand-in answers with `groups` (none: as seeded).
  static SheetResult open(ScreenFixture& f, const Dish& dish, std::optional<Reply> groups) {
    // The reply has to be queued before the sheet is spawned, since the sheet may ask for its
    // groups as soon as it starts.
    if (groups)
      f.standIn.service().queueReplies("GET", QStringLiteral("/menu/items/") + dish.id + "/options", {*groups});
    auto result = std::make_shared<std::optional<std::optional<CartLine>>>();
    platform::spawn(recordSheet(f.window.get(), dish, result), QStringLiteral("[test] "));
    return result;
  }

  static QString addLabel(DishOptionsSheet* sheet) {
    return sheet->findChild<PrimaryButton*>(QStringLiteral("dish-options-add"))->text();
  }
  static QString errorShown(DishOptionsSheet* sheet) {
    // The label is judged by its visibility within the sheet, so a hidden label gives an empty
    // text whatever it still holds.
    auto* label = sheet->findChild<PlainLabel*>(QStringLiteral("dish-options-error"));
    return label->isVisibleTo(sheet) ? label->text() : QString();
  }

 private Q_SLOTS:
  // Qt Test runs this slot once before the others, so the test CA is set up before the first
  // fixture exists.
  void initTestCase() { test::trustTestCa(); }

  void theFormListsRequiredGroupsFirst() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    (void)open(f, dishOf(QStringLiteral("dish-x"), 30000), Reply::json({{"option_groups", testGroups()}}));
    QTRY_VERIFY(sheetOnTop(f) && !sheetOnTop(f)->shownGroups().isEmpty());
    DishOptionsSheet* sheet = sheetOnTop(f);
    QVERIFY(sheet->width() <= DishOptionsSheet::maxWidth);
    QStringList order;
    QStringList chips;
    // The prefix ends in "g-", which keeps the nested "option-group-chip" objects out of the
    // matches. findChildren gives the sections in child order, and that is what the order check
    // below rests on.
    for (auto* section : sheet->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^option-group-g-")))) {
      order.push_back(section->objectName());
      chips.push_back(section->findChild<StatusChip*>(QStringLiteral("option-group-chip"))->label());
    }
    // The required group moves to the front and the rest keep the reply's order. The group that is
    // out of use gets no section at all.
    QCOMPARE(order, (QStringList{"option-group-g-size", "option-group-g-top", "option-group-g-extra"}));
    QCOMPARE(chips, (QStringList{"Required", "Optional · up to 2", "Optional"}));
    QCOMPARE(sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-s2"))->text(), QStringLiteral("Large"));
    // The price is written with a dot and đ in the English locale too; the locale changes the
    // words around it.
    QCOMPARE(sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-t1"))->text(),
             QStringLiteral("Pearls +5.000đ"));
    QCOMPARE(sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-t2"))->text(), QStringLiteral("Jelly"));
    QVERIFY(!sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-t3")));
    QVERIFY(!sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-x1")));
  }

  // The total follows every change; the line's options come in the reply's order of the groups.
  void addGivesTheLine() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    SheetResult result =
        open(f, dishOf(QStringLiteral("dish-x"), 30000), Reply::json({{"option_groups", testGroups()}}));
    QTRY_VERIFY(sheetOnTop(f) && !sheetOnTop(f)->shownGroups().isEmpty());
    DishOptionsSheet* sheet = sheetOnTop(f);
    QCOMPARE(addLabel(sheet), QStringLiteral("Add · 30.000đ"));
    QVERIFY(f.click(QStringLiteral("option-pill-s1")));
    QVERIFY(f.click(QStringLiteral("option-pill-t1")));
    QVERIFY(sheet->findChild<OptionChoicePill*>(QStringLiteral("option-pill-s1"))->isChosen());
    auto* stepper = sheet->findChild<QuantityStepper*>(QStringLiteral("dish-options-quantity"));
    // One portion is the least a line can have, so minus is off from the start.
    QVERIFY(!stepper->minusButton()->isEnabled());
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    QCOMPARE(stepper->value(), 3);
    // Small adds 0 and Pearls 5000, so three portions cost (30000 + 5000 + 0) * 3 = 105000.
    QCOMPARE(addLabel(sheet), QStringLiteral("Add · 105.000đ"));
    QVERIFY(f.type(QStringLiteral("dish-options-note"), QStringLiteral("  less ice  ")));
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    // This waits for the sheet to close; the next check tells an added line from a cancelled
    // sheet. The inner value must be checked before it is dereferenced.
    QTRY_VERIFY(result->has_value());
    QVERIFY(result->value().has_value());
    const CartLine line = *result->value();
    QCOMPARE(line.quantity, 3);
    QCOMPARE(line.note, QStringLiteral("less ice"));
    QCOMPARE(line.options.size(), 2);
    // The topping group comes first in the reply, though the form shows the size first.
    QCOMPARE(line.options[0].id, QStringLiteral("t1"));
    QCOMPARE(line.options[1].id, QStringLiteral("s1"));
  }

  // The missing-choice message stays through other changes and goes with the next required tap;
  // tapping the chosen option of a required group keeps it.
  void aMissingRequiredChoice() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    SheetResult result =
        open(f, dishOf(QStringLiteral("dish-x"), 30000), Reply::json({{"option_groups", testGroups()}}));
    QTRY_VERIFY(sheetOnTop(f) && !sheetOnTop(f)->shownGroups().isEmpty());
    DishOptionsSheet* sheet = sheetOnTop(f);
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QCOMPARE(errorShown(sheet), QStringLiteral("Choose Size first."));
    // Jelly belongs to an optional group, so it cannot clear the message, and neither can the
    // stepper or the note that follow.
    QVERIFY(f.click(QStringLiteral("option-pill-t2")));
    QTest::mouseClick(sheet->findChild<QuantityStepper*>()->plusButton(), Qt::LeftButton);
    QVERIFY(f.type(QStringLiteral("dish-options-note"), QStringLiteral("x")));
    QCOMPARE(errorShown(sheet), QStringLiteral("Choose Size first."));
    QVERIFY(f.click(QStringLiteral("option-pill-s2")));
    // The second tap would unselect the option in an optional group. A required group keeps it, so
    // once a choice is made it cannot become empty again.
    QVERIFY(f.click(QStringLiteral("option-pill-s2")));
    QCOMPARE(errorShown(sheet), QString());
    QCOMPARE(sheet->chosenOptionIds().value(QStringLiteral("g-size")), QStringList{"s2"});

    // The size is chosen by now, so Add gets as far as the note's length. The message counts 501,
    // not 502, which shows that the typing replaced the earlier "x".
    QVERIFY(f.type(QStringLiteral("dish-options-note"), QString(501, QLatin1Char('n'))));
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QCOMPARE(errorShown(sheet), QStringLiteral("Too long: at most 500 characters (you have 501)."));
    QVERIFY(!result->has_value());
  }

  void aRequiredGroupWithoutActiveOptionsAlwaysStops() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    const json groups = json::array({{{"id", "g-milk"},
                                      {"name", "Milk"},
                                      {"required", true},
                                      {"options", json::array({optionJson("m1", "Oat", 0, "INACTIVE")})}}});
    SheetResult result = open(f, dishOf(QStringLiteral("dish-x"), 30000), Reply::json({{"option_groups", groups}}));
    QTRY_VERIFY(sheetOnTop(f) && !sheetOnTop(f)->shownGroups().isEmpty());
    // The group is listed although its one option is inactive, so there is no pill to tap and the
    // requirement cannot be met.
    QVERIFY(!sheetOnTop(f)->findChild<OptionChoicePill*>());
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    // A second press is stopped just like the first; the message already on show does not let it
    // through.
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QCOMPARE(errorShown(sheetOnTop(f)), QStringLiteral("Choose Milk first."));
    QVERIFY(!result->has_value());
  }

  // A dish without groups (as seeded) shows the quantity and the note; Add gives a bare line.
  void aDishWithoutGroups() {
    ScreenFixture f;
    SheetResult result = open(f, dishOf(QStringLiteral("dish-mooncake"), 50000), std::nullopt);
    // shownGroups() stays empty for this dish and cannot signal that loading is over, so the wait
    // is for the form to be visible.
    QTRY_VERIFY(sheetOnTop(f) && sheetOnTop(f)->findChild<QWidget*>(QStringLiteral("dish-options-form"))->isVisible());
    QVERIFY(!sheetOnTop(f)->findChild<StatusChip*>());
    QCOMPARE(addLabel(sheetOnTop(f)), QStringLiteral("Thêm · 50.000đ"));
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QTRY_VERIFY(result->has_value());
    // Neither "options" nor "note" is in the JSON, so a dish added as it stands is sent with its
    // id and quantity alone.
    QCOMPARE(result->value()->toJson(), (json{{"menu_item_id", "dish-mooncake"}, {"quantity", 1}}));
  }

  // Groups that fail to load keep the loader and only Cancel works; Cancel and Escape give
  // nothing.
  void failedGroupsAndClosingWithoutALine() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    SheetResult result = open(f, dishOf(QStringLiteral("dish-x"), 30000),
                              Reply::error(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("x")));
    QTRY_VERIFY(sheetOnTop(f));
    DishOptionsSheet* sheet = sheetOnTop(f);
    QTRY_VERIFY(sheet->findChild<QWidget*>(QStringLiteral("dish-options-loading"))->isVisible());
    // Gives the failed reply time to be handled. Without it the check on Add could pass merely
    // because the groups were still loading.
    f.settle();
    QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("dish-options-add"))->isEnabled());
    QVERIFY(f.click(QStringLiteral("dish-options-cancel")));
    QTRY_VERIFY(result->has_value());
    // The sheet has finished, so the outer optional is set, and the empty inner one says that
    // there is no line.
    QVERIFY(!result->value().has_value());

    SheetResult escaped = open(f, dishOf(QStringLiteral("dish-mooncake"), 50000), std::nullopt);
    QTRY_VERIFY(sheetOnTop(f));
    // The key goes to the route that holds the sheet. The wait above matters because sheetOnTop()
    // ignores a route that is still opening.
    QTest::keyClick(OverlayHost::of(f.window.get())->topRoute(), Qt::Key_Escape);
    QTRY_VERIFY(escaped->has_value());
    QVERIFY(!escaped->value().has_value());
  }
};

// The stepper keeps no value of its own.
class QuantityStepperTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pressesAskForTheNextValue() {
    QList<int> asked;
    QuantityStepper stepper(
        1, [&asked](int value) { asked.push_back(value); }, 1);
    QVERIFY(!stepper.minusButton()->isEnabled());
    stepper.plusButton()->click();
    // The press reported 2 to the callback but left the value at 1; the owner has to confirm it
    // with setValue().
    QCOMPARE(stepper.value(), 1);
    stepper.setValue(2);
    QVERIFY(stepper.minusButton()->isEnabled());
    stepper.minusButton()->click();
    // Two presses gave two calls, 2 and then 1. The setValue(2) between them made no call, so an
    // owner can answer the callback with setValue() without a loop.
    QCOMPARE(asked, (QList<int>{2, 1}));
  }
};

CORVEL_TEST(CartLineTest);
CORVEL_TEST(CartModelTest);
CORVEL_TEST(ClientOrderIdKeeperTest);
CORVEL_TEST(DishOptionsChoiceTest);
CORVEL_TEST(DishOptionsSheetTest);
CORVEL_TEST(QuantityStepperTest);

#include "tst_cart.moc"
