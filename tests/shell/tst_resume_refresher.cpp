#include "app/shell/resume_refresher.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/group_member_stand_ins.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QGuiApplication>
#include <QTest>
#include <vector>

using namespace corvel;
using namespace std::chrono_literals;
using test::GroupMemberStandIns;

namespace {

// Emits the signal by hand; QGuiApplication::applicationState() itself does not change.
void tellAppState(Qt::ApplicationState state) { Q_EMIT qApp->applicationStateChanged(state); }

// The app goes to the background and comes back.
void resumeTheApp() {
  // The inactive state comes first so that the active one is a real return, not a repeat.
  tellAppState(Qt::ApplicationInactive);
  tellAppState(Qt::ApplicationActive);
}

}  // namespace

class ResumeRefresherTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A resume 10 s after the shell appeared refreshes nothing, one 25 s later (35 s after) every
  // group, one 5 s after that nothing again.
  void refreshesEveryGroupAtMostEvery30Seconds() {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) tellAppState(Qt::ApplicationActive);
    platform::VirtualScheduler clock;
    platform::ScopedAppClock useClock(clock);
    GroupMemberStandIns members;
    platform::ProviderContainer container;
    std::vector<platform::ProviderSubscription<platform::AsyncValue<int>>> watches;
    for (const QString& name : GroupMemberStandIns::names()) {
      // The subscriptions keep the providers in use, and running each future once brings every
      // count to 1, the baseline for the checks below.
      watches.push_back(container.listen(GroupMemberStandIns::provider(name), [](const auto&, const auto&) {}));
      (void)test::runTask(container.future(GroupMemberStandIns::provider(name)));
    }
    const auto loadsAre = [&members](int expected) {
      for (const QString& name : GroupMemberStandIns::names()) {
        if (members.loads(name) != expected) return false;
      }
      return true;
    };

    QWidget root;
    platform::setProviderScope(&root, container);
    auto* child = new QWidget;
    auto* refresher = new ResumeRefresher(child, &root);
    QCOMPARE(refresher->child(), child);
    resumeTheApp();  // not shown yet: no listener
    root.show();

    clock.advance(10s);
    resumeTheApp();
    // Gives a wrongly started refresh the chance to run, so that the unchanged count means
    // something.
    QCoreApplication::processEvents();
    QVERIFY(loadsAre(1));

    clock.advance(25s);
    resumeTheApp();
    QTRY_VERIFY(loadsAre(2));

    clock.advance(5s);
    resumeTheApp();
    QCoreApplication::processEvents();
    QVERIFY(loadsAre(2));

    // Now 35 s have passed since the refresh that was accepted, as the refused attempt after 5 s
    // does not restart the wait.
    clock.advance(30s);
    resumeTheApp();
    QTRY_VERIFY(loadsAre(3));
  }

  // In the last row the starts fall at 0, 20 and 40 s. The one at 20 is refused, and the one at 40
  // is measured from 0, so it passes; measured from 20 it would fail.
  void throttle_data() {
    QTest::addColumn<QList<int>>("secondsApart");
    QTest::addColumn<QList<bool>>("started");
    QTest::newRow("first start") << QList<int>{0} << QList<bool>{true};
    QTest::newRow("just under 30 s") << QList<int>{0, 29} << QList<bool>{true, false};
    QTest::newRow("exactly 30 s") << QList<int>{0, 30} << QList<bool>{true, true};
    QTest::newRow("refused starts do not count") << QList<int>{0, 20, 20} << QList<bool>{true, false, true};
  }
  void throttle() {
    QFETCH(QList<int>, secondsApart);
    QFETCH(QList<bool>, started);
    RefreshThrottle throttle;
    QDateTime now(QDate(2025, 1, 6), QTime(8, 0));
    QList<bool> answers;
    for (int seconds : secondsApart) {
      now = now.addSecs(seconds);
      answers.append(throttle.tryStart(now));
    }
    QCOMPARE(answers, started);
  }
};
CORVEL_TEST(ResumeRefresherTest);

#include "tst_resume_refresher.moc"
