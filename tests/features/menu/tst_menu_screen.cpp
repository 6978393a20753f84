#include "app/features/attendance/clock_in_gate.h"
#include "app/features/menu/category_editor_dialog.h"
#include "app/features/menu/category_row.h"
#include "app/features/menu/dishes_tab.h"
#include "app/features/menu/handle_reorder_list.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_card_grid.h"
#include "app/features/menu/menu_categories_tab.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/menu/menu_segmented_tabs.h"
#include "app/features/menu/menu_switch.h"
#include "app/ui/app_text_field.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "devservice/routes.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>

using namespace corvel;
using namespace corvel::menu_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace menu_screen_test {

const QString categoriesPath = QStringLiteral("/stores/store-demo/menu/categories");

// The result comes from shownCategoryEditor, so callers verify the pointer before they use it.
CategoryEditorDialog* openAddEditor(ScreenFixture& app, MenuCategoriesTab* tab) {
  tapWidget(tab->addButton()->button());
  return shownCategoryEditor(app);
}

}  // namespace menu_screen_test

using namespace menu_screen_test;

// The page, its tabs and the gate.
class MenuScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once, before the first test of the class. The other classes repeat it
  // because the slot belongs to one test object.
  void initTestCase() { test::trustTestCa(); }

  void opensOnDishesEachTime() {
    ScreenFixture app(menuOptions());
    MenuScreen* screen = openMenu(app);
    QVERIFY(screen);
    QCOMPARE(screen->selectedTab(), int(MenuScreen::dishesIndex));
    QCOMPARE(screen->tabs()->selectedIndex(), 1);
    QCOMPARE(screen->stack()->currentWidget(), screen->dishesTab());
    QCOMPARE(screen->stack()->count(), 3);
    QCOMPARE(screen->tabs()->segment(0)->accessibleName(), QStringLiteral("Categories"));
    QCOMPARE(screen->tabs()->segment(2)->accessibleName(), QStringLiteral("Option groups"));
    QVERIFY(screen->tabs()->width() <= MenuScreen::tabsMaxWidth);
    // Leaves the page on another tab than the one it opened with. Without this step the second
    // opening below could not tell a reset from a remembered selection.
    QVERIFY(app.click(QStringLiteral("menu-tab-0")));
    QCOMPARE(screen->stack()->currentWidget(), screen->categoriesTab());

    app.go(QStringLiteral("/home"));
    app.settle();
    // The page is fetched again after the trip to /home, and the checks below use this pointer,
    // not the one from the first visit.
    MenuScreen* again = openMenu(app);
    QVERIFY(again);
    QCOMPARE(again->selectedTab(), int(MenuScreen::dishesIndex));
    QCOMPARE(again->stack()->currentWidget(), again->dishesTab());
  }

  void aTabKeepsItsScrollWhileAnotherIsShown() {
    // The window is just 600 high so that the thirty rows seeded below overflow it and leave room
    // to scroll.
    ScreenFixture app(menuOptions(true, {1280, 600}));
    json many = json::array();
    for (int i = 1; i <= 30; ++i) many.push_back(categoryEntry(QStringLiteral("c%1").arg(i), QStringLiteral("Nhóm %1").arg(i), i));
    setSeedCategories(app, many);
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // QScrollBar clamps a value to its range, so setting 300 before the rows are laid out would
    // store less. The range has to grow past 300 first.
    QTRY_VERIFY(tab->scrollArea()->verticalScrollBar()->maximum() > 300);
    tab->scrollArea()->verticalScrollBar()->setValue(300);
    auto* screen = qobject_cast<MenuScreen*>(app.topPage());
    QVERIFY(app.click(QStringLiteral("menu-tab-1")));
    // The tab is hidden, not destroyed. The same pointer is expected back as the current page of
    // the stack, which is how the scroll value can survive.
    QVERIFY(!tab->isVisible());
    QVERIFY(app.click(QStringLiteral("menu-tab-0")));
    QCOMPARE(screen->stack()->currentWidget(), tab);
    QCOMPARE(tab->scrollArea()->verticalScrollBar()->value(), 300);
  }

  void offShiftTheGateStandsUnderTheTabs() {
    // Passing false starts the fixture off shift, the state in which the gate blocks.
    ScreenFixture app(menuOptions(false));
    MenuScreen* screen = openMenu(app);
    QVERIFY(screen);
    auto* gate = qobject_cast<ClockInGate*>(screen->gate());
    QVERIFY(gate);
    QTRY_VERIFY(gate->isBlocking());
    NotClockedInView* blocked = gate->notClockedInView();
    QVERIFY(blocked && blocked->isVisible());
    // Blocking hides the stack with the tab pages, while the title and the tab bar stay visible.
    QVERIFY(!screen->stack()->isVisible());
    QVERIFY(screen->tabs()->isVisible());
    QVERIFY(app.find(QStringLiteral("menu-title"))->isVisible());
    // Both points are mapped to the page so they can be compared. The second is the bottom edge of
    // the tabs: with tabs at y 60 and 40 high, the blocked view must start at 100 or lower.
    QVERIFY(blocked->mapTo(screen, QPoint(0, 0)).y() >= screen->tabs()->mapTo(screen, QPoint(0, screen->tabs()->height())).y());
  }
};

// The categories tab: rows, counts, show/hide, the editor.
class MenuCategoriesTabTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void rowsShowOrderCountsAndStatus() {
    ScreenFixture app(menuOptions());
    // Seeded out of order on purpose, as 2, 1, 3, 4. The keys expected below put cat-coffee before
    // cat-tea, so they follow the sort order and not the order of the reply.
    json categories = json::array({categoryEntry("cat-tea", "Trà", 2), categoryEntry("cat-coffee", "Cà phê", 1),
                                   categoryEntry("cat-seasonal", "Món theo mùa", 3, "paused"),
                                   categoryEntry("cat-empty", "Sinh tố", 4)});
    setSeedCategories(app, categories);
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // The counts are made from the dishes, which load separately from the categories. Reading the
    // labels before that load has ended could catch counts that are not final.
    QTRY_VERIFY(app.container->read(dishesProvider).hasValue());
    app.settle();
    QCOMPARE(tab->reorderList()->list()->keys(), (QStringList{"cat-coffee", "cat-tea", "cat-seasonal", "cat-empty"}));
    QCOMPARE(tab->rowFor("cat-coffee")->countLabel()->text(), QStringLiteral("3 dishes"));
    QCOMPARE(tab->rowFor("cat-seasonal")->countLabel()->text(), QStringLiteral("1 dishes"));
    QCOMPARE(tab->rowFor("cat-empty")->countLabel()->text(), QStringLiteral("0 dishes"));
    CategoryRow* paused = tab->rowFor("cat-seasonal");
    QVERIFY(!paused->statusSwitch()->isChecked());
    QCOMPARE(paused->statusSwitch()->accessibleName(), QStringLiteral("Hidden"));
    QCOMPARE(tab->rowFor("cat-tea")->statusSwitch()->accessibleName(), QStringLiteral("Shown"));
    // A paused category keeps its place in the list and is marked by dimmed text and an unchecked
    // switch.
    QCOMPARE(paused->textOpacity(), CategoryRow::dimmedOpacity);
    QCOMPARE(tab->rowFor("cat-tea")->textOpacity(), 1.0);
    QCOMPARE(paused->handle()->accessibleName(), QStringLiteral("Drag to reorder"));
    QCOMPARE(paused->handle()->cursor().shape(), Qt::OpenHandCursor);
    // The add button follows the last row.
    QVERIFY(tab->addButton()->y() > tab->reorderList()->y() + tab->reorderList()->height() - 1);

    // Turning a "paused" category on sends "ACTIVE".
    tapWidget(paused->statusSwitch());
    const auto sent = app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/categories/cat-seasonal/status"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonText("status"), std::optional<QString>(QStringLiteral("ACTIVE")));
    // The row is looked up again on each poll and tested for null first, because the list may be
    // refreshed after the change and a pointer kept from before need not be the row on show.
    QTRY_VERIFY(tab->rowFor("cat-seasonal") && tab->rowFor("cat-seasonal")->statusSwitch()->isChecked());
  }

  void dishesFailingShowNoCounts() {
    ScreenFixture app(menuOptions());
    // Replaces the dishes route before the tab opens, so the first load already fails. The
    // category route is left alone and the rows still appear.
    app.standIn->route("GET", QStringLiteral("/stores/:storeId/menu/items"),
                       [](const Request&) { return Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")); });
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // Waits for the failure itself, so the zeros below are the state after the error and not one
    // seen while loading.
    QTRY_VERIFY(app.container->read(dishesProvider).hasError());
    app.settle();
    for (const QString& id : tab->reorderList()->list()->keys()) {
      QCOMPARE(tab->rowFor(id)->countLabel()->text(), QStringLiteral("0 dishes"));
    }
  }

  void aFailedToggleToastsAndShowsTheLoadedState() {
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // Queued before the tap so that this PATCH is answered with the error.
    app.standIn->queueReplies("PATCH", QStringLiteral("/menu/categories/cat-tea/status"),
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    // Kept to compare with later: after the failure the same widget must still stand for the
    // category, not a rebuilt one.
    CategoryRow* row = tab->rowFor("cat-tea");
    QVERIFY(row->statusSwitch()->isChecked());
    tapWidget(row->statusSwitch());
    // The toast marks the point where the failed reply has been handled. Checking the switch
    // earlier could read it while the request is still open.
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QCOMPARE(tab->rowFor("cat-tea"), row);
    QVERIFY(row->statusSwitch()->isChecked());
  }

  // A new category gets the highest stored order plus one. For 3, 7, 5 that is 8, not 6 from the
  // last entry or 4 from the number of entries, and with nothing stored it is 1.
  void saveCategory_data() {
    QTest::addColumn<json>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sentName");  // empty: nothing is sent
    // Not compared in the rows with an empty sentName, which is why they carry 0.
    QTest::addColumn<qint64>("sentOrder");
    QTest::addColumn<bool>("toast");
    const json threeSevenFive = json::array(
        {categoryEntry("a", "A", 3), categoryEntry("b", "B", 7), categoryEntry("c", "C", 5)});
    QTest::newRow("after 3, 7, 5") << threeSevenFive << "Sinh to"
                                   << "Sinh to" << qint64(8) << false;
    QTest::newRow("the first one") << json::array() << "Tra"
                                   << "Tra" << qint64(1) << false;
    // The name is trimmed at both ends before it is sent.
    QTest::newRow("spaces around") << threeSevenFive << "  Tea  "
                                   << "Tea" << qint64(8) << false;
    // Trimming leaves nothing, so the save is dropped without a toast and the editor stays open.
    QTest::newRow("spaces only") << threeSevenFive << "   " << QString() << qint64(0) << false;
    // One character over the limit: no request goes out, and this time a toast tells the user.
    QTest::newRow("256 characters") << threeSevenFive << QString(256, QLatin1Char('x')) << QString() << qint64(0)
                                    << true;
    // An emoji like this takes two UTF-16 units, so the QString has size 510. It is accepted,
    // which shows that the limit of 255 counts code points and not QString::size().
    QTest::newRow("255 emoji") << threeSevenFive << QString::fromUtf8("😀").repeated(255)
                               << QString::fromUtf8("😀").repeated(255) << qint64(8) << false;
  }
  void saveCategory() {
    QFETCH(json, stored);
    QFETCH(QString, typed);
    QFETCH(QString, sentName);
    QFETCH(qint64, sentOrder);
    QFETCH(bool, toast);
    ScreenFixture app(menuOptions());
    setSeedCategories(app, stored);
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    CategoryEditorDialog* editor = openAddEditor(app, tab);
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Add category"));
    // The two encodings give equal bytes just for ASCII text: é is one byte in Latin-1 and two in
    // UTF-8, and an emoji has no Latin-1 form. Such text is put into the field directly.
    if (typed.toLatin1() == typed.toUtf8()) {
      QVERIFY(app.type(QStringLiteral("category-name-field"), typed));
    } else {
      editor->nameField()->setText(typed);  // the keyboard of the tests types Latin-1 only
    }
    tapWidget(editor->saveButton());
    if (sentName.isEmpty()) {
      // Proving that no request was sent needs a pause, otherwise the count could be taken before
      // a late one arrives.
      app.settle();
      QCOMPARE(requestCount(app, "POST", categoriesPath), 0);
      QVERIFY(app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
      QCOMPARE(!toastTexts(app).isEmpty(), toast);
      return;
    }
    const auto sent = app.standIn.waitForRequests("POST", categoriesPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonText("name"), std::optional<QString>(sentName));
    // The default of -1 makes a missing sort_order fail the comparison. Its type also decides the
    // type that value() returns, so it is a qint64 like sentOrder.
    QCOMPARE(sent.first().json().value("sort_order", qint64(-1)), sentOrder);
    // The editor closes after the reply has come in, later than the request seen above, so this is
    // polled.
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
    QVERIFY(toastTexts(app).isEmpty());
  }

  void aFailedAddKeepsTheEditorAndTheText() {
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    app.standIn->queueReplies("POST", categoriesPath,
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    CategoryEditorDialog* editor = openAddEditor(app, tab);
    QVERIFY(editor);
    QVERIFY(app.type(QStringLiteral("category-name-field"), QStringLiteral("Sinh to")));
    // Counted after the tab has loaded and before the save, so that an equal count at the end
    // means the failed add did not reload the categories.
    const int loads = requestCount(app, "GET", categoriesPath);
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    // Same pointer as before: the editor stayed open through the error and was not reopened with
    // the text copied over.
    QCOMPARE(app.find<CategoryEditorDialog>(QStringLiteral("category-editor")), editor);
    QCOMPARE(editor->nameField()->text(), QStringLiteral("Sinh to"));
    // A failed save must clear the saving state, or the button would stay disabled and the user
    // could not try again.
    QVERIFY(!editor->isSaving());
    QVERIFY(editor->saveButton()->isInteractive());
    app.settle();
    QCOMPARE(requestCount(app, "GET", categoriesPath), loads);
  }

  void aDoubleClickOnSaveAddsOnce() {
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // Shared because the handler keeps its own copy of the pointer. Locals are destroyed in
    // reverse order, so this one goes before the fixture, and a captured reference would be left
    // dangling in the route.
    auto held = std::make_shared<QList<Responder>>();
    // Keeps the responders instead of answering, which holds the save in flight for as long as the
    // test needs.
    app.standIn->routeAsync("POST", QStringLiteral("/stores/:storeId/menu/categories"),
                            [held](const Request&, Responder responder) { held->push_back(responder); });
    CategoryEditorDialog* editor = openAddEditor(app, tab);
    QVERIFY(editor);
    QVERIFY(app.type(QStringLiteral("category-name-field"), QStringLiteral("Sinh to")));
    tapWidget(editor->saveButton());
    // Follows the first tap with no wait in between, as a double click does. Just one request may
    // come of the two.
    tapWidget(editor->saveButton());
    QTRY_COMPARE(held->size(), 1);
    QVERIFY(editor->isSaving());
    QVERIFY(!editor->saveButton()->isInteractive());
    // A third tap, now that the request is known to be open and the button is disabled.
    tapWidget(editor->saveButton());
    app.settle();
    QCOMPARE(held->size(), 1);
    // Answers the held request, which lets the editor finish and close.
    held->first().send(Reply::json({{"id", "new"}}, 201));
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
  }

  void renamingKeepsThePosition() {
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    // A tap on the row opens the same editor as the add button, filled with the stored name.
    tapWidget(tab->rowFor("cat-tea"));
    CategoryEditorDialog* editor = shownCategoryEditor(app);
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Edit category"));
    QCOMPARE(editor->nameField()->text(), QStringLiteral("Trà"));
    // Typing replaces the old text and does not append to it: the name expected in the request is
    // exactly the new one.
    QVERIFY(app.type(QStringLiteral("category-name-field"), QStringLiteral("Tra sua")));
    tapWidget(editor->saveButton());
    const auto sent = app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/categories/cat-tea"));
    QCOMPARE(sent.first().jsonText("name"), std::optional<QString>(QStringLiteral("Tra sua")));
    // The rename carries the order along with the name. cat-tea is second and must be sent as 2
    // again, or renaming would move it.
    QCOMPARE(sent.first().json().value("sort_order", -1), 2);
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
    QTRY_VERIFY(tab->rowFor("cat-tea") && tab->rowFor("cat-tea")->nameLabel()->text() == QStringLiteral("Tra sua"));
  }

  // The limit is inclusive: 600 gives the dialog and 599 the sheet.
  void theEditorIsADialogFrom600Wide_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("600") << 600 << true;
    QTest::newRow("599") << 599 << false;
  }
  void theEditorIsADialogFrom600Wide() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    ScreenFixture app(menuOptions(true, {width, 800}));
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    CategoryEditorDialog* editor = openAddEditor(app, tab);
    QVERIFY(editor);
    QCOMPARE(editor->isWideForm(), wide);
    ModalRoute* route = ModalRoute::of(editor);
    QVERIFY(route);
    QCOMPARE(route->kind(), wide ? ModalKind::dialog : ModalKind::sheet);
    // The maximum width is checked for the dialog form alone.
    if (wide) QVERIFY(editor->width() <= CategoryEditorDialog::maxWidth);
    QCOMPARE(editor->saveButton()->height(), 44);
    QCOMPARE(editor->cancelButton()->height(), 44);
    QVERIFY(editor->cancelButton()->x() < editor->saveButton()->x());
    tapWidget(editor->cancelButton());
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
    // Cancelling closes the editor without sending anything.
    QCOMPARE(requestCount(app, "POST", categoriesPath), 0);
  }

  void aDragToTheEndLandsLast() {
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    HandleReorderList* list = tab->reorderList();
    const QStringList before = list->list()->keys();
    QCOMPARE(before.size(), 4);
    CategoryRow* first = tab->rowFor(before.first());
    // A tap on the row would open the editor, but the handle lies on the row and must keep the tap
    // to itself.
    tapWidget(first->handle());
    app.settle();
    QVERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));  // the handle is no tap
    // The target is in the list's own coordinates, 30 pixels below its bottom edge. A drop past
    // the end counts as the gap after the last row.
    dragHandle(list, first, QPoint(list->width() / 2, list->height() + 30));
    // Compared without polling, so the list has to show the new order straight after the drop,
    // before the server's answer is waited for.
    QCOMPARE(list->list()->keys(), (QStringList{before[1], before[2], before[3], before[0]}));
    const auto sent = app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/categories/") + before[0]);
    // Positions sent are one-based: the row now at index 3 goes out as 4.
    QCOMPARE(sent.first().json().value("sort_order", -1), 4);
    // Both conditions are needed, since a provider that is reloading may still hold its earlier
    // value. The order is then compared again to show that it outlasts the reload.
    QTRY_VERIFY(!app.container->read(menuCategoriesProvider).isLoading() &&
                app.container->read(menuCategoriesProvider).hasValue());
    QTRY_COMPARE(tab->reorderList()->list()->keys(), (QStringList{before[1], before[2], before[3], before[0]}));
  }

  // Hundreds of categories: the rows in view are built; far down, the last row shows its count,
  // and a drop lands where the pointer is, counting the rows above that are not built.
  void aLongListBuildsTheRowsInView() {
    ScreenFixture app(menuOptions());
    json categories = json::array();
    for (int i = 0; i < 300; ++i) {
      categories.push_back(categoryEntry(QStringLiteral("cat-%1").arg(i), QStringLiteral("Nhóm %1").arg(i), i + 1));
    }
    setSeedCategories(app, categories);
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    QTRY_VERIFY(app.container->read(dishesProvider).hasValue());
    HandleReorderList* list = tab->reorderList();
    KeyedList* rows = list->list();
    QTRY_COMPARE(rows->count(), qsizetype(300));
    // The bound is loose so that it does not hang on the row height, yet far enough below 300 to
    // show that not all rows are built. On failure the message gives the real number.
    QVERIFY2(test::builtRows(*rows) < 100, qPrintable(QString::number(test::builtRows(*rows))));
    // Scrolling there makes the list build the row, so a widget exists to be read.
    auto* last = qobject_cast<CategoryRow*>(test::scrollToRow(*rows, QStringLiteral("cat-299")));
    QVERIFY(last);
    QCOMPARE(last->countLabel()->text(), QStringLiteral("0 dishes"));
    // The first row has been scrolled out of view, and childFor gives null for a row that is not
    // built.
    QVERIFY(!rows->childFor(QStringLiteral("cat-0")));
    QWidget* row = test::scrollToRow(*rows, QStringLiteral("cat-200"));
    QVERIFY(row);
    // The pointer is 4 pixels above the middle of the row at index 200, which puts it in gap 200.
    // The dragged row 0 comes from above that gap, so everything between moves up by one and the
    // result is 199.
    QCOMPARE(list->dropIndexAt(0, rows->mapTo(list, row->geometry().center()).y() - 4), 199);
    QVERIFY(test::builtRows(*rows) < 100);
  }

  // Taking the dragged row out shifts the rows below it, so a gap further down than the row gives
  // gap minus one: from 0, gap 2 ends at 1. A gap at or above the row is the result as it stands:
  // from 3, gap 3 stays 3.
  void dropPositions_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("gap");  // the gap between rows the pointer is in, 0 .. 4
    QTest::addColumn<int>("to");
    QTest::newRow("first to the top gap") << 0 << 0 << 0;
    QTest::newRow("first below the second") << 0 << 2 << 1;
    QTest::newRow("first below the last") << 0 << 4 << 3;
    QTest::newRow("third above the first") << 2 << 0 << 0;
    QTest::newRow("third just below itself") << 2 << 3 << 2;
    QTest::newRow("last above itself") << 3 << 3 << 3;
  }
  void dropPositions() {
    QFETCH(int, from);
    QFETCH(int, gap);
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    HandleReorderList* list = tab->reorderList();
    const QStringList keys = list->list()->keys();
    // The gaps in the data are written for four rows, where gap 4 means below the last one.
    QCOMPARE(keys.size(), 4);
    // The pointer just above the middle of the row at `gap`, or below the last row.
    const int y = gap < keys.size()
                      ? list->list()->mapTo(list, list->list()->childFor(keys[gap])->geometry().center()).y() - 4
                      : list->height() + 20;
    // QTEST compares with the column of that name in the current data row, so "to" is not fetched
    // above.
    QTEST(list->dropIndexAt(from, y), "to");
  }
};

// Pieces of the menu pages on their own.
class MenuComponentsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void gridTiles_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("narrow: one column") << 390 << 358 << 1;
    QTest::newRow("desktop: three columns") << 1280 << 1100 << 3;
  }
  void gridTiles() {
    QFETCH(int, windowWidth);
    QFETCH(int, gridWidth);
    QFETCH(int, columns);
    ScreenFixture app(menuOptions(true, {windowWidth, 800}));
    // The window becomes the parent and so deletes the grid. No layout manages it, which is why
    // its geometry is set by hand below.
    auto* grid = new MenuCardGrid(defaultMinTileWidth, app.window.get());
    grid->list()->setItems({"a", "b", "c", "d"}, [grid](int) -> QWidget* {
      auto* card = new QWidget(grid->list());
      // A bare QWidget has no size of its own, so the cards need a height to take up room.
      card->setMinimumHeight(40);
      return card;
    });
    grid->setGeometry(0, 0, gridWidth, 400);
    grid->show();
    app.settle();
    QCOMPARE(grid->columns(), columns);
    const int expected = MenuCardGrid::tileWidth(gridWidth, columns);
    // Columns are parted by 12 pixels. For 1100 and three columns that is (1100 - 24) / 3 = 358 in
    // whole pixels, and a single column takes the full width.
    QCOMPARE(expected, columns == 1 ? gridWidth : (gridWidth - (columns - 1) * 12) / columns);
    for (const QString& key : grid->list()->keys()) {
      // The division can leave pixels over, 2 in the desktop case, so a tile may be one pixel off.
      QVERIFY2(std::abs(grid->list()->childFor(key)->width() - expected) <= 1, qPrintable(key));
    }
    if (columns > 1) {
      // QRect::right() is the last pixel inside the card, hence the extra 1. With a at 0 and 358
      // wide, right is 357, and b at 370 gives 370 - 357 - 1 = 12.
      const int gap = grid->list()->childFor("b")->x() - grid->list()->childFor("a")->geometry().right() - 1;
      QVERIFY(std::abs(gap - 12) <= 1);
    }
  }

  void addButtonWithoutActionIsDisabled() {
    ScreenFixture app(menuOptions());
    // The empty braces are the missing action, and without one the button is not interactive.
    auto* button = new MenuAddButton(QStringLiteral("Add"), {}, QStringLiteral("A note"), app.window.get());
    QVERIFY(!button->button()->isInteractive());
    QCOMPARE(button->note()->text(), QStringLiteral("A note"));
    // Giving it an action later must enable it, so the state follows the callback and is not fixed
    // on construction.
    button->setOnPressed([] {});
    QVERIFY(button->button()->isInteractive());
  }

  // Looks at the pages in both languages at three widths (saved when CORVEL_MENU_PNG_DIR is set).
  void pictures() {
    const QString dir = qEnvironmentVariable("CORVEL_MENU_PNG_DIR");
    // QSKIP leaves the function, so a normal run writes no files.
    if (dir.isEmpty()) QSKIP("CORVEL_MENU_PNG_DIR is not set");
    QDir().mkpath(dir);
    for (const QLocale& locale : {QLocale(QLocale::Vietnamese), QLocale(QLocale::English)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenFixture app(menuOptions(true, {width, 800}, locale));
        MenuCategoriesTab* tab = openCategories(app);
        QVERIFY(tab);
        // Waits for the dishes so that the pictures show their counts.
        QTRY_VERIFY(app.container->read(dishesProvider).hasValue());
        app.settle();
        // Takes the first two letters of the locale name, giving names such as menu-vi-390 inside
        // the chosen directory.
        const QString name = QStringLiteral("%1/menu-%2-%3").arg(dir, locale.name().left(2)).arg(width);
        app.window->grab().save(name + QStringLiteral(".png"));
        CategoryEditorDialog* editor = openAddEditor(app, tab);
        QVERIFY(editor);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-editor.png"));
      }
    }
    // The two special states, no categories and off shift, are taken once at 800 wide and not for
    // each language and width.
    ScreenFixture empty(menuOptions(true, {800, 800}));
    setSeedCategories(empty, json::array());
    QVERIFY(openCategories(empty));
    empty.window->grab().save(dir + QStringLiteral("/menu-empty-800.png"));
    ScreenFixture off(menuOptions(false, {800, 800}));
    QVERIFY(openMenu(off));
    off.settle();
    off.window->grab().save(dir + QStringLiteral("/menu-off-shift-800.png"));
  }
};

CORVEL_TEST(MenuScreenTest);
CORVEL_TEST(MenuCategoriesTabTest);
CORVEL_TEST(MenuComponentsTest);

#include "tst_menu_screen.moc"
