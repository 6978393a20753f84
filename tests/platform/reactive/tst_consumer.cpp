/*
 * Checks how a QWidget follows provider state through a Consumer. The view finds its container
 * through a scope set on itself or an ancestor, or is handed one directly, and what it watches
 * during an update decides what schedules the next one. Tests change state through the container's
 * notifiers, then call endTurn() so that scheduled updates and auto-dispose can run. The provider
 * constants are shared between tests, but their state lives in each test's own container.
 */
#include "platform/reactive/consumer.h"
#include "tests/platform/reactive/reactive_test_support.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>

using namespace corvel::platform;
using corvel::test::endTurn;
using corvel::test::UncaughtErrors;

namespace {

const StateProvider<int> tablesFree{[](Ref) { return 2; }, {.name = "tablesFree"}};
const StateProvider<int> tablesBusy{[](Ref) { return 3; }, {.name = "tablesBusy"}};
const StateProvider<QString> selectedOrder{[](Ref) { return QStringLiteral("a"); }};

// Members are auto-dispose, so a test sees which ones a view still holds.
int orderBuilds = 0;
const ProviderFamily<QString, QString> orderTitle{[](Ref, QString id) -> QString {
                                                    ++orderBuilds;
                                                    return QStringLiteral("Đơn ") + id;
                                                  },
                                                  {.name = "orderTitle", .autoDispose = true}};

// A view as features write them: the consumer is its last member.
class TablesView : public QWidget {
 public:
  // Watching starts in this body, so the parent must already have its provider scope. consumer_ is
  // usable here because members are initialized before the body runs.
  explicit TablesView(QWidget* parent = nullptr) : QWidget(parent) {
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("tables-label"));
    updateView();
  }

  int updates = 0;
  QLabel* label() const { return label_; }
  Consumer& consumer() { return consumer_; }

 private:
  // What a run watches replaces what the run before it watched. The inner watch picks the id and
  // the outer one the title, so when the order goes from "a" to "b" the next run holds member "b"
  // and lets go of "a".
  void updateView() {
    ++updates;
    const int total = consumer_.watch(tablesFree) + consumer_.watch(tablesBusy);
    label_->setText(QString::number(total) + QStringLiteral(" bàn · ") +
                    consumer_.watch(orderTitle(consumer_.watch(selectedOrder))));
  }

  QLabel* label_ = nullptr;
  // Being last, it is destroyed first, so the callback that captures this cannot run once label_
  // is gone.
  Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace

class ConsumerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls init before each test; the counter is global and would otherwise carry over.
  void init() { orderBuilds = 0; }

  void aViewShowsWhatItWatchesAndUpdatesOncePerTurn() {
    ProviderContainer container;
    QWidget root;
    setProviderScope(&root, container);
    auto* view = new TablesView(&root);
    QCOMPARE(view->label()->text(), QStringLiteral("5 bàn · Đơn a"));
    QCOMPARE(view->updates, 1);
    container.notifier(tablesFree).set(4);
    container.notifier(tablesBusy).set(1);
    // Three changes to two providers make one update: it shows 4 + 2 = 6, and the passing value 1
    // is never displayed.
    container.notifier(tablesBusy).set(2);
    QCOMPARE(view->updates, 1);  // scheduled, not run inside the notification
    endTurn();
    QCOMPARE(view->updates, 2);
    QCOMPARE(view->label()->text(), QStringLiteral("6 bàn · Đơn a"));
    container.notifier(tablesFree).set(4);  // no change: no update
    endTurn();
    QCOMPARE(view->updates, 2);
  }

  void aViewLetsGoOfWhatItNoLongerWatches() {
    ProviderContainer container;
    QWidget root;
    setProviderScope(&root, container);
    auto* view = new TablesView(&root);
    QVERIFY(container.exists(orderTitle("a")));
    container.notifier(selectedOrder).set(QStringLiteral("b"));
    endTurn();  // the update watches member "b" now
    QCOMPARE(view->label()->text(), QStringLiteral("5 bàn · Đơn b"));
    // Member "a" loses its last watcher only during the previous turn's update, so its disposal
    // needs one more turn.
    endTurn();  // and member "a" goes at the end of that turn
    QVERIFY(!container.exists(orderTitle("a")));
    QVERIFY(container.exists(orderTitle("b")));
    // One build each for "a" and "b"; the exists checks build nothing.
    QCOMPARE(orderBuilds, 2);
  }

  void destroyingTheViewEndsItsSubscriptionsAndItsScheduledUpdate() {
    ProviderContainer container;
    QWidget root;
    setProviderScope(&root, container);
    auto* view = new TablesView(&root);
    QPointer<TablesView> watch(view);
    container.notifier(tablesFree).set(10);  // schedules an update
    delete view;
    endTurn();  // nothing runs on the destroyed view
    endTurn();
    QVERIFY(watch.isNull());
    QVERIFY(!container.exists(orderTitle("a")));  // released with the view
    container.notifier(tablesFree).set(11);
    endTurn();
  }

  void aConsumerThatOutlivesItsViewDoesNothingMore() {
    ProviderContainer container;
    auto view = std::make_unique<QWidget>();
    int updates = 0;
    int heard = 0;
    Consumer consumer(container, view.get(), [&updates] { ++updates; });
    consumer.watch(tablesFree);
    consumer.listen(tablesBusy, [&heard](const auto&, const auto&) { ++heard; });
    container.notifier(tablesBusy).set(8);
    QCOMPARE(heard, 1);
    view.reset();
    // One change would schedule an update and the other would call the listener. Both counters
    // must stay as they were before the view went.
    container.notifier(tablesFree).set(9);
    container.notifier(tablesBusy).set(9);
    endTurn();
    QCOMPARE(updates, 0);
    QCOMPARE(heard, 1);
  }

  void listenRunsOnEveryChangeWhileTheViewLives() {
    ProviderContainer container;
    QWidget view;
    setProviderScope(&view, container);
    QStringList toasts;
    Consumer consumer(&view, [] {});
    // The final true calls the listener at once with the current value. There is no previous value
    // then, so value_or(0) gives "0→3".
    consumer.listen(
        tablesBusy,
        [&toasts](const std::optional<int>& previous, const int& next) {
          toasts.append(QStringLiteral("%1→%2").arg(previous.value_or(0)).arg(next));
        },
        true);
    container.notifier(tablesBusy).set(4);
    // No endTurn() is needed: listen callbacks run inside the notification, unlike updates.
    QCOMPARE(toasts, (QStringList{"0→3", "3→4"}));
  }

  void aViewOutsideAnyScopeCannotReachAContainer() {
    QWidget loose;
    Consumer consumer(&loose, [] {});
    // Constructing the Consumer without a scope is accepted; the first watch is what throws.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, consumer.watch(tablesFree));
    QCOMPARE(providerContainerOf(&loose), nullptr);
    ProviderContainer container;
    QWidget root;
    setProviderScope(&root, container);
    QWidget child(&root);
    QCOMPARE(providerContainerOf(&child), &container);
  }

  void aFailingUpdateIsReportedAndTheNextOneRuns() {
    UncaughtErrors errors;
    ProviderContainer container;
    QWidget view;
    int updates = 0;
    // Declared empty first because the callback calls watch through this same pointer.
    std::unique_ptr<Consumer> consumer;
    consumer = std::make_unique<Consumer>(container, &view, [&] {
      ++updates;
      // The watch comes before the throw, so the failed run still follows tablesFree and the
      // change to 1 can schedule the third run.
      const int free = consumer->watch(tablesFree);
      if (free == 0) throw std::runtime_error("cannot show 0");
    });
    // The first run is made by hand: until something is watched, no change can schedule an update.
    consumer->update();
    container.notifier(tablesFree).set(0);
    endTurn();
    container.notifier(tablesFree).set(1);
    endTurn();
    QCOMPARE(updates, 3);
    QCOMPARE(errors.messages, QStringList{"cannot show 0"});
    QCOMPARE(errors.tags, QStringList{"[view] "});
  }
};
CORVEL_TEST(ConsumerTest);

#include "tst_consumer.moc"
