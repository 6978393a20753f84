#include "app/ui/progress_ring.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QTest>
#include <algorithm>

using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// True while a ring turns on the page on top (a load still in flight).
bool loading(const ScreenFixture& app) {
  QWidget* page = app.topPage();
  if (!page) return false;
  const QList<corvel::ProgressRing*> rings = page->findChildren<corvel::ProgressRing*>();
  return std::any_of(rings.begin(), rings.end(), [](const corvel::ProgressRing* ring) { return ring->isVisible(); });
}

}  // namespace

// Saves a picture of the app's screens over the demo data at the three form factors in both
// languages (when CORVEL_PNG_DIR is set), so that a change to the kit can be looked at screen by
// screen, before and after.
class ScreenPicturesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    const QStringList locations{
        "/home",
        "/orders",
        "/history",
        "/tables",
        "/inventory",
        "/kitchen",
        "/kitchen/feedback",
        "/menu",
        "/me",
        "/me/attendance",
        "/me/shifts",
        "/me/leave",
        "/me/deliveries",
        "/me/workplaces",
        "/me/performance",
        "/me/reviews",
        "/me/account/identity-delete",
        "/orders/order-1042",
        "/payments/collect/order-1042",
        "/sessions/session-3/checkout",
        "/sessions/session-3/order",
    };
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenFixture app(ScreenOptions{.size = {width, 900}, .locale = locale});
        for (const QString& location : locations) {
          app.go(location);
          QTest::qWaitFor([&app] { return !loading(app); }, 5000);
          app.settle();
          QString name = location.mid(1);
          name.replace(QLatin1Char('/'), QLatin1Char('_'));
          app.window->grab().save(
              QStringLiteral("%1/%2-%3-%4.png").arg(folder, name, locale.bcp47Name()).arg(width));
        }
      }
    }
  }
};

CORVEL_TEST(ScreenPicturesTest);

#include "tst_screen_pictures.moc"
