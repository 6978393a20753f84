#include "app/features/menu/menu_providers.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/dish_options_sheet.h"
#include "app/features/tables/dish_row.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/features/tables/session_cart_line_row.h"
#include "app/features/tables/session_cart_sheet.h"
#include "app/features/tables/table_order_cart_panel.h"
#include "app/features/tables/table_order_screen.h"
#include "app/features/tables/tables_providers.h"
#include "app/ui/app_text_field.h"
#include "app/ui/elided_label.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "tests/features/cart/table_order_fixture.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace corvel;
using namespace corvel::test::order;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

// The height stays at 800 and the width varies, since the width decides the layout.
ScreenOptions englishAt(int width) {
  return ScreenOptions{.size = QSize(width, 800), .locale = QLocale(QLocale::English)};
}

// Keeps the order of the dishes, so comparing two id lists also checks the sequence on the screen.
QStringList dishIds(const QList<Dish>& dishes) {
  QStringList ids;
  for (const Dish& dish : dishes) ids.push_back(dish.id);
  return ids;
}

// Gives null when no row with that name exists, for example when a long list has not built it.
DishRow* rowOf(TableOrderScreen* screen, const QString& dishId) {
  return screen->findChild<DishRow*>(QStringLiteral("dish-row-") + dishId);
}

// A missing label yields a text with its key instead of a null access, so a failed comparison says
// which widget was absent.
QString labelText(ScreenFixture& f, const QString& key) {
  auto* label = f.find<QLabel>(key);
  return label ? label->text() : QStringLiteral("<none: %1>").arg(key);
}

// Missing and hidden both count as not shown. isVisible() also needs visible parents, so a label
// inside a hidden panel is reported as hidden too.
bool shownNow(ScreenFixture& f, const QString& key) {
  QWidget* widget = f.find(key);
  return widget && widget->isVisible();
}

// Gives the T shown by the topmost modal route, or null while there is no such route or it can't
// be used yet. Used inside QTRY_VERIFY, it therefore waits for the sheet to finish opening before
// the test clicks in it.
template <typename T>
T* onTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  // During opening or while a snapshot stands in for the surface, the real widgets are not yet
  // what the user would press.
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  // The T may be a descendant of the surface or the surface itself; descendants are tried first.
  return route->surface()->findChild<T*>() ? route->surface()->findChild<T*>() : qobject_cast<T*>(route->surface());
}

// Hundreds of dishes of the demo store on sale, "Món 0" to "Món 299", in place of its menu.
void seedLongMenu(ScreenFixture& f) {
  // The price carries the index, so a row can be matched to its dish: dish 299 costs 10000 + 299 =
  // 10299.
  json dishes = json::array();
  for (int i = 0; i < 300; ++i) {
    dishes.push_back({{"id", "d-" + std::to_string(i)},
                      {"store_id", "store-demo"},
                      {"category_id", "cat-coffee"},
                      {"name", "Món " + std::to_string(i)},
                      {"price", 10000 + i},
                      {"status", "ACTIVE"}});
  }
  // Replaces the whole menu, so a test must call this before it opens the screen.
  f.standIn->state().data()["menu_items"] = std::move(dishes);
}

// In the order the screen lists them, since QStringList compares position by position.
const QStringList allOnSale{"dish-iced-milk-coffee", "dish-black-coffee", "dish-bac-xiu", "dish-peach-tea",
                            "dish-milk-tea",         "dish-broken-rice",  "dish-mooncake"};

}  // namespace

// The order screen over the stand-in's demo menu and session 3 (one order of 3 items, 95.000đ).
class TableOrderScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // Wide from 600 (tiles at most 280 × 116 and the cart panel, 216 wide below the desktop width
  // and 370 from it), else the list card and no panel.
  void theLayoutFollowsTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("panelWidth");
    // The widths come in pairs on either side of a limit: 599 and 600 for the wide layout, 1023
    // and 1024 for the panel width. An off-by-one in either comparison fails a row.
    QTest::newRow("599") << 599 << false << 0;
    QTest::newRow("600") << 600 << true << 216;
    QTest::newRow("1023") << 1023 << true << 216;
    QTest::newRow("1024") << 1024 << true << 370;
  }
  void theLayoutFollowsTheWidth() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(int, panelWidth);
    ScreenFixture f(englishAt(width));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    f.settle();
    QCOMPARE(screen->isWideLayout(), wide);
    QCOMPARE(shownNow(f, QStringLiteral("order-cart-panel")), wide);
    if (wide) QCOMPARE(f.find(QStringLiteral("order-cart-panel"))->width(), panelWidth);
    // The bar is absent in the narrow layout too, because the cart is still empty.
    QVERIFY(!shownNow(f, QStringLiteral("order-cart-bar")));
    DishRow* row = rowOf(screen, QStringLiteral("dish-bac-xiu"));
    QCOMPARE(row->isTile(), wide);
    if (wide) {
      // The width is only bounded, as tiles share the room in the grid, while the height must
      // match exactly.
      QTRY_VERIFY(row->width() <= TableOrderScreen::tileMaxWidth);
      QCOMPARE(row->height(), DishRow::tileHeight);
    }
    // The label is read in the narrow layout as well, where the panel exists but is hidden;
    // labelText doesn't ask for visibility.
    QCOMPARE(labelText(f, QStringLiteral("order-cart-title")), QStringLiteral("Cart · Table 3"));
    QCOMPARE(f.find<ElidedLabel>(QStringLiteral("order-title"))->text(), QStringLiteral("Order · Table 3"));
  }

  // A resize across 600 moves the same rows; the cart and the search text stay.
  void switchingLayoutsKeepsTheCartAndTheSearch() {
    ScreenFixture f(englishAt(1280));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    QVERIFY(typeSearch(f, QStringLiteral("trà")));
    addToCart(screen, QStringLiteral("dish-peach-tea"), 2);
    // The pointer is kept to compare after the resize: an equal pointer proves that the row was
    // moved and not built again.
    DishRow* row = rowOf(screen, QStringLiteral("dish-peach-tea"));
    f.resize(QSize(390, 800));
    QTRY_VERIFY(!screen->isWideLayout());
    QCOMPARE(rowOf(screen, QStringLiteral("dish-peach-tea")), row);
    QVERIFY(!row->isTile());
    QCOMPARE(f.find<AppTextField>(QStringLiteral("order-search"))->text(), QStringLiteral("trà"));
    // The two teas match "trà". Checking the shown dishes as well as the field proves that the
    // filter still applies and not just that its text survived.
    QCOMPARE(dishIds(screen->shownDishes()), (QStringList{"dish-peach-tea", "dish-milk-tea"}));
    QVERIFY(shownNow(f, QStringLiteral("order-cart-bar")));
    QCOMPARE(labelText(f, QStringLiteral("order-cart-bar-count")), QStringLiteral("2 items"));
    f.resize(QSize(1280, 800));
    QTRY_VERIFY(screen->isWideLayout());
    QCOMPARE(screen->cart()->cartItemCount(), 2);
    QVERIFY(rowOf(screen, QStringLiteral("dish-peach-tea"))->isTile());
  }

  // Only dishes on sale; the search is trimmed and lower-cased, letters with diacritics stay as
  // they are; the chips are "All" and the active categories, and a chip keeps only its dishes.
  void searchAndCategories_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything on sale, an inactive category's dish too") << QString() << QString() << allOnSale;
    // Trimmed and lower-cased, the query becomes "cà phê", which finds two coffees. The next row
    // drops the diacritics and must find none.
    QTest::newRow("blanks and capitals") << QStringLiteral("  CÀ PHÊ ") << QString()
                                         << QStringList{"dish-iced-milk-coffee", "dish-black-coffee"};
    QTest::newRow("no folding of diacritics") << QStringLiteral("ca phe") << QString() << QStringList{};
    QTest::newRow("a category") << QString() << QStringLiteral("cat-tea")
                                << QStringList{"dish-peach-tea", "dish-milk-tea"};
    QTest::newRow("a category and a search")
        << QStringLiteral("sữa") << QStringLiteral("cat-coffee") << QStringList{"dish-iced-milk-coffee"};
    QTest::newRow("the inactive dish is never found") << QStringLiteral("phở") << QString() << QStringList{};
  }
  void searchAndCategories() {
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(QStringList, shown);
    ScreenFixture f(englishAt(1280));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    // An absent chip proves something only once the chips are there, so a chip of an active
    // category is awaited before the inactive one is looked for.
    QTRY_VERIFY(shownNow(f, QStringLiteral("category-chip-cat-food")));
    QVERIFY(!f.find(QStringLiteral("category-chip-cat-seasonal")));
    if (!query.isEmpty()) QVERIFY(typeSearch(f, query));
    if (!category.isEmpty()) QVERIFY(f.click(QStringLiteral("category-chip-") + category));
    // An empty id stands for "All", so the rows without a category expect an empty selection.
    QCOMPARE(screen->selectedCategoryId(), category);
    QCOMPARE(dishIds(screen->shownDishes()), shown);
    QCOMPARE(shownNow(f, QStringLiteral("order-no-dishes")), shown.isEmpty());
    QCOMPARE(f.find<OptionChoicePill>(QStringLiteral("category-chip-all"))->isChosen(), category.isEmpty());
    if (!category.isEmpty()) {
      QVERIFY(f.find<OptionChoicePill>(QStringLiteral("category-chip-") + category)->isChosen());
      // A second press on the chosen chip must not toggle it off; only "All" clears the category
      // here.
      QVERIFY(f.click(QStringLiteral("category-chip-") + category));
      QCOMPARE(screen->selectedCategoryId(), category);
      QVERIFY(f.click(QStringLiteral("category-chip-all")));
      QCOMPARE(screen->selectedCategoryId(), QString());
    }
  }

  // "+" on a dish without option groups adds one at once and turns into a stepper of that line;
  // stepping to 0 brings "+" back, and so does a second line of the dish.
  void plusBecomesTheStepper() {
    ScreenFixture f(englishAt(1280));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    DishRow* row = rowOf(screen, QStringLiteral("dish-mooncake"));
    // The row holds both widgets all the time and switches their visibility, so these pointers
    // stay usable through the whole test.
    auto* plus = row->findChild<QWidget*>(QStringLiteral("dish-add"));
    auto* stepper = row->findChild<QuantityStepper*>(QStringLiteral("dish-quantity"));
    QVERIFY(plus->isVisible() && !stepper->isVisible());
    QTest::mouseClick(plus, Qt::LeftButton);
    // The first add is awaited, while the stepper's changes below are checked straight after the
    // click.
    QTRY_COMPARE(screen->cart()->cartItemCount(), 1);
    QVERIFY(!plus->isVisible() && stepper->isVisible());
    QCOMPARE(stepper->value(), 1);
    // Minus must work at 1, since stepping down to 0 is how the line is removed from the row.
    QVERIFY(stepper->minusButton()->isEnabled());
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    QCOMPARE(screen->cart()->lines().first().quantity, 2);
    // Two mooncakes at 50.000đ each.
    QCOMPARE(labelText(f, QStringLiteral("order-cart-total")), QStringLiteral("100.000đ"));
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    // The quantity goes from 2 to 1 and then to 0. At 0 the line leaves the cart instead of
    // staying with no quantity.
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    QVERIFY(screen->cart()->isEmpty());
    QVERIFY(plus->isVisible() && !stepper->isVisible());
    QVERIFY(shownNow(f, QStringLiteral("order-cart-empty")));
    QVERIFY(!f.find(QStringLiteral("order-send"))->isEnabled());

    addToCart(screen, QStringLiteral("dish-mooncake"), 1);
    // The note makes this a line of its own rather than raising the first to 2. One stepper could
    // not stand for two lines, so the row goes back to "+".
    addToCart(screen, QStringLiteral("dish-mooncake"), 1, QStringLiteral("cut in four"));
    QVERIFY(plus->isVisible() && !stepper->isVisible());
    QTRY_COMPARE(screen->findChildren<CartLineRow*>().size(), 2);
  }

  // "+" on a dish with active option groups, and a tap on any row, open the options sheet; its
  // line goes into the cart.
  void theOptionsSheetFillsTheCart() {
    ScreenFixture f(englishAt(1280));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    DishRow* coffee = rowOf(screen, QStringLiteral("dish-bac-xiu"));
    auto* hint = coffee->findChild<DishOptionGroupsHint*>();
    // The hint is awaited because it depends on the dish's option groups, which are loaded
    // separately from the dish.
    QTRY_COMPARE(hint->text(), QStringLiteral("1 option groups"));
    QCOMPARE(rowOf(screen, QStringLiteral("dish-mooncake"))->findChild<DishOptionGroupsHint*>()->text(), QString());
    QTest::mouseClick(coffee->findChild<QWidget*>(QStringLiteral("dish-add")), Qt::LeftButton);
    // Waits for the groups as well as for the sheet; otherwise the option pill clicked next might
    // not exist yet.
    QTRY_VERIFY(onTop<DishOptionsSheet>(f) && !onTop<DishOptionsSheet>(f)->shownGroups().isEmpty());
    QVERIFY(f.click(QStringLiteral("option-pill-option-sugar-50")));
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QTRY_COMPARE(screen->cart()->lines().size(), 1);
    QCOMPARE(screen->cart()->lines().first().detailLabel(), QStringLiteral("50% đường"));

    // A tap on the row of a dish without groups opens the sheet too.
    QTRY_VERIFY(!OverlayHost::of(f.window.get())->topRoute());
    DishRow* cake = rowOf(screen, QStringLiteral("dish-mooncake"));
    // The point near the left edge lands on the row itself and not on its "+" button, which would
    // add the cake without a sheet.
    QTest::mouseClick(cake, Qt::LeftButton, {}, QPoint(20, cake->height() / 2));
    QTRY_VERIFY(onTop<DishOptionsSheet>(f));
    QCOMPARE(onTop<DishOptionsSheet>(f)->dish().id, QStringLiteral("dish-mooncake"));
    QVERIFY(f.click(QStringLiteral("dish-options-add")));
    QTRY_COMPARE(screen->cart()->lines().size(), 2);
    // One line of 32000 and one of 50000. The chosen sugar option adds nothing to the price.
    QCOMPARE(screen->cart()->cartTotal(), 32000 + 50000);
  }

  // A dish whose option groups failed to load shows no hint, and its "+" leaves the cart alone.
  void failedOptionGroupsLeaveTheCart() {
    ScreenFixture f(englishAt(1280));
    // A text where a list is expected makes reading the groups fail. It is queued before the
    // screen opens, so that the first load for this dish gets it.
    f.standIn->queueReplies("GET", QStringLiteral("/menu/items/dish-mooncake/options"),
                            {Reply::json({{"option_groups", "not a list"}})});
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    // The click has to come after the failure; while the groups were still loading it would test
    // another case.
    QTRY_VERIFY(f.container->read(dishOptionGroupsProvider(QStringLiteral("dish-mooncake"))).hasError());
    DishRow* row = rowOf(screen, QStringLiteral("dish-mooncake"));
    QCOMPARE(row->findChild<DishOptionGroupsHint*>()->text(), QString());
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("dish-add")), Qt::LeftButton);
    // Nothing is expected to happen, so there is no change to wait for. Settling gives a wrong add
    // or a wrong sheet the time to appear.
    f.settle();
    QVERIFY(screen->cart()->isEmpty());
    QVERIFY(!OverlayHost::of(f.window.get())->topRoute());
  }

  // The session's earlier orders that are not cancelled, as count and total; nothing at 0.
  void theAlreadyOrderedBlock() {
    ScreenFixture f(englishAt(1280));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    QTRY_VERIFY(shownNow(f, QStringLiteral("order-already-ordered")));
    QCOMPARE(labelText(f, QStringLiteral("order-already-ordered-figures")), QStringLiteral("3 items · 95.000đ"));
    // This changes the service's data only. The screen keeps showing 3 items until the provider is
    // invalidated below and loads the orders again.
    for (json& entry : f.standIn->state().data()["orders"]) {
      if (entry.value("session_id", "") == sessionId.toStdString()) entry["status"] = "CANCELLED";
    }
    f.container->invalidate(sessionOrdersProvider(sessionId));
    QTRY_VERIFY(!shownNow(f, QStringLiteral("order-already-ordered")));
  }

  // Narrow: the bar counts quantities; "View cart" shows the screen's own cart, whose steppers
  // change it; "Add more" sends nothing, "Send to kitchen" sends what is left.
  void theCartBarAndSheet() {
    ScreenFixture f(englishAt(390));
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    QVERIFY(!shownNow(f, QStringLiteral("order-cart-bar")));
    addToCart(screen, QStringLiteral("dish-bac-xiu"), 2);
    addToCart(screen, QStringLiteral("dish-mooncake"), 1);
    QVERIFY(shownNow(f, QStringLiteral("order-cart-bar")));
    QCOMPARE(labelText(f, QStringLiteral("order-cart-bar-count")), QStringLiteral("3 items"));
    // 2 × 32.000 + 1 × 50.000 = 114.000.
    QCOMPARE(labelText(f, QStringLiteral("order-cart-bar-total")), QStringLiteral("114.000đ"));

    QVERIFY(f.click(QStringLiteral("order-view-cart")));
    QTRY_VERIFY(onTop<SessionCartSheet>(f));
    QCOMPARE(labelText(f, QStringLiteral("cart-sheet-title")), QStringLiteral("Cart · Table 3"));
    QCOMPARE(labelText(f, QStringLiteral("cart-sheet-note")),
             QStringLiteral("Items will be added to session #3 and sent to the kitchen"));
    QVERIFY(f.click(QStringLiteral("cart-sheet-add-more")));
    QTRY_VERIFY(!OverlayHost::of(f.window.get())->topRoute());
    // Closing through "Add more" must leave both sides untouched: no order request, and still 3
    // items in the cart.
    QCOMPARE(f.standIn->requestsTo("POST", ordersPath).size(), 0);
    QCOMPARE(screen->cart()->cartItemCount(), 3);

    QVERIFY(f.click(QStringLiteral("order-view-cart")));
    QTRY_VERIFY(onTop<SessionCartSheet>(f));
    // Looked up again after reopening, since the sheet from the first visit has been closed.
    SessionCartSheet* sheet = onTop<SessionCartSheet>(f);
    QList<SessionCartLineRow*> rows = sheet->findChildren<SessionCartLineRow*>();
    QCOMPARE(rows.size(), 2);
    for (SessionCartLineRow* row : rows) {
      // The mooncake line has quantity 1, so a single minus removes it and 2 of the 3 items
      // remain.
      if (row->line().item.id == QStringLiteral("dish-mooncake"))
        QTest::mouseClick(row->stepper()->minusButton(), Qt::LeftButton);
    }
    QCOMPARE(screen->cart()->lines().size(), 1);
    // The model has changed by now, but the sheet's rows may follow later, so their number is
    // awaited.
    QTRY_COMPARE(sheet->findChildren<SessionCartLineRow*>().size(), 1);
    QCOMPARE(labelText(f, QStringLiteral("cart-sheet-total")), QStringLiteral("64.000đ"));
    // The bar behind the sheet follows along, which shows that the sheet edits the screen's cart
    // and not a copy.
    QCOMPARE(labelText(f, QStringLiteral("order-cart-bar-count")), QStringLiteral("2 items"));
    QVERIFY(f.click(QStringLiteral("cart-sheet-send")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    QCOMPARE(lastToast(f), QStringLiteral("Sent 2 items to the kitchen"));
    // The request names the dish and the quantity and nothing else: no name, no price, and no
    // entry for options when none were chosen.
    QCOMPARE(f.standIn->requestsTo("POST", ordersPath).first().json()["items"],
             (json::array({{{"menu_item_id", "dish-bac-xiu"}, {"quantity", 2}}})));
  }

  // A long menu as the list (narrow) or the grid (wide): the dishes in view are built; the last,
  // made when it comes into view, shows its dish, and its "+" puts it into the cart with the list
  // kept where it was.
  void aLongMenuBuildsTheDishesInView_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("list") << 390;
    QTest::newRow("grid") << 1280;
  }
  void aLongMenuBuildsTheDishesInView() {
    QFETCH(int, width);
    ScreenFixture f(englishAt(width));
    seedLongMenu(f);
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    QCOMPARE(screen->shownDishes().size(), 300);
    auto* list = f.find<KeyedList>(QStringLiteral("order-dishes"));
    QTRY_VERIFY(list->childFor(QStringLiteral("d-0")));
    // The limit is loose on purpose: it tells rows built for the view from all 300 without
    // depending on how many fit in the window.
    QVERIFY2(test::builtRows(*list) < 100, qPrintable(QString::number(test::builtRows(*list))));
    // A QPointer turns null if the list destroys the row, so a rebuilt row shows up as a failed
    // check and not as a dangling pointer.
    const QPointer<DishRow> last = qobject_cast<DishRow*>(test::scrollToRow(*list, QStringLiteral("d-299")));
    QVERIFY(last);
    QCOMPARE(last->findChild<ElidedLabel*>(QStringLiteral("dish-name"))->text(), QStringLiteral("Món 299"));
    QCOMPARE(last->dish().price, 10299);
    QCOMPARE(last->isTile(), width >= 600);
    // Checked again after the scroll to the end: the rows passed on the way must not pile up.
    QVERIFY(test::builtRows(*list) < 100);
    QScrollBar* bar = f.find<QScrollArea>(QStringLiteral("order-dishes-scroll"))->verticalScrollBar();
    const int scrolled = bar->value();
    // Without a real scroll offset, the comparison at the end would hold even for a list that had
    // jumped to the top.
    QVERIFY(scrolled > 0);

    QTest::mouseClick(last->findChild<QWidget*>(QStringLiteral("dish-add")), Qt::LeftButton);
    QTRY_COMPARE(screen->cart()->cartItemCount(), 1);
    // Lets updates caused by the cart change run before the row and the scroll position are
    // compared; a late rebuild would otherwise go unseen.
    f.settle();
    QCOMPARE(screen->cart()->lines().first().item.id, QStringLiteral("d-299"));
    // The same widget must still stand for the dish; a new row would lose the state it shows.
    QCOMPARE(list->childFor(QStringLiteral("d-299")), last.data());
    QVERIFY(last->findChild<QuantityStepper*>(QStringLiteral("dish-quantity"))->isVisible());
    QCOMPARE(bar->value(), scrolled);
  }

  // A cart of hundreds of lines, beside the dishes (wide) or in the cart sheet (narrow): the lines
  // in view are built; the last, made when it comes into view, shows its dish, and its stepper
  // changes that line with the list kept.
  void aLongCartBuildsTheLinesInView_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("listKey");
    QTest::newRow("panel") << 1280 << QStringLiteral("order-cart-lines");
    QTest::newRow("sheet") << 390 << QStringLiteral("cart-sheet-lines");
  }
  void aLongCartBuildsTheLinesInView() {
    QFETCH(int, width);
    QFETCH(QString, listKey);
    ScreenFixture f(englishAt(width));
    seedLongMenu(f);
    TableOrderScreen* screen = openOrderScreen(f);
    QVERIFY(screen);
    // Lines go straight into the model, which saves 300 clicks. The dishes differ, so no two lines
    // merge and the cart holds 300 lines of quantity 1.
    for (const Dish& dish : screen->shownDishes()) screen->cart()->addCartLine(CartLine{dish, 1, {}, {}});
    // The narrow layout has no cart panel, so its list of lines exists only once the sheet is
    // open.
    if (width < 600) {
      QVERIFY(f.click(QStringLiteral("order-view-cart")));
      QTRY_VERIFY(onTop<SessionCartSheet>(f));
    }
    auto* list = f.find<KeyedList>(listKey);
    QVERIFY(list);
    // count() covers the entries of the list, built or not, unlike builtRows below.
    QCOMPARE(list->count(), qsizetype(300));
    const QString firstKey = screen->cart()->lines().first().cartLineKey();
    // The key stays the same when the quantity changes, so it still finds the line after the
    // stepper is pressed.
    const QString lastKey = screen->cart()->lines().last().cartLineKey();
    QTRY_VERIFY(list->childFor(firstKey));
    QVERIFY2(test::builtRows(*list) < 100, qPrintable(QString::number(test::builtRows(*list))));
    const QPointer<CartLineRow> last = qobject_cast<CartLineRow*>(test::scrollToRow(*list, lastKey));
    QVERIFY(last);
    QCOMPARE(last->findChild<ElidedLabel*>(QStringLiteral("cart-line-name"))->text(), QStringLiteral("Món 299"));
    QVERIFY(test::builtRows(*list) < 100);

    QTest::mouseClick(last->stepper()->plusButton(), Qt::LeftButton);
    QCOMPARE(screen->cart()->lines().last().quantity, 2);
    // The pointer is tested on each retry: if the row is gone, the value is 0 and the check fails
    // instead of reading a destroyed widget.
    QTRY_COMPARE(last ? last->line().quantity : 0, 2);
    QCOMPARE(list->childFor(lastKey), last.data());
    QVERIFY(last->isVisible());
  }

  // Without a text label the titles end after "Table ".
  void anEmptyTableLabel() {
    ScreenFixture f(englishAt(1280));
    // The label is passed as an empty string, with "/orders" underneath as the page to return to.
    TableOrderScreen* screen = openOrderScreen(f, QStringLiteral("/orders"), QString());
    QVERIFY(screen);
    QCOMPARE(f.find<ElidedLabel>(QStringLiteral("order-title"))->text(), QStringLiteral("Order · Table "));
    QCOMPARE(labelText(f, QStringLiteral("order-cart-title")), QStringLiteral("Cart · Table "));
  }

  // Dishes that fail to load show the error and Retry, under the header; Retry loads them.
  void dishesThatFailToLoad() {
    ScreenFixture f(englishAt(1280));
    f.standIn->queueReplies("GET", QStringLiteral("/stores/store-demo/menu/items"),
                            {Reply::json({{"items", "not a list"}})});
    f.go(QStringLiteral("/orders"));
    // The route is pushed by hand so that the test can look at the screen while its dishes have
    // failed. The push is spawned and not awaited, as the test goes on while the page is open.
    platform::spawn(f.router->push(QStringLiteral("/sessions/session-3/order"), QStringLiteral("3")),
                    QStringLiteral("[test] "));
    QTRY_VERIFY(shownNow(f, QStringLiteral("order-error")));
    // The back button must stay reachable, or a failed load would leave no way out of the screen
    // through its header.
    QVERIFY(shownNow(f, QStringLiteral("order-back")));
    auto* retry = f.find(QStringLiteral("order-error"))->findChild<SecondaryButton*>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    auto* screen = qobject_cast<TableOrderScreen*>(f.topPage());
    // The full list in its usual order shows that Retry really loaded the dishes and didn't just
    // hide the error.
    QTRY_COMPARE(dishIds(screen->shownDishes()), allOnSale);
    QVERIFY(shownNow(f, QStringLiteral("order-dishes")));
  }
};

CORVEL_TEST(TableOrderScreenTest);

#include "tst_table_order_screen.moc"
