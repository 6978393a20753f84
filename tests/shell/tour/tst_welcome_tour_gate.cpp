/*
 * Decides when the tour appears, which pages it has and what is remembered afterwards. The table
 * of conditions replaces the seen flag's notifier with a scripted one, so that loading and failure
 * can be staged; the other tests keep the real notifier and look at the preferences beneath it.
 * Signing in is what makes the gate consider the tour, and Skip or the last page's button closes
 * it and stores the flag under the person's key. A replay clears that flag and opens a new tour.
 */
#include "app/shell/welcome_tour/tour_steps.h"
#include "tests/shell/tour/tour_screen.h"
#include "tests/support/test_main.h"

#include <QCoroSignal>
#include <QLabel>

using namespace corvel;
using namespace corvel::test;

namespace {

// Loading and failed are separate from unseen because the gate must treat them differently: only a
// flag known to be unset opens the tour.
enum class SeenFlag { loading, unseen, seen, failed };

// Lets a flag that loads finish loading.
class FlagRelease final : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void released();
};

// The seen flag as a row of the table has it: still loading (until released, then not seen),
// not seen, seen, or failed.
class ScriptedSeen final : public WelcomeTourSeenNotifier {
 public:
  // The release object is borrowed, not owned, and must outlive any wait on its signal.
  ScriptedSeen(SeenFlag flag, FlagRelease* release) : flag_(flag), release_(release) {}

  QCoro::Task<bool> build() override {
    // This is a coroutine, so the exception is kept in the task and reaches whoever awaits it, not
    // the caller of build().
    if (flag_ == SeenFlag::failed) throw std::runtime_error("no flag");
    // Suspends until the signal comes. The flag is then still loading, which is not seen, so the
    // result is false and the tour may open.
    if (flag_ == SeenFlag::loading) co_await qCoro(release_, &FlagRelease::released);
    co_return flag_ == SeenFlag::seen;
  }

 private:
  SeenFlag flag_;
  FlagRelease* release_;
};

// The stored key is spelled out here, for example welcome_tour_seen_p1, so a change of key, which
// would show the tour again to people who closed it, fails these tests.
QString seenKeyOf(const QString& staffKey) { return QStringLiteral("welcome_tour_seen_") + staffKey; }

}  // namespace

// Lets the enum be a column of a test table. The macro has to stand outside any namespace, and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(SeenFlag)

class WelcomeTourGateTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void thePagesFollowThePermissions_data() {
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("orders and tables") << PermissionSet{"orders", "tables"}
                                       << QStringList{"welcome", "clock", "orders", "tables", "self", "done"};
    // Neither of these has a page of its own. "orders.history" does not count as "orders", so only
    // the four pages common to all rows remain.
    QTest::newRow("no area") << PermissionSet{"delivery", "orders.history"}
                             << QStringList{"welcome", "clock", "self", "done"};
    // The pages keep the tour's own order, kitchen, menu, inventory, whatever order the
    // permissions are given in.
    QTest::newRow("given out of order") << PermissionSet{"inventory", "kitchen", "menu"}
                                        << QStringList{"welcome",   "clock", "kitchen", "menu",
                                                       "inventory", "self",  "done"};
    QTest::newRow("every permission") << everyPermission
                                      << QStringList{"welcome",  "clock", "orders",    "kitchen", "tables",
                                                     "payments", "menu",  "inventory", "self",    "done"};
  }
  void thePagesFollowThePermissions() {
    QFETCH(PermissionSet, permissions);
    QFETCH(QStringList, steps);
    // The steps are checked first as a plain function of the permissions, then in the tour that
    // the gate builds from them, where each step must have one page and one dot.
    QCOMPARE(tourStepsFor(permissions), steps);

    TourScreen screen;
    screen.signIn(tourStaff("s1", "p1"), permissions);
    QVERIFY(screen.showsTour());
    QCOMPARE(screen.tour()->steps(), steps);
    QCOMPARE(screen.tour()->pager()->count(), steps.size());
    QCOMPARE(screen.tour()->dots()->count(), steps.size());
  }

  void theTourShowsOnlyWhenEverythingHolds_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("withStore");
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<SeenFlag>("flag");
    QTest::addColumn<bool>("shown");
    const PermissionSet some{"orders"};
    QTest::newRow("not seen") << true << true << some << SeenFlag::unseen << true;
    // A permission without a page still counts as having permissions, so the tour opens with its
    // common pages. The empty set further down does not.
    QTest::newRow("no area permission") << true << true << PermissionSet{"delivery"} << SeenFlag::unseen << true;
    QTest::newRow("seen") << true << true << some << SeenFlag::seen << false;
    QTest::newRow("flag loading") << true << true << some << SeenFlag::loading << false;
    QTest::newRow("flag failed") << true << true << some << SeenFlag::failed << false;
    QTest::newRow("no permissions") << true << true << PermissionSet{} << SeenFlag::unseen << false;
    QTest::newRow("no store") << true << false << some << SeenFlag::unseen << false;
    QTest::newRow("signed out") << false << true << some << SeenFlag::unseen << false;
  }
  void theTourShowsOnlyWhenEverythingHolds() {
    QFETCH(bool, signedIn);
    QFETCH(bool, withStore);
    QFETCH(PermissionSet, permissions);
    QFETCH(SeenFlag, flag);
    QFETCH(bool, shown);
    // Declared before the screen so that it is destroyed after it; the notifier inside the screen
    // holds a plain pointer to it.
    FlagRelease release;
    TourScreenOptions options;
    options.overrides.push_back(welcomeTourSeenProvider.overrideWith(
        [flag, &release] { return std::make_unique<ScriptedSeen>(flag, &release); }));
    TourScreen screen(std::move(options));
    if (signedIn) {
      // The missing store has to be passed explicitly, since leaving the argument out would give
      // the default store s1.
      screen.signIn(tourStaff("s1", "p1", withStore ? std::optional<QString>(QStringLiteral("s1")) : std::nullopt),
                    permissions);
    }
    QCOMPARE(screen.showsTour(), shown);
    if (shown) QCOMPARE(screen.tour()->geometry(), screen.gate->rect());  // over the whole area
    if (flag == SeenFlag::loading) {
      // The notifier must be waiting by now: a signal is not kept for a listener that connects
      // later.
      Q_EMIT release.released();
      screen.app->settle();
      QVERIFY(screen.showsTour());  // loaded as not seen
    }
  }

  // The flag belongs to the person: a workplace switch keeps it, another person has their own.
  void theTourShowsOncePerPerson() {
    TourScreen screen;
    screen.signIn(tourStaff("s1", "p1", QStringLiteral("store-a")));
    QVERIFY(screen.showsTour());
    screen.pressSkip();
    // Closing removes the tour altogether; a merely hidden one would still be returned here.
    QVERIFY(!screen.tour());
    QCOMPARE(screen.preferences.get(seenKeyOf("p1")), QStringLiteral("true"));

    screen.signIn(tourStaff("s2", "p1", QStringLiteral("store-b")));  // the same person elsewhere
    QVERIFY(!screen.tour());

    setSignedOutState(*screen.app->container);
    screen.signIn(tourStaff("s3", "p2", QStringLiteral("store-a")));
    QVERIFY(screen.showsTour());

    // Without a person id the staff id is the key.
    screen.signIn(tourStaff("s9", QString(), QStringLiteral("store-c")));
    QVERIFY(screen.showsTour());
    screen.pressSkip();
    QCOMPARE(screen.preferences.get(seenKeyOf("s9")), QStringLiteral("true"));
    // The second person's tour was replaced by the next sign-in without Skip or the last button,
    // and that alone must not mark it as seen.
    QCOMPARE(screen.preferences.get(seenKeyOf("p2")), std::nullopt);
  }

  void theLastPageFinishesTheTour_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("getStarted");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("vi")
        << QLocale(QLocale::Vietnamese) << "Tiếp"
        << "Bắt đầu"
        << "Bỏ qua"
        << QStringList{"Chào mừng đến với Corvel", "Vào ca · Hết ca", "Đơn hàng", "Bàn", "Việc của tôi", "Sẵn sàng!"};
    QTest::newRow("en") << QLocale(QLocale::English) << "Next"
                        << "Get started"
                        << "Skip" << QStringList{"Welcome to Corvel", "Clock in · Clock out", "Orders", "Tables",
                                                 "My space",          "You're all set!"};
  }
  void theLastPageFinishesTheTour() {
    QFETCH(QLocale, locale);
    QFETCH(QString, next);
    QFETCH(QString, getStarted);
    QFETCH(QString, skip);
    QFETCH(QStringList, titles);
    TourScreen screen(TourScreenOptions{.locale = locale});
    screen.signIn(tourStaff("s1", "p1"), {"orders", "tables"});
    WelcomeTour* tour = screen.tour();
    QVERIFY(tour);
    // The six titles match the six steps that orders and tables give. The loop presses the button
    // five times and stops on the last page, where the same button has its other text and Skip is
    // gone.
    for (int page = 0; page < titles.size(); ++page) {
      QCOMPARE(tour->pageIndex(), page);
      QCOMPARE(tour->dots()->current(), page);
      QCOMPARE(tour->pager()->page(page)->findChild<QLabel*>()->text(), titles.at(page));
      const bool last = page == titles.size() - 1;
      QCOMPARE(tour->mainButton()->text(), last ? getStarted : next);
      QCOMPARE(tour->skipButton()->isVisible(), !last);
      if (!last) {
        QCOMPARE(tour->skipButton()->text(), skip);
        screen.pressMain();
      }
    }
    // Reaching the last page stores nothing yet; only the press that follows does.
    QCOMPARE(screen.preferences.get(seenKeyOf("p1")), std::nullopt);
    screen.pressMain();
    QVERIFY(!screen.tour());
    QCOMPARE(screen.preferences.get(seenKeyOf("p1")), QStringLiteral("true"));
  }

  // Shown again at once, from the first page: the tour is made anew.
  void aReplayShowsTheTourAtOnce() {
    TourScreen screen;
    screen.signIn(tourStaff("s1", "p1"));
    // Moves off the first page before closing, so that index 0 after the replay shows a fresh
    // start and not a position that never changed.
    screen.pressMain();
    QCOMPARE(screen.tour()->pageIndex(), 1);
    screen.pressSkip();
    QVERIFY(!screen.tour());

    screen.replay();
    QVERIFY(screen.showsTour());
    QCOMPARE(screen.tour()->pageIndex(), 0);
    // The replay also takes the stored flag away, so the tour would come back at the next start if
    // it were left open.
    QCOMPARE(screen.preferences.get(seenKeyOf("p1")), std::nullopt);
  }

  // Rather no tour than one on every start.
  void preferencesThatCannotBeReadShowNoTour() {
    FailingPreferences broken(true, false);
    TourScreen screen(TourScreenOptions{.preferences = &broken});
    screen.signIn(tourStaff("s1", "p1"));
    QVERIFY(!screen.tour());
    // The failed read ends as an ordinary value of true, seen, and not as an error state.
    QCOMPARE(screen.app->container->read(welcomeTourSeenProvider).value(), true);
  }

  // The flag cannot be stored: the tour still closes, and a replay still opens it, for this run.
  void failedWritesStillCloseAndReopenTheTour() {
    // Reads work and find no flag, so the tour opens. Both storing and removing throw, so closing
    // and reopening have to rest on the state held in memory.
    FailingPreferences readOnly(false, true);
    TourScreen screen(TourScreenOptions{.preferences = &readOnly});
    screen.signIn(tourStaff("s1", "p1"));
    QVERIFY(screen.showsTour());
    screen.pressSkip();
    QVERIFY(!screen.tour());
    screen.replay();
    QVERIFY(screen.showsTour());
  }
};

CORVEL_TEST(WelcomeTourGateTest);
#include "tst_welcome_tour_gate.moc"
