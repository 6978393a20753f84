/*
 * Checks the buttons at two levels. The colour functions map a set of interaction states to
 * colours and are mostly driven by data tables; the widgets are put in a real window and given
 * mouse, key, hover and accessibility events, after which their states, colours, scale and call
 * counts are read back. Each widget slot builds its own Window, adds the button to its column and
 * calls show before it relies on focus. The refresh slots also share the counters and flags in the
 * unnamed namespace, so they set the ones they use again before the button is clicked.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/gradient_button.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/primary_button.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_link_button.h"
#include "app/ui/toggle_switch.h"
#include "platform/async/uncaught_error.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/test_main.h"
#include "tests/ui/interaction_states_for_tests.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QCoroTimer>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

using namespace corvel;
using namespace std::chrono_literals;

using corvel::test::S;

namespace {

void hover(QWidget* widget) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(widget, &enter);
}

// Sends press and release back to back, both with the same auto-repeat flag. The events go to the
// widget itself and not to the focus widget, so a button without focus can be given keys too. The
// widget has to survive the press, because the release is sent to the same pointer.
void sendKey(QWidget* widget, Qt::Key key, bool autoRepeat = false) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(widget, &release);
}

// A window in the app's localization scope.
struct Window {
  QWidget root;
  QVBoxLayout* column;
  // The scopes are set on root, and the widgets added to the column become its children and come
  // under them. The language is fixed to Vietnamese, which is why tooltips are expected in it
  // until a slot changes the scope.
  explicit Window(bool animations = true) {
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    setAnimationsDisabled(&root, !animations);
    column = new QVBoxLayout(&root);
    root.resize(400, 300);
  }
  // Returns false when the window did not become active in time. Callers verify the result, since
  // a widget in an inactive window does not report hasFocus.
  bool show() {
    root.show();
    QApplication::setActiveWindow(&root);
    return QTest::qWaitForWindowActive(&root);
  }
  // Gives the window a provider scope, which the refresh button reloads.
  void useContainer() {
    // Both refresh slots call this before they create the button; the scope is given a reference
    // to a container this struct owns.
    container = std::make_unique<platform::ProviderContainer>();
    platform::setProviderScope(&root, *container);
  }
  std::unique_ptr<platform::ProviderContainer> container;
};

// Extra refreshes of the refresh button.
int extraRuns = 0;

// Fails after 30 ms with a recoverable error or a programming error.
bool extraFailsAsProgrammingError = false;
// The run is counted before the first suspension, so a second start would show up in extraRuns
// even if it never finished. The timer lives in the coroutine frame and so survives the wait. The
// throw comes after it, which makes the error arrive later, through the task, and not during the
// click.
QCoro::Task<void> slowFailingExtra() {
  ++extraRuns;
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(30ms);
  co_await timer;
  if (extraFailsAsProgrammingError) throw std::logic_error("sai trạng thái");
  throw std::runtime_error("mất kết nối");
}

// The extra refresh that waits 30 ms of virtual time on `refreshClock`.
platform::VirtualScheduler* refreshClock = nullptr;
int refreshEnds = 0;

// refreshClock has to point to a living scheduler before this is called. The coroutine then stays
// suspended until the test advances that clock by 30 ms, so no real time has to pass.
QCoro::Task<void> slowExtra() {
  ++extraRuns;
  co_await refreshClock->sleepFor(30ms);
  ++refreshEnds;
}

// No press animation started: the widget is drawn at its own size whatever time passes.
bool noAnimationRuns(const QWidget* widget) {
  // The search goes through all descendants, so an animation owned by a nested child counts as
  // well. A paused animation fails too, and a widget with no animations at all passes.
  for (const QAbstractAnimation* animation : widget->findChildren<QAbstractAnimation*>()) {
    if (animation->state() != QAbstractAnimation::Stopped) return false;
  }
  return true;
}

}  // namespace

class ButtonsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // An empty ring means that no ring is expected. The background column is an input, the three
  // after it are the expected result.
  void primaryColors_data() {
    QTest::addColumn<InteractionStates>("states");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("ring");
    QTest::newRow("resting") << S({}) << "#067a82"
                             << "#067a82"
                             << "#ffffff"
                             << "";
    // Black at 10% leaves about nine tenths of each channel. From #067a82, green 122 becomes 109
    // (6d) and blue 130 becomes 116 (74), each one below what rounding 0.9 times the channel would
    // give (110 and 117), so the exact blend arithmetic is pinned here.
    QTest::newRow("hovered: black 10% over") << S({InteractionState::hovered}) << "#067a82"
                                             << "#056d74"
                                             << "#ffffff"
                                             << "";
    QTest::newRow("pressed") << S({InteractionState::pressed}) << "#067a82"
                             << "#056d74"
                             << "#ffffff"
                             << "";
    QTest::newRow("focused: ink ring") << S({InteractionState::focused}) << "#067a82"
                                       << "#067a82"
                                       << "#ffffff"
                                       << "#0f172a";
    QTest::newRow("disabled") << S({InteractionState::disabled}) << "#067a82"
                              << "#f1f5f9"
                              << "#64748b"
                              << "";
    QTest::newRow("danger hovered") << S({InteractionState::hovered}) << "#b23325"
                                    << "#9f2d21"
                                    << "#ffffff"
                                    << "";
  }
  void primaryColors() {
    QFETCH(InteractionStates, states);
    QFETCH(QString, background);
    QFETCH(QString, fill);
    QFETCH(QString, foreground);
    QFETCH(QString, ring);
    const PillColors colors = primaryButtonColors(states, QColor(background));
    QCOMPARE(colors.fill.name(), fill);
    QCOMPARE(colors.foreground.name(), foreground);
    QCOMPARE(colors.ring ? colors.ring->name() : QString(), ring);
    QVERIFY(!colors.border);
  }

  void secondaryColors_data() {
    QTest::addColumn<InteractionStates>("states");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("ring");
    QTest::newRow("resting") << S({}) << "#ffffff"
                             << "#0f172a"
                             << "";
    // Blended over the white resting fill: red is 0.9 * 241 + 0.1 * 255 = 242.4, which gives f2.
    QTest::newRow("hovered: #F1F5F9 at 90% over") << S({InteractionState::hovered}) << "#f2f5f9"
                                                  << "#0f172a"
                                                  << "";
    QTest::newRow("pressed and focused") << S({InteractionState::pressed, InteractionState::focused}) << "#f2f5f9"
                                         << "#0f172a"
                                         << "#067a82";
    QTest::newRow("disabled keeps the fill") << S({InteractionState::disabled}) << "#ffffff"
                                             << "#64748b"
                                             << "";
  }
  void secondaryColors() {
    QFETCH(InteractionStates, states);
    QFETCH(QString, fill);
    QFETCH(QString, foreground);
    QFETCH(QString, ring);
    const PillColors colors = secondaryButtonColors(states);
    QCOMPARE(colors.fill.name(), fill);
    QCOMPARE(colors.foreground.name(), foreground);
    // Dereferenced directly, so every row also requires a border to be present; primaryColors
    // requires the opposite.
    QCOMPARE(colors.border->name(), QStringLiteral("#e2e8f0"));
    QCOMPARE(colors.borderWidth, 1.5);
    QCOMPARE(colors.ring ? colors.ring->name() : QString(), ring);
  }

  void gradientOverlay_data() {
    QTest::addColumn<InteractionStates>("states");
    QTest::addColumn<QString>("overlay");  // #aarrggbb
    QTest::newRow("resting") << S({}) << "";
    // The alpha byte is the share of 255: 0.12 * 255 = 30.6 gives 31 (1f), and 0.14 * 255 = 35.7
    // gives 36 (24) for the pressed rows.
    QTest::newRow("hovered: white 12%") << S({InteractionState::hovered}) << "#1fffffff";
    QTest::newRow("pressed: black 14%") << S({InteractionState::pressed}) << "#24000000";
    QTest::newRow("pressed wins over hovered")
        << S({InteractionState::pressed, InteractionState::hovered}) << "#24000000";
    QTest::newRow("disabled") << S({InteractionState::disabled}) << "";
  }
  void gradientOverlay() {
    QFETCH(InteractionStates, states);
    QFETCH(QString, overlay);
    const auto color = gradientButtonOverlay(states);
    // HexArgb keeps the alpha; the plain name() would drop it and make white at 12% look like
    // solid white.
    QCOMPARE(color ? color->name(QColor::HexArgb) : QString(), overlay);
  }

  void refreshIconColors() {
    QCOMPARE(refreshIconColor(S({InteractionState::disabled})).name(), QStringLiteral("#64748b"));
    QCOMPARE(refreshIconColor(S({InteractionState::hovered})).name(), QStringLiteral("#067a82"));
    QCOMPARE(refreshIconColor(S({InteractionState::focused})).name(), QStringLiteral("#0f172a"));
    QCOMPARE(refreshIconColor(S({})).name(), QStringLiteral("#0f172a"));
  }

  void keyboardActivationRunsOnceAndShowsThePress() {
    Window window;
    auto* first = new QLineEdit;
    window.column->addWidget(first);
    int runs = 0;
    auto* button = new PrimaryButton(QStringLiteral("Lưu"));
    button->setTimings({100ms, 167ms, 140ms, 320ms});
    button->setOnPressed([&runs] { ++runs; });
    window.column->addWidget(button);
    QVERIFY(window.show());
    // The focus starts in the line edit so that it reaches the button by Tab, the keyboard route
    // on which the ring is expected.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QVERIFY(button->states().testFlag(InteractionState::focused));
    QVERIFY(button->currentColors().ring.has_value());

    // Started before the key is sent, so the time read cannot be shorter than the press itself.
    // The limit of 160 sits just under the 167 ms set above, which tolerates a timer that fires a
    // little early.
    QElapsedTimer clock;
    clock.start();
    sendKey(button, Qt::Key_Return);
    QCOMPARE(runs, 1);
    // sendKey has already sent the release, so the pressed state is now held by the button's own
    // timer and not by the key.
    QVERIFY(button->states().testFlag(InteractionState::pressed));
    QTRY_VERIFY(!button->states().testFlag(InteractionState::pressed));
    QVERIFY2(clock.elapsed() >= 160, "the press shows for 167 ms");

    sendKey(button, Qt::Key_Space, /*autoRepeat=*/true);
    QCOMPARE(runs, 1);  // a held key repeats nothing
    sendKey(button, Qt::Key_Space);
    QCOMPARE(runs, 2);
  }

  void aClickNeitherFocusesNorShowsTheRing() {
    Window window;
    int runs = 0;
    auto* text = new QLineEdit;
    window.column->addWidget(text);
    auto* button = new SecondaryButton(QStringLiteral("Huỷ"));
    button->setTimings({30ms, 30ms, 10ms, 10ms});
    button->setOnPressed([&runs] { ++runs; });
    window.column->addWidget(button);
    QVERIFY(window.show());
    text->setFocus();
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(button->states().testFlag(InteractionState::pressed));
    // The release follows almost at once, inside the 30 ms set above, so the pressed state has to
    // outlast it and is then waited out.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(runs, 1);
    QVERIFY2(button->states().testFlag(InteractionState::pressed), "a quick tap still shows the press");
    QTRY_VERIFY(!button->states().testFlag(InteractionState::pressed));
    QVERIFY2(text->hasFocus(), "a click leaves the focus where it was");
    QVERIFY(!button->states().testFlag(InteractionState::focused));

    // Released outside: no tap.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer leaves before the release, and runs stays at 1. That also proves that the press
    // alone triggers nothing.
    QTest::mouseMove(button, QPoint(-30, -30));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
    QCOMPARE(runs, 1);
  }

  void aButtonWithoutActionIsDisabled() {
    Window window;
    auto* first = new QLineEdit;
    auto* disabled = new PrimaryButton(QStringLiteral("Gửi"));
    auto* last = new QLineEdit;
    window.column->addWidget(first);
    window.column->addWidget(disabled);
    window.column->addWidget(last);
    QVERIFY(window.show());
    // Compares the whole set, so any extra state such as hovered or focused would fail; the same
    // check is repeated after the mouse and the key input below.
    QCOMPARE(disabled->states(), S({InteractionState::disabled}));
    QCOMPARE(disabled->currentColors().fill.name(), QStringLiteral("#f1f5f9"));
    QCOMPARE(disabled->currentColors().foreground.name(), QStringLiteral("#64748b"));
    QCOMPARE(disabled->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(disabled->focusPolicy(), Qt::NoFocus);

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY2(last->hasFocus(), "focus skips the disabled button");
    hover(disabled);
    QTest::mousePress(disabled, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(disabled->states(), S({InteractionState::disabled}));
    QCOMPARE(disabled->currentScale(), 1.0);
    QTest::mouseRelease(disabled, Qt::LeftButton, {}, QPoint(10, 10));
    sendKey(disabled, Qt::Key_Return);
    QCOMPARE(disabled->states(), S({InteractionState::disabled}));

    // Taking the action away from a focused button takes its focus too.
    int runs = 0;
    // Setting an action enables the same button, and the empty one below disables it again. The
    // key sent afterwards reaches a button without action, so runs stays at 0.
    disabled->setOnPressed([&runs] { ++runs; });
    disabled->setFocus(Qt::TabFocusReason);
    QVERIFY(disabled->hasFocus());
    disabled->setOnPressed({});
    QVERIFY(!disabled->hasFocus());
    sendKey(disabled, Qt::Key_Return);
    QCOMPARE(runs, 0);
  }

  void pressScalesUnlessAnimationsAreDisabled() {
    {
      Window window(/*animations=*/true);
      auto* button = new PrimaryButton(QStringLiteral("Lưu"));
      button->setTimings({10ms, 10ms, 20ms, 20ms});
      button->setOnPressed([] {});
      window.column->addWidget(button);
      QVERIFY(window.show());
      QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
      QTRY_COMPARE(button->currentScale(), PressableInkTile::pressScale);
      QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
      QTRY_COMPARE(button->currentScale(), 1.0);
    }
    {
      Window window(/*animations=*/false);
      auto* button = new PrimaryButton(QStringLiteral("Lưu"));
      button->setOnPressed([] {});
      window.column->addWidget(button);
      QVERIFY(window.show());
      QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
      QVERIFY2(button->states().testFlag(InteractionState::pressed), "the colour still changes");
      QCOMPARE(button->currentColors().fill.name(), QStringLiteral("#056d74"));
      // Read without waiting: with no animation to run, the scale must be right at once, whereas
      // the block above has to wait for it.
      QVERIFY(noAnimationRuns(button));
      QCOMPARE(button->currentScale(), 1.0);
      QVERIFY(!button->graphicsEffect());
      QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    }
  }

  void hoverAndStateSignal() {
    Window window;
    auto* tile = new PressableInkTile;
    tile->setMinimumSize(60, 30);
    tile->setOnPressed([] {});
    window.column->addWidget(tile);
    QVERIFY(window.show());
    tile->clearFocus();  // the window gave its only focusable child the focus
    // Created after the focus is cleared, so that the signal for losing the focus is not counted
    // and the hover alone makes the size 1.
    QSignalSpy spy(tile, &PressableInkTile::statesChanged);
    hover(tile);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.last().first().value<InteractionStates>(), S({InteractionState::hovered}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    QCOMPARE(spy.last().first().value<InteractionStates>(), S({}));
  }

  void assistiveTechnologiesSeeOneButton() {
    Window window;
    int runs = 0;
    auto* button = new SecondaryButton(QStringLiteral("Huỷ"));
    button->setSemanticLabel(QStringLiteral("Huỷ đơn"));
    window.column->addWidget(button);
    QVERIFY(window.show());
    // The interface is fetched once and reused after the action is set, so its state has to be
    // read live from the button and not stored.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
    QVERIFY(node);
    QCOMPARE(node->role(), QAccessible::Button);
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Huỷ đơn"));
    QVERIFY(node->state().disabled);
    QVERIFY(!node->state().focusable);
    button->setOnPressed([&runs] { ++runs; });
    QVERIFY(!node->state().disabled);
    QVERIFY(node->state().focusable);
    QAccessibleActionInterface* actions = node->actionInterface();
    QVERIFY(actions);
    // Pressing through accessibility has the same outcome as a key: the action runs at once and
    // the press is shown without a release event.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(runs, 1);
    QVERIFY(button->states().testFlag(InteractionState::pressed));
  }

  void theActionMayDestroyTheButton() {
    Window window;
    platform::VirtualScheduler scheduler;
    QPointer<PrimaryButton> button = new PrimaryButton(QStringLiteral("Đóng"));
    button->setScheduler(scheduler);
    // The button is deleted inside its own event handler, so the button's code may not touch its
    // members after calling the action.
    button->setOnPressed([&button] { delete button.data(); });
    window.column->addWidget(button);
    QVERIFY(window.show());
    // Only the press is sent, by hand. sendKey would also send a release to a button that no
    // longer exists.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QVERIFY(!button);
    QCOMPARE(scheduler.pendingTimers(), 0);  // the release timer died with it
    scheduler.advance(200ms);
  }

  void gradientButtonDimsWhenDisabledAndNeverScales() {
    Window window;
    auto* button = new GradientButton(QStringLiteral("Đăng nhập"));
    button->setLarge(true);
    window.column->addWidget(button);
    QVERIFY(window.show());
    QCOMPARE(button->minimumHeight(), 48);
    // No action has been set, so the button starts disabled and dimmed to 0.45. Setting one below
    // has to remove the effect altogether, not just raise the opacity to 1.
    auto* dimming = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    QVERIFY(dimming);
    QCOMPARE(dimming->opacity(), 0.45);
    button->setOnPressed([] {});
    QVERIFY(!button->graphicsEffect());
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(noAnimationRuns(button));
    QCOMPARE(button->currentScale(), 1.0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    button->setLarge(false);
    QCOMPARE(button->minimumHeight(), 44);
  }

  void refreshButtonIsEnabledAgainWhenTheRefreshFails_data() {
    QTest::addColumn<bool>("programmingError");
    QTest::addColumn<QStringList>("expectedReports");
    QTest::newRow("a network failure is swallowed") << false << QStringList{};
    // Tag and description are joined without a separator, so the expected text holds both in one
    // string.
    QTest::newRow("a programming error reaches the handler")
        << true << QStringList{QStringLiteral("[ui] sai trạng thái")};
  }
  void refreshButtonIsEnabledAgainWhenTheRefreshFails() {
    QFETCH(bool, programmingError);
    QFETCH(QStringList, expectedReports);
    Window window;
    extraRuns = 0;
    extraFailsAsProgrammingError = programmingError;
    window.useContainer();
    QStringList reported;
    // Captures the local list by reference, so the former handler has to be put back before the
    // list goes away.
    const auto previous = platform::setUncaughtErrorHandler([&reported](const QString& tag, std::exception_ptr error) {
      reported << tag + platform::describeError(error);
    });
    auto* button = new RefreshButton(&window.root, &slowFailingExtra);
    window.column->addWidget(button);
    QVERIFY(window.show());
    QCOMPARE(button->toolTip(), QStringLiteral("Làm mới"));
    QCOMPARE(button->size(), QSize(44, 44));
    QSignalSpy refreshing(button, &RefreshButton::refreshingChanged);
    QTest::mouseClick(button->tile(), Qt::LeftButton, {}, QPoint(20, 20));
    // The refresh starts within the click: the button is busy before the event loop has run again,
    // and its tile is disabled meanwhile.
    QVERIFY(button->isRefreshing());
    QCOMPARE(button->tile()->states(), S({InteractionState::disabled}));
    QTest::mouseClick(button->tile(), Qt::LeftButton, {}, QPoint(20, 20));  // ignored while refreshing
    QTRY_VERIFY(!button->isRefreshing());
    QCOMPARE(extraRuns, 1);
    QVERIFY(button->tile()->isInteractive());
    QCOMPARE(refreshing.size(), 2);
    QCOMPARE(reported, expectedReports);
    platform::setUncaughtErrorHandler(previous);

    setLocalizationScope(&window.root, QLocale(QLocale::English));
    QCOMPARE(button->toolTip(), QStringLiteral("Refresh"));
  }

  void refreshButtonRemovedMidwayIsLeftAlone() {
    Window window;
    platform::VirtualScheduler clock;
    refreshClock = &clock;
    extraRuns = 0;
    refreshEnds = 0;
    window.useContainer();
    QPointer<RefreshButton> button = new RefreshButton(&window.root, &slowExtra);
    window.column->addWidget(button);
    QVERIFY(window.show());
    QTest::mouseClick(button->tile(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(button->isRefreshing());
    // The coroutine is still suspended on the clock here. Deleting the button must not cancel the
    // refresh, and the code that resumes must not use the button.
    delete button.data();
    clock.advance(30ms);  // the refresh ends after the button is gone
    QCOMPARE(refreshEnds, 1);
    QCOMPARE(extraRuns, 1);
  }

  // The link button: its text as written, the accent by state, a ring for keyboard focus only.
  void textLinkButtonClicksAndShowsItsState() {
    Window window;
    auto* before = new QLineEdit;
    window.column->addWidget(before);
    auto* link = new TextLinkButton(QStringLiteral("Quên mật khẩu? <b>&</b>"));
    window.column->addWidget(link);
    QVERIFY(window.show());
    QCOMPARE(link->text(), QStringLiteral("Quên mật khẩu? <b>&</b>"));
    const QFontMetrics metrics(link->font());
    // The hint is the text width plus 8 and the line height plus 12. The loop below takes the 8
    // off again and expects the remaining width to hold the whole text, so no ellipsis appears.
    QCOMPARE(link->sizeHint(),
             QSize(metrics.size(Qt::TextSingleLine, link->text()).width() + 8, metrics.height() + 12));
    for (const QString& text :
         {link->text(), QStringLiteral("Chưa có tài khoản? Tạo tài khoản"), QStringLiteral("Create account")}) {
      link->setText(text);
      QCOMPARE(metrics.elidedText(text, Qt::ElideRight, link->sizeHint().width() - 8), text);  // never cut short
    }
    QCOMPARE(link->currentColor(), QColor::fromRgb(palette::accent));
    hover(link);
    QCOMPARE(link->currentColor(), QColor::fromRgb(palette::accentStrong));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QCOMPARE(link->currentColor(), QColor::fromRgb(palette::accent));

    QSignalSpy clicked(link, &QPushButton::clicked);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QVERIFY2(!link->showsFocusRing(), "a click shows no ring");
    // The focus is moved away first, so that it comes back by Tab; the same widget then shows the
    // ring it did not show after the click.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(link->hasFocus());
    QVERIFY(link->showsFocusRing());
    QTest::keyClick(link, Qt::Key_Space);
    QCOMPARE(clicked.size(), 2);

    link->setEnabled(false);
    QCOMPARE(link->currentColor(), QColor::fromRgb(palette::disabledText));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(clicked.size(), 2);
  }

  void toggleSwitchAsksItsOwner() {
    Window window(/*animations=*/false);
    auto* toggle = new ToggleSwitch;
    window.column->addWidget(toggle);
    QVERIFY(window.show());
    QCOMPARE(toggle->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!toggle->isChecked());  // no handler: disabled
    QList<bool> asked;
    // The switch reports the value asked for, and this handler applies it with setChecked. The
    // list then holds a single entry, so setChecked does not call the handler again.
    toggle->setOnChanged([&](bool value) {
      asked << value;
      toggle->setChecked(value);
    });
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(asked, QList<bool>{true});
    QVERIFY(toggle->isChecked());
    QCOMPARE(toggle->thumbPosition(), 1.0);  // at once with animations disabled
    sendKey(toggle, Qt::Key_Space);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(asked, (QList<bool>{true, false}));
    QCOMPARE(toggle->thumbPosition(), 0.0);
  }
};

CORVEL_TEST(ButtonsTest);
#include "tst_buttons.moc"
