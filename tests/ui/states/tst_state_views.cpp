/*
 * Covers the views that stand for loading, empty, failed and stale data, along with the switcher
 * and the pull-to-refresh scroll area around them. phaseOf() sorts an AsyncValue into a phase, and
 * asyncView() is checked to build the matching widget, calling the data builder just for values
 * that hold data. The other views are built directly in a Window, which supplies the language and,
 * when asked, a provider container. The time-dependent parts are held under control: the
 * cross-fade is paused and moved by hand, and the refresh waits on a completer that the test
 * finishes.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/motion/shimmer_block.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/motion_duration.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/splash/bouncing_dots.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/content_switcher.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/skeleton_list.h"
#include "app/ui/states/stale_data_banner.h"
#include "platform/async/completer.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <stdexcept>

using namespace corvel;
using platform::AsyncValue;

Q_DECLARE_METATYPE(corvel::AsyncPhase)

namespace {

std::exception_ptr boom() { return std::make_exception_ptr(std::runtime_error("boom")); }

// Keeps the data or error of previous while loading, which is what tells a reload or a retry from
// a first load.
AsyncValue<int> loadingAfter(const AsyncValue<int>& previous) {
  return AsyncValue<int>::loading().copyWithPrevious(previous);
}

// A top-level window with a language scope; widgets given root as parent find their localised
// texts through it. It is not shown by itself, so tests that need visible widgets call root.show()
// after filling it.
struct Window {
  QWidget root;
  QVBoxLayout* column;
  explicit Window(QLocale::Language language = QLocale::English) {
    setLocalizationScope(&root, QLocale(language));
    column = new QVBoxLayout(&root);
    root.resize(400, 500);
  }
  // Gives the window a provider scope, which pull-to-refresh reloads.
  void useContainer() {
    container = std::make_unique<platform::ProviderContainer>();
    // The scope gets a reference to the container, so the window owns the container and keeps it
    // beyond this call.
    platform::setProviderScope(&root, *container);
  }
  std::unique_ptr<platform::ProviderContainer> container;
};

// The extra refresh of pull-to-refresh, held open until the test lets it finish.
platform::Completer<void>* pendingRefresh = nullptr;
// Counts refreshes started, not finished. It is shared by the whole program, so the test sets it
// to 0 before use.
int refreshRuns = 0;
// Counts before the first wait, so a run is visible as soon as it starts. pendingRefresh must be
// set by then.
QCoro::Task<void> heldRefresh() {
  ++refreshRuns;
  // A copy in the coroutine's own frame, so the wait does not go back to the global pointer, which
  // the test clears at the end. Finishing the test's completer also ends the wait on this copy.
  platform::Completer<void> done = *pendingRefresh;
  co_await done.wait();
}

}  // namespace

class StateViewsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void phaseOfTable_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<AsyncPhase>("phase");
    QTest::newRow("value") << 0 << AsyncPhase::data;
    // Data wins over an error: a value that has both is still in the data phase, and so is one
    // that reloads.
    QTest::newRow("value with error") << 1 << AsyncPhase::data;
    QTest::newRow("value reloading") << 2 << AsyncPhase::data;
    QTest::newRow("loading") << 3 << AsyncPhase::loading;
    // Loading counts as retrying when the value before it had failed without data.
    QTest::newRow("loading after a failure") << 4 << AsyncPhase::retrying;
    QTest::newRow("failed") << 5 << AsyncPhase::failed;
  }
  void phaseOfTable() {
    QFETCH(int, row);
    QFETCH(AsyncPhase, phase);
    const auto data = AsyncValue<int>::data(3);
    const auto failed = AsyncValue<int>::failure(boom());
    // The row column indexes this array, so its order must match the table above.
    const AsyncValue<int> values[] = {
        data,  failed.copyWithPrevious(data), loadingAfter(data), AsyncValue<int>::loading(), loadingAfter(failed),
        failed};
    QCOMPARE(phaseOf(values[row]), phase);
  }

  void asyncViewShowsDataStaleOrState() {
    Window w;
    // Starts as true, so the first check passes only if the builder was really told false.
    bool stale = true;
    int built = 0;
    // Returns a new widget on each call and counts the calls. The count shows below that the
    // retrying state leaves it alone: it stays at 2.
    std::function<QWidget*(const int&, bool)> data = [&](const int& v, bool s) -> QWidget* {
      ++built;
      stale = s;
      return new QLabel(QString::number(v));
    };
    int retries = 0;
    // Filled in by position: the retry action, its label, the retrying message, the general error
    // text and the mapper from an exception to a text.
    AsyncViewTexts texts{[&] { ++retries; }, QStringLiteral("Retry"), QStringLiteral("Connection lost — retrying…"),
                         QStringLiteral("Could not load"),
                         [](std::exception_ptr) -> std::optional<QString> { return std::nullopt; }};
    const auto value = AsyncValue<int>::data(3);
    std::unique_ptr<QWidget> view(asyncView(value, data, texts));
    QCOMPARE(built, 1);
    QVERIFY(!stale);
    // The new view is built before reset() destroys the old one. Pointers found inside the old
    // view are dead afterwards, so each state looks its children up again.
    view.reset(asyncView(AsyncValue<int>::failure(boom()).copyWithPrevious(value), data, texts));
    QCOMPARE(built, 2);
    QVERIFY(stale);  // the last reload failed: data with the stale banner, not the error view

    // Retrying: the message beside a small ring, and the retry button.
    view.reset(asyncView(loadingAfter(AsyncValue<int>::failure(boom())), data, texts));
    QCOMPARE(built, 2);
    QCOMPARE(view->findChild<QLabel*>("async-state-message")->text(), texts.retryingMessage);
    auto* ring = view->findChild<ProgressRing*>("async-state-ring");
    QVERIFY(ring);
    QCOMPARE(ring->sizeHint(), QSize(14, 14));
    auto* button = view->findChild<SecondaryButton*>("async-state-action");
    QCOMPARE(button->text(), QStringLiteral("Retry"));
    // Shown first, so that the button has its laid-out place when the click is sent to its centre.
    view->show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(retries, 1);

    // Failed: the mapper returns none, so the error text shows.
    view.reset(asyncView(AsyncValue<int>::failure(boom()), data, texts));
    QCOMPARE(view->findChild<QLabel*>("async-state-message")->text(), QStringLiteral("Could not load"));
    // A mapper that returns a text takes precedence over the general error text; nullopt, as
    // before, falls back to it.
    texts.errorTextFor = [](std::exception_ptr e) -> std::optional<QString> {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
      }
    };
    view.reset(asyncView(AsyncValue<int>::failure(boom()), data, texts));
    QCOMPARE(view->findChild<QLabel*>("async-state-message")->text(), QStringLiteral("boom"));

    // Loading: a ring with stroke 4.5 and nothing else.
    view.reset(asyncView(AsyncValue<int>::loading(), data, texts));
    QVERIFY(view->findChild<ProgressRing*>("async-state-ring"));
    // A first load has nothing to explain or repeat, so it has neither message nor button, unlike
    // the retrying view, which also has a ring.
    QVERIFY(!view->findChild<QLabel*>("async-state-message"));
    QVERIFY(!view->findChild<SecondaryButton*>());
  }

  void errorRetryViewLabel_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<QString>("label");
    QTest::newRow("vi default") << int(QLocale::Vietnamese) << true << QStringLiteral("Thử lại");
    QTest::newRow("en default") << int(QLocale::English) << true << QStringLiteral("Retry");
    // No label is compared in this row, because without an action there is no button.
    QTest::newRow("no action") << int(QLocale::English) << false << QString();
  }
  void errorRetryViewLabel() {
    QFETCH(int, language);
    QFETCH(bool, withAction);
    QFETCH(QString, label);
    Window w{QLocale::Language(language)};
    // Stays empty in the row without an action, and an empty function is what leaves the button
    // out.
    std::function<void()> action;
    if (withAction) action = [] {};
    // No label is given, so the button takes its text from the language of the window it is built
    // in.
    auto* view = new ErrorRetryView(QStringLiteral("Failed"), action, std::nullopt, &w.root);
    auto* button = view->findChild<SecondaryButton*>("error-retry-action");
    QCOMPARE(button != nullptr, withAction);
    if (button) QCOMPARE(button->text(), label);
    // A label passed in replaces the localised one, in the Vietnamese row as well.
    auto* given = new ErrorRetryView(
        QStringLiteral("Failed"), [] {}, QStringLiteral("Load again"), &w.root);
    QCOMPARE(given->findChild<SecondaryButton*>("error-retry-action")->text(), QStringLiteral("Load again"));
  }

  void emptyStateView() {
    Window w;
    // The fourth argument decides the frame: false puts the panel in a scrolling list with a
    // minimum height of 240, true leaves out the list and the minimum. An empty icon name and a
    // missing body leave out their widgets altogether.
    auto* plain = new EmptyStateView(QStringLiteral("No orders"), {}, std::nullopt, false, &w.root);
    QVERIFY(!plain->findChild<QWidget*>("empty-state-icon"));
    QVERIFY(!plain->findChild<QLabel*>("empty-state-body"));
    QVERIFY(plain->list());  // scrolls inside its list padding
    QCOMPARE(plain->panel()->minimumHeight(), 240);
    auto* full = new EmptyStateView(QStringLiteral("No orders"), QStringLiteral("inbox"), QStringLiteral("Later"), true,
                                    &w.root);
    QVERIFY(full->findChild<QWidget*>("empty-state-icon"));
    QCOMPARE(full->findChild<QLabel*>("empty-state-body")->maximumWidth(), 280);
    QVERIFY(!full->list());
    QCOMPARE(full->panel()->minimumHeight(), 0);
  }

  void staleBannerRunsItsAction() {
    Window w;
    int runs = 0;
    auto* banner = new StaleDataBanner(
        QStringLiteral("Connection lost."), [&] { ++runs; }, QStringLiteral("Retry"), &w.root);
    w.column->addWidget(banner);
    w.root.show();
    QCOMPARE(banner->objectName(), QStringLiteral("stale-banner"));
    // Plain text shows a message literally, even if it contains something that looks like markup.
    QCOMPARE(banner->messageLabel()->textFormat(), Qt::PlainText);
    QTest::mouseClick(banner->actionButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
  }

  void centeredLoaderUsesTheSplashDots() {
    CenteredLoader loader(12);
    // The same cycle that the splash screen's loader has, so both loaders bounce at one pace.
    QCOMPARE(loader.dots()->cycle(), std::chrono::milliseconds(1400));
    QCOMPARE(loader.layout()->contentsMargins(), QMargins(12, 12, 12, 12));
  }

  void skeletonListHasThreeShimmeringBlocks() {
    // The list is built without a parent, so the test has to own it.
    std::unique_ptr<QWidget> list(skeletonList());
    QVERIFY(qobject_cast<StaggerScope*>(list.get()));
    const auto items = list->findChildren<StaggeredFadeIn*>();
    QCOMPARE(items.size(), 3);
    const auto blocks = list->findChildren<ShimmerBlock*>();
    QCOMPARE(blocks.size(), 3);
    for (ShimmerBlock* block : blocks) QCOMPARE(block->sizeHint().height(), 120);
  }

  void contentSwitcherCrossFadesNewKeys() {
    Window w;
    auto* first = new QLabel(QStringLiteral("one"));
    // The object name serves as the switcher's key: a child with the same name counts as the same
    // content, and a different name starts a fade.
    first->setObjectName(QStringLiteral("a"));
    auto* switcher = new ContentSwitcher(first, &w.root);
    w.column->addWidget(switcher);
    w.root.show();
    QVERIFY(first->isVisible());
    // Same key: replaced at once.
    auto* same = new QLabel(QStringLiteral("one again"));
    same->setObjectName(QStringLiteral("a"));
    switcher->setChild(same);
    QVERIFY(!switcher->isSwitching());
    QVERIFY(same->isVisible());
    // New key: a cross-fade of snapshots, the live child afterwards.
    auto* next = new QLabel(QStringLiteral("two"));
    next->setObjectName(QStringLiteral("b"));
    switcher->setChild(next);
    QVERIFY(switcher->isSwitching());
    // During the fade, pictures of the old and new content are drawn, so the real widget stays
    // hidden until the end.
    QVERIFY(!next->isVisible());
    QCOMPARE(switcher->transition()->duration(), 220);
    // Paused so that real time cannot move the fade on; the times set below then give the same
    // result on a slow machine.
    switcher->transition()->pause();
    switcher->transition()->setCurrentTime(70);
    QVERIFY(switcher->leavingOpacity() > 0 && switcher->leavingOpacity() < 1);
    QVERIFY(switcher->enteringOpacity() > 0 && switcher->enteringOpacity() < 1);
    QCOMPARE(switcher->enteringOffset(), 0.0);  // fade only
    switcher->transition()->setCurrentTime(140);
    // The old content is gone by 140 of 220 ms, before the fade as a whole ends; at 70 ms both
    // were still partly visible.
    QCOMPARE(switcher->leavingOpacity(), 0.0);
    // Setting the full duration finishes the animation even while it is paused, and that brings in
    // the live child.
    switcher->transition()->setCurrentTime(220);
    QVERIFY(!switcher->isSwitching());
    QVERIFY(next->isVisible());
    // Animations disabled: at once.
    setAnimationsDisabled(&w.root, true);
    auto* third = new QLabel(QStringLiteral("three"));
    third->setObjectName(QStringLiteral("c"));
    switcher->setChild(third);
    QVERIFY(!switcher->isSwitching());
    QVERIFY(third->isVisible());
  }

  // Out of sight (scrolled out of its list) a new key shows at once; back in sight it fades again.
  void contentSwitcherOutOfSightSwitchesAtOnce() {
    Window w;
    auto* scroll = new QScrollArea(&w.root);
    // Keeps the page at its own height of 2000 instead of fitting it to the viewport. The switcher
    // at 1800 then lies far below the part of the page in view.
    scroll->setWidgetResizable(false);
    w.column->addWidget(scroll);
    auto* page = new QWidget;
    page->resize(300, 2000);
    auto* first = new QLabel(QStringLiteral("one"));
    first->setObjectName(QStringLiteral("a"));
    auto* switcher = new ContentSwitcher(first, page);
    switcher->setGeometry(0, 1800, 300, 40);
    scroll->setWidget(page);
    w.root.show();
    QVERIFY(switcher->isVisible());
    // isVisible() stays true for a widget that is scrolled away, since nothing has hidden it. The
    // visible region is clipped by the parents and is empty, so that is what tells the two cases
    // apart.
    QVERIFY(switcher->visibleRegion().isEmpty());
    auto* next = new QLabel(QStringLiteral("two"));
    next->setObjectName(QStringLiteral("b"));
    switcher->setChild(next);
    QVERIFY(!switcher->isSwitching());
    QVERIFY(next->isVisible());
    QCOMPARE(switcher->currentKey(), QStringLiteral("b"));

    // The same switcher fades again once it is in view, so the earlier instant switch has not
    // turned fading off.
    scroll->ensureWidgetVisible(switcher);
    QVERIFY(!switcher->visibleRegion().isEmpty());
    auto* third = new QLabel(QStringLiteral("three"));
    third->setObjectName(QStringLiteral("c"));
    switcher->setChild(third);
    QVERIFY(switcher->isSwitching());
    QVERIFY(!third->isVisible());
  }

  void pullToRefreshByMouseDrag() {
    platform::Completer<void> done;
    // Set before any pull, because heldRefresh() reads the pointer as soon as a refresh starts.
    pendingRefresh = &done;
    refreshRuns = 0;
    Window w;
    w.useContainer();
    auto* list = new QListWidget;
    // Enough rows to overflow the window. The list stands at its top, where dragging down pulls
    // the content instead of scrolling back.
    for (int i = 0; i < 50; ++i) list->addItem(QStringLiteral("row %1").arg(i));
    auto* scroll = new RefreshableScroll(list, heldRefresh, &w.root);
    w.column->addWidget(scroll);
    w.root.show();
    QWidget* viewport = list->viewport();
    const QPoint start(50, 20);
    // A short pull springs back without refreshing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Built by hand so that the move reports the left button as held, which is what makes it a
    // drag. The global position is mapped from the same point, so both positions agree.
    QMouseEvent moveShort(QEvent::MouseMove, QPointF(start + QPoint(0, 20)),
                          viewport->mapToGlobal(QPointF(start + QPoint(0, 20))), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &moveShort);
    QVERIFY(scroll->pullDistance() > 0);
    QVERIFY(scroll->indicator()->isVisible());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 20));
    // A pull of 20 is below the trigger distance, so letting go hides the indicator and starts
    // nothing.
    QCOMPARE(refreshRuns, 0);
    QVERIFY(!scroll->indicator()->isVisible());
    // A long pull refreshes; the indicator spins until the refresh completes.
    const int far = int(scroll->triggerDistance()) + 10;
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QMouseEvent moveFar(QEvent::MouseMove, QPointF(start + QPoint(0, far)),
                        viewport->mapToGlobal(QPointF(start + QPoint(0, far))), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &moveFar);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, far));
    // Read right after the release without running the event loop, so the refresh has to start
    // within the release event itself.
    QCOMPARE(refreshRuns, 1);
    QVERIFY(scroll->isRefreshing());
    QVERIFY(scroll->indicator()->isVisible());
    // While refreshing, the indicator rests with its centre at the fixed displacement, however far
    // the pull went; one pixel is left for rounding.
    QVERIFY(qAbs(scroll->indicator()->geometry().center().y() - RefreshableScroll::displacement) <= 1);
    // Pulling again while refreshing does nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Sends the same long move again. The count has to stay at 1, since the first run is still
    // waiting on the completer.
    QApplication::sendEvent(viewport, &moveFar);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, far));
    QCOMPARE(refreshRuns, 1);
    done.setValue();
    // Waited for, because the end of the refresh may reach the widget only through the event loop.
    QTRY_VERIFY(!scroll->isRefreshing());
    QVERIFY(!scroll->indicator()->isVisible());
    // done is a local variable, so the global pointer must not outlive this test.
    pendingRefresh = nullptr;
  }
};

CORVEL_TEST(StateViewsTest);
#include "tst_state_views.moc"
