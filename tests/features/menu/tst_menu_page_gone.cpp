#include "app/features/menu/category_editor_dialog.h"
#include "app/features/menu/category_row.h"
#include "app/features/menu/handle_reorder_list.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_categories_tab.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_switch.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/primary_button.h"
#include "tests/features/menu/menu_test_support.h"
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

void startFromEditor(ScreenFixture& app, QWidget* opener, const QString& name) {
  tapWidget(opener);
  CategoryEditorDialog* editor = shownCategoryEditor(app);
  QVERIFY(editor);
  QVERIFY(app.type(QStringLiteral("category-name-field"), name));
  tapWidget(editor->saveButton());
}

}  // namespace menu_page_gone_test

Q_DECLARE_METATYPE(menu_page_gone_test::StartMenuWrite)

using namespace menu_page_gone_test;

// Every write of the menu page, its page taken away while the service has not answered: the late
// answer (a failure, which would be shown) touches nothing that has gone and shows nothing.
class MenuPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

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
    QTest::newRow("rename a category, then go elsewhere")
        << QByteArray("PATCH") << "/menu/categories/:id"
        << StartMenuWrite([](ScreenFixture& app, MenuCategoriesTab* tab) {
             startFromEditor(app, tab->rowFor(QStringLiteral("cat-tea")), QStringLiteral("Tra sua"));
           })
        << "/orders";
    QTest::newRow("show or hide a category")
        << QByteArray("PATCH") << "/menu/categories/:id/status"
        << StartMenuWrite([](ScreenFixture&, MenuCategoriesTab* tab) {
             tapWidget(tab->rowFor(QStringLiteral("cat-tea"))->statusSwitch());
           })
        << "/home";
    QTest::newRow("reorder the categories")
        << QByteArray("PATCH") << "/menu/categories/:id"
        << StartMenuWrite([](ScreenFixture&, MenuCategoriesTab* tab) {
             HandleReorderList* list = tab->reorderList();
             auto* first = qobject_cast<CategoryRow*>(list->list()->childFor(list->list()->keys().first()));
             dragHandle(list, first, QPoint(list->width() / 2, list->height() + 30));
           })
        << "/home";
  }
  void aLateAnswerShowsNothing() {
    QFETCH(QByteArray, method);
    QFETCH(QString, pattern);
    QFETCH(StartMenuWrite, start);
    QFETCH(QString, leaveTo);
    ScreenFixture app(menuOptions());
    MenuCategoriesTab* tab = openCategories(app);
    QVERIFY(tab);
    auto held = std::make_shared<QList<Responder>>();
    app.standIn->routeAsync(method, pattern, [held](const Request&, Responder responder) { held->push_back(responder); });
    start(app, tab);
    QTRY_COMPARE(held->size(), 1);

    app.go(leaveTo);
    app.settle();
    QVERIFY(app.location() != QStringLiteral("/menu"));
    held->first().send(Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
    QTest::qWait(0);
    app.settle();
    QTRY_VERIFY(!app.container->read(menuCategoriesProvider).isLoading());
    app.settle();
    QVERIFY(toastTexts(app).isEmpty());
    QCOMPARE(held->size(), 1);  // nothing more was written
    QTRY_VERIFY(!app.find<CategoryEditorDialog>(QStringLiteral("category-editor")));
  }
};

CORVEL_TEST(MenuPageGoneTest);

#include "tst_menu_page_gone.moc"
