#include "app/core/net/api_client_provider.h"
#include "app/features/menu/add_group_chip.h"
#include "app/features/menu/attached_group_chip.h"
#include "app/features/menu/dish_card.h"
#include "app/features/menu/dish_editor_dialog.h"
#include "app/features/menu/dish_initial.h"
#include "app/features/menu/dish_option_groups_panel.h"
#include "app/features/menu/dish_option_groups_sheet.h"
#include "app/features/menu/dish_thumbnail.h"
#include "app/features/menu/dishes_tab.h"
#include "app/features/menu/labeled_switch_row.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_card_grid.h"
#include "app/features/menu/menu_empty_state.h"
#include "app/features/menu/menu_icon_button.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/menu/menu_switch.h"
#include "app/features/menu/recipe_sheet.h"
#include "app/features/menu/store_image_field.h"
#include "app/features/menu/store_image_preview.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_text_field.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/elided_label.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/page_state_stack.h"
#include "devservice/dev_service.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "tests/features/menu/dish_test_support.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/features/menu/photo_test_support.h"
#include "tests/support/json_metatype.h"
#include "tests/support/page_gone.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QTest>
#include <functional>

using namespace corvel;
using namespace corvel::menu_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace dishes_test {

// This is the concrete path a recorded request carries. The two below are patterns with
// placeholders, used to hold whichever request matches them.
const QString itemsPath = QStringLiteral("/stores/store-demo/menu/items");
const QString categoriesPattern = QStringLiteral("/stores/:storeId/menu/categories");
const QString dishUploadPattern = QStringLiteral("/stores/:storeId/uploads/:kind");

QString dishPath(const QString& id) { return QStringLiteral("/menu/items/") + id; }

// The demo store's categories as the service answers them.
Reply seededCategories() {
  // The order matters to the tests: chooseCategory with index 0 means cat-coffee and with index 1
  // cat-tea.
  return Reply::json({{"categories", json::array({categoryEntry("cat-coffee", "Cà phê", 1),
                                                  categoryEntry("cat-tea", "Trà", 2)})}});
}

// The writes the stand-in received, in order, as "METHOD path".
QStringList writesInOrder(ScreenFixture& app) {
  // Everything but GET counts as a write, so comparing with an empty list proves that a test sent
  // no POST, PATCH or DELETE at all, whatever its path.
  QStringList writes;
  for (const Request& request : app.standIn->requests()) {
    if (request.method != "GET") writes.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
  }
  return writes;
}

// Changes one field of a seeded dish.
void setSeedDishField(ScreenFixture& app, const QString& dishId, const char* key, const json& value) {
  // The loop takes references, so the entry changes inside the service's state. An id that is not
  // in the seed changes nothing and gives no error. Call it before the tab opens, so that the
  // first load already brings the changed dish.
  for (json& dish : app.standIn->state().data()["menu_items"]) {
    if (dish.value("id", "") == dishId.toStdString()) dish[key] = value;
  }
}

void pickPhoto(ScreenFixture& app, DishEditorDialog* editor) {
  // The file must be in place before the tap, because the tap makes the editor ask the selector
  // for one. The 400 bytes carry a JPEG signature and are not a real picture.
  app.platform.fileSelector().nextFile = platform::SelectedFile{QStringLiteral("mon.jpg"), jpegOfSize(400)};
  tapWidget(editor->photoField()->chooseButton());
}

// Opens the editor of the dish (a new one without an id) from the tab, or straight through
// openDishEditor when the tab cannot (the add button waits for the categories).
DishEditorDialog* openEditor(ScreenFixture& app, DishesTab* tab, const QString& dishId) {
  if (!dishId.isEmpty() || tab->addButton()->button()->isInteractive()) return openDishEditorFrom(app, tab, dishId);
  // The task is started without being waited for, so the test can go on and look for the dialog
  // while it is open. No dish means a new one.
  platform::spawn(openDishEditor(tab, std::nullopt), QStringLiteral("[test] "));
  return shownOnTop<DishEditorDialog>(app, QStringLiteral("dish-editor"));
}

// One step in an open editor.
using EditorStep = std::function<void(ScreenFixture& app, DishEditorDialog* editor)>;

void chooseCategory(DishEditorDialog* editor, int index) {
  // QComboBox sends activated only for a user's choice, and also when the chosen index is the
  // current one. Emitting it therefore acts as a pick without opening the popup, and lets a test
  // choose the same category again.
  Q_EMIT editor->categoryField()->picker()->activated(index);
}

}  // namespace dishes_test

// Test data columns hold only types known to Qt's meta-object system. The macro specialises a Qt
// template and so has to stand outside the namespace.
Q_DECLARE_METATYPE(dishes_test::EditorStep)

using namespace dishes_test;

// The letter of a dish without a photo.
class DishInitialTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    // Leading spaces are skipped and the letter is put in upper case, with its Vietnamese marks
    // kept where it has them.
    QTest::newRow("spaces before a lower-case letter") << QString::fromUtf8("  phở") << "P";
    QTest::newRow("a precomposed letter") << QString::fromUtf8("ước mơ") << QString::fromUtf8("Ư");
    // The letter and its accent are two code points but one character to a reader. Both must be
    // taken, and the upper case must leave the accent on.
    QTest::newRow("a letter and its combining mark") << QString::fromUtf8("e\u0301clair")
                                                     << QString::fromUtf8("E\u0301");
    // The thumb and the skin tone are two code points and four UTF-16 units; taking only the first
    // QChar would leave half a surrogate pair.
    QTest::newRow("an emoji with a skin tone") << QString::fromUtf8("👍🏽 Bò") << QString::fromUtf8("👍🏽");
    // Here three code points make one picture: a woman, a zero-width joiner and a pan. Cutting at
    // the first would show a plain woman.
    QTest::newRow("a joined emoji") << QString::fromUtf8("👩‍🍳 Bếp") << QString::fromUtf8("👩‍🍳");
    // With nothing left after the spaces there is no letter to take, so a question mark fills the
    // place.
    QTest::newRow("only spaces") << "   " << "?";
    QTest::newRow("empty") << "" << "?";
  }
  void initials() {
    QFETCH(QString, name);
    QTEST(dishInitial(name), "initial");
  }

  void theSaveRule_data() {
    QTest::addColumn<bool>("uploading");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("categoriesLoaded");
    QTest::addColumn<QString>("categoryId");
    QTest::addColumn<bool>("enabled");
    // The rows vary the conditions around this one. A new dish needs the categories loaded and one
    // of them chosen, while a saved dish needs neither. An upload in progress blocks Save even
    // when everything else is fulfilled.
    QTest::newRow("new, loaded, chosen") << false << false << true << "c" << true;
    QTest::newRow("new, loaded, none chosen") << false << false << true << "" << false;
    QTest::newRow("new, not loaded") << false << false << false << "c" << false;
    QTest::newRow("saved, not loaded") << false << true << false << "" << true;
    QTest::newRow("saved, uploading") << true << true << true << "c" << false;
  }
  void theSaveRule() {
    QFETCH(bool, uploading);
    QFETCH(bool, saved);
    QFETCH(bool, categoriesLoaded);
    QFETCH(QString, categoryId);
    QTEST(dishSaveEnabled(uploading, saved, categoriesLoaded, categoryId), "enabled");
  }
};

// The dishes tab and its cards.
class DishesTabTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void cardsShowTheDishes() {
    ScreenFixture app(menuOptions());
    const QString photo = app.standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/peach-tea.jpg");
    // Each dish covers one case: a lower-case name whose initial must become "C", a category that
    // does not exist on a dish that is off sale, and a dish with a photo.
    setSeedSection(app, "menu_items",
                   json::array({dishEntry("d-black", "cat-coffee", "cà phê đen", 25000),
                                dishEntry("d-gone", "cat-gone", "Bánh", 15000, "INACTIVE"),
                                dishEntry("d-peach", "cat-tea", "Trà đào", 45000, "ACTIVE", photo)}));
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    // The categories load apart from the dishes, and openDishes waits for the dishes only. Without
    // this wait a subtitle could still lack its category's name.
    QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    app.settle();
    QCOMPARE(tab->grid()->list()->keys(), QStringList({"d-black", "d-gone", "d-peach"}));
    QVERIFY(!tab->emptyState()->isVisible());
    DishCard* black = tab->cardFor("d-black");
    QCOMPARE(black->nameLabel()->text(), QStringLiteral("cà phê đen"));
    QCOMPARE(black->subtitleLabel()->text(), QStringLiteral("Cà phê · 25.000đ"));
    QCOMPARE(black->contentOpacity(), 1.0);
    QCOMPARE(black->thumbnail()->initial(), QStringLiteral("C"));
    QVERIFY(!black->thumbnail()->showsPhoto());
    QCOMPARE(black->thumbnail()->side(), DishCard::wideThumbnail);
    QCOMPARE(black->statusSwitch()->label(), QStringLiteral("On sale"));
    QVERIFY(black->statusSwitch()->isChecked());
    QVERIFY(black->accessibleName().startsWith(QStringLiteral("cà phê đen")));
    DishCard* gone = tab->cardFor("d-gone");
    // With no category to name, the subtitle is the price alone, without the separating dot.
    QCOMPARE(gone->subtitleLabel()->text(), QStringLiteral("15.000đ"));
    QCOMPARE(gone->contentOpacity(), DishCard::dimmedOpacity);
    QVERIFY(!gone->statusSwitch()->isChecked());
    // The photo is fetched after the card is built, so this has to be waited for, unlike the texts
    // above.
    QTRY_VERIFY(tab->cardFor("d-peach")->thumbnail()->showsPhoto());
  }

  // Hundreds of dishes: the grid builds the cards in view, and the last one, made when it comes
  // into view, shows its dish and its category's name.
  void aLongMenuBuildsTheCardsInView() {
    ScreenFixture app(menuOptions());
    json dishes = json::array();
    // The price carries the index, so a card bound to the wrong dish is noticed: dish 299 costs
    // 10000 + 299, shown as 10.299đ.
    for (int i = 0; i < 300; ++i) {
      dishes.push_back(dishEntry(QStringLiteral("d-%1").arg(i), QStringLiteral("cat-coffee"), QStringLiteral("Món %1").arg(i),
                                 10000 + i));
    }
    setSeedSection(app, "menu_items", dishes);
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    KeyedList* cards = tab->grid()->list();
    QTRY_COMPARE(cards->count(), qsizetype(300));
    // The list knows all 300 rows, yet fewer than half may exist as widgets. The bound is loose on
    // purpose of layout changes: it tells building on demand from building everything. The message
    // prints the actual number.
    QVERIFY2(test::builtRows(*cards) < 150, qPrintable(QString::number(test::builtRows(*cards))));
    // The last card does not exist until its row is scrolled to, so it comes from the helper and
    // not from cardFor.
    auto* last = qobject_cast<DishCard*>(test::scrollToRow(*cards, QStringLiteral("d-299")));
    QVERIFY(last);
    QCOMPARE(last->nameLabel()->text(), QStringLiteral("Món 299"));
    QCOMPARE(last->subtitleLabel()->text(), QStringLiteral("Cà phê · 10.299đ"));
    // The bound must hold at the end of the list too: reaching row 299 must not leave all the rows
    // before it built.
    QVERIFY(test::builtRows(*cards) < 150);
  }

  void theThumbnailFollowsTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    // The switch from the small to the large thumbnail lies somewhere above 390 and at most at
    // 600, since a window of 600 already has to show the large one.
    QTest::newRow("phone") << 390 << int(DishCard::narrowThumbnail);
    QTest::newRow("tablet") << 600 << int(DishCard::wideThumbnail);
  }
  void theThumbnailFollowsTheWindow() {
    QFETCH(int, width);
    QFETCH(int, side);
    ScreenFixture app(menuOptions(true, {width, 800}));
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    QTRY_COMPARE(tab->cardFor("dish-bac-xiu")->thumbnail()->side(), side);
  }

  void addDishFollowsTheCategories_data() {
    QTest::addColumn<QString>("categories");  // "held", "none" or "seeded"
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("note");
    // While the categories load, the button is inert but no note shows, because it is not yet
    // known whether there are any. Only a finished load without categories brings the note.
    QTest::newRow("while they load") << "held" << false << "";
    QTest::newRow("none") << "none" << false << "Add a category first, then the dish.";
    QTest::newRow("some") << "seeded" << true << "";
  }
  void addDishFollowsTheCategories() {
    QFETCH(QString, categories);
    QFETCH(bool, enabled);
    QFETCH(QString, note);
    ScreenFixture app(menuOptions());
    // The hold exists only in the "held" row. It has to be set before the tab opens, because the
    // request goes out with the page.
    std::optional<HeldRoute> held;
    if (categories == QLatin1String("held")) held.emplace(app.standIn.service(), "GET", categoriesPattern);
    if (categories == QLatin1String("none")) setSeedCategories(app, json::array());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    if (held) {
      // Once the request has arrived and is held, the load is truly in progress, so the checks
      // below do not merely look at a page that has not begun.
      QVERIFY(held->waitForRequest());
    } else {
      QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    }
    app.settle();
    QCOMPARE(tab->addButton()->button()->isInteractive(), enabled);
    QCOMPARE(tab->addButton()->note()->isVisible(), !note.isEmpty());
    if (!note.isEmpty()) QCOMPARE(tab->addButton()->note()->text(), note);
    // The tap is made in every row: an inert button must not only look inert but also open
    // nothing.
    tapWidget(tab->addButton()->button());
    if (enabled) {
      QVERIFY(shownOnTop<DishEditorDialog>(app, QStringLiteral("dish-editor")));
    } else {
      // Absence cannot be waited for, so pending work is given its time before the editor is
      // looked for.
      app.settle();
      QVERIFY(!anyShown(app, QStringLiteral("dish-editor")));
    }
  }

  void anOffSaleDishStaysTappableAndSwitches() {
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishCard* pho = tab->cardFor("dish-beef-pho");
    // The dish is off sale in the default seed; its card is dimmed but must still react to a tap.
    QCOMPARE(pho->contentOpacity(), DishCard::dimmedOpacity);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-beef-pho");
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Edit dish"));
    QVERIFY(!editor->onSaleRow()->isChecked());
    tapWidget(editor->cancelButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-editor")));
    // Opening the editor and cancelling it must leave the service untouched, even though the form
    // was filled with the dish.
    QCOMPARE(writesInOrder(app), QStringList());

    tapWidget(pho->statusSwitch());
    // The switch has its own path under the dish and sends nothing but the new status, so the
    // other fields cannot be overwritten by it.
    const QList<Request> sent = app.standIn.waitForRequests("PATCH", dishPath("dish-beef-pho") + "/status");
    QCOMPARE(sent.first().json(), (json{{"status", "ACTIVE"}}));
    QTRY_COMPARE(tab->cardFor("dish-beef-pho")->contentOpacity(), 1.0);
    QCOMPARE(tab->cardFor("dish-beef-pho"), pho);  // the card is kept through the reload
  }

  void aFailedSwitchToasts() {
    ScreenFixture app(menuOptions());
    // The refusal is queued for this dish's status path before the tab opens, so it is ready when
    // the switch is tapped.
    app.standIn->queueReplies("PATCH", dishPath("dish-bac-xiu") + "/status",
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishCard* card = tab->cardFor("dish-bac-xiu");
    tapWidget(card->statusSwitch());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QCOMPARE(app.standIn->requestsTo("PATCH", dishPath("dish-bac-xiu") + "/status").first().json(),
             (json{{"status", "INACTIVE"}}));
    // The request asked for INACTIVE and was refused, so the card has to show the dish on sale as
    // before: switch on and full opacity.
    QVERIFY(tab->cardFor("dish-bac-xiu")->statusSwitch()->isChecked());
    QCOMPARE(tab->cardFor("dish-bac-xiu")->contentOpacity(), 1.0);
  }

  void noDishesShowTheEmptyState() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "menu_items", json::array());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    QVERIFY(tab->emptyState()->isVisible());
    QVERIFY(!tab->grid()->isVisible());
    // The add button stays outside the empty state, since it is the way out of an empty menu.
    QVERIFY(tab->addButton()->isVisible());
  }

  void aFailedLoadOffersRetry() {
    ScreenFixture app(menuOptions());
    // The route's handler and the test share this flag, so the test can mend the reply later
    // without replacing the route. The handler holds its own reference and can outlive this
    // function's variable.
    auto failing = std::make_shared<bool>(true);
    devservice::DevService* service = &app.standIn.service();
    app.standIn->route("GET", QStringLiteral("/stores/:storeId/menu/items"), [failing, service](const Request&) {
      // The reply is a success by its status but its items are no list, so the error state must
      // come from reading the body.
      if (*failing) return Reply::json({{"items", "not a list"}});
      return Reply::json({{"items", service->state().data()["menu_items"]}});
    });
    // openDishes would not do here: it waits for dishes to have a value and would end in null
    // after 5 s.
    MenuScreen* screen = openMenu(app);
    QVERIFY(screen);
    DishesTab* tab = screen->dishesTab();
    QTRY_COMPARE(tab->states()->shown(), PageStateStack::Shown::error);
    *failing = false;
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    // The page must appear after the retry alone, without the tab being opened again.
    QTRY_COMPARE(tab->states()->shown(), PageStateStack::Shown::page);
    QVERIFY(tab->grid()->list()->count() > 0);
  }
};

// The dish editor: what it starts with, when Save is given, what it sends.
class DishEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // Each row holds one route, does one step in the editor and names the state of Save twice: while
  // the reply is held and after it is released with the reply given.
  void saveEnabled_data() {
    QTest::addColumn<QString>("dishId");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<EditorStep>("step");
    QTest::addColumn<bool>("whileHeld");
    QTest::addColumn<Reply>("release");
    QTest::addColumn<bool>("afterwards");
    const EditorStep none = [](ScreenFixture&, DishEditorDialog*) {};
    // The upload blocks Save until its reply comes. The dish itself is complete, so Save returns
    // as soon as the photo's address has arrived.
    QTest::newRow("a photo uploading")
        << "dish-bac-xiu" << QByteArray("POST") << dishUploadPattern
        << EditorStep([](ScreenFixture& app, DishEditorDialog* editor) { pickPhoto(app, editor); }) << false
        << Reply::json({{"image_url", "https://127.0.0.1:1/media/store-demo/menu/x.jpg"}}, 201) << true;
    // The held save is released as a failure, because a success would close the editor and leave
    // no button to look at.
    QTest::newRow("saving") << "dish-bac-xiu" << QByteArray("PATCH") << QStringLiteral("/menu/items/:id")
                            << EditorStep([](ScreenFixture&, DishEditorDialog* editor) {
                                 tapWidget(editor->saveButton());
                               })
                            << false << Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")) << true;
    // A new dish stays blocked even after the categories arrive, since none of them has been
    // chosen for it yet.
    QTest::newRow("a new dish before the categories load")
        << "" << QByteArray("GET") << categoriesPattern << none << false << seededCategories() << false;
    // A saved dish already has its category, so Save is given before, during and after the load.
    QTest::newRow("a saved dish before the categories load")
        << "dish-bac-xiu" << QByteArray("GET") << categoriesPattern << none << true << seededCategories() << true;
  }
  void saveEnabled() {
    QFETCH(QString, dishId);
    QFETCH(QByteArray, method);
    QFETCH(QString, pattern);
    QFETCH(EditorStep, step);
    QFETCH(bool, whileHeld);
    QFETCH(Reply, release);
    QFETCH(bool, afterwards);
    ScreenFixture app(menuOptions());
    // Held from before the tab opens: in the category rows the request goes out with the page, and
    // a later hold would miss it.
    HeldRoute held(app.standIn.service(), method, pattern);
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    // The row for a new dish cannot go through the add button, which is inert while the categories
    // are held; openEditor then opens the dialog directly.
    DishEditorDialog* editor = openEditor(app, tab, dishId);
    QVERIFY(editor);
    step(app, editor);
    // In the rows with a step this shows that the tap really led to a request, so the state
    // checked next belongs to the wait for its reply.
    QVERIFY(held.waitForRequest());
    app.settle();
    QCOMPARE(editor->saveButton()->isInteractive(), whileHeld);
    held.release(release);
    QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    QTRY_COMPARE(editor->saveButton()->isInteractive(), afterwards);
    // Checked again once everything has settled, so that a state which is right only for a moment
    // between two updates does not pass.
    app.settle();
    QCOMPARE(editor->saveButton()->isInteractive(), afterwards);
  }

  // Opened before the categories came, a new dish has none chosen until the user picks one.
  void aNewDishWaitsForItsCategory() {
    ScreenFixture app(menuOptions());
    HeldRoute held(app.standIn.service(), "GET", categoriesPattern);
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openEditor(app, tab, {});
    QVERIFY(editor);
    // There is nothing to choose from yet, so the field is hidden instead of shown empty.
    QVERIFY(!editor->categoryField()->isVisible());
    held.release(seededCategories());
    QTRY_VERIFY(editor->categoryField()->isVisible());
    // The arrival of the categories must not choose one for the user. When they are loaded before
    // the editor opens, the first is chosen instead, as aNewDishSendsEveryField shows.
    QCOMPARE(editor->categoryField()->value(), std::optional<QString>());
    QVERIFY(!editor->saveButton()->isInteractive());
    chooseCategory(editor, 1);
    QVERIFY(editor->saveButton()->isInteractive());
    QVERIFY(app.type(QStringLiteral("dish-name-field"), QStringLiteral("Tra chanh")));
    tapWidget(editor->saveButton());
    // Index 1 of the released categories is cat-tea, so the request proves that the pick reached
    // the form.
    QCOMPARE(app.standIn.waitForRequests("POST", itemsPath).first().json()["category_id"], json("cat-tea"));
  }

  void aNewDishSendsEveryField() {
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    QTRY_VERIFY(tab->addButton()->button()->isInteractive());
    // Counted before the add, so the test does not depend on how many dishes the seed has.
    const qsizetype before = tab->grid()->list()->count();
    DishEditorDialog* editor = openDishEditorFrom(app, tab);
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Add dish"));
    QCOMPARE(editor->categoryField()->value(), std::optional<QString>(QStringLiteral("cat-coffee")));
    QCOMPARE(editor->priceField()->text(), QString());
    QVERIFY(editor->newDishNote()->isVisible());
    QCOMPARE(editor->newDishNote()->text(),
             QStringLiteral("Save the dish first, then attach option groups and the recipe."));
    // These three pointers are null and not just hidden: groups, status and recipe belong to a
    // saved dish, and this one has no id yet.
    QVERIFY(!editor->optionGroupsPanel());
    QVERIFY(!editor->onSaleRow());
    QVERIFY(!editor->recipeButton());
    // The spaces around the name and after the description are there to be trimmed; the request
    // below carries both texts without them.
    QVERIFY(app.type(QStringLiteral("dish-name-field"), QStringLiteral("  Tra chanh ")));
    QVERIFY(app.type(QStringLiteral("dish-price-field"), QStringLiteral("20000")));
    // The field groups the digits as they are typed, while the request must carry the plain
    // number: "20.000" on screen, 20000 in the body.
    QCOMPARE(editor->priceField()->text(), QStringLiteral("20.000"));
    QVERIFY(app.type(QStringLiteral("dish-description-field"), QStringLiteral("Chua ngot ")));
    pickPhoto(app, editor);
    QCOMPARE(app.standIn.waitForRequests("POST", demoUploadPath).size(), 1);
    QTRY_VERIFY(!editor->isUploading());
    const QString photo = editor->imageUrl();
    QVERIFY(photo.startsWith(app.standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/")));
    tapWidget(editor->saveButton());
    const QList<Request> sent = app.standIn.waitForRequests("POST", itemsPath);
    QCOMPARE(sent.size(), 1);
    // The whole object is compared, so a field too many fails the test as well; no status is sent
    // for a new dish.
    QCOMPARE(sent.first().json(), (json{{"category_id", "cat-coffee"},
                                        {"name", "Tra chanh"},
                                        {"description", "Chua ngot"},
                                        {"image_url", photo.toStdString()},
                                        {"price", 20000}}));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-editor")));
    // The new dish has to appear through a reload of the list, without the tab being opened again.
    QTRY_COMPARE(tab->grid()->list()->count(), before + 1);
  }

  void aSavedDishSends_data() {
    QTest::addColumn<QString>("dishId");
    QTest::addColumn<EditorStep>("step");
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("status");  // empty: no status request
    // An edit always sends these four fields, touched or not. The category is absent because it is
    // sent only when it differs from the stored one.
    const json bacXiu{{"name", "Bạc xỉu"}, {"description", "Nhiều sữa, ít cà phê"}, {"image_url", ""}, {"price", 32000}};
    QTest::newRow("nothing touched") << "dish-bac-xiu" << EditorStep([](ScreenFixture&, DishEditorDialog*) {})
                                     << bacXiu << "";
    json moved = bacXiu;
    moved["category_id"] = "cat-tea";
    // The one difference from the untouched dish is the added category_id.
    QTest::newRow("another category") << "dish-bac-xiu"
                                      << EditorStep([](ScreenFixture&, DishEditorDialog* editor) {
                                           chooseCategory(editor, 1);
                                         })
                                      << moved << "";
    // Picking the category the dish already has is no change, so the body stays the same as with
    // nothing touched.
    QTest::newRow("the first category again")
        << "dish-bac-xiu" << EditorStep([](ScreenFixture&, DishEditorDialog* editor) { chooseCategory(editor, 0); })
        << bacXiu << "";
    // The status is not part of the body; it goes out as a second request to the dish's status
    // path.
    QTest::newRow("taken off sale") << "dish-bac-xiu"
                                    << EditorStep([](ScreenFixture&, DishEditorDialog* editor) {
                                         tapWidget(editor->onSaleRow()->switchControl());
                                       })
                                    << bacXiu << "INACTIVE";
    json priceless = bacXiu;
    priceless["price"] = 0;
    // An emptied price field is accepted and means 0, rather than keeping the old price or
    // refusing to save.
    QTest::newRow("an empty price") << "dish-bac-xiu"
                                    << EditorStep([](ScreenFixture&, DishEditorDialog* editor) {
                                         editor->priceField()->setText(QString());
                                       })
                                    << priceless << "";
    // This dish has a photo in the seed. Removing it must still send image_url, since leaving the
    // field out would not tell the service to drop the photo.
    QTest::newRow("the photo removed")
        << "dish-iced-milk-coffee"
        << EditorStep([](ScreenFixture&, DishEditorDialog* editor) {
             tapWidget(editor->photoField()->removeButton());
           })
        << json{{"name", "Cà phê sữa đá"}, {"description", "Cà phê phin với sữa đặc"}, {"image_url", ""}, {"price", 29000}}
        << "";
  }
  void aSavedDishSends() {
    QFETCH(QString, dishId);
    QFETCH(EditorStep, step);
    QFETCH(json, body);
    QFETCH(QString, status);
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    // The rows that pick a category do so by index, which needs the loaded list in the editor.
    QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    DishEditorDialog* editor = openDishEditorFrom(app, tab, dishId);
    QVERIFY(editor);
    QVERIFY(editor->optionGroupsPanel());
    QVERIFY(!editor->newDishNote());
    step(app, editor);
    app.settle();
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-editor")));
    QCOMPARE(app.standIn->requestsTo("PATCH", dishPath(dishId)).first().json(), body);
    // The list holds all writes in order: the fields first, then the status, and the status only
    // if the switch was changed. An untouched switch must not cause a second request.
    QStringList expected{QStringLiteral("PATCH ") + dishPath(dishId)};
    if (!status.isEmpty()) expected.append(QStringLiteral("PATCH ") + dishPath(dishId) + QStringLiteral("/status"));
    QCOMPARE(writesInOrder(app), expected);
    if (!status.isEmpty()) {
      QCOMPARE(app.standIn->requestsTo("PATCH", dishPath(dishId) + "/status").first().json(),
               (json{{"status", status.toStdString()}}));
    }
  }

  // The fields saved, the status refused: the editor stays, and Save sends both again.
  void aFailedStatusKeepsTheEditor() {
    ScreenFixture app(menuOptions());
    app.standIn->queueReplies("PATCH", dishPath("dish-bac-xiu") + "/status",
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    tapWidget(editor->onSaleRow()->switchControl());
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(anyShown(app, QStringLiteral("dish-editor")));
    QVERIFY(!editor->isSaving());
    // The switch keeps what the user chose, although the service refused it, so that Save can try
    // the same change again.
    QVERIFY(!editor->onSaleRow()->isChecked());
    QVERIFY(editor->saveButton()->isInteractive());
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-editor")));
    const QString fields = QStringLiteral("PATCH ") + dishPath("dish-bac-xiu");
    // The second Save starts from the beginning: the fields are sent again although they were
    // stored the first time, then the status.
    QCOMPARE(writesInOrder(app), QStringList({fields, fields + "/status", fields, fields + "/status"}));
    QTRY_COMPARE(tab->cardFor("dish-bac-xiu")->contentOpacity(), DishCard::dimmedOpacity);
  }

  // A dish whose category is gone moves to the first one only when the categories were loaded as
  // the editor opened.
  void aGoneCategory_data() {
    QTest::addColumn<bool>("loaded");
    QTest::newRow("categories loaded") << true;
    QTest::newRow("categories not loaded yet") << false;
  }
  void aGoneCategory() {
    QFETCH(bool, loaded);
    ScreenFixture app(menuOptions());
    // The dish now names a category that is not in the list; the seed's categories themselves are
    // left alone.
    setSeedDishField(app, "dish-bac-xiu", "category_id", "cat-gone");
    std::optional<HeldRoute> held;
    if (!loaded) held.emplace(app.standIn.service(), "GET", categoriesPattern);
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    if (loaded) QTRY_VERIFY(app.container->read(menuCategoriesProvider).hasValue());
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    // With the list at hand the editor moves the dish to the first category. Without it the editor
    // cannot tell that cat-gone is missing, so it keeps the id and hides the field.
    QCOMPARE(editor->categoryId(), loaded ? QStringLiteral("cat-coffee") : QStringLiteral("cat-gone"));
    QCOMPARE(editor->categoryField()->isVisible(), loaded);
    if (loaded) QCOMPARE(editor->categoryField()->value(), std::optional<QString>(QStringLiteral("cat-coffee")));
    tapWidget(editor->saveButton());
    const json sent = app.standIn.waitForRequests("PATCH", dishPath("dish-bac-xiu")).first().json();
    // cat-coffee differs from the stored cat-gone and is sent. When the categories had not loaded,
    // the id is unchanged and left out, so a save cannot move the dish by accident.
    QCOMPARE(sent.contains("category_id"), loaded);
    if (loaded) QCOMPARE(sent["category_id"], json("cat-coffee"));
  }

  void refusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("toast");  // empty: nothing shown
    // A name of spaces counts as no name. It is refused without a toast, so the test can only see
    // that nothing was sent and the editor stayed.
    QTest::newRow("a name of spaces") << "   " << "" << "" << "";
    // The long texts are each one character over their limit: 256 against 255 here, 2001 against
    // 2000 below.
    QTest::newRow("a name of 256") << QString(256, QLatin1Char('a')) << "" << "1"
                                   << "Too long: at most 255 characters (you have 256).";
    QTest::newRow("a description of 2001") << "Bac xiu" << QString(2001, QLatin1Char('d')) << "1"
                                           << "Too long: at most 2000 characters (you have 2001).";
    QTest::newRow("a price one over the limit") << "Bac xiu" << "" << "1.000.000.001"
                                                << "Price can be at most 1.000.000.000đ.";
    // 25 digits do not fit a 64-bit integer, whose largest value has 19. Such a price must be
    // refused like any other that is too high, not read as a smaller number or as none.
    QTest::newRow("a price of 25 digits") << "Bac xiu" << "" << QString(25, QLatin1Char('9'))
                                          << "Price can be at most 1.000.000.000đ.";
  }
  void refusals() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, price);
    QFETCH(QString, toast);
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    editor->nameField()->setText(name);
    editor->descriptionField()->setText(description);
    editor->priceField()->setText(price);
    tapWidget(editor->saveButton());
    if (!toast.isEmpty()) QTRY_VERIFY(!toastTexts(app).isEmpty());
    // In the row without a toast there is nothing to wait for, so settling gives a wrong toast or
    // request the time to show up.
    app.settle();
    QCOMPARE(toastTexts(app), toast.isEmpty() ? QStringList() : QStringList{toast});
    QCOMPARE(writesInOrder(app), QStringList());
    QVERIFY(anyShown(app, QStringLiteral("dish-editor")));
    QVERIFY(editor->saveButton()->isInteractive());
  }

  void aDoubleClickOnSaveAddsOnce() {
    ScreenFixture app(menuOptions());
    // The hold keeps the first save open, so the second click and the Return key surely fall into
    // the time when it is still running.
    HeldRoute held(app.standIn.service(), "POST", QStringLiteral("/stores/:storeId/menu/items"));
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    QTRY_VERIFY(tab->addButton()->button()->isInteractive());
    DishEditorDialog* editor = openDishEditorFrom(app, tab);
    QVERIFY(editor);
    QVERIFY(app.type(QStringLiteral("dish-name-field"), QStringLiteral("Tra chanh")));
    tapWidget(editor->saveButton());
    tapWidget(editor->saveButton());
    // Return in the name field is another way to save and must be stopped by the same guard as the
    // button.
    QTest::keyClick(editor->nameField()->lineEdit(), Qt::Key_Return);
    QVERIFY(held.waitForRequest());
    app.settle();
    QCOMPARE(held.held(), 1);
    QVERIFY(editor->isSaving());
    QVERIFY(!editor->saveButton()->isInteractive());
    // A failure ends the save with the editor still open, which lets the test see that the typed
    // name is kept.
    held.release(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(!editor->isSaving());
    QCOMPARE(editor->nameField()->text(), QStringLiteral("Tra chanh"));
    // Counted again after the release: the extra click and key must not have been stored up and
    // sent once the first save ended.
    QCOMPARE(requestCount(app, "POST", itemsPath), 1);
  }

  // Closed while its photo goes up: the upload's end reaches nothing.
  void closedMidUpload() {
    ScreenFixture app(menuOptions());
    HeldRoute held(app.standIn.service(), "POST", dishUploadPattern);
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    pickPhoto(app, editor);
    QVERIFY(held.waitForRequest());
    QVERIFY(editor->isUploading());
    tapWidget(editor->cancelButton());
    // Waits until the editor is no longer found, not only hidden, so the late reply meets a dialog
    // that has gone.
    QTRY_VERIFY(!app.find<DishEditorDialog>(QStringLiteral("dish-editor")));
    // The upload succeeds after its editor has closed. Its result must not touch the closed form,
    // start a save or show a toast.
    held.release(Reply::json({{"image_url", "https://127.0.0.1:1/media/store-demo/menu/late.jpg"}}, 201));
    app.settle();
    app.settle();
    QCOMPARE(writesInOrder(app), QStringList({QStringLiteral("POST ") + demoUploadPath}));
    QVERIFY(toastTexts(app).isEmpty());
  }

  // Narrow, the editor opens from a card tap as a bottom sheet with the photo above the fields.
  void theEditorFitsTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("phone") << 390 << false;
    QTest::newRow("desktop") << 1280 << true;
  }
  void theEditorFitsTheWindow() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    ScreenFixture app(menuOptions(true, {width, 800}));
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-iced-milk-coffee");
    QVERIFY(editor);
    app.settle();
    QCOMPARE(editor->isWideForm(), wide);
    // The sheet may be several levels above the editor, so the whole chain of parents is searched
    // for one. On a wide window there must be none.
    QWidget* ancestor = editor->parentWidget();
    bool inSheet = false;
    for (; ancestor; ancestor = ancestor->parentWidget()) inSheet = inSheet || qobject_cast<AppBottomSheet*>(ancestor);
    QCOMPARE(inSheet, !wide);
    QCOMPARE(editor->photoBeside(), wide);
    // A wide form is bounded by its own maximum, a narrow one by the window: at most 390 on the
    // phone.
    QVERIFY(editor->width() <= (wide ? DishEditorDialog::maxWidth : width));
  }

  void theRecipeOpensForTheDish() {
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-iced-milk-coffee");
    QVERIFY(editor);
    QCOMPARE(editor->recipeButton()->accessibleName(), QStringLiteral("Recipe"));
    // The dish has a photo, so the field offers to change it.
    QCOMPARE(editor->photoField()->findChild<PlainLabel*>(QStringLiteral("store-image-label"))->text(),
             QStringLiteral("Change photo"));
    tapWidget(editor->recipeButton());
    auto* sheet = shownOnTop<RecipeSheet>(app, QStringLiteral("dish-recipe-sheet"));
    QVERIFY(sheet);
    // Only the end of the title is checked; it has to name the dish whose editor the recipe was
    // opened from.
    QVERIFY(sheet->titleLabel()->text().endsWith(QStringLiteral("Cà phê sữa đá")));
  }
};

// The option groups of a dish in its editor.
class DishOptionGroupsPanelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void aPickedGroupIsAttached() {
    ScreenFixture app(menuOptions());
    // Not in use: never offered.
    for (json& group : app.standIn->state().data()["option_groups"]) {
      if (group["id"] == "group-extras") group["status"] = "INACTIVE";
    }
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
    QTRY_COMPARE(panel->chipIds(), QStringList({"group-sugar"}));
    // What can be added depends on two loads, the dish's own groups and the store's groups. The
    // chips above show the first is done; this waits for the second.
    QTRY_VERIFY(app.container->read(optionGroupsProvider).hasValue());
    app.settle();
    QStringList offered;
    for (const OptionGroup& group : panel->candidates()) offered.append(group.id);
    // The candidates are the groups in use that are not attached yet: group-sugar is left out
    // because the dish has it, group-extras because it was taken out of use above.
    QCOMPARE(offered, QStringList({"group-size", "group-ice", "group-topping"}));
    AttachedGroupChip* sugar = panel->chipFor("group-sugar");
    QCOMPARE(sugar->nameLabel()->text(), QStringLiteral("Mức đường"));
    // The remove button has the group's name for screen readers, so several of them on one dish
    // can be told apart.
    QCOMPARE(sugar->removeButton()->accessibleName(), QStringLiteral("Mức đường"));
    QCOMPARE(panel->addChip()->label(), QStringLiteral("+ Add"));
    QVERIFY(panel->addChip()->isInteractive());

    tapWidget(panel->addChip());
    auto* sheet = shownOnTop<DishOptionGroupsSheet>(app, QStringLiteral("dish-option-groups-sheet"));
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Option groups for this dish"));
    // The sheet must offer the same groups as the panel, in the same order.
    QCOMPARE(sheet->cards()->keys(), offered);
    QCOMPARE(sheet->cardFor("group-ice")->accessibleName(), QStringLiteral("Đá"));
    tapWidget(sheet->cardFor("group-ice"));
    QCOMPARE(app.standIn.waitForRequests("POST", dishPath("dish-bac-xiu") + "/option-groups/group-ice").size(), 1);
    // The new group comes after the one that was there, and only once the attach request has been
    // answered and the list loaded again.
    QTRY_COMPARE(panel->chipIds(), QStringList({"group-sugar", "group-ice"}));
    QCOMPARE(panel->chipFor("group-sugar"), sugar);  // kept while the list reloaded
    QVERIFY(!panel->loader()->isVisible());
    // One tap is the whole choice: the sheet closes by itself, while the editor beneath it stays
    // open.
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-option-groups-sheet")));
    QVERIFY(anyShown(app, QStringLiteral("dish-editor")));
  }

  void closingTheSheetAttachesNothing() {
    ScreenFixture app(menuOptions());
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
    QTRY_VERIFY(panel->addChip()->isInteractive());
    tapWidget(panel->addChip());
    auto* sheet = shownOnTop<DishOptionGroupsSheet>(app, QStringLiteral("dish-option-groups-sheet"));
    QVERIFY(sheet);
    tapWidget(sheet->closeButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-option-groups-sheet")));
    app.settle();
    // No write at all is expected, neither an attach nor a save of the dish.
    QCOMPARE(writesInOrder(app), QStringList());
    QCOMPARE(panel->chipIds(), QStringList({"group-sugar"}));
  }

  void addIsInertWithoutCandidates_data() {
    QTest::addColumn<bool>("allAttached");
    QTest::newRow("every group in use attached") << true;
    QTest::newRow("no group in use") << false;
  }
  void addIsInertWithoutCandidates() {
    QFETCH(bool, allAttached);
    ScreenFixture app(menuOptions());
    // Both are references into the service's state, so the loop below changes what the tab will
    // load. They have to be changed before openDishes.
    json& groups = app.standIn->state().data()["option_groups"];
    json& links = app.standIn->state().data()["menu_item_option_groups"];
    const qsizetype groupCount = static_cast<qsizetype>(groups.size());
    for (json& group : groups) {
      if (allAttached) {
        // group-sugar is already attached in the seed; linking it again would make a duplicate and
        // upset the count of chips.
        if (group["id"] != "group-sugar") links.push_back({{"menu_item_id", "dish-bac-xiu"}, {"option_group_id", group["id"]}});
      } else {
        group["status"] = "INACTIVE";
      }
    }
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
    QTRY_VERIFY(app.container->read(optionGroupsProvider).hasValue());
    // Before both loads are done there are no candidates either, so without these waits the test
    // could pass for the wrong reason.
    QTRY_VERIFY(app.container->read(dishOptionGroupsProvider(QStringLiteral("dish-bac-xiu"))).hasValue());
    app.settle();
    // With every group linked there is one chip for each. With all of them out of use, the
    // attached group-sugar still has its chip: being out of use stops a group from being offered,
    // not from being shown.
    QCOMPARE(panel->chipIds().size(), allAttached ? groupCount : 1);
    QVERIFY(panel->candidates().isEmpty());
    QVERIFY(!panel->addChip()->isInteractive());
    tapWidget(panel->addChip());
    app.settle();
    QVERIFY(!anyShown(app, QStringLiteral("dish-option-groups-sheet")));
  }

  void removingDetaches_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("detached") << false;
    QTest::newRow("refused") << true;
  }
  void removingDetaches() {
    QFETCH(bool, fails);
    ScreenFixture app(menuOptions());
    const QString path = dishPath("dish-iced-milk-coffee") + QStringLiteral("/option-groups/group-ice");
    if (fails) {
      // The refusal is bound to the path of this dish and this group, so no other request can use
      // it up.
      app.standIn->queueReplies("DELETE", path, {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    }
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-iced-milk-coffee");
    QVERIFY(editor);
    DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
    // The chips arrive with a load of their own after the editor opens; the remove button exists
    // only then.
    QTRY_COMPARE(panel->chipIds(), QStringList({"group-sugar", "group-ice"}));
    tapWidget(panel->chipFor("group-ice")->removeButton());
    QCOMPARE(app.standIn.waitForRequests("DELETE", path).size(), 1);
    if (fails) {
      QTRY_VERIFY(!toastTexts(app).isEmpty());
      // A refused removal has to leave both chips, in their old order, since the service still has
      // the link.
      QCOMPARE(panel->chipIds(), QStringList({"group-sugar", "group-ice"}));
    } else {
      QTRY_COMPARE(panel->chipIds(), QStringList({"group-sugar"}));
      QVERIFY(toastTexts(app).isEmpty());
    }
  }

  void aFailedLoadShowsItsText() {
    ScreenFixture app(menuOptions());
    // As in the tab's failed load, the status is a success and only the body is wrong, so the
    // panel has to show an error that arises while reading it.
    app.standIn->route("GET", QStringLiteral("/menu/items/:id/options"),
                       [](const Request&) { return Reply::json({{"option_groups", "not a list"}}); });
    DishesTab* tab = openDishes(app);
    QVERIFY(tab);
    DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-bac-xiu");
    QVERIFY(editor);
    DishOptionGroupsPanel* panel = editor->optionGroupsPanel();
    QTRY_VERIFY(panel->errorLabel()->isVisible());
    QVERIFY(!panel->errorLabel()->text().isEmpty());
    QVERIFY(!panel->chips()->isVisible());
  }
};

// The stand-in keeps to the service's rules for the dishes the editor writes.
class DishRoutesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void dishWritesAreChecked_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    QTest::addColumn<int>("status");
    // The valid body has no description and no image, so a 201 also shows that both may be left
    // out. The refused POST rows are copies of it with one thing changed.
    const json dish{{"category_id", "cat-tea"}, {"name", "Trà chanh"}, {"price", 20000}};
    QTest::newRow("a new dish") << QByteArray("POST") << itemsPath << dish << 201;
    json noCategory = dish;
    noCategory.erase("category_id");
    QTest::newRow("a new dish without a category") << QByteArray("POST") << itemsPath << noCategory << 400;
    json foreign = dish;
    foreign["category_id"] = "cat-elsewhere";
    QTest::newRow("a new dish in a category of no store") << QByteArray("POST") << itemsPath << foreign << 400;
    json negative = dish;
    negative["price"] = -1;
    QTest::newRow("a negative price") << QByteArray("POST") << itemsPath << negative << 400;
    json fraction = dish;
    fraction["price"] = 1.5;
    QTest::newRow("a fraction of a đồng") << QByteArray("POST") << itemsPath << fraction << 400;
    // Unlike a new dish, an edit may leave the category out; the editor does so whenever the
    // category is unchanged.
    QTest::newRow("an edit without a category") << QByteArray("PATCH") << dishPath("dish-bac-xiu")
                                                << json{{"name", "Bạc xỉu"}, {"price", 33000}} << 200;
    QTest::newRow("an edit into a category of no store")
        << QByteArray("PATCH") << dishPath("dish-bac-xiu") << json{{"category_id", "cat-elsewhere"}} << 400;
    QTest::newRow("an empty name") << QByteArray("PATCH") << dishPath("dish-bac-xiu") << json{{"name", ""}} << 400;
    QTest::newRow("a price over the limit")
        << QByteArray("PATCH") << dishPath("dish-bac-xiu") << json{{"price", 1'000'000'001}} << 400;
  }
  void dishWritesAreChecked() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(json, body);
    QFETCH(int, status);
    test::SignedInStandIn fx;
    const std::shared_ptr<ApiClient> client = fx.container->read(apiClientProvider);
    int answered = 0;
    try {
      // Only the chosen branch of the conditional runs, so one request is sent per row.
      const platform::http::HttpResponse reply =
          test::runTask(method == "POST" ? client->post(path, body) : client->patch(path, body));
      answered = reply.status;
    } catch (const platform::http::HttpError& error) {
      // The client reports a refusal as an exception that carries the status, so both ways end in
      // the same variable and the rows can list 201 and 400 alike.
      answered = error.status();
    }
    QCOMPARE(answered, status);
  }
};

// Looks at the tab, the editors and the groups sheet (saved when CORVEL_PNG_DIR is set).
class DishPicturesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void pictures() {
    const QString dir = qEnvironmentVariable("CORVEL_PNG_DIR");
    // The pictures are for people to look at; without a directory the test is skipped instead of
    // passing with nothing saved.
    if (dir.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(dir);
    // Two languages and three widths give six rounds of four pictures, 24 files in all. A round
    // builds its own fixture, so nothing is carried over from the one before.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenFixture app(menuOptions(true, {width, 800}, locale));
        DishesTab* tab = openDishes(app);
        QVERIFY(tab);
        // Both photos load after their cards are built; a picture taken earlier would show the
        // initials instead.
        QTRY_VERIFY(tab->cardFor("dish-iced-milk-coffee")->thumbnail()->showsPhoto());
        QTRY_VERIFY(tab->cardFor("dish-beef-pho")->thumbnail()->showsPhoto());
        app.settle();
        // The first two letters of the locale's name are its language, so the English round at 390
        // saves dishes-en-390.png and adds -edit, -groups and -add for the others.
        const QString name = QStringLiteral("%1/dishes-%2-%3").arg(dir, locale.name().left(2)).arg(width);
        app.window->grab().save(name + QStringLiteral(".png"));
        DishEditorDialog* editor = openDishEditorFrom(app, tab, "dish-iced-milk-coffee");
        QVERIFY(editor);
        // The preview and the two chips have loads of their own, so the editor is complete only
        // after both waits.
        QTRY_COMPARE(editor->photoField()->preview()->shownState(), QStringLiteral("photo"));
        QTRY_COMPARE(editor->optionGroupsPanel()->chipIds().size(), 2);
        QTest::qWait(0);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-edit.png"));
        tapWidget(editor->optionGroupsPanel()->addChip());
        auto* sheet = shownOnTop<DishOptionGroupsSheet>(app, QStringLiteral("dish-option-groups-sheet"));
        QVERIFY(sheet);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-groups.png"));
        // Closed from the top down, the sheet before the editor, and each waited for, so the next
        // editor opens on the bare tab.
        tapWidget(sheet->closeButton());
        QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-option-groups-sheet")));
        tapWidget(editor->cancelButton());
        QTRY_VERIFY(!anyShown(app, QStringLiteral("dish-editor")));
        DishEditorDialog* adding = openDishEditorFrom(app, tab);
        QVERIFY(adding);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-add.png"));
      }
    }
  }
};

// Every test class above has its line here. They declare Q_OBJECT in a .cpp, so the moc file has
// to be included below, after the classes are defined.
CORVEL_TEST(DishInitialTest);
CORVEL_TEST(DishesTabTest);
CORVEL_TEST(DishEditorTest);
CORVEL_TEST(DishOptionGroupsPanelTest);
CORVEL_TEST(DishRoutesTest);
CORVEL_TEST(DishPicturesTest);

#include "tst_dishes.moc"
