#include "app/features/menu/category_order.h"
#include "app/features/menu/menu_providers.h"
#include "devservice/routes.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using nlohmann::json;

namespace category_order_test {

// Categories c1.. with the stored sort orders given, in that order.
QList<MenuCategory> storedCategories(const QList<int>& sortOrders) {
  QList<MenuCategory> categories;
  for (int i = 0; i < sortOrders.size(); ++i) {
    categories.append(MenuCategory{.id = QStringLiteral("c%1").arg(i + 1),
                                   .name = QStringLiteral("Category %1").arg(i + 1),
                                   .sortOrder = sortOrders[i]});
  }
  return categories;
}

}  // namespace category_order_test

using namespace category_order_test;

// Where a new category goes and what a drag writes.
class CategoryOrderTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void aNewCategoryGoesLast_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<qint64>("next");
    // The answer is one more than the largest stored value, not the last one: 3, 7, 5 gives 8.
    // With no categories, or with all of them at 0, it is 1.
    QTest::newRow("3, 7, 5") << QList<int>{3, 7, 5} << qint64(8);
    QTest::newRow("none") << QList<int>{} << qint64(1);
    QTest::newRow("all 0") << QList<int>{0, 0} << qint64(1);
  }
  void aNewCategoryGoesLast() {
    QFETCH(QList<int>, stored);
    QTEST(nextCategorySortOrder(storedCategories(stored)), "next");
  }

  // The stored sort orders, a drag from one position to another, and the writes it makes.
  void aDragWritesTheChangedPositions_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("failingWrite");  // 0: none
    QTest::addColumn<QStringList>("sent");  // "id=sortOrder", in order
    QTest::addColumn<bool>("reloads");
    // Positions count from 1 after the move, and only changed ones are written. Moving index 2 to
    // 0 gives c3, c1, c2, c4, c5; c4 and c5 already hold 4 and 5.
    QTest::newRow("third of five to the top")
        << QList<int>{1, 2, 3, 4, 5} << 2 << 0 << 0 << QStringList{"c3=1", "c1=2", "c2=3"} << true;
    // Old gaps are closed as well: c3 did not move, yet its 30 becomes 3.
    QTest::newRow("10, 20, 30 with the first two swapped")
        << QList<int>{10, 20, 30} << 0 << 1 << 0 << QStringList{"c2=1", "c1=2", "c3=3"} << true;
    QTest::newRow("dropped where it started") << QList<int>{1, 2, 3} << 1 << 1 << 0 << QStringList{} << false;
    // The refused write for c1 is still recorded; c2=3 is not sent after it, and the list reloads
    // all the same.
    QTest::newRow("the second write fails")
        << QList<int>{1, 2, 3, 4, 5} << 2 << 0 << 2 << QStringList{"c3=1", "c1=2"} << true;
    QTest::newRow("the first to the very end")
        << QList<int>{1, 2, 3, 4} << 0 << 3 << 0 << QStringList{"c2=1", "c3=2", "c4=3", "c1=4"} << true;
  }
  void aDragWritesTheChangedPositions() {
    QFETCH(QList<int>, stored);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, failingWrite);
    QFETCH(QStringList, sent);
    QFETCH(bool, reloads);
    const QList<MenuCategory> shown = storedCategories(stored);
    json seed = json::array();
    for (const MenuCategory& category : shown) {
      seed.push_back(menu_test::categoryEntry(category.id, category.name, category.sortOrder));
    }
    menu_test::setSeedCategories(fx->service(), seed);
    if (failingWrite > 0) {
      devservice::failNthWrite(fx->service(), "PATCH", QStringLiteral("/menu/categories/:id"), failingWrite,
                               Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")));
    }
    (void)runTask(fx->container->future(menuCategoriesProvider));
    // Drops the first load's GET, which would otherwise count as a reload below.
    fx->service().clearRequests();

    bool failed = false;
    try {
      runTask(fx->container->notifier(menuCategoriesProvider).reorderMenuCategories(shown, from, to));
    } catch (const std::exception&) {
      // A refused write reaches the notifier's caller as an exception.
      failed = true;
    }
    QCOMPARE(failed, failingWrite > 0);
    QStringList written;
    int loads = 0;
    for (const devservice::Request& request : fx->service().requests()) {
      if (request.method == "PATCH") {
        // The id is the last segment of the path; a PATCH without a sort_order would show up as
        // -1, for example "c1=-1".
        written.append(request.path.section(QLatin1Char('/'), -1) + QLatin1Char('=') +
                       QString::number(request.json().value("sort_order", -1)));
      }
      if (request.method == "GET" && request.path.endsWith(QStringLiteral("/menu/categories"))) ++loads;
    }
    QCOMPARE(written, sent);
    QCOMPARE(loads > 0, reloads);
    if (!reloads) return;
    // The list shows what the server now holds.
    QTRY_VERIFY(!fx->container->read(menuCategoriesProvider).isLoading());
    QList<int> now;
    for (const MenuCategory& category :
         categoriesBySortOrder(fx->container->read(menuCategoriesProvider).value())) {
      now.append(static_cast<int>(category.sortOrder));
    }
    QList<int> held;
    for (const json& entry : fx->service().state().data()["menu_categories"]) held.append(entry.value("sort_order", 0));
    // The state's entries need not lie in sort order, so they are sorted first. The comparison
    // covers the numbers, not which category holds which.
    std::sort(held.begin(), held.end());
    QCOMPARE(now, held);
  }
};

CORVEL_TEST(CategoryOrderTest);

#include "tst_category_order.moc"
