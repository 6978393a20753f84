#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_gate.h"
#include "app/features/inventory/delete_inventory_item_dialog.h"
#include "app/features/inventory/inventory_item_add_dialog.h"
#include "app/features/inventory/inventory_item_edit_dialog.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_screen.h"
#include "app/features/inventory/stock_adjust_dialog.h"
#include "app/features/inventory/stock_item_card.h"
#include "app/features/inventory/stock_item_status.h"
#include "app/features/inventory/stock_level_bar.h"
#include "app/features/inventory/stocktake_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/choice_pill.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/text_link_button.h"
#include "app/ui/tone_note.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace stock_screen_tests {

QCoro::Task<AttendanceStatus> stockOnShift(platform::Ref) { co_return AttendanceStatus{.onShift = true}; }

std::vector<platform::Override> stockOverrides() {
  std::vector<platform::Override> all;
  all.push_back(attendanceStatusProvider.overrideWith(stockOnShift));
  return all;
}

// A toast may have only a title, so the title stands in for an empty message. Toasts from earlier
// steps that are still in the window are included, so a test that expects a new one compares
// counts.
QStringList stockToasts(ScreenFixture& f) {
  QStringList messages;
  for (Toast* toast : f.window->findChildren<Toast*>()) {
    const QString message = toast->bar()->message();
    messages.append(message.isEmpty() ? toast->bar()->title() : message);
  }
  return messages;
}

// The dialog on top once it is open.
template <typename T>
T* dialogOnTop(ScreenFixture& f) {
  OverlayHost* host = OverlayHost::of(f.window.get());
  ModalRoute* route = host ? host->topRoute() : nullptr;
  // A dialog that is still opening or closing counts as absent. Callers poll this function, so
  // they wait for the movement to end and do not click on a dialog in motion.
  if (!route || !route->surface() || route->isOpening() || route->isClosing()) return nullptr;
  // The surface may be the dialog itself or a wrapper around it, so both are tried.
  if (T* typed = qobject_cast<T*>(route->surface())) return typed;
  return route->surface()->findChild<T*>();
}

// Not the opposite of dialogOnTop, which is also null for another type of dialog or one in motion.
// Here the route must be gone altogether.
bool noDialog(ScreenFixture& f) {
  OverlayHost* host = OverlayHost::of(f.window.get());
  return !host || !host->topRoute();
}

// Holds every recorded adjust request for the item, whatever its type, so imports, exports and
// stocktakes are all found here.
QList<Request> adjustsOf(ScreenFixture& f, const char* id) {
  return f.standIn->requestsTo("POST", QStringLiteral("/inventory/items/%1/adjust").arg(QLatin1String(id)));
}

}  // namespace stock_screen_tests

using namespace stock_screen_tests;

Q_DECLARE_METATYPE(std::optional<double>)

// What a card says and how it looks, from the item alone.
class StockCardValuesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Fixes text, chip and bar together. The bar is full at 60 days left; without a days figure it
  // is full at four times the minimum, so 5 of 10 gives 5 / 40 = 0.125.
  void theCardTable_data() {
    QTest::addColumn<QString>("level");  // "" for none
    QTest::addColumn<std::optional<double>>("daysLeft");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("vietnamese");
    QTest::addColumn<bool>("chip");
    QTest::addColumn<double>("bar");
    // Typed on purpose: a bare nullopt in a row would not match the column's type.
    const std::optional<double> none;
    QTest::newRow("no level, 0 of 0") << "" << none << 0.0 << 0.0 << true << "Low · min 0 kg"
                                      << "Sắp hết · ngưỡng 0 kg" << true << 0.0;
    // OUT overrides the other figures: neither the 3 days nor the 4 kg in stock show in the text
    // or the bar.
    QTest::newRow("OUT with 3 days") << "OUT" << std::optional(3.0) << 4.0 << 1.0 << true << "Out of stock"
                                     << "Đã hết" << true << 0.0;
    // Half a day would fill 0.5 / 60, about 0.008 of the bar, too little to see, so a floor of
    // 0.04 applies. The next row's 2.5 / 60, about 0.042, lies just above it.
    QTest::newRow("LOW with half a day")
        << "LOW" << std::optional(0.5) << 4.0 << 1.0 << true << "Low stock · under a day left"
        << "Sắp hết · còn dưới 1 ngày" << true << 0.04;
    QTest::newRow("CRITICAL with 2.5 days") << "CRITICAL" << std::optional(2.5) << 4.0 << 1.0 << true
                                            << "Low stock · ~2.5 days left"
                                            << "Sắp hết · còn ~2,5 ngày" << true << 2.5 / 60;
    QTest::newRow("CRITICAL with 3 days") << "CRITICAL" << std::optional(3.0) << 4.0 << 1.0 << true
                                          << "Low stock · ~3 days left"
                                          << "Sắp hết · còn ~3 ngày" << true << 0.05;
    // The quantity is below the minimum, yet the item is not low, because a level is present and
    // it is none of the low ones.
    QTest::newRow("unknown level, 30 days")
        << "OK" << std::optional(30.0) << 1.0 << 10.0 << false << "In stock" << "Còn đủ dùng" << false << 0.5;
    // 90 days would be 1.5 bars, so the fill stops at 1.
    QTest::newRow("unknown level, 90 days")
        << "OK" << std::optional(90.0) << 1.0 << 10.0 << false << "In stock" << "Còn đủ dùng" << false << 1.0;
    QTest::newRow("no level, 5 of 10") << "" << none << 5.0 << 10.0 << true << "Low · min 10 kg"
                                       << "Sắp hết · ngưỡng 10 kg" << true << 0.125;
    QTest::newRow("no level, 50 of 10")
        << "" << none << 50.0 << 10.0 << false << "In stock" << "Còn đủ dùng" << false << 1.0;
    // The one row with a chip on an item that is not low, so the presence of a chip must not be
    // taken as a sign of low stock.
    QTest::newRow("OVERSTOCK below the minimum")
        << "OVERSTOCK" << none << 2.0 << 10.0 << false << "Overstocked" << "Tồn nhiều" << true << 0.05;
    QTest::newRow("thousands of days") << "OK" << std::optional(1234.5) << 1.0 << 0.0 << false << "In stock"
                                       << "Còn đủ dùng" << false << 1.0;
  }
  void theCardTable() {
    QFETCH(QString, level);
    QFETCH(std::optional<double>, daysLeft);
    QFETCH(double, current);
    QFETCH(double, minimum);
    QFETCH(bool, low);
    QFETCH(QString, english);
    QFETCH(QString, vietnamese);
    QFETCH(bool, chip);
    QFETCH(double, bar);
    InventoryItem item;
    item.id = QStringLiteral("i");
    item.unit = QStringLiteral("kg");
    item.currentQuantity = current;
    item.minQuantity = minimum;
    // An empty text leaves the level unset. Setting it to "" would give the item a level, and the
    // quantities would no longer decide.
    if (!level.isEmpty()) item.level = level;
    item.daysLeft = daysLeft;
    QCOMPARE(isLowStock(item), low);
    const StockItemStatus en = stockItemStatus(item, AppLocalizationsEn());
    QCOMPARE(en.text, english);
    QCOMPARE(stockItemStatus(item, AppLocalizationsVi()).text, vietnamese);
    QCOMPARE(en.chipTone.has_value(), chip);
    // Only low items have a fixed tone here; the chip for an overstocked item is checked for
    // presence alone.
    if (low) QCOMPARE(en.chipTone, std::optional(ChipTone::destructive));
    const std::optional<double> fraction = stockBarFraction(item);
    // The fallback from the quantities is used only when the first function has no answer, the
    // same two steps for every row.
    const double shown = fraction ? *fraction : stockBarFallbackFraction(current, minimum);
    // Fractions such as 2.5 / 60 have no exact binary form, hence the small tolerance. The shown
    // value is printed on failure.
    QVERIFY2(qAbs(shown - bar) < 1e-9, qPrintable(QString::number(shown)));
  }

  // Grouping and decimal marks swap between the languages, so 1234.5 is 1,234.5 in English and
  // 1.234,5 in Vietnamese. Without a days figure there is no text at all, not an empty one.
  void daysLeftUseTheLocalesGrouping() {
    InventoryItem item;
    item.daysLeft = 1234.5;
    QCOMPARE(stockDaysLeftText(item, AppLocalizationsEn()), std::optional(QStringLiteral("~1,234.5 days left")));
    QCOMPARE(stockDaysLeftText(item, AppLocalizationsVi()), std::optional(QStringLiteral("còn ~1.234,5 ngày")));
    item.daysLeft.reset();
    QCOMPARE(stockDaysLeftText(item, AppLocalizationsEn()), std::nullopt);
  }

  // The query is trimmed and compared without regard to case, and it may match anywhere in the
  // name: "mil" finds "Fresh milk". A query of spaces is the same as none, and the order of the
  // items is kept.
  void theFilter_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("empty") << "" << QStringList{"butter", "milk", "flour"};
    QTest::newRow("spaces") << "   " << QStringList{"butter", "milk", "flour"};
    QTest::newRow("upper case") << "BUT" << QStringList{"butter"};
    QTest::newRow("trimmed") << "  mil " << QStringList{"milk"};
    QTest::newRow("the unit is not searched") << "kg" << QStringList{};
  }
  void theFilter() {
    QFETCH(QString, query);
    QFETCH(QStringList, ids);
    QList<InventoryItem> items(3);
    items[0].id = QStringLiteral("butter");
    items[0].name = QStringLiteral("Butter");
    items[1].id = QStringLiteral("milk");
    items[1].name = QStringLiteral("Fresh milk");
    items[2].id = QStringLiteral("flour");
    items[2].name = QStringLiteral("Flour");
    // Each item has the unit "kg", so the row that searches for it would find all three if units
    // were searched.
    for (InventoryItem& item : items) item.unit = QStringLiteral("kg");
    QStringList shown;
    for (const InventoryItem& item : filterInventoryItems(items, query)) shown.append(item.id);
    QCOMPARE(shown, ids);
  }

  void theStocktakeDifference_data() {
    QTest::addColumn<double>("counted");
    QTest::addColumn<double>("system");
    QTest::addColumn<QString>("text");  // "" for none
    // The minus is the typographic sign U+2212, not the hyphen, so an expected text typed with a
    // plain hyphen would not match.
    QTest::newRow("less") << 0.0 << 5.0 << QStringLiteral("Difference \u22125 kg · will be logged as STOCKTAKE");
    QTest::newRow("more") << 7.5 << 5.0 << QStringLiteral("Difference +2.5 kg · will be logged as STOCKTAKE");
    // In binary, 0.1 - 0.3 comes out as -0.19999999999999998, so the text must round before it
    // prints.
    QTest::newRow("rounded") << 0.1 << 0.3 << QStringLiteral("Difference \u22120.2 kg · will be logged as STOCKTAKE");
    QTest::newRow("equal") << 5.0 << 5.0 << QString();
  }
  void theStocktakeDifference() {
    QFETCH(double, counted);
    QFETCH(double, system);
    QFETCH(QString, text);
    InventoryItem item;
    item.unit = QStringLiteral("kg");
    item.currentQuantity = system;
    const std::optional<QString> shown = stocktakeDifferenceText(AppLocalizationsEn(), counted, item);
    // A missing text is mapped to the empty one the table uses for "none".
    QCOMPARE(shown.value_or(QString()), text);
  }

  // Each language brings its own quotation marks, straight in English and curved in Vietnamese,
  // while the name goes in unchanged.
  void theDeleteTextQuotesTheName() {
    QCOMPARE(deleteIngredientText(AppLocalizationsEn(), QStringLiteral("Bơ")),
             QStringLiteral("\"Bơ\" will be permanently deleted along with its stock movement history."));
    QCOMPARE(deleteIngredientText(AppLocalizationsVi(), QStringLiteral("Bơ")),
             QStringLiteral("“Bơ” sẽ bị xoá vĩnh viễn cùng toàn bộ lịch sử nhập xuất kho."));
  }
};

// The stock screen and its dialogs on the stand-in.
class InventoryScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScreenFixture> openStock(QSize size = {1280, 800}, QLocale locale = QLocale(QLocale::English)) {
    // Returns as soon as the page is asked for, not when the stock has loaded, so callers first
    // wait for a card.
    auto f = std::make_unique<ScreenFixture>(
        ScreenOptions{.size = size, .locale = std::move(locale), .overrides = stockOverrides()});
    f->go(QStringLiteral("/inventory"));
    return f;
  }

  // Null until the card has been built, which is why callers poll. In a long list a card out of
  // view may not be built at all.
  StockItemCard* cardOf(ScreenFixture& f, const char* id) {
    return f.find<StockItemCard>(QStringLiteral("kho:") + QLatin1String(id));
  }

  // Opens the item's adjust dialog with its Import button.
  StockAdjustDialog* openAdjust(ScreenFixture& f, const char* id) {
    StockItemCard* card = nullptr;
    // On failure the QTRY macros leave the enclosing function with a plain return, which would not
    // compile in a function that returns a pointer. The lambda takes that return; the null check
    // after it then ends the helper, and the caller's QVERIFY ends the test.
    [&] { QTRY_VERIFY((card = cardOf(f, id))); }();
    if (!card) return nullptr;
    QTest::mouseClick(card->importButton(), Qt::LeftButton);
    StockAdjustDialog* dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = dialogOnTop<StockAdjustDialog>(f))); }();
    return dialog;
  }

  InventoryItemEditDialog* openEditor(ScreenFixture& f, const char* id) {
    StockItemCard* card = nullptr;
    [&] { QTRY_VERIFY((card = cardOf(f, id))); }();
    if (!card) return nullptr;
    // Clicks near the top and a third of the way across instead of the centre that mouseClick
    // takes by default. The card itself opens the editor, while its import button opens the adjust
    // dialog.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 3, 12));
    InventoryItemEditDialog* dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = dialogOnTop<InventoryItemEditDialog>(f))); }();
    return dialog;
  }

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // Every item as a card under its key, with its bar and fill; the low ones red.
  void theCardsShowTheStock() {
    auto f = openStock();
    StockItemCard* milk = nullptr;
    // The other checks read from loaded cards, so nothing below may run before this wait has
    // succeeded.
    QTRY_VERIFY((milk = cardOf(*f, "inv-milk")));
    QVERIFY(f->find(QStringLiteral("inventory-search"))->isVisible());
    QCOMPARE(f->find<KeyedList>(QStringLiteral("inventory-grid"))->count(), 9);
    QVERIFY(milk->isLow());
    QCOMPARE(milk->borderColor(), QColor::fromRgb(palette::danger));
    QCOMPARE(milk->borderWidth(), 1.5);
    QCOMPARE(milk->quantityLabel()->text(), QStringLiteral("3 hộp"));
    QCOMPARE(milk->statusText(), QStringLiteral("Low stock · under a day left"));
    QVERIFY(f->find<StockLevelBar>(QStringLiteral("stock-bar-inv-milk")));
    // Awaited, because the fill may still have no width at the moment the card first exists.
    QTRY_VERIFY(f->find(QStringLiteral("stock-fill-inv-milk"))->width() > 0);
    StockItemCard* ice = cardOf(*f, "inv-ice");
    QVERIFY(!ice->isLow());
    QCOMPARE(ice->borderWidth(), 1.0);
    QCOMPARE(ice->statusText(), QStringLiteral("Overstocked"));
    // The fill widget is present but hidden here, so visibility is checked and not whether it can
    // be found.
    QVERIFY(!f->find(QStringLiteral("stock-fill-inv-sugar"))->isVisible());
    QVERIFY(!cardOf(*f, "inv-coffee")->accessibleName().isEmpty());
    QCOMPARE(f->find(QStringLiteral("inventory-add"))->accessibleName(), QStringLiteral("Add ingredient"));
  }

  // Hundreds of items: the grid builds the cards in view; the last, made when it comes into view,
  // shows its item and opens its adjust dialog.
  void aLongListBuildsTheCardsInView() {
    auto f = std::make_unique<ScreenFixture>(
        ScreenOptions{.locale = QLocale(QLocale::English), .overrides = stockOverrides()});
    json& items = f->standIn->state().data()["inventory_items"];
    const json first = items.at(0);
    items = json::array();
    for (int i = 0; i < 300; ++i) {
      json item = first;
      item["id"] = "inv-" + std::to_string(i);
      item["name"] = "Kho " + std::to_string(i);
      items.push_back(item);
    }
    f->go(QStringLiteral("/inventory"));
    auto* grid = f->find<KeyedList>(QStringLiteral("inventory-grid"));
    // The grid is looked up once, so the null check makes a missing grid fail the wait instead of
    // crashing it.
    QTRY_VERIFY(grid && grid->count() == 300);
    // The bound is loose on purpose: fewer than half of the 300 rows shows that building follows
    // the view, whatever the card height. It is checked again after scrolling to the end.
    QVERIFY2(test::builtRows(*grid) < 150, qPrintable(QString::number(test::builtRows(*grid))));
    QVERIFY(test::scrollToRow(*grid, QStringLiteral("kho:inv-299")));
    StockItemCard* last = cardOf(*f, "inv-299");
    QVERIFY(last);
    QCOMPARE(last->item().name, QStringLiteral("Kho 299"));
    QVERIFY(test::builtRows(*grid) < 150);
    // A card made late must be wired like the first ones, so its import button is tried as well.
    QTest::mouseClick(last->importButton(), Qt::LeftButton);
    QTRY_VERIFY(dialogOnTop<StockAdjustDialog>(*f));
  }

  // One width for each layout, plus a very wide window that must go beyond the desktop's three
  // columns instead of stretching them.
  void theGridFollowsTheWidth_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("columns");
    QTest::newRow("mobile") << QSize(390, 800) << 1;
    QTest::newRow("tablet") << QSize(800, 800) << 2;
    QTest::newRow("desktop") << QSize(1280, 800) << 3;
    QTest::newRow("wide desktop") << QSize(2600, 900) << 6;
  }
  void theGridFollowsTheWidth() {
    QFETCH(QSize, size);
    QFETCH(int, columns);
    auto f = openStock(size);
    QTRY_VERIFY(cardOf(*f, "inv-milk"));
    // Awaited, as the column count is only final after the window has been laid out.
    QTRY_COMPARE(f->find<KeyedList>(QStringLiteral("inventory-grid"))->columns(), columns);
  }

  // The search narrows the cards; no match has its own view; an empty list has no search field.
  void searchingAndEmptyLists() {
    auto f = openStock();
    QTRY_VERIFY(cardOf(*f, "inv-milk"));
    QVERIFY(f->type(QStringLiteral("inventory-search"), QStringLiteral("LY")));
    // The upper-case query finds inv-cups, whose id does not contain it, so the match comes from
    // the name and ignores case.
    QTRY_COMPARE(f->find<KeyedList>(QStringLiteral("inventory-grid"))->keys(), QStringList{"kho:inv-cups"});
    QVERIFY(f->type(QStringLiteral("inventory-search"), QStringLiteral("zzz")));
    QTRY_VERIFY(f->find(QStringLiteral("inventory-no-match"))->isVisible());

    // The data changes behind the app's back, so the reload is started by hand. The query "zzz" is
    // still in the field, and yet the view for an empty list must win over the one for no match.
    f->standIn->state().data()["inventory_items"] = json::array();
    runTask(f->container->notifier(inventoryItemsProvider).reloadInventoryItems());
    QTRY_VERIFY(f->find(QStringLiteral("inventory-empty"))->isVisible());
    QVERIFY(!f->find(QStringLiteral("inventory-search"))->isVisible());
  }

  // A failed load shows its message with Retry, which reloads.
  void aFailedLoadOffersRetry() {
    // The container retries a failed build on virtual time; the loader shows until the last one.
    platform::VirtualScheduler scheduler;
    auto f = std::make_unique<ScreenFixture>(ScreenOptions{.locale = QLocale(QLocale::English), .overrides = stockOverrides()});
    // Must be set before the page is opened, or the first retry would be timed by the real clock.
    f->container->setScheduler(scheduler);
    f->standIn->queueReplies("GET", QStringLiteral("/stores/store-demo/inventory/items"),
                             QList<Reply>(1 + platform::detail::maxLoadRetries,
                                          Reply::error(400, QStringLiteral("BAD"), QStringLiteral("Kho tạm khoá"))));
    f->go(QStringLiteral("/inventory"));
    for (int retry = 0; retry < platform::detail::maxLoadRetries; ++retry) {
      // A pending timer shows that the load has failed and a retry is planned. Time moves forward
      // only after that, and until the last retry the page must show the loader and not the error.
      QTRY_VERIFY(scheduler.pendingTimers() > 0);
      QVERIFY(f->find<CenteredLoader>(QStringLiteral("inventory-state")));
      scheduler.advance(std::chrono::seconds(10));
    }
    QTRY_VERIFY(f->find<ErrorRetryView>(QStringLiteral("inventory-state")));
    // Counted just before the click, so the check at the end proves a new request without fixing
    // how many came earlier.
    const qsizetype loads = f->standIn->requestsTo("GET", QStringLiteral("/stores/store-demo/inventory/items")).size();
    QVERIFY(f->click(QStringLiteral("error-retry-action")));
    QTRY_VERIFY(cardOf(*f, "inv-milk"));
    QVERIFY(f->standIn->requestsTo("GET", QStringLiteral("/stores/store-demo/inventory/items")).size() > loads);
  }

  // Quantities that are none or not above 0 send nothing; the others go with their kind.
  void theAdjustQuantity_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<json>("sent");  // null: nothing
    // A JSON null in the second column means that no request may go out.
    QTest::newRow("empty") << "" << json();
    QTest::newRow("zero") << "0" << json();
    QTest::newRow("lone point") << "." << json();
    QTest::newRow("zero point zero") << "0.0" << json();
    QTest::newRow("whole") << "3" << json(3);
    QTest::newRow("decimal") << "2.5" << json(2.5);
    // The comma, the space and the letters drop out of the pasted text, which leaves the digits
    // 15.
    QTest::newRow("pasted with a unit") << "1,5 kg" << json(15);
  }
  void theAdjustQuantity() {
    QFETCH(QString, typed);
    QFETCH(json, sent);
    auto f = openStock();
    StockAdjustDialog* dialog = openAdjust(*f, "inv-rice");
    QVERIFY(dialog);
    // For the empty row the field is left untouched instead of being typed into with nothing.
    if (!typed.isEmpty()) QVERIFY(f->type(QStringLiteral("stock-adjust-quantity"), typed));
    QVERIFY(f->type(QStringLiteral("stock-adjust-note"), QStringLiteral("  giao sang  ")));
    QVERIFY(f->click(QStringLiteral("stock-adjust-save")));
    if (sent.is_null()) {
      // There is no event to wait for when nothing should happen, so the window is left to settle
      // before the absence is checked. The dialog must stay open and no toast may appear.
      f->settle();
      QVERIFY(adjustsOf(*f, "inv-rice").isEmpty());
      QVERIFY(dialogOnTop<StockAdjustDialog>(*f));
      QVERIFY(stockToasts(*f).isEmpty());
      return;
    }
    QTRY_VERIFY(noDialog(*f));
    const json body = adjustsOf(*f, "inv-rice").last().json();
    QCOMPARE(body["quantity"], sent);
    // The JSON library treats 3 and 3.0 as equal, so the comparison above cannot tell them apart.
    // This one makes sure a whole quantity is sent as an integer.
    QCOMPARE(body["quantity"].is_number_integer(), sent.is_number_integer());
    QCOMPARE(body["type"], json("IMPORT"));
    // The note was typed with spaces around it and must arrive trimmed.
    QCOMPARE(body["note"], json("giao sang"));
    QVERIFY(body["client_request_id"].is_string());
  }

  // A 500 keeps the key for the next Save, a 409 renews it; Save is off while the request runs.
  void theAdjustKeyAcrossRetries_data() {
    // The first Save fails with the row's status and the second one is held. Comparing the
    // client_request_id of the two shows whether the dialog kept its key.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sameKey");
    QTest::newRow("server error") << 500 << true;
    QTest::newRow("conflict") << 409 << false;
  }
  void theAdjustKeyAcrossRetries() {
    QFETCH(int, status);
    QFETCH(bool, sameKey);
    auto f = openStock();
    StockAdjustDialog* dialog = openAdjust(*f, "inv-rice");
    QVERIFY(dialog);
    ChoicePill* exportPill = f->find<ChoicePill>(QStringLiteral("stock-adjust-export"));
    QVERIFY(exportPill);
    // Switches to export first, so the second request also proves that the chosen type survives a
    // failure.
    QTest::mouseClick(exportPill->button(), Qt::LeftButton);
    f->settle();
    QVERIFY(dialog->type() == QLatin1String("EXPORT"));
    QVERIFY(f->type(QStringLiteral("stock-adjust-quantity"), QStringLiteral("2")));
    // Answers one request only; the route set further down takes the second.
    f->standIn->queueReplies("POST", QStringLiteral("/inventory/items/inv-rice/adjust"),
                             {Reply::error(status, QStringLiteral("X"), QStringLiteral("Không được"))});
    QVERIFY(f->click(QStringLiteral("stock-adjust-save")));
    QTRY_VERIFY(!stockToasts(*f).isEmpty());
    QVERIFY(dialogOnTop<StockAdjustDialog>(*f));
    auto held = std::make_shared<std::optional<Responder>>();
    f->standIn->routeAsync("POST", QStringLiteral("/inventory/items/:id/adjust"),
                           [held](const Request&, Responder responder) { *held = responder; });
    QVERIFY(f->click(QStringLiteral("stock-adjust-save")));
    QTRY_VERIFY(held->has_value());
    QVERIFY(!f->find(QStringLiteral("stock-adjust-save"))->isEnabled());
    // Either the click is refused, or it goes through without effect: the failed request and the
    // held one must remain the only two.
    QVERIFY(!f->click(QStringLiteral("stock-adjust-save")) || adjustsOf(*f, "inv-rice").size() == 2);
    (*held)->send(Reply::json(json::object(), 201));
    QTRY_VERIFY(noDialog(*f));
    const QList<Request> sent = adjustsOf(*f, "inv-rice");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].json()["type"], json("EXPORT"));
    // After a 500 it is unknown whether the write took place, so the retry must be recognisable as
    // the same request. After a 409 the old key is of no more use.
    QCOMPARE(sent[0].json()["client_request_id"] == sent[1].json()["client_request_id"], sameKey);
  }

  // The note says the difference in its tone; the count goes as STOCKTAKE also when equal.
  void theStocktakeNoteAndRequest_data() {
    // The stock on hand is 6.5 kg, so a count of 0 gives -6.5 and a count of 8 gives +1.5. An
    // equal count shows no note but is still sent.
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("note");  // "" for none
    QTest::addColumn<json>("sent");
    QTest::newRow("none counted of 6.5") << "0" << QStringLiteral("Difference \u22126.5 kg · will be logged as STOCKTAKE")
                                         << json(0);
    QTest::newRow("equal") << "6.5" << QString() << json(6.5);
    QTest::newRow("more") << "8" << QStringLiteral("Difference +1.5 kg · will be logged as STOCKTAKE") << json(8);
  }
  void theStocktakeNoteAndRequest() {
    QFETCH(QString, counted);
    QFETCH(QString, note);
    QFETCH(json, sent);
    auto f = openStock();
    InventoryItemEditDialog* editor = openEditor(*f, "inv-beef");
    QVERIFY(editor);
    QVERIFY(f->click(QStringLiteral("ingredient-stocktake-link")));
    StocktakeDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = dialogOnTop<StocktakeDialog>(*f)));
    // Nothing was edited, so the link must open the stocktake without saving the item first.
    QVERIFY(f->standIn->requestsTo("PATCH", QStringLiteral("/inventory/items/inv-beef")).isEmpty());
    // An empty count is not zero: Save stays off until something is typed, and a typed 0 is then
    // accepted.
    QVERIFY(!f->find(QStringLiteral("stocktake-save"))->isEnabled());
    QVERIFY(f->type(QStringLiteral("stocktake-counted"), counted));
    QCOMPARE(dialog->differenceNote()->isVisible(), !note.isEmpty());
    if (!note.isEmpty()) {
      QCOMPARE(dialog->differenceNote()->text(), note);
      // The row with 0 is the only one that counts less than the stock, so it alone expects the
      // destructive tone; a surplus shows as success.
      QCOMPARE(dialog->differenceNote()->tone(), sent == json(0) ? ChipTone::destructive : ChipTone::success);
    }
    QVERIFY(f->click(QStringLiteral("stocktake-save")));
    QTRY_VERIFY(noDialog(*f));
    const json body = adjustsOf(*f, "inv-beef").last().json();
    QCOMPARE(body["type"], json("STOCKTAKE"));
    QCOMPARE(body["quantity"], sent);
    // The expected label is built from the number that was sent, so 8 must read "8 kg" and not
    // "8.0 kg". It is awaited because the card can change after the dialog has closed.
    QTRY_COMPARE(cardOf(*f, "inv-beef")->quantityLabel()->text(),
                 QString::fromStdString(body["quantity"].dump()) + QStringLiteral(" kg"));
  }

  // An empty minimum is an error, 0 is accepted; the edit saves and the card follows.
  void theEditorChecksItsFields() {
    auto f = openStock();
    InventoryItemEditDialog* dialog = openEditor(*f, "inv-rice");
    QVERIFY(dialog);
    // Typing an empty text clears the minimum. The name gets only spaces, which must count as
    // empty too, and both errors have to show after a single Save.
    QVERIFY(f->type(QStringLiteral("ingredient-minimum"), QString()));
    QVERIFY(f->type(QStringLiteral("ingredient-name"), QStringLiteral("   ")));
    QVERIFY(f->click(QStringLiteral("ingredient-edit-save")));
    f->settle();
    QCOMPARE(f->find<AppTextField>(QStringLiteral("ingredient-minimum"))->errorShown(),
             std::optional(QStringLiteral("Enter a number (0 = no threshold; alerts still follow how fast it is used).")));
    QCOMPARE(f->find<AppTextField>(QStringLiteral("ingredient-name"))->errorShown(),
             std::optional(QStringLiteral("Enter an ingredient name.")));
    QCOMPARE(f->find<AppTextField>(QStringLiteral("ingredient-unit"))->errorShown(), std::nullopt);
    QVERIFY(f->standIn->requestsTo("PATCH", QStringLiteral("/inventory/items/inv-rice")).isEmpty());
    QVERIFY(f->type(QStringLiteral("ingredient-minimum"), QStringLiteral("0")));
    // The error goes away on typing, before the next Save.
    QCOMPARE(f->find<AppTextField>(QStringLiteral("ingredient-minimum"))->errorShown(), std::nullopt);
    QVERIFY(f->type(QStringLiteral("ingredient-name"), QStringLiteral(" Gao thom ")));
    QVERIFY(f->click(QStringLiteral("ingredient-edit-save")));
    QTRY_VERIFY(noDialog(*f));
    // The whole body is compared: the name is trimmed, and the unit is sent although it was not
    // changed.
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/inventory/items/inv-rice")).last().json(),
             (json{{"name", "Gao thom"}, {"unit", "kg"}, {"min_quantity", 0}}));
    QTRY_COMPARE(cardOf(*f, "inv-rice")->item().name, QStringLiteral("Gao thom"));
  }

  // A changed unit is saved before the delete link goes on; a failed save keeps the editor; the
  // confirmation shows the reloaded item; a 409 keeps it with the in-use message.
  void theDeleteLinkSavesFirst() {
    auto f = openStock();
    InventoryItemEditDialog* dialog = openEditor(*f, "inv-coffee");
    QVERIFY(dialog);
    QVERIFY(f->type(QStringLiteral("ingredient-unit"), QStringLiteral("kg")));
    QVERIFY(f->type(QStringLiteral("ingredient-name"), QStringLiteral("Ca phe rang")));
    f->standIn->queueReplies("PATCH", QStringLiteral("/inventory/items/inv-coffee"),
                             {Reply::error(500, QStringLiteral("X"), QStringLiteral("Lỗi máy chủ"))});
    QVERIFY(f->click(QStringLiteral("ingredient-delete-link")));
    QTRY_VERIFY(!stockToasts(*f).isEmpty());
    QVERIFY(dialogOnTop<InventoryItemEditDialog>(*f));
    // The link must work again after the failure, otherwise the user could not try a second time.
    QVERIFY(f->find(QStringLiteral("ingredient-delete-link"))->isEnabled());
    QVERIFY(f->click(QStringLiteral("ingredient-delete-link")));
    DeleteInventoryItemDialog* confirm = nullptr;
    QTRY_VERIFY((confirm = dialogOnTop<DeleteInventoryItemDialog>(*f)));
    // One failed save and one that succeeded; the confirmation may open only after the second.
    QCOMPARE(f->standIn->requestsTo("PATCH", QStringLiteral("/inventory/items/inv-coffee")).size(), 2);
    // The new name in the text shows that the dialog got the saved item and not the one the editor
    // was opened with.
    QCOMPARE(f->find<QLabel>(QStringLiteral("delete-ingredient-text"))->text(),
             QStringLiteral("\"Ca phe rang\" will be permanently deleted along with its stock movement history."));
    // The toast of the failed save may still be showing, so the refusal is recognised by one more
    // toast and then by its text.
    const qsizetype toasts = stockToasts(*f).size();
    QVERIFY(f->click(QStringLiteral("delete-ingredient-confirm")));
    QTRY_COMPARE(stockToasts(*f).size(), toasts + 1);
    QVERIFY(stockToasts(*f).contains(QStringLiteral(
        "This ingredient is used in menu recipes — remove it from the recipes before deleting.")));
    QVERIFY(dialogOnTop<DeleteInventoryItemDialog>(*f));
    // The refused delete must leave the card in the grid.
    QVERIFY(cardOf(*f, "inv-coffee"));
  }

  // Double clicks on Save of the add dialog and on Delete send one request each.
  void aDoubleClickWritesOnce() {
    auto f = openStock();
    QTRY_VERIFY(cardOf(*f, "inv-beef"));
    QVERIFY(f->click(QStringLiteral("inventory-add")));
    QTRY_VERIFY(dialogOnTop<InventoryItemAddDialog>(*f));
    QVERIFY(f->type(QStringLiteral("ingredient-add-name"), QStringLiteral("Bo lat")));
    QWidget* save = f->find(QStringLiteral("ingredient-add-save"));
    // Two clicks without a wait between them, so the second lands while the first request is still
    // under way. The widget is looked up once, as the dialog may change after the first click.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(noDialog(*f));
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/stores/store-demo/inventory/items")).size(), 1);
    // Only the name was typed, so this also fixes what blank fields send: an empty unit and zero
    // quantities.
    QCOMPARE(f->standIn->requestsTo("POST", QStringLiteral("/stores/store-demo/inventory/items")).last().json(),
             (json{{"name", "Bo lat"}, {"unit", ""}, {"current_quantity", 0}, {"min_quantity", 0}}));

    InventoryItemEditDialog* editor = openEditor(*f, "inv-beef");
    QVERIFY(editor);
    QVERIFY(f->click(QStringLiteral("ingredient-delete-link")));
    QTRY_VERIFY(dialogOnTop<DeleteInventoryItemDialog>(*f));
    QWidget* confirm = f->find(QStringLiteral("delete-ingredient-confirm"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY(noDialog(*f));
    QCOMPARE(f->standIn->requestsTo("DELETE", QStringLiteral("/inventory/items/inv-beef")).size(), 1);
    // Awaited, since the card leaves the grid only when the list has caught up with the delete.
    QTRY_VERIFY(!cardOf(*f, "inv-beef"));
  }

  // The page goes while a write's reply is held: nothing freed is touched, nothing more shows.
  void thePageGoesMidRequest_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("adjust") << "adjust";
    QTest::newRow("stocktake") << "stocktake";
    QTest::newRow("edit") << "edit";
    QTest::newRow("add") << "add";
    QTest::newRow("delete") << "delete";
  }
  void thePageGoesMidRequest() {
    QFETCH(QString, write);
    auto f = openStock();
    QTRY_VERIFY(cardOf(*f, "inv-beef"));
    auto held = std::make_shared<std::optional<Responder>>();
    // One handler serves all four write routes, because each row sends a single write. It stores
    // the responder and answers nothing.
    const auto hold = [held](const Request&, Responder responder) { *held = responder; };
    f->standIn->routeAsync("POST", QStringLiteral("/inventory/items/:id/adjust"), hold);
    f->standIn->routeAsync("PATCH", QStringLiteral("/inventory/items/:id"), hold);
    f->standIn->routeAsync("DELETE", QStringLiteral("/inventory/items/:id"), hold);
    f->standIn->routeAsync("POST", QStringLiteral("/stores/:storeId/inventory/items"), hold);
    if (write == QLatin1String("adjust")) {
      QVERIFY(openAdjust(*f, "inv-beef"));
      QVERIFY(f->type(QStringLiteral("stock-adjust-quantity"), QStringLiteral("1")));
      QVERIFY(f->click(QStringLiteral("stock-adjust-save")));
    } else if (write == QLatin1String("add")) {
      QVERIFY(f->click(QStringLiteral("inventory-add")));
      QTRY_VERIFY(dialogOnTop<InventoryItemAddDialog>(*f));
      QVERIFY(f->type(QStringLiteral("ingredient-add-name"), QStringLiteral("Bo")));
      QVERIFY(f->click(QStringLiteral("ingredient-add-save")));
    } else {
      QVERIFY(openEditor(*f, "inv-beef"));
      if (write == QLatin1String("edit")) {
        // With a changed unit, the stocktake link has to save the item first, so this click sends
        // the PATCH that is held. The stocktake row leaves the fields alone and therefore gets
        // straight to its dialog.
        QVERIFY(f->type(QStringLiteral("ingredient-unit"), QStringLiteral("g")));
        QVERIFY(f->click(QStringLiteral("ingredient-stocktake-link")));
      } else if (write == QLatin1String("stocktake")) {
        QVERIFY(f->click(QStringLiteral("ingredient-stocktake-link")));
        QTRY_VERIFY(dialogOnTop<StocktakeDialog>(*f));
        QVERIFY(f->type(QStringLiteral("stocktake-counted"), QStringLiteral("2")));
        QVERIFY(f->click(QStringLiteral("stocktake-save")));
      } else {
        // Nothing was edited here, so no save comes before the confirmation and the held request
        // is the DELETE.
        QVERIFY(f->click(QStringLiteral("ingredient-delete-link")));
        QTRY_VERIFY(dialogOnTop<DeleteInventoryItemDialog>(*f));
        QVERIFY(f->click(QStringLiteral("delete-ingredient-confirm")));
      }
    }
    // The request must have arrived before the page is left; otherwise there would be no responder
    // to answer through below.
    QTRY_VERIFY(held->has_value());
    f->go(QStringLiteral("/home"));
    QTRY_COMPARE(f->topPageKey(), QStringLiteral("home-screen"));
    // Lets the old page finish going away before the late reply comes.
    f->settle();
    (*held)->send(Reply::error(500, QStringLiteral("X"), QStringLiteral("Lỗi")));
    // Several rounds give the late error time to travel through the client. It must raise no
    // toast, open no dialog and leave the location alone.
    for (int i = 0; i < 10; ++i) f->settle();
    QVERIFY(stockToasts(*f).isEmpty());
    QVERIFY(noDialog(*f));
    QCOMPARE(f->location(), QStringLiteral("/home"));
  }

  // A look at the screen and a dialog at three widths in both languages.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    // Skipped in a normal run; the pictures are made only when a target folder is named, and the
    // folder is created if needed.
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        // A fresh fixture for each picture, so no dialog, query or size carries over from the one
        // before.
        auto f = openStock({width, 900}, locale);
        QTRY_VERIFY(cardOf(*f, "inv-milk"));
        // The cards' entry has played out before the picture.
        const auto entering = [&f] {
          const QList<StaggeredFadeIn*> entries = f->window->findChildren<StaggeredFadeIn*>();
          return std::any_of(entries.begin(), entries.end(), [](StaggeredFadeIn* entry) {
            return entry->controller() && entry->controller()->isRunning();
          });
        };
        // A running entry would leave cards half faded in the picture, so the grab waits until no
        // entry controller is running.
        QTRY_VERIFY(!entering());
        f->settle();
        const QString name = QStringLiteral("%1/stock-%2-%3").arg(folder, locale.bcp47Name()).arg(width);
        f->window->grab().save(name + QStringLiteral(".png"));
        // The editor and the stocktake are pictured at this width alone, once in each language.
        if (width == 800) {
          QVERIFY(openEditor(*f, "inv-coffee"));
          f->settle();
          f->window->grab().save(name + QStringLiteral("-edit.png"));
          QVERIFY(f->click(QStringLiteral("ingredient-stocktake-link")));
          QTRY_VERIFY(dialogOnTop<StocktakeDialog>(*f));
          // A count with four digits and a fraction makes the difference note long, which is
          // useful to see in the narrower dialog.
          QVERIFY(f->type(QStringLiteral("stocktake-counted"), QStringLiteral("4000.5")));
          f->settle();
          f->window->grab().save(name + QStringLiteral("-stocktake.png"));
        }
      }
    }
  }
};

CORVEL_TEST(StockCardValuesTest);
CORVEL_TEST(InventoryScreenTest);

#include "tst_inventory_screen.moc"
