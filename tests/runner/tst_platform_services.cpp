/*
 * Checks the registry that holds one factory per service kind and runs it when the service is
 * first asked for. It covers the order of registration, creation at first use, destruction in
 * reverse, replacement and refusal. The two counting services write to one shared list when made
 * and destroyed, so that list shows the order of events across services. The list has to be
 * declared before the registry, because the services still write to it while the registry is torn
 * down.
 */
#include "platform/desktop/tray.h"
#include "platform/services/platform_registry.h"
#include "platform/storage/preferences.h"
#include "runner/platform_services.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QWidget>
#include <stdexcept>

using namespace corvel;
using platform::ServiceKind;

namespace {

// A tray that notes when it is made and destroyed.
class CountingTray final : public platform::Tray {
 public:
  explicit CountingTray(QStringList* log) : log_(log) { log_->append(QStringLiteral("tray made")); }
  ~CountingTray() override { log_->append(QStringLiteral("tray gone")); }
  void setIcon(const QString&) override {}
  void setToolTip(const QString&) override {}
  void setContextMenu(const QList<platform::TrayMenuItem>&) override {}
  void showMessage(const QString&, const QString&) override {}
  void destroy() override {}

 private:
  // Borrowed from the test and written to by the destructor, so the list must outlive the tray.
  QStringList* log_;
};

// A second kind beside the tray, needed to see an order between two services. It stores nothing:
// get gives nullopt even after set.
class CountingPreferences final : public platform::Preferences {
 public:
  explicit CountingPreferences(QStringList* log) : log_(log) { log_->append(QStringLiteral("preferences made")); }
  ~CountingPreferences() override { log_->append(QStringLiteral("preferences gone")); }
  std::optional<QString> get(const QString&) const override { return std::nullopt; }
  void set(const QString&, const QString&) override {}
  void remove(const QString&) override {}
  QStringList keys() const override { return {}; }

 private:
  QStringList* log_;
};

}  // namespace

class PlatformServicesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void runnerRegistersEveryServiceInOrderAndMakesNone() {
    // A service added to the runner must be added here and to FakePlatform at the same position,
    // since both are compared with this one list.
    const QList<ServiceKind> order{ServiceKind::audioPlayback,
                                   ServiceKind::connectivity,
                                   ServiceKind::fileSelection,
                                   ServiceKind::secureStorage,
                                   ServiceKind::geolocation,
                                   ServiceKind::screenInfo,
                                   ServiceKind::sharing,
                                   ServiceKind::tray,
                                   ServiceKind::desktopNotifications,
                                   ServiceKind::linkOpening,
                                   ServiceKind::windowManagement,
                                   ServiceKind::preferences,
                                   ServiceKind::autostart};
    // Declared before the registry and so destroyed after it, which keeps the pointer handed over
    // below valid for the registry's whole life.
    QWidget window;
    platform::PlatformRegistry registry;
    runner::registerPlatformServices(registry, &window);
    QCOMPARE(registry.kinds(), order);
    // Registering must only store the factories; no service may be built before something asks for
    // it.
    for (ServiceKind kind : order) QVERIFY(!registry.isCreated(kind));

    // The fakes stand in for the same services in the same order.
    test::FakePlatform fakes;
    QCOMPARE(fakes.registry().kinds(), order);
  }

  void makesAServiceAtItsFirstUseAndDestroysInReverse() {
    QStringList log;
    {
      // The inner scope ends the registry while the log is still alive, so the entries written
      // during destruction can be read afterwards.
      platform::PlatformRegistry registry;
      // The tray is registered first but used second. The log can therefore tell the order of use
      // from the order of registration.
      registry.add<platform::Tray>([&log] { return std::make_unique<CountingTray>(&log); });
      registry.add<platform::Preferences>([&log] { return std::make_unique<CountingPreferences>(&log); });
      QVERIFY(log.isEmpty());

      platform::Preferences& preferences = registry.get<platform::Preferences>();
      platform::Tray& tray = registry.get<platform::Tray>();
      QCOMPARE(&registry.get<platform::Tray>(), &tray);  // made once
      QCOMPARE(&registry.get<platform::Preferences>(), &preferences);
      // The extra parentheses keep the macro from splitting its arguments at the comma inside the
      // braces.
      QCOMPARE(log, (QStringList{"preferences made", "tray made"}));
    }
    // Destruction reverses creation: the tray was made last and goes first, so a service may rely
    // on those made before it.
    QCOMPARE(log, (QStringList{"preferences made", "tray made", "tray gone", "preferences gone"}));
  }

  void replacesAServiceOnlyBeforeItIsUsed() {
    QStringList log;
    test::FakePlatform fakes;
    // The fake platform already has a tray entry. Adding the kind again swaps its factory, which
    // is allowed because no tray has been made yet.
    fakes.registry().add<platform::Tray>([&log] { return std::make_unique<CountingTray>(&log); });
    // Counting from 0, the tray follows seven other kinds. Had the replacement been appended, it
    // would stand last, at 12.
    QCOMPARE(fakes.registry().kinds().indexOf(ServiceKind::tray), 7);  // keeps its place
    fakes.registry().get<platform::Tray>();
    QCOMPARE(log, QStringList{"tray made"});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, fakes.tray());  // no longer the fake
    // Refused because the tray is already in use and callers may hold a reference to it. The null
    // result is not the reason: the next test shows that add accepts such a factory.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             fakes.registry().add<platform::Tray>([] { return std::unique_ptr<platform::Tray>(); }));
  }

  void refusesAServiceThatIsMissingOrNotMade() {
    platform::PlatformRegistry registry;
    // get returns a reference and has no way to say "none", so an unregistered kind has to throw.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.get<platform::Tray>());
    registry.add<platform::Tray>([] { return std::unique_ptr<platform::Tray>(); });
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.get<platform::Tray>());
    // A factory that gave nothing must not leave its service marked as made.
    QVERIFY(!registry.isCreated(ServiceKind::tray));
  }
};
CORVEL_TEST(PlatformServicesTest);

#include "tst_platform_services.moc"
