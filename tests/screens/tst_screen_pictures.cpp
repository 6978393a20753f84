#include "app/core/net/api_client_provider.h"
#include "app/core/startup/device_clock.h"
#include "app/ui/motion_duration.h"
#include "devservice/service_clock.h"
#include "platform/async/clock.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <algorithm>

using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// What keeps the window from being still: a request to the stand-in in flight, or a running
// animation of a shown widget (a ring or the dots of a load, a dialog's fade); empty when nothing.
QString busyWith(const ScreenFixture& app) {
  const std::shared_ptr<QNetworkAccessManager> network = app.container->read(corvel::networkAccessManagerProvider);
  if (network && !network->findChildren<QNetworkReply*>().isEmpty()) return QStringLiteral("a request");
  for (const QAbstractAnimation* animation : app.window->findChildren<QAbstractAnimation*>()) {
    const auto* view = qobject_cast<const QWidget*>(animation->parent());
    if (animation->state() == QAbstractAnimation::Running && (!view || view->isVisible())) {
      return QString::fromLatin1(animation->parent() ? animation->parent()->metaObject()->className() : "an animation");
    }
  }
  return {};
}

// Waits until the window has been still for a while, so that a load that starts late (a ring shown
// after a delay, a second request after the first) is waited for too.
void waitUntilStill(const ScreenFixture& app) {
  constexpr int stillPolls = 20;
  int still = 0;
  QString cause;
  const auto isStill = [&] {
    cause = busyWith(app);
    still = cause.isEmpty() ? still + 1 : 0;
    return still >= stillPolls;
  };
  if (!QTest::qWaitFor(isStill, 10000)) {
    qWarning("ScreenPicturesTest: %s does not keep still: %s", qPrintable(app.location()), qPrintable(cause));
  }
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
// instant, motion is reduced (no fade or collapse is caught midway) and no cursor blinks.
class ScreenPicturesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // Signed out: the sign-in screen, as the program's first frame shows it.
  void signInPictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    const corvel::platform::ManualClock clock(QDateTime(QDate(2026, 3, 12), QTime(10, 30)));
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashBefore = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
    const auto restore = qScopeGuard([hints, flashBefore] { hints->setCursorFlashTime(flashBefore); });
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenOptions options = picturedAt(clock, width, locale);
        options.signedIn = false;
        ScreenFixture app(std::move(options));
        QVERIFY(QTest::qWaitFor([&app] { return app.find(QStringLiteral("login-form")) != nullptr; }, 10000));
        waitUntilStill(app);
        app.window->grab().save(QStringLiteral("%1/login-%2-%3.png").arg(folder, locale.bcp47Name()).arg(width));
      }
    }
  }

  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    const corvel::platform::ManualClock clock(QDateTime(QDate(2026, 3, 12), QTime(10, 30)));
    const corvel::platform::ScopedAppClock appClock(clock);
    corvel::devservice::setServiceNow(clock.now());
    const bool reducedBefore = corvel::systemReducedMotion();
    corvel::setSystemReducedMotion(true);
    // A focused field's cursor shows without blinking.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashBefore = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
    const auto restore = qScopeGuard([reducedBefore, hints, flashBefore] {
      corvel::devservice::setServiceNow({});
      corvel::setSystemReducedMotion(reducedBefore);
      hints->setCursorFlashTime(flashBefore);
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
          waitUntilStill(app);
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
          waitUntilStill(tables);
          tables.window->grab().save(
              QStringLiteral("%1/%2-%3-%4.png").arg(folder, tile, locale.bcp47Name()).arg(width));
        }
      }
    }
  }
};

CORVEL_TEST(ScreenPicturesTest);

#include "tst_screen_pictures.moc"
