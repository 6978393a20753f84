#include "app/core/startup/device_clock.h"
#include "app/ui/motion_duration.h"
#include "app/ui/progress_ring.h"
#include "devservice/service_clock.h"
#include "platform/async/clock.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>

using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// True while a ring turns on the page on top, or anywhere in the window (a dialog's load).
bool loading(const ScreenFixture& app, bool wholeWindow = false) {
  QWidget* page = wholeWindow ? app.window.get() : app.topPage();
  if (!page) return false;
  const QList<corvel::ProgressRing*> rings = page->findChildren<corvel::ProgressRing*>();
  return std::any_of(rings.begin(), rings.end(), [](const corvel::ProgressRing* ring) { return ring->isVisible(); });
}

// The options of a window of the pictures: every clock of the app on the one instant.
ScreenOptions picturedAt(const corvel::platform::Clock& clock, int width, const QLocale& locale) {
  return ScreenOptions{.size = {width, 900},
                       .locale = locale,
                       .overrides = {corvel::deviceClockProvider.overrideWithValue(&clock)}};
}

}  // namespace

// Saves a picture of the app's screens over the demo data at the three form factors in both
// languages (when CORVEL_PNG_DIR is set), so that a change to the kit can be looked at screen by
// screen, before and after. Two runs give the same pictures: the app and the demo data stand at one
// instant, and motion is reduced, so that no fade or collapse is caught midway.
class ScreenPicturesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    const corvel::platform::ManualClock clock(QDateTime(QDate(2026, 3, 12), QTime(10, 30)));
    const corvel::platform::ScopedAppClock appClock(clock);
    corvel::devservice::setServiceNow(clock.now());
    const bool reducedBefore = corvel::systemReducedMotion();
    corvel::setSystemReducedMotion(true);
    const auto restore = qScopeGuard([reducedBefore] {
      corvel::devservice::setServiceNow({});
      corvel::setSystemReducedMotion(reducedBefore);
    });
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
        ScreenFixture app(picturedAt(clock, width, locale));
        for (const QString& location : locations) {
          app.go(location);
          (void)QTest::qWaitFor([&app] { return !loading(app); }, 5000);
          app.settle();
          QString name = location.mid(1);
          name.replace(QLatin1Char('/'), QLatin1Char('_'));
          app.window->grab().save(
              QStringLiteral("%1/%2-%3-%4.png").arg(folder, name, locale.bcp47Name()).arg(width));
        }
        // The table board's dialog and sheet: a free table asks for its guests, a busy one opens
        // its session.
        for (const QString tile : {"table-tile-table-1", "table-tile-table-5"}) {
          ScreenFixture tables(picturedAt(clock, width, locale));
          tables.go(QStringLiteral("/tables"));
          if (!QTest::qWaitFor([&tables, &tile] { return tables.find(tile) != nullptr; }, 5000)) continue;
          if (!tables.click(tile)) continue;
          (void)QTest::qWaitFor([&tables] { return !loading(tables, true); }, 5000);
          for (int turn = 0; turn < 20; ++turn) tables.settle();
          tables.window->grab().save(
              QStringLiteral("%1/%2-%3-%4.png").arg(folder, tile, locale.bcp47Name()).arg(width));
        }
      }
    }
  }
};

CORVEL_TEST(ScreenPicturesTest);

#include "tst_screen_pictures.moc"
