#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/labeled_switch_row.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_card_grid.h"
#include "app/features/menu/menu_empty_state.h"
#include "app/features/menu/menu_icon_button.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/menu/menu_switch.h"
#include "app/features/menu/option_editor_dialog.h"
#include "app/features/menu/option_group_card.h"
#include "app/features/menu/option_group_editor_dialog.h"
#include "app/features/menu/option_group_summary.h"
#include "app/features/menu/option_groups_tab.h"
#include "app/features/menu/option_recipe_sheet.h"
#include "app/features/menu/option_row.h"
#include "app/features/menu/parse_price_text.h"
#include "app/features/menu/price_limit_error.h"
#include "app/ui/app_text_field.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/page_state_stack.h"
#include "devservice/dev_service.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"
#include "tests/support/unnamed_elements.h"

#include <QDir>
#include <QTest>

using namespace corvel;
using namespace corvel::menu_test;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace option_groups_test {

// New groups are posted here, under the store. Changes to an existing group go to
// /menu/option-groups/ followed by its id instead, so a count on this path covers additions only.
const QString groupsPath = QStringLiteral("/stores/store-demo/option-groups");

// itemCount is left unset by default, which is not the same as 0: unset makes the count text fall
// back to the number of options, while 0 is shown as "0 dishes".
OptionGroup groupOf(bool required, qint64 minSelect, qint64 maxSelect, std::optional<qint64> itemCount = std::nullopt,
                    int options = 0) {
  OptionGroup group;
  group.id = QStringLiteral("g");
  group.required = required;
  group.minSelect = minSelect;
  group.maxSelect = maxSelect;
  group.itemCount = itemCount;
  // The options get nothing but an id ("0", "1" and so on), since the texts under test need only
  // how many there are.
  for (int i = 0; i < options; ++i) {
    MenuOption option;
    option.id = QString::number(i);
    group.options.append(option);
  }
  return group;
}

// Five options (the fourth not in use), a group without options and a group not in use.
json demoGroups() {
  // Each option serves a different check: o1 has no price of its own, o3 carries the recipe flag,
  // o4 gives a switch that starts off, and o5 has a negative price. Five options are also enough
  // to overflow the chips on a card.
  const json five = json::array({optionEntry("o1", "Nhỏ"), optionEntry("o2", "Vừa", 5000),
                                 optionEntry("o3", "Lớn", 10000, true),
                                 optionEntry("o4", "Khổng lồ", 15000, false, "INACTIVE"),
                                 optionEntry("o5", "Giảm", -2000)});
  // The order matters, since the card test compares the keys in exactly this sequence. Tests that
  // need a group without options use g-empty, and those that need one already switched off use
  // g-off.
  return json::array({groupEntry("g-size", "Kích cỡ", five), groupEntry("g-empty", "Trống", json::array()),
                      groupEntry("g-off", "Mùa hè", json::array({optionEntry("o6", "Đào")}), "INACTIVE")});
}

// An empty groupId opens the editor for a new group through the add button; any other id taps that
// group's card, so the tab must already show it. The cast gives both branches of the conditional a
// common pointer type. Callers check the returned dialog before they use it.
OptionGroupEditorDialog* openGroupEditor(ScreenFixture& app, OptionGroupsTab* tab, const QString& groupId) {
  tapWidget(groupId.isEmpty() ? static_cast<QWidget*>(tab->addButton()->button()) : tab->cardFor(groupId));
  return shownOnTop<OptionGroupEditorDialog>(app, QStringLiteral("option-group-editor"));
}

// The group editor has to be open already, since both ways in start from its widgets: the add
// button for an empty optionId, otherwise the edit button in that option's row. The result is the
// dialog on top, with the group editor still below it.
OptionEditorDialog* openOptionEditorOf(ScreenFixture& app, OptionGroupEditorDialog* group, const QString& optionId) {
  if (optionId.isEmpty()) {
    tapWidget(group->addOptionButton());
  } else {
    tapWidget(group->rowFor(optionId)->editButton());
  }
  return shownOnTop<OptionEditorDialog>(app, QStringLiteral("option-editor"));
}

// Replaces the text of a field. An empty text is set directly because it has no characters to
// type. QVERIFY returns from this helper only, so after a failure here the test is marked as
// failed but its next lines still run.
void retype(ScreenFixture& app, const QString& key, const QString& text) {
  auto* field = app.find<AppTextField>(key);
  QVERIFY(field);
  if (text.isEmpty()) {
    field->setText(QString());
    return;
  }
  QVERIFY(app.type(key, text));
}

}  // namespace option_groups_test

// QTest::addColumn and QFETCH keep their values by meta-type, so both types are declared for it.
// The macro has to stand outside any namespace and ahead of the test class that uses these types.
Q_DECLARE_METATYPE(corvel::OptionGroup)
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace option_groups_test;

// The texts of the cards and the price rules.
class OptionGroupTextsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs ruleAndCount once for each row here, pairing the two by the _data suffix. A
  // required group with equal limits shows one number (1 and 1 give "pick 1"), with different
  // limits a range (1 and 3 give "pick 1–3"), and an optional group shows its maximum.
  void ruleAndCount_data() {
    QTest::addColumn<OptionGroup>("group");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("count");
    QTest::newRow("optional up to 0") << groupOf(false, 0, 0) << "Optional · up to 0"
                                      << "0 options";
    QTest::newRow("required, pick 1") << groupOf(true, 1, 1, 4) << "Required · pick 1"
                                      << "4 dishes";
    QTest::newRow("required, 1 to 3") << groupOf(true, 1, 3, std::nullopt, 5) << "Required · pick 1–3"
                                      << "5 options";
    // Three options and an item count of 0 must give "0 dishes", not "3 options": a known count
    // wins even when it is zero.
    QTest::newRow("attached to no dish") << groupOf(false, 0, 2, 0, 3) << "Optional · up to 2"
                                         << "0 dishes";
  }
  void ruleAndCount() {
    QFETCH(OptionGroup, group);
    const AppLocalizationsEn en;
    // QTEST reads the expected value from the named column itself, which is why rule and count are
    // not fetched above.
    QTEST(optionGroupRuleText(en, group), "rule");
    QTEST(optionGroupCountText(en, group), "count");
    const AppLocalizationsVi vi;
    // Only the opening words are compared in Vietnamese, chosen by the required flag; the numbers
    // after them are compared in the English rows.
    QVERIFY(optionGroupRuleText(vi, group).startsWith(group.required ? QStringLiteral("Bắt buộc · chọn ")
                                                                     : QStringLiteral("Tuỳ chọn · tối đa ")));
  }

  // Dots count as digit grouping, so "12.500" is 12500. Text without digits is a price of 0 rather
  // than an error, and an empty optional is kept for a number that cannot be held.
  void prices_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("amount");
    QTest::newRow("grouped") << "12.500" << std::optional<qint64>(12500);
    QTest::newRow("negative") << "-2.000" << std::optional<qint64>(-2000);
    QTest::newRow("empty") << "" << std::optional<qint64>(0);
    QTest::newRow("no digits") << "abc" << std::optional<qint64>(0);
    QTest::newRow("spaces before the sign") << "  -5" << std::optional<qint64>(-5);
    // 25 nines are far beyond the 19 digits a qint64 can hold, so the parser must report no value
    // instead of a wrapped or cut number.
    QTest::newRow("25 digits") << QString(25, QLatin1Char('9')) << std::optional<qint64>();
  }
  void prices() {
    QFETCH(QString, text);
    QTEST(parsePriceText(text), "amount");
  }

  // The limit is inclusive and applies on both sides of zero: 1,000,000,000 passes and
  // 1,000,000,001 does not, and the same goes for the negative amounts.
  void priceLimit_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the limit") << qint64(1'000'000'000) << false;
    QTest::newRow("one more") << qint64(1'000'000'001) << true;
    QTest::newRow("at the negative limit") << qint64(-1'000'000'000) << false;
    QTest::newRow("below it") << qint64(-1'000'000'001) << true;
    // The lowest qint64 has no positive counterpart in the type, so a check that first takes the
    // absolute value would overflow here. The row keeps the limit test correct for that value too.
    QTest::newRow("the lowest number") << std::numeric_limits<qint64>::min() << true;
  }
  void priceLimit() {
    QFETCH(qint64, amount);
    QFETCH(bool, refused);
    const AppLocalizationsEn en;
    const std::optional<QString> message = priceLimitError(en, amount);
    // No message means that the amount is accepted, so the presence of a text is the whole verdict
    // and its wording is checked afterwards.
    QCOMPARE(message.has_value(), refused);
    if (message) QCOMPARE(*message, QStringLiteral("Price can be at most 1.000.000.000đ."));
    const AppLocalizationsVi vi;
    if (refused) QCOMPARE(*priceLimitError(vi, amount), QStringLiteral("Giá tối đa 1.000.000.000đ."));
  }
};

// The option groups tab, its cards and the group editor.
class OptionGroupsTabTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this once before the first test of the class, ahead of any fixture.
  // OptionEditorTest has the same slot because each class is a test object of its own.
  void initTestCase() { test::trustTestCa(); }

  void cardsShowTheGroups() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    QCOMPARE(tab->grid()->list()->keys(), QStringList({"g-size", "g-empty", "g-off"}));
    QVERIFY(!tab->emptyState()->isVisible());
    OptionGroupCard* size = tab->cardFor("g-size");
    QCOMPARE(size->nameLabel()->text(), QStringLiteral("Kích cỡ"));
    // The group has five options, so "0 dishes" rather than "5 options" shows that a dish count
    // came with the loaded group.
    QCOMPARE(size->countLabel()->text(), QStringLiteral("0 dishes"));
    QCOMPARE(size->ruleLabel()->text(), QStringLiteral("Optional · up to 1"));
    // A card names the first three options and sums up the rest: 5 - 3 gives "+2". The option that
    // is not in use is part of that number.
    QCOMPARE(size->chipLabels(), QStringList({"Nhỏ", "Vừa", "Lớn", "+2"}));
    QCOMPARE(size->contentOpacity(), 1.0);
    QVERIFY(tab->cardFor("g-empty")->noOptionsLabel()->isVisible());
    QCOMPARE(tab->cardFor("g-empty")->noOptionsLabel()->text(), QStringLiteral("This group has no options yet."));
    // A group that is not in use keeps its place in the grid and is only dimmed, so it can still
    // be tapped and edited.
    QCOMPARE(tab->cardFor("g-off")->contentOpacity(), OptionGroupCard::dimmedOpacity);
  }

  void noGroupsShowTheEmptyState() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", json::array());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    QVERIFY(tab->emptyState()->isVisible());
    // The add button has to stay visible beside the empty state, since openGroupEditor starts a
    // new group from it.
    QVERIFY(tab->addButton()->isVisible());
    QVERIFY(!tab->grid()->isVisible());
  }

  void aFailedLoadOffersRetry() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    // A reply of the wrong shape until told otherwise: a failure the container does not try again.
    auto failing = std::make_shared<bool>(true);
    // The flag is shared so that the test can change the route's answer after the handler has been
    // registered. The service pointer is plain because the service belongs to the fixture, which
    // outlives the requests made in this test.
    devservice::DevService* service = &app.standIn.service();
    app.standIn->route("GET", QStringLiteral("/stores/:storeId/option-groups"), [failing, service](const Request&) {
      if (*failing) return Reply::json({{"option_groups", "not a list"}});
      return Reply::json({{"option_groups", service->state().data()["option_groups"]}});
    });
    MenuScreen* screen = openMenu(app);
    QVERIFY(screen);
    // The test selects the tab itself and waits for the error state, because the first load is
    // meant to fail and no cards will appear.
    screen->selectTab(MenuScreen::optionGroupsIndex);
    OptionGroupsTab* tab = screen->optionGroupsTab();
    QTRY_COMPARE(tab->states()->shown(), PageStateStack::Shown::error);
    *failing = false;
    // The flag is cleared before this click, so the retry gets the service's real list. The three
    // groups of demoGroups then prove that the page shows freshly loaded data.
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    QTRY_COMPARE(tab->states()->shown(), PageStateStack::Shown::page);
    QCOMPARE(tab->grid()->list()->count(), 3);
  }

  // A null text leaves the field alone, while "" clears it, and cleared fields are saved as 0 and
  // 1. The rows that are not sent have zeros in the last two columns merely as fillers, since the
  // test returns before reading them.
  void saveGroup_data() {
    QTest::addColumn<QString>("minText");  // null: as it opens
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<qint64>("minSelect");
    QTest::addColumn<qint64>("maxSelect");
    QTest::newRow("as it opens") << QString() << QString() << true << qint64(0) << qint64(1);
    QTest::newRow("both empty") << "" << "" << true << qint64(0) << qint64(1);
    QTest::newRow("2 and 1") << "2" << "1" << false << qint64(0) << qint64(0);
    // The maximum is not below the minimum here, yet the pair is refused: a maximum of 0 breaks
    // the second half of the rule, which asks for at least 1.
    QTest::newRow("0 and 0") << "0" << "0" << false << qint64(0) << qint64(0);
    QTest::newRow("1 and 3") << "1" << "3" << true << qint64(1) << qint64(3);
  }
  void saveGroup() {
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    QFETCH(bool, sent);
    QFETCH(qint64, minSelect);
    QFETCH(qint64, maxSelect);
    ScreenFixture app(menuOptions());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, {});
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Add option group"));
    QCOMPARE(editor->minField()->text(), QStringLiteral("0"));
    QCOMPARE(editor->maxField()->text(), QStringLiteral("1"));
    // A group that does not exist yet has no status to change, so the editor gives no "In use" row
    // and the accessor returns null. Code that handles both kinds of editor has to check for that.
    QVERIFY(!editor->inUseRow());
    QVERIFY(app.type(QStringLiteral("option-group-name-field"), QStringLiteral("Nhiet do")));
    if (!minText.isNull()) retype(app, QStringLiteral("option-group-min-field"), minText);
    if (!maxText.isNull()) retype(app, QStringLiteral("option-group-max-field"), maxText);
    tapWidget(editor->saveButton());
    if (!sent) {
      QTRY_VERIFY(!toastTexts(app).isEmpty());
      QCOMPARE(toastTexts(app).first(),
               QStringLiteral("\"Choose at most\" must be at least \"choose at least\", and at least 1."));
      // The toast has appeared by now, so the editor has already made its decision and a count of
      // 0 means that the refusal came before any request.
      QCOMPARE(requestCount(app, "POST", groupsPath), 0);
      QVERIFY(anyShown(app, QStringLiteral("option-group-editor")));
      return;
    }
    const QList<Request> requests = app.standIn.waitForRequests("POST", groupsPath);
    QCOMPARE(requests.size(), 1);
    // The whole body is compared, so a missing or an additional key fails the test as well as a
    // wrong value. The limits are sent as numbers even though the fields hold text.
    QCOMPARE(requests.first().json(), (json{{"name", "Nhiet do"},
                                           {"required", false},
                                           {"min_select", minSelect},
                                           {"max_select", maxSelect},
                                           {"sort_order", 0}}));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
    QTRY_VERIFY(tab->grid()->list()->count() > 0);
  }

  // Only "In use" switched off: the group update, then the status, one after the other.
  void inUseIsSentAfterTheUpdate() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Edit option group"));
    // The report is empty when there is nothing to list; otherwise QVERIFY2 prints it, so the
    // failure output shows which elements it is about.
    const QString unnamed = test::unnamedElementsReport(editor);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    QVERIFY(editor->inUseRow()->isChecked());
    QCOMPARE(editor->inUseRow()->switchControl()->label(), QStringLiteral("In use"));
    tapWidget(editor->inUseRow()->switchControl());
    QVERIFY(!editor->inUseRow()->isChecked());
    // A request that must not happen can only be ruled out once pending work is done, hence the
    // settling before the count.
    app.settle();
    QCOMPARE(requestCount(app, "PATCH", QStringLiteral("/menu/option-groups/g-size/status")), 0);  // on Save only
    // The recorded list is emptied right before Save, so the loop below sees only what saving
    // caused.
    app.standIn->clearRequests();
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
    // Only PATCH requests are collected, because other requests may be recorded as well and would
    // disturb the comparison of the order. The list keeps the order of arrival, which is what this
    // test is about.
    QList<QString> order;
    for (const Request& request : app.standIn->requests()) {
      if (request.method == "PATCH") order.append(request.path);
    }
    QCOMPARE(order, QList<QString>({"/menu/option-groups/g-size", "/menu/option-groups/g-size/status"}));
    QCOMPARE(app.standIn->requestsTo("PATCH", QStringLiteral("/menu/option-groups/g-size/status")).first().json(),
             (json{{"status", "INACTIVE"}}));
    QTRY_COMPARE(tab->cardFor("g-size")->contentOpacity(), OptionGroupCard::dimmedOpacity);
  }

  void anUnchangedInUseSendsOneRequest() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-off"));
    QVERIFY(editor);
    QVERIFY(!editor->inUseRow()->isChecked());
    // Switching "Required" gives the save a real change, while the "In use" row keeps the value it
    // opened with.
    tapWidget(editor->requiredRow()->switchControl());
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
    QCOMPARE(requestCount(app, "PATCH", QStringLiteral("/menu/option-groups/g-off")), 1);
    QCOMPARE(app.standIn->requestsTo("PATCH", QStringLiteral("/menu/option-groups/g-off")).first().json()["required"],
             json(true));
    // The test above finds both requests once the editor has closed, so a status request would
    // have been recorded by this point.
    QCOMPARE(requestCount(app, "PATCH", QStringLiteral("/menu/option-groups/g-off/status")), 0);
  }

  // The status request failing after the update: the update stays, the editor stays open.
  void aFailedStatusKeepsTheEditor() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    // Only the status path gets the failing reply, and it is queued before the tab opens. The
    // group update is answered as usual, which puts the failure between the two steps of one save.
    app.standIn->queueReplies("PATCH", QStringLiteral("/menu/option-groups/g-size/status"),
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    tapWidget(editor->inUseRow()->switchControl());
    tapWidget(editor->saveButton());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(anyShown(app, QStringLiteral("option-group-editor")));
    // The editor has to leave its saving state and keep the switch as the user set it, so that the
    // status can be sent again from the same dialog.
    QVERIFY(!editor->isSaving());
    QVERIFY(!editor->inUseRow()->isChecked());
    QCOMPARE(requestCount(app, "PATCH", QStringLiteral("/menu/option-groups/g-size")), 1);
  }

  // On a phone the editors open as bottom sheets, on a wide window as dialogs: both open from a
  // tap, edit and save.
  void editorsOpenEditAndSave_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("390, sheets") << 390;
    QTest::newRow("1280, dialogs") << 1280;
  }
  void editorsOpenEditAndSave() {
    QFETCH(int, width);
    ScreenFixture app(menuOptions(true, {width, 800}));
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(group);
    // The two widths lie on either side of the 600 used here: 390 must give a sheet and 1280 a
    // dialog.
    QCOMPARE(ModalRoute::of(group)->objectName(),
             width < 600 ? QStringLiteral("modal-sheet-route") : QStringLiteral("modal-dialog-route"));
    OptionEditorDialog* option = openOptionEditorOf(app, group, QStringLiteral("o2"));
    QVERIFY(option);
    QVERIFY(app.type(QStringLiteral("option-price-field"), QStringLiteral("6000")));
    tapWidget(option->saveButton());
    // The name goes along although only the price was edited: an option update carries both
    // values. The typed 6000 replaces the former 5.000 instead of being added to it.
    QCOMPARE(app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/options/o2")).first().json(),
             (json{{"name", "Vừa"}, {"price_delta", 6000}}));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-editor")));
    // The group editor stayed open under the option editor, and its row must pick up the new price
    // without being reopened.
    QTRY_COMPARE(group->rowFor("o2")->priceLabel()->text(), QStringLiteral("+6.000đ"));
    QVERIFY(app.type(QStringLiteral("option-group-name-field"), QStringLiteral("Kich co to")));
    tapWidget(group->saveButton());
    QCOMPARE(app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/option-groups/g-size")).first().json()["name"],
             json("Kich co to"));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
    QTRY_COMPARE(tab->cardFor("g-size")->nameLabel()->text(), QStringLiteral("Kich co to"));

    // The first group editor must be closed before this one opens, because the name field is found
    // by a key that both of them use.
    OptionGroupEditorDialog* added = openGroupEditor(app, tab, {});
    QVERIFY(added);
    QVERIFY(app.type(QStringLiteral("option-group-name-field"), QStringLiteral("Da")));
    tapWidget(added->saveButton());
    QCOMPARE(app.standIn.waitForRequests("POST", groupsPath).first().json()["name"], json("Da"));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
  }

  void rowsShowTheOptions() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    QCOMPARE(editor->optionRows()->keys(), QStringList({"o1", "o2", "o3", "o4", "o5"}));
    // A price of zero is shown as a dash. Other prices always carry their sign here, so 5000 reads
    // "+5.000đ" and -2000 reads "-2.000đ".
    QCOMPARE(editor->rowFor("o1")->priceLabel()->text(), QStringLiteral("—"));
    QCOMPARE(editor->rowFor("o2")->priceLabel()->text(), QStringLiteral("+5.000đ"));
    QCOMPARE(editor->rowFor("o5")->priceLabel()->text(), QStringLiteral("-2.000đ"));
    // The switch is labelled with the option's name, which tells the otherwise identical switches
    // of the rows apart.
    QCOMPARE(editor->rowFor("o2")->statusSwitch()->label(), QStringLiteral("Vừa"));
    QCOMPARE(editor->rowFor("o2")->editButton()->label(), QStringLiteral("Edit option"));
    QVERIFY(!editor->rowFor("o4")->statusSwitch()->isChecked());
    QVERIFY(editor->rowFor("o3")->showsRecipeMark());
    QCOMPARE(editor->rowFor("o3")->recipeMark()->toolTip(), QStringLiteral("Has recipe"));
    QVERIFY(!editor->rowFor("o1")->showsRecipeMark());
    // Cancel closes the first editor before the next card is tapped. After that the variable is
    // pointed at the new dialog, and nothing of the old one is touched again.
    tapWidget(editor->cancelButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-group-editor")));
    editor = openGroupEditor(app, tab, QStringLiteral("g-empty"));
    QVERIFY(editor);
    QVERIFY(editor->noOptionsLabel()->isVisible());
  }

  // The recipe mark: an option's recipe the container holds wins over its flag.
  void theRecipeMarkFollowsALoadedRecipe() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    // With no recipes in the service, loading the one for o3 yields an empty result that
    // contradicts the flag in demoGroups. The test needs that contradiction to tell which of the
    // two wins.
    setSeedSection(app, "option_recipes", json::array());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    OptionRow* row = editor->rowFor("o3");
    QVERIFY(row->showsRecipeMark());  // no recipe loaded: the flag
    // The recipe is loaded through the container, outside the row, so the row is told to refresh
    // afterwards and the mark is read only once the screen has settled.
    QVERIFY(test::runTask(app.container->future(optionRecipeProvider(QStringLiteral("o3")))).isEmpty());
    row->updateView();
    app.settle();
    QVERIFY(!row->showsRecipeMark());  // loaded empty, although the flag says it has one
  }

  void aFailedOptionToggleToasts() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    app.standIn->queueReplies("PATCH", QStringLiteral("/menu/options/o2/status"),
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    tapWidget(editor->rowFor("o2")->statusSwitch());
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    // The switch must be on again after the failure, since the service still has the option in
    // use. The request body below proves that switching it off was really attempted.
    QVERIFY(editor->rowFor("o2")->statusSwitch()->isChecked());
    QCOMPARE(app.standIn->requestsTo("PATCH", QStringLiteral("/menu/options/o2/status")).first().json(),
             (json{{"status", "INACTIVE"}}));
  }

  void aToggledOptionIsSentAtOnce() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* editor = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(editor);
    // The row switch sends its change without Save, unlike the "In use" row of the group. o4
    // starts as INACTIVE, so one tap has to ask for ACTIVE.
    tapWidget(editor->rowFor("o4")->statusSwitch());
    QCOMPARE(app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/options/o4/status")).first().json(),
             (json{{"status", "ACTIVE"}}));
    // The row's own option is checked, not just the position of the switch, so the new status has
    // reached the data behind the row.
    QTRY_VERIFY(editor->rowFor("o4")->option().isActive());
    QCOMPARE(editor->rowFor("o4")->nameLabel()->text(), QStringLiteral("Khổng lồ"));
  }
};

// The option editor.
class OptionEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // A negative price (only the service holds one) opens as it is and, untouched, stays.
  void aNegativePriceSavesUntouched() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(group);
    OptionEditorDialog* editor = openOptionEditorOf(app, group, QStringLiteral("o5"));
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Edit option"));
    QCOMPARE(editor->priceField()->text(), QStringLiteral("-2.000"));
    // An existing option offers the button to its consumption sheet; for a new option the accessor
    // returns null, as the test for adding one checks.
    QVERIFY(editor->consumptionButton());
    tapWidget(editor->saveButton());
    const QList<Request> sent = app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/options/o5"));
    // The field shows "-2.000" but the number -2000 is sent, so both the sign and the amount
    // survive being formatted and read back.
    QCOMPARE(sent.first().json(), (json{{"name", "Giảm"}, {"price_delta", -2000}}));
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-editor")));
    QVERIFY(anyShown(app, QStringLiteral("option-group-editor")));
    // Typing in the field drops the sign.
    editor = openOptionEditorOf(app, group, QStringLiteral("o5"));
    QVERIFY(editor);
    // The same option is opened a second time, because only real typing goes through the field's
    // input handling: "-3000" loses its minus and is grouped as "3.000".
    QVERIFY(app.type(QStringLiteral("option-price-field"), QStringLiteral("-3000")));
    QCOMPARE(editor->priceField()->text(), QStringLiteral("3.000"));
  }

  // The limit is tested from the field to the request here. The 25 digits are not a number that
  // fits at all, yet the user has to get the same message as for an amount that is one too high.
  void refusedPrices_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("at the limit") << "1000000000" << true;
    QTest::newRow("one more") << "1000000001" << false;
    QTest::newRow("25 digits") << QString(25, QLatin1Char('9')) << false;
  }
  void refusedPrices() {
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(group);
    OptionEditorDialog* editor = openOptionEditorOf(app, group, QStringLiteral("o2"));
    QVERIFY(editor);
    QVERIFY(app.type(QStringLiteral("option-price-field"), typed));
    tapWidget(editor->saveButton());
    if (sent) {
      QCOMPARE(app.standIn.waitForRequests("PATCH", QStringLiteral("/menu/options/o2")).first().json()["price_delta"],
               json(1'000'000'000));
      return;
    }
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QCOMPARE(toastTexts(app).first(), QStringLiteral("Price can be at most 1.000.000.000đ."));
    // The count of 0 is taken after settling, so a request sent late would still be noticed. The
    // editor stays open to let the price be corrected.
    app.settle();
    QCOMPARE(requestCount(app, "PATCH", QStringLiteral("/menu/options/o2")), 0);
    QVERIFY(anyShown(app, QStringLiteral("option-editor")));
  }

  // After an add, the consumption sheet opens for the one option that is new, and only then.
  void aNewOptionOpensItsSheet_data() {
    QTest::addColumn<int>("added");
    QTest::newRow("one new option") << 1;
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
  }
  void aNewOptionOpensItsSheet() {
    QFETCH(int, added);
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    devservice::DevService* service = &app.standIn.service();
    // The handler puts the chosen number of options into the stored group, but its reply names
    // new-0 in every row. The sheet therefore cannot depend on the id in the reply: it has to
    // follow from comparing the options before and after the add.
    app.standIn->route("POST", QStringLiteral("/menu/option-groups/:id/options"), [service, added](const Request&) {
      json& groups = service->state().data()["option_groups"];
      for (json& group : groups) {
        if (group["id"] != "g-empty") continue;
        for (int i = 0; i < added; ++i) {
          group["options"].push_back(optionEntry(QStringLiteral("new-%1").arg(i), QStringLiteral("Mới %1").arg(i)));
        }
      }
      return Reply::json({{"id", "new-0"}}, 201);
    });
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("g-empty"));
    QVERIFY(group);
    OptionEditorDialog* editor = openOptionEditorOf(app, group, {});
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Add option"));
    QCOMPARE(editor->priceField()->text(), QStringLiteral("0"));
    QVERIFY(!editor->consumptionButton());
    QVERIFY(anyShown(app, QStringLiteral("option-new-note")));
    QVERIFY(app.type(QStringLiteral("option-name-field"), QStringLiteral("Tran chau")));
    QVERIFY(app.type(QStringLiteral("option-price-field"), QStringLiteral("7000")));
    tapWidget(editor->saveButton());
    QCOMPARE(app.standIn.waitForRequests("POST", QStringLiteral("/menu/option-groups/g-empty/options")).size(), 1);
    // With none or two new options there is no single one to continue with, so the editor just
    // closes. The absence of the sheet is checked after settling, and the row count shows that the
    // group was still loaded again.
    if (added != 1) {
      QTRY_VERIFY(!anyShown(app, QStringLiteral("option-editor")));
      app.settle();
      QVERIFY(!anyShown(app, QStringLiteral("option-recipe-sheet")));
      QTRY_COMPARE(group->optionRows()->count(), added);
      return;
    }
    auto* sheet = shownOnTop<OptionRecipeSheet>(app, QStringLiteral("option-recipe-sheet"));
    QVERIFY(sheet);
    // The sheet must be for the option that was added, found by its id in the reloaded group.
    QCOMPARE(sheet->option().id, QStringLiteral("new-0"));
    QVERIFY(anyShown(app, QStringLiteral("option-editor")));  // under the sheet until it closes
    // Closing the sheet ends the whole add: the option editor below goes away with it, and the
    // group editor is left on top.
    tapWidget(sheet->closeButton());
    QTRY_VERIFY(!anyShown(app, QStringLiteral("option-editor")));
    QVERIFY(anyShown(app, QStringLiteral("option-group-editor")));
  }

  void aDoubleClickOnSaveAddsOnce() {
    ScreenFixture app(menuOptions());
    setSeedSection(app, "option_groups", demoGroups());
    // The responders are kept instead of answered, which holds the first save in flight while the
    // second tap arrives. The list is shared because the handler and the test both work on it.
    auto held = std::make_shared<QList<Responder>>();
    app.standIn->routeAsync("POST", QStringLiteral("/menu/option-groups/:id/options"),
                            [held](const Request&, Responder responder) { held->push_back(responder); });
    OptionGroupsTab* tab = openOptionGroups(app);
    QVERIFY(tab);
    OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("g-size"));
    QVERIFY(group);
    OptionEditorDialog* editor = openOptionEditorOf(app, group, {});
    QVERIFY(editor);
    QVERIFY(app.type(QStringLiteral("option-name-field"), QStringLiteral("Tran chau")));
    tapWidget(editor->saveButton());
    tapWidget(editor->saveButton());
    QTRY_COMPARE(held->size(), 1);
    QVERIFY(editor->isSaving());
    app.settle();
    // The count is taken again after settling, since the wait above would already be satisfied
    // before a second request came in.
    QCOMPARE(held->size(), 1);
    // The held request is answered with an error to finish the save. The editor must then accept
    // input again and still contain the typed name, so nothing has to be entered twice.
    held->first().send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
    QTRY_VERIFY(!toastTexts(app).isEmpty());
    QVERIFY(!editor->isSaving());
    QCOMPARE(editor->nameField()->text(), QStringLiteral("Tran chau"));
  }

  // Looks at the tab and its editors (saved when CORVEL_PNG_DIR is set).
  void pictures() {
    const QString dir = qEnvironmentVariable("CORVEL_PNG_DIR");
    // Without the variable the test is reported as skipped and returns here, before any window is
    // built.
    if (dir.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(dir);
    // Two languages and three widths make six fixtures with four pictures each, and the empty
    // state at the end adds one more, 25 in total.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenFixture app(menuOptions(true, {width, 800}, locale));
        // No demo groups are seeded, so the pictures show the service's own starting data. The ids
        // group-size and option-size-l used below have to exist in it.
        OptionGroupsTab* tab = openOptionGroups(app);
        QVERIFY(tab);
        // The first two letters of the locale name are the language, so English at 390 gives
        // groups-en-390.png and, for the editors, the same name with a suffix such as -group.
        const QString name = QStringLiteral("%1/groups-%2-%3").arg(dir, locale.name().left(2)).arg(width);
        app.window->grab().save(name + QStringLiteral(".png"));
        OptionGroupEditorDialog* group = openGroupEditor(app, tab, QStringLiteral("group-size"));
        QVERIFY(group);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-group.png"));
        OptionEditorDialog* option = openOptionEditorOf(app, group, QStringLiteral("option-size-l"));
        QVERIFY(option);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-option.png"));
        tapWidget(option->consumptionButton());
        auto* sheet = shownOnTop<OptionRecipeSheet>(app, QStringLiteral("option-recipe-sheet"));
        QVERIFY(sheet);
        // The sheet opens before its content is there, so the picture waits for the lines to be
        // shown.
        QTRY_VERIFY(sheet->shown() == RecipeSheet::Shown::lines);
        app.settle();
        app.window->grab().save(name + QStringLiteral("-consumption.png"));
      }
    }
    ScreenFixture empty(menuOptions(true, {800, 800}));
    setSeedSection(empty, "option_groups", json::array());
    QVERIFY(openOptionGroups(empty));
    empty.window->grab().save(dir + QStringLiteral("/groups-empty-800.png"));
  }
};

// Each test class has its own line here. The moc file included below supplies the meta-object code
// that Q_OBJECT classes defined in a .cpp file need.
CORVEL_TEST(OptionGroupTextsTest);
CORVEL_TEST(OptionGroupsTabTest);
CORVEL_TEST(OptionEditorTest);

#include "tst_option_groups.moc"
