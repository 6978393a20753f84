/*
 * Opens dialogs, sheets and toasts over a test window and checks how they end: which value the
 * awaiting coroutine gets, where focus goes, and what happens when the caller, page or window
 * disappears first. A coroutine runs up to its first wait as soon as it is called, so the new
 * route can be read from the host right after the call. Results and removals come later through
 * the event loop, so the tests wait for them with the QTRY macros. Timed steps are checked by
 * pausing an animation and setting its time by hand.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/motion_duration.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "platform/router/router.h"
#include "platform/router/router_state.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>

using namespace corvel;
using namespace std::chrono_literals;

namespace {

// The last three values add up to the 3500 ms at which toastTimeline expects the close step. Its
// samples at 100, 375 and 600 ms fall before, inside and after the second 250 ms. A test that
// needs other timings changes a copy and sets that on its own host.
const OverlayHost::Timings instant{0ms, 0ms, 0ms, 0ms, 250ms, 250ms, 3000ms};

// A window in the app's localization scope with a text field to start from.
struct Window {
  QWidget root;
  QLineEdit* field;
  explicit Window(QLocale::Language language = QLocale::English, int width = 800, int height = 600) {
    setLocalizationScope(&root, QLocale(language));
    auto* column = new QVBoxLayout(&root);
    field = new QLineEdit(&root);
    column->addWidget(field);
    root.resize(width, height);
    root.show();
    root.activateWindow();
    (void)QTest::qWaitForWindowActive(&root);
    // This is the same host that host() returns later, so the timings must be in place before a
    // test opens a route or toast.
    OverlayHost::of(&root)->setTimings(instant);
    // Focus starts here so that a test can tell whether a closed route gave it back.
    field->setFocus();
  }
  OverlayHost* host() { return OverlayHost::of(&root); }
};

// A dialog with a field and two buttons that close it with 1 and 2.
QWidget* twoButtonDialog(ModalRoute* route) {
  auto* dialog = new AppDialog(route);
  dialog->setTitle(QStringLiteral("Title"));
  auto* field = new QLineEdit;
  field->setObjectName(QStringLiteral("dialog-field"));
  dialog->setContent(field);
  auto* one = new SecondaryButton(QStringLiteral("One"));
  one->setObjectName(QStringLiteral("one"));
  auto* two = new PrimaryButton(QStringLiteral("Two"));
  two->setObjectName(QStringLiteral("two"));
  // The button callbacks must not keep a bare pointer to the route: a QPointer turns null when the
  // route is destroyed, and a late press then does nothing.
  QPointer<ModalRoute> guard(route);
  one->setOnPressed([guard] {
    if (guard) guard->pop(1);
  });
  two->setOnPressed([guard] {
    if (guard) guard->pop(2);
  });
  dialog->setActions({one, two});
  return dialog;
}

// Something that asks through a dialog and records the answer, as a screen does.
class Asker : public QWidget {
 public:
  using QWidget::QWidget;
  // Shared with the coroutine, so the count can still be raised and read after this widget is
  // deleted.
  std::shared_ptr<int> resumed = std::make_shared<int>(0);
  std::optional<int> answer;
  bool answered = false;

  QCoro::Task<> ask() {
    // Both locals are set up before the wait, while this widget surely exists. They live in the
    // coroutine frame, so after the wait the code can use them without touching members.
    QPointer<Asker> self(this);
    std::shared_ptr<int> resumedCount = resumed;
    std::optional<int> value = co_await showAppDialog<int>(this, twoButtonDialog);
    // Counted before the check of self, so a test can see that the coroutine resumed even when the
    // widget is gone.
    ++*resumedCount;
    if (!self) co_return;
    answer = value;
    answered = true;
  }
};

// What a caller of the two-button dialog got, once it got it.
struct Answer {
  // Starts at 9, a value neither button returns, so an empty optional after the wait must have
  // come from the dialog and not from the initial state.
  std::optional<int> value = 9;
  bool done = false;
};

// The answer is written when the dialog ends, so it must outlive the wait. The flag is set last:
// once a test sees done, the value is in place.
QCoro::Task<> askTwoButtons(QWidget* context, bool barrierDismissible, Answer* answer) {
  answer->value = co_await showAppDialog<int>(context, twoButtonDialog, barrierDismissible);
  answer->done = true;
}

void pressEscape() {
  // The key goes to the widget that has focus, as a real key press would, so focus must already be
  // inside the dialog that is meant to receive it.
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus);
  QTest::keyClick(focus, Qt::Key_Escape);
}

// Searches all descendants, but not root itself, and gives null when none has both the type and
// the object name.
template <typename T>
T* find(QWidget* root, const char* name) {
  return root->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

class OverlayTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void resultReachesTheAwaitingCaller() {
    Window w;
    auto* asker = new Asker(&w.root);
    // Returns at the first wait with the dialog already open. The rest of ask() runs once the
    // route has delivered its result.
    asker->ask();
    ModalRoute* route = w.host()->topRoute();
    QVERIFY(route);
    QVERIFY(!asker->answered);
    auto* two = find<PrimaryButton>(route, "two");
    QVERIFY(two && two->isVisible());
    QTest::mouseClick(two, Qt::LeftButton);
    QVERIFY(!asker->answered);  // delivered from the event loop, not inside the click
    QTRY_VERIFY(asker->answered);
    QCOMPARE(asker->answer, std::optional<int>(2));
    QTRY_VERIFY(w.host()->routes().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.field);  // focus back where it was
  }

  void destroyedCallerIsNotTouched() {
    Window w;
    auto* asker = new Asker(&w.root);
    // Copied before the delete below, because the member itself goes away with the asker.
    std::shared_ptr<int> resumed = asker->resumed;
    asker->ask();
    QPointer<ModalRoute> route = w.host()->topRoute();
    QVERIFY(route);
    delete asker;
    QVERIFY(route && !route->isClosing());  // the dialog belongs to the window, not to the caller
    route->pop(1);
    QTRY_COMPARE(*resumed, 1);  // resumed, saw it was gone, touched nothing (the sanitizer watches)
  }

  void windowGoneGivesNoValue() {
    // Held by pointer so that the test can destroy the whole window while a dialog in it is still
    // open.
    auto w = std::make_unique<Window>();
    auto* asker = new Asker;  // outside the window
    setLocalizationScope(asker, QLocale(QLocale::English));
    std::shared_ptr<int> resumed = asker->resumed;
    // Ask from a view of the window, record in the outside object.
    std::optional<int> seen = 5;
    bool done = false;
    // The lambda captures nothing and takes what it needs as parameters: parameters are copied
    // into the coroutine frame, while captures stay in the lambda object and are reached through
    // it after the wait.
    auto ask = [](QWidget* context, std::optional<int>* out, bool* flag) -> QCoro::Task<> {
      *out = co_await showAppDialog<int>(context, twoButtonDialog);
      *flag = true;
    };
    // The context is inside the window, but the two output variables belong to the test, so they
    // can still be written after the window is destroyed.
    ask(w->field, &seen, &done);
    // Takes the open dialog down with the window. The caller must still be resumed, and seen must
    // change from 5 to no value.
    w.reset();
    QTRY_VERIFY(done);
    QCOMPARE(seen, std::nullopt);
    delete asker;
  }

  void escapeClosesOnlyTheTopDialog() {
    Window w;
    std::optional<int> first = 9, second = 9;
    int firstDone = 0, secondDone = 0;
    auto ask = [](QWidget* context, std::optional<int>* out, int* done) -> QCoro::Task<> {
      *out = co_await showAppDialog<int>(context, twoButtonDialog);
      ++*done;
    };
    ask(w.field, &first, &firstDone);
    ModalRoute* bottom = w.host()->topRoute();
    auto* bottomField = find<QLineEdit>(bottom, "dialog-field");
    bottomField->setFocus();
    QCOMPARE(QApplication::focusWidget(), bottomField);
    // The second dialog is opened from a field in the first, which makes that field the place
    // where focus has to return.
    ask(bottomField, &second, &secondDone);
    QCOMPARE(w.host()->routes().size(), 2);
    pressEscape();
    QTRY_COMPARE(secondDone, 1);
    QCOMPARE(second, std::nullopt);
    QCOMPARE(firstDone, 0);
    // One Escape must close one level: the same route that was opened first is on top again and
    // its caller is still waiting.
    QCOMPARE(w.host()->topRoute(), bottom);
    QCOMPARE(QApplication::focusWidget(), bottomField);  // focus back in the first dialog
    pressEscape();
    QTRY_COMPARE(firstDone, 1);
    QCOMPARE(first, std::nullopt);
  }

  void barrierTap_data() {
    QTest::addColumn<bool>("dismissible");
    QTest::newRow("confirmation ignores it") << false;
    QTest::newRow("dismissible closes") << true;
  }
  void barrierTap() {
    QFETCH(bool, dismissible);
    Window w;
    Answer answer;
    askTwoButtons(w.field, dismissible, &answer);
    ModalRoute* route = w.host()->topRoute();
    // Makes sure that the point clicked next is really on the barrier. If the surface covered (5,
    // 5), the click would test nothing.
    QVERIFY(!route->surfaceGeometry().contains(QPoint(5, 5)));
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    // A click on the surface never closes it.
    QTest::mouseClick(route, Qt::LeftButton, {}, route->surfaceGeometry().center() + QPoint(0, 2));
    if (dismissible) {
      QTRY_VERIFY(answer.done);
      QCOMPARE(answer.value, std::nullopt);
    } else {
      // A result is delivered through the event loop, so the loop must run before the check.
      // Without this, done would be false even if the click had closed the dialog.
      QCoreApplication::processEvents();
      QVERIFY(!answer.done);
      QVERIFY(!route->isClosing());
      // Ends the dialog here so that the coroutine writes to answer while it still exists.
      route->dismiss();
      QTRY_VERIFY(answer.done);
    }
  }

  void pointerAndFocusStayInsideTheDialog() {
    Window w;
    int pagePresses = 0;
    auto* pageButton = new PrimaryButton(QStringLiteral("Page"), &w.root);
    pageButton->setOnPressed([&] { ++pagePresses; });
    pageButton->setGeometry(0, 0, 100, 40);
    pageButton->show();
    ModalRoute* route = openAppDialog(w.field, twoButtonDialog);
    // The page button covers (20, 20), since it spans 100 by 40 from the corner. Finding the route
    // at that point shows that the overlay lies above the page and takes its pointer input.
    QCOMPARE(QApplication::widgetAt(w.root.mapToGlobal(QPoint(20, 20))), route);
    // Focus moved to the page comes back to the dialog.
    w.field->setFocus();
    // Focus may rest on a child of the route or on the route itself. isAncestorOf() is false for
    // the widget itself, so both cases are asked for.
    QVERIFY(route->isAncestorOf(QApplication::focusWidget()) || route->hasFocus());
    // Tab cycles inside the dialog.
    auto* field = find<QLineEdit>(route, "dialog-field");
    field->setFocus();
    // Six steps are twice the field and two buttons that twoButtonDialog adds, so the walk goes on
    // past the last of them, where focus could otherwise escape to the page.
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(route->isAncestorOf(QApplication::focusWidget()));
    }
    QCOMPARE(pagePresses, 0);
    route->dismiss();
  }

  void pageShortcutsQuietExceptF11() {
    Window w;
    // A shortcut with the default context fires only while its window is active, so the key
    // presses below mean nothing unless this holds.
    QVERIFY(QApplication::activeWindow() == &w.root);
    int page = 0, fullScreen = 0;
    auto* pageShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &w.root);
    connect(pageShortcut, &QShortcut::activated, [&] { ++page; });
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), &w.root);
    connect(f11, &QShortcut::activated, [&] { ++fullScreen; });
    QTest::keyClick(w.field, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(page, 1);

    ModalRoute* route = openAppDialog(w.field, twoButtonDialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    // Still 1 from the press before the dialog opened. The last press, made after the route is
    // gone, brings it to 2, so the shortcut was only silent for a while and not removed.
    QCOMPARE(page, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QCOMPARE(fullScreen, 1);
    route->dismiss();
    QTRY_VERIFY(w.host()->routes().isEmpty());
    QTest::keyClick(w.field, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(page, 2);
  }

  void navigationUnderTheDialogClosesIt() {
    using namespace corvel::platform;
    QWidget window;
    setLocalizationScope(&window, QLocale(QLocale::English));
    OverlayHost::of(&window)->setTimings(instant);
    RouterConfig config;
    auto page = [](const QString& name) {
      // The name is captured by value because the router calls this builder later, when the
      // argument of the outer lambda no longer exists.
      return [name](const RouterState&, QWidget* parent) -> QWidget* {
        auto* w = new QLabel(name, parent);
        w->setObjectName(name);
        return w;
      };
    };
    config.routes = {Route{QStringLiteral("/a"), page(QStringLiteral("a")), {}, {}, {}},
                     Route{QStringLiteral("/b"), page(QStringLiteral("b")), {}, {}, {}}};
    config.initialLocation = QStringLiteral("/a");
    Router router(config);
    router.setAnimationsEnabled(false);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(router.widget());
    window.resize(800, 600);
    window.show();
    QWidget* pageA = router.topPage();
    QVERIFY(pageA);
    std::optional<int> seen = 9;
    bool done = false;
    auto ask = [](QWidget* context, std::optional<int>* out, bool* flag) -> QCoro::Task<> {
      *out = co_await showAppDialog<int>(context, twoButtonDialog);
      *flag = true;
    };
    // Asked from page A itself, so the dialog is tied to the page that the move to /b takes away.
    // The caller must then get no value instead of waiting on.
    ask(pageA, &seen, &done);
    QVERIFY(OverlayHost::of(&window)->topRoute());
    router.go(QStringLiteral("/b"));
    QTRY_VERIFY(done);
    QCOMPARE(seen, std::nullopt);
    QTRY_VERIFY(OverlayHost::of(&window)->routes().isEmpty());
    // The router's widget is taken out of the window before the locals are destroyed, so the
    // window's destructor does not delete it as one of its children.
    column->removeWidget(router.widget());
    router.widget()->setParent(nullptr);
  }

  void busyFormDisablesItsButtons() {
    Window w;
    ModalRoute* route = openAppDialog(w.field, twoButtonDialog);
    auto* dialog = qobject_cast<AppDialog*>(route->surface());
    QVERIFY(dialog);
    auto* one = find<SecondaryButton>(dialog, "one");
    auto* two = find<PrimaryButton>(dialog, "two");
    QVERIFY(one->isInteractive() && two->isInteractive());
    dialog->setBusy(true);
    QVERIFY(!one->isInteractive());
    QVERIFY(!two->isInteractive());
    QVERIFY(two->findChild<ProgressRing*>());
    // On an idle dialog this click would call pop(2) and close the route, so a route that is not
    // closing shows that the busy button ignored it.
    QTest::mouseClick(two, Qt::LeftButton);
    QVERIFY(!route->isClosing());
    dialog->setErrorText(QStringLiteral("Oops"));
    auto* error = find<InfoBar>(dialog, "app-dialog-error");
    QVERIFY(error && error->isVisible());
    QCOMPARE(error->title(), QStringLiteral("Oops"));
    dialog->setBusy(false);
    QVERIFY(one->isInteractive() && two->isInteractive());
    // The ring may leave a little after setBusy(false), so this waits, while the buttons have to
    // react at once.
    QTRY_VERIFY(!two->findChild<ProgressRing*>());
    QCOMPARE(two->text(), QStringLiteral("Two"));
    route->dismiss();
  }

  // While its primary action runs, a dialog stays open whatever the user presses outside it, so a
  // second submit cannot start beside the first; the caller keeps waiting for the action's end.
  void busyDialogIgnoresEscapeAndTheBarrier_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("click outside") << false;
  }
  void busyDialogIgnoresEscapeAndTheBarrier() {
    QFETCH(bool, escape);
    Window w;
    Answer answer;
    // The barrier is made dismissible so that in the click row only the busy state can be what
    // stops the dialog from closing.
    askTwoButtons(w.field, /*barrierDismissible=*/true, &answer);
    ModalRoute* route = w.host()->topRoute();
    auto* dialog = qobject_cast<AppDialog*>(route->surface());
    QVERIFY(dialog);
    find<QLineEdit>(dialog, "dialog-field")->setFocus();
    dialog->setBusy(true);
    QVERIFY(route->isHeld());
    // The same action is used twice: it must be ignored while the route is held and must close the
    // dialog once the hold is lifted. The second half proves that the first did not pass merely
    // because the input missed.
    const auto userCloses = [&] {
      if (escape) {
        pressEscape();
      } else {
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
      }
    };
    userCloses();
    QCoreApplication::processEvents();
    QVERIFY(!route->isClosing());
    QVERIFY(!answer.done);
    QCOMPARE(w.host()->topRoute(), route);

    dialog->setBusy(false);
    QVERIFY(!route->isHeld());
    userCloses();
    QTRY_VERIFY(answer.done);
    QCOMPARE(answer.value, std::nullopt);
  }

  // A dialog that is busy before it reaches its route holds the route once it does.
  void busyBeforeTheRouteHoldsIt() {
    Window w;
    ModalRoute* route = openAppDialog(w.field, [](ModalRoute*) -> QWidget* {
      // Built without a route, unlike in the other tests, so setBusy(true) has nothing to hold
      // yet. The hold must be taken when the returned dialog is placed in its route.
      auto* dialog = new AppDialog;
      dialog->setActions({new PrimaryButton(QStringLiteral("Save"))});
      dialog->setBusy(true);
      return dialog;
    });
    QVERIFY(route->isHeld());
    // Code can still close a held route (a navigation under it, the window's end).
    route->dismiss();
    QVERIFY(route->isClosing());
  }

  void pressingAnActionKeepsTheFieldFocused() {
    Window w;
    int presses = 0;
    ModalRoute* route = openAppDialog(w.field, [&presses](ModalRoute* r) -> QWidget* {
      auto* dialog = new AppDialog(r);
      auto* field = new QLineEdit;
      field->setObjectName(QStringLiteral("dialog-field"));
      dialog->setContent(field);
      auto* check = new PrimaryButton(QStringLiteral("Check"));
      check->setObjectName(QStringLiteral("check"));
      check->setOnPressed([&presses] { ++presses; });
      dialog->setActions({check});
      return dialog;
    });
    auto* field = find<QLineEdit>(route, "dialog-field");
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    // A click on a widget that accepts click focus would move focus to it. Here the press must
    // count while the user can keep typing in the field.
    QTest::mouseClick(find<PrimaryButton>(route, "check"), Qt::LeftButton);
    QCOMPARE(presses, 1);
    QCOMPARE(QApplication::focusWidget(), field);
    route->dismiss();
  }

  void actionsShareTheRow() {
    Window w;
    ModalRoute* route = openAppDialog(w.field, twoButtonDialog);
    auto* one = find<SecondaryButton>(route, "one");
    auto* two = find<PrimaryButton>(route, "two");
    QCOMPARE(one->width(), two->width());
    // The gap is the start of the second button minus the end of the first: with the first at x 20
    // and 100 wide, the second must start at 120 plus actionGap.
    QCOMPARE(two->x() - (one->x() + one->width()), AppDialog::actionGap);
    QVERIFY(route->surface()->width() <= AppDialog::confirmMaxWidth);
    route->dismiss();
  }

  // Wrapped texts on a narrow window, then a line shown later: the body always shows its content
  // whole, without a scroll bar, as long as the dialog has room.
  void dialogBodyFitsItsContentWithoutAScrollBar() {
    // The narrow width makes the long text wrap, so its height depends on the width it is given.
    Window w(QLocale::English, 390, 760);
    QLabel* later = nullptr;
    ModalRoute* route = openAppDialog(w.field, [&later](ModalRoute* r) -> QWidget* {
      auto* dialog = new AppDialog(r);
      dialog->setTitle(QStringLiteral("Title"));
      auto* content = new QWidget;
      auto* column = new QVBoxLayout(content);
      column->setContentsMargins(0, 0, 0, 0);
      auto* text =
          new QLabel(QStringLiteral("Type the e-mail of your account. If it exists, we send a code of six "
                                    "digits to it so that you can choose a new password."));
      text->setWordWrap(true);
      column->addWidget(text);
      column->addWidget(new QLineEdit);
      later = new QLabel(QStringLiteral("A message that shows later, under the field, in red."));
      later->setWordWrap(true);
      // A hidden widget takes no room in the layout, so showing it later makes the content grow
      // while the dialog is already open.
      later->hide();
      column->addWidget(later);
      dialog->setContent(content);
      return dialog;
    });
    auto* dialog = qobject_cast<AppDialog*>(route->surface());
    QVERIFY(dialog);
    auto showsWhole = [dialog] {
      DialogBody* body = dialog->body();
      // The needed height is asked for at the body's current width, because wrapped text gets
      // taller as it gets narrower. A hidden scroll bar alone would not prove that nothing is cut
      // off.
      return !body->verticalScrollBar()->isVisible() && body->height() >= body->heightForWidth(body->width());
    };
    // Layout changes are applied through the event loop, so the size may settle only after a few
    // rounds.
    QTRY_VERIFY(showsWhole());
    later->show();
    QTRY_VERIFY(showsWhole());
    QVERIFY(later->isVisible());
    route->dismiss();
  }

  void dialogTransition() {
    Window w;
    OverlayHost::Timings timings = instant;
    timings.dialog = 220ms;
    timings.dialogReduced = 100ms;
    w.host()->setTimings(timings);
    ModalRoute* route = openAppDialog(w.field, twoButtonDialog);
    QVariantAnimation* a = route->transition();
    QCOMPARE(a->duration(), 220);
    // Paused so that the animation stays at the times set below. Real time would otherwise move it
    // while the checks run.
    a->pause();
    a->setCurrentTime(0);
    QVERIFY(route->isShowingSnapshot());
    QVERIFY(!route->surface()->isVisible());
    QCOMPARE(route->surfaceScale(), 0.96);
    a->setCurrentTime(110);
    // Halfway in time, but only a range is checked: the easing curve decides the exact scale, and
    // a linear one would give 0.98.
    QVERIFY(route->surfaceScale() > 0.96 && route->surfaceScale() < 1.0);
    a->setCurrentTime(220);  // opened: the live surface shows
    QVERIFY(!route->isShowingSnapshot());
    QVERIFY(route->surface()->isVisible());
    route->dismiss();
    QVERIFY(route->isClosing());
    a->pause();
    QCOMPARE(route->surfaceScale(), 1.0);  // no scale on exit
    // Closing plays the same animation back towards 0, so smaller times are later in the exit.
    // Here 0.3 * 220 is 66 ms, under the 35% mark at 77 ms, and the surface is already
    // transparent. At 0.8 * 220, or 176 ms, it still shows.
    a->setCurrentTime(static_cast<int>(0.3 * 220));
    QCOMPARE(route->surfaceOpacity(), 0.0);  // transparent below 35%
    a->setCurrentTime(static_cast<int>(0.8 * 220));
    QVERIFY(route->surfaceOpacity() > 0.0);
    // Taken before the time reaches 0, since that ends the exit and the route is then destroyed.
    QPointer<ModalRoute> gone(route);
    a->setCurrentTime(0);
    QTRY_VERIFY(!gone);

    // Reduced motion: a 100 ms plain fade without scale.
    setAnimationsDisabled(&w.root, true);
    route = openAppDialog(w.field, twoButtonDialog);
    QCOMPARE(route->transition()->duration(), 100);
    route->transition()->pause();
    route->transition()->setCurrentTime(50);
    QCOMPARE(route->surfaceScale(), 1.0);
    // Exactly half at 50 of 100 ms, so the reduced fade has to be linear.
    QCOMPARE(route->surfaceOpacity(), 0.5);
    route->dismiss();
  }

  void adaptiveSheetByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("kind");
    // The two rows sit on either side of the limit: 600 is the smallest width that gets a dialog.
    QTest::newRow("600 gets a dialog") << 600 << int(ModalKind::dialog);
    QTest::newRow("599 gets a sheet") << 599 << int(ModalKind::sheet);
  }
  void adaptiveSheetByWidth() {
    QFETCH(int, width);
    QFETCH(int, kind);
    Window w(QLocale::English, width, 700);
    ModalRoute* route = openAdaptiveSheet(w.field, [](ModalRoute*) -> QWidget* { return new QLabel("x"); });
    QCOMPARE(int(route->kind()), kind);
    // The kind also decides what a tap outside does: the sheet closes on it, while the dialog
    // variant does not.
    QCOMPARE(route->options().barrierDismissible, kind == int(ModalKind::sheet));
    route->dismiss();
  }

  void sheetHeightLimits_data() {
    QTest::addColumn<bool>("scrollControlled");
    QTest::addColumn<double>("share");
    // With the 800 px window below, 9/16 gives a height of 450 and 0.88 gives 704.
    QTest::newRow("standard") << false << 9.0 / 16.0;
    QTest::newRow("scroll controlled") << true << 0.88;
  }
  void sheetHeightLimits() {
    QFETCH(bool, scrollControlled);
    QFETCH(double, share);
    Window w(QLocale::English, 900, 800);
    ModalRoute* route = openAppBottomSheet(
        [](ModalRoute*) -> QWidget* {
          auto* tall = new QWidget;
          // Taller than both limits, so the height measured is the cap and not the content's own
          // size.
          tall->setMinimumHeight(2000);
          return tall;
        },
        w.field, scrollControlled);
    const QRect g = route->surfaceGeometry();
    QCOMPARE(g.width(), OverlayHost::sheetMaxWidth);
    QCOMPARE(g.height(), int(800 * share));
    // QRect::bottom() is the last row inside the rectangle, so 799 means that the sheet touches
    // the lower edge of an 800 px window.
    QCOMPARE(g.bottom(), 799);
    QVERIFY(route->surface()->findChild<SheetHandle*>());
    // A tap on the barrier closes a sheet.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(route->isClosing());
  }

  void sheetClosesWhenDraggedDown() {
    Window w(QLocale::English, 500, 800);
    std::optional<int> seen = 9;
    bool done = false;
    auto ask = [](QWidget* context, std::optional<int>* out, bool* flag) -> QCoro::Task<> {
      *out = co_await showAppBottomSheet<int>(
          [](ModalRoute*) -> QWidget* {
            auto* body = new QWidget;
            body->setMinimumHeight(300);
            return body;
          },
          context);
      *flag = true;
    };
    ask(w.field, &seen, &done);
    ModalRoute* route = w.host()->topRoute();
    const QRect g = route->surfaceGeometry();
    const QPoint start = g.topLeft() + QPoint(50, 100);
    QTest::mousePress(route, Qt::LeftButton, {}, start);
    QTest::mouseMove(route, start + QPoint(0, 40));
    QTest::mouseRelease(route, Qt::LeftButton, {}, start + QPoint(0, 40));
    QVERIFY(!route->isClosing());  // a short drag springs back
    QCOMPARE(route->surface()->geometry(), g);
    QTest::mousePress(route, Qt::LeftButton, {}, start);
    // The second drag goes half the sheet's height, against 40 px in the first. The distance
    // decides between springing back and closing, and closing this way gives the caller no value.
    QTest::mouseMove(route, start + QPoint(0, g.height() / 2));
    QTest::mouseRelease(route, Qt::LeftButton, {}, start + QPoint(0, g.height() / 2));
    QTRY_VERIFY(done);
    QCOMPARE(seen, std::nullopt);
  }

  void resultDialogs_data() {
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("withRetry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("success default") << true << false << QString() << "The action was completed successfully."
                                     << QStringList{"result-dialog-continue"};
    QTest::newRow("failure default") << false << false << QString() << "Something went wrong. Please try again."
                                     << QStringList{"result-dialog-close"};
    QTest::newRow("failure with retry") << false << true << "No network"
                                        << "No network" << QStringList{"result-dialog-close", "result-dialog-retry"};
  }
  void resultDialogs() {
    QFETCH(bool, success);
    QFETCH(bool, withRetry);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(QStringList, buttons);
    Window w;
    int retries = 0;
    bool closedBeforeRetry = false;
    bool done = false;
    // Text and retry are taken by value so that the coroutine frame owns them. References could
    // dangle once the function has returned at its first wait.
    auto run = [](QWidget* context, bool ok, std::optional<QString> text, std::function<void()> retry,
                  bool* flag) -> QCoro::Task<> {
      co_await showResultDialog(context, ok, std::move(text), std::move(retry));
      *flag = true;
    };
    OverlayHost* host = w.host();
    std::function<void()> retry;
    if (withRetry) {
      retry = [&] {
        ++retries;
        // Read at the moment the retry runs: the dialog must already be gone from the host, so
        // that a retry which opens another one does not stack it on top.
        closedBeforeRetry = host->routes().isEmpty();
      };
    }
    // A null QString in the row stands for "no message given", which becomes an empty optional and
    // makes the dialog use its default text.
    run(w.field, success, message.isNull() ? std::nullopt : std::optional<QString>(message), retry, &done);
    ModalRoute* route = host->topRoute();
    QVERIFY(route->options().barrierDismissible);
    auto* dialog = qobject_cast<ResultDialog*>(route->surface());
    QVERIFY(dialog);
    QCOMPARE(find<QLabel>(dialog, "result-dialog-message")->text(), shown);
    QStringList found;
    // The names are tried in the same order as in the rows, because comparing two string lists
    // also compares the order. A button that should not be there makes the list too long.
    for (const char* name : {"result-dialog-continue", "result-dialog-close", "result-dialog-retry"}) {
      if (find<QWidget>(dialog, name)) found << QString::fromLatin1(name);
    }
    QCOMPARE(found, buttons);
    // The last button of the row is pressed: retry where there is one, otherwise the only button.
    QTest::mouseClick(find<QWidget>(dialog, buttons.last().toLatin1().constData()), Qt::LeftButton);
    QTRY_VERIFY(done);
    QCOMPARE(retries, withRetry ? 1 : 0);
    if (withRetry) QVERIFY(closedBeforeRetry);
  }

  void errorDialogText_data() {
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("text");
    QTest::newRow("no details") << QString() << "Failed";
    QTest::newRow("details") << "code 42"
                             << "Failed\n\ncode 42";
  }
  void errorDialogText() {
    QFETCH(QString, details);
    QFETCH(QString, text);
    Window w(QLocale::Vietnamese);
    bool done = false;
    auto run = [](QWidget* view, QString d, bool* flag) -> QCoro::Task<> {
      co_await showErrorDialog(view, QStringLiteral("Failed"), std::move(d));
      *flag = true;
    };
    run(w.field, details, &done);
    ModalRoute* route = w.host()->topRoute();
    QVERIFY(!route->options().barrierDismissible);
    QCOMPARE(find<QLabel>(route, "error-dialog-text")->text(), text);
    auto* close = find<PrimaryButton>(route, "error-dialog-close");
    // The label follows the window's Vietnamese scope, while the message is shown as the caller
    // passed it.
    QCOMPARE(close->text(), QStringLiteral("Đóng"));
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(done);
  }

  void toastTimeline() {
    Window w;
    // Held weakly because the toast deletes itself after its fade, which the last check waits for.
    QPointer<Toast> toast = showToast(w.field, QStringLiteral("Saved"), true);
    QVERIFY(toast);
    QCOMPARE(toast->bar()->severity(), InfoBarSeverity::success);
    QCOMPARE(toast->bar()->title(), QStringLiteral("Saved"));
    QVERIFY(toast->bar()->isClosable());
    QVariantAnimation* timeline = toast->timeline();
    timeline->pause();
    timeline->setCurrentTime(100);
    QCOMPARE(toast->phase(), Toast::Phase::empty);
    QCOMPARE(toast->barOpacity(), 0.0);
    timeline->setCurrentTime(375);
    QCOMPARE(toast->phase(), Toast::Phase::fadingIn);
    QVERIFY(toast->barOpacity() > 0.0 && toast->barOpacity() < 1.0);
    QVERIFY(!toast->bar()->isVisible());  // a snapshot fades, not the live bar
    timeline->setCurrentTime(600);
    QCOMPARE(toast->phase(), Toast::Phase::visible);
    QCOMPARE(toast->barOpacity(), 1.0);
    QVERIFY(toast->bar()->isVisible());
    // Bottom centre, 24 px above the bottom edge.
    const QRect bar = toast->bar()->geometry().translated(toast->pos());
    QCOMPARE(bar.center().x(), w.root.rect().center().x());
    // bottom() is the last row inside the bar, hence the + 1. In the 600 px window the bar must
    // end at row 575, and 600 - 576 leaves 24.
    QCOMPARE(w.root.height() - (bar.bottom() + 1), Toast::verticalPadding);
    timeline->setCurrentTime(3499);
    QCOMPARE(toast->phase(), Toast::Phase::visible);
    timeline->setCurrentTime(3500);  // 3.5 s after the call: the close step
    QCOMPARE(toast->phase(), Toast::Phase::closing);
    // Closing runs on a separate animation from the timeline. Its midpoint, 125 of 250 ms, shows a
    // partly faded bar, and its end removes the toast.
    QVariantAnimation* fade = toast->fadeOut();
    fade->pause();
    fade->setCurrentTime(125);
    QVERIFY(toast->barOpacity() > 0.0 && toast->barOpacity() < 1.0);
    fade->setCurrentTime(250);
    QCOMPARE(toast->phase(), Toast::Phase::removed);
    QTRY_VERIFY(!toast);
  }

  void toastCloseButtonAndOverlap() {
    Window w;
    auto* screen = new QWidget(&w.root);
    QPointer<Toast> first = showToast(screen, QStringLiteral("One"), false);
    QPointer<Toast> second = showToast(screen, QStringLiteral("Two"), true);
    QCOMPARE(first->bar()->severity(), InfoBarSeverity::error);
    QCOMPARE(w.host()->toasts().size(), 2);
    delete screen;  // the toast outlives its screen
    QVERIFY(first && second);
    first->timeline()->pause();
    // The live bar is visible only after the fade-in, so the toast is moved there first to give
    // the click below a close button to hit.
    first->timeline()->setCurrentTime(600);
    QCOMPARE(first->geometry().center().x(), second->geometry().center().x());  // same place
    QTest::mouseClick(first->bar()->closeButton(), Qt::LeftButton);
    QCOMPARE(first->phase(), Toast::Phase::closing);
    first->fadeOut()->pause();
    first->close();  // a second close does nothing
    QCOMPARE(first->phase(), Toast::Phase::closing);
    first->fadeOut()->setCurrentTime(250);
    QTRY_VERIFY(!first);
    QVERIFY(second);
    second->timeline()->pause();
    second->timeline()->setCurrentTime(100);
    // At 100 ms nothing has been shown yet, so there is nothing to fade out.
    second->close();  // still empty: removed at once
    QTRY_VERIFY(!second);
  }
};

CORVEL_TEST(OverlayTest);
#include "tst_overlay.moc"
