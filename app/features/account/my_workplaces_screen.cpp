/*
 * Lists the person's workplaces and lets them switch to one or join another by invite code.
 * updateView() shows the list, an error or a loader from the provider's state, while
 * changeRunning_ separately blocks the tiles and the join button during a workplace change.
 * Switching and joining run as spawned coroutines that hold weak pointers, since the page or a
 * tile may vanish while they wait. Each reports its outcome in a dialog and refreshes the
 * workplaces after a success.
 */
#include "app/features/account/my_workplaces_screen.h"

#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/features/account/invite_error_message.h"
#include "app/features/account/join_cancelled_exception.h"
#include "app/features/account/join_store_flow.h"
#include "app/features/account/join_store_texts.h"
#include "app/features/account/workplace_change_watch.h"
#include "app/features/account/workplace_list.h"
#include "app/features/account/workplace_tile.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/form_factor.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/keyed_slot.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/screen_header.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QVBoxLayout>
#include <exception>

namespace corvel {
namespace {

const QString workplacesTag = QStringLiteral("[cho-lam] ");
constexpr int workplacesGap = 16;
constexpr int workplacesStateMinHeight = 200;
constexpr int workplacesLoaderPadding = 32;

QCoro::Task<void> awaitWorkplaces(QPointer<QWidget> view) { return awaitProviderOf(view, workplacesProvider); }

}  // namespace

MyWorkplacesScreen::MyWorkplacesScreen(QWidget* parent, platform::Scheduler& scheduler)
    : QWidget(parent), scanner_(this, scheduler), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-workplaces-screen"));
  // Weak, because a pull may call back after the page is gone.
  const QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] { return awaitWorkplaces(self); });
  refresh_ = page.refresh;
  const AppLocalizations& l10n = l10nOf(this);
  QVBoxLayout* column = makeColumn(page.content, workplacesGap, QMargins(16, 16, 16, bottomBarInset(this) + 16));

  auto* title = new PlainLabel(l10n.text(join_texts::myWorkplaces), appFont(24, 800), palette::text, page.content);
  title->setObjectName(QStringLiteral("my-workplaces-title"));
  header_ = new ScreenHeader(title, page.content);
  column->addWidget(header_);

  stateArea_ = new QWidget(page.content);
  auto* stateColumn = makeColumn(stateArea_);
  // The slot and the list share one column: the slot, at index 0, holds the loader or the error,
  // and the list is hidden while either shows.
  stateSlot_ = std::make_unique<KeyedSlot>(stateColumn, 0);
  list_ = new WorkplaceList(consumer_.read(networkImageLoaderProvider).get(), stateArea_);
  connect(list_, &WorkplaceList::switchRequested, this, &MyWorkplacesScreen::switchToWorkplace);
  stateColumn->addWidget(list_);
  column->addWidget(stateArea_);

  const QString joinText = l10n.text(join_texts::scanToJoinNew);
  join_ = new SecondaryButton(joinText, page.content);
  join_->setObjectName(QStringLiteral("workplaces-join"));
  join_->setIconName(QStringLiteral("qr_code"));
  join_->setSemanticLabel(joinText);
  join_->setOnPressed([this] { openScanner(); });
  column->addWidget(join_);
  column->addStretch(1);

  // A change started elsewhere (the dashboard's switch, a notification's link) counts too.
  changeRunning_ = followWorkplaceChange(
      consumer_, this,
      [this](bool running) {
        // Runs for later changes; the state at the start is the return value of
        // followWorkplaceChange().
        changeRunning_ = running;
        updateChangeRunning();
      },
      changeWatch_);
  updateView();
  // The starting state has so far reached only the field, so it is applied to the list and the
  // button here.
  updateChangeRunning();
}

// The watching callback captures this, so it is cut off before the members it uses are destroyed.
MyWorkplacesScreen::~MyWorkplacesScreen() { disconnect(changeWatch_); }

void MyWorkplacesScreen::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<QList<Workplace>> workplaces = consumer_.watch(workplacesProvider);
  const std::optional<QString> currentId = consumer_.watch(currentStaffIdProvider);
  if (workplaces.hasValue()) {
    shown_ = QStringLiteral("list");
    // Takes the loader or the error away before the list shows.
    stateSlot_->show(nullptr, {});
    list_->setWorkplaces(workplaces.value(), currentId.value_or(QString()));
    list_->show();
    return;
  }
  list_->hide();
  // A failed load shows its error also while the container tries again.
  if (workplaces.hasError()) {
    const QString message = errorMessage(workplaces.error(), l10n);
    shown_ = QStringLiteral("error");
    // The message is part of the key, so the same failure leaves the view and its retry button
    // alone, while a different message builds a new one.
    if (stateSlot_->key() == QStringLiteral("error:") + message) return;
    auto* error = new ErrorRetryView(
        message, [this] { consumer_.invalidate(workplacesProvider); }, l10n.text(join_texts::retry));
    error->setObjectName(QStringLiteral("workplaces-error"));
    error->setMinimumHeight(workplacesStateMinHeight);
    stateSlot_->show(error, QStringLiteral("error:") + message);
    return;
  }
  shown_ = QStringLiteral("loading");
  if (stateSlot_->key() == QLatin1String("loading")) return;
  auto* loader = new CenteredLoader(workplacesLoaderPadding);
  loader->setObjectName(QStringLiteral("workplaces-loading"));
  stateSlot_->show(loader, QStringLiteral("loading"));
}

void MyWorkplacesScreen::updateChangeRunning() {
  list_->setChangeRunning(changeRunning_);
  join_->setEnabled(!changeRunning_);
}

void MyWorkplacesScreen::openScanner() {
  // Repeats the check behind the disabled button, so a call arriving another way opens no scanner
  // during a change either.
  if (changeRunning_) return;
  // The code arrives later, when the page may already be gone; it is then dropped.
  scanner_.open([screen = QPointer<MyWorkplacesScreen>(this)](QString code) {
    if (screen) screen->joinStoreFromWorkplaces(code);
  });
}

void MyWorkplacesScreen::switchToWorkplace(WorkplaceTile* tile, const Workplace& workplace) {
  if (changeRunning_ || !tile || !tile->canBeTapped()) return;
  // Set before the work starts; runSwitch() clears it at the end if the tile still exists.
  tile->setBusy(true);
  platform::spawn(runSwitch(QPointer<MyWorkplacesScreen>(this), QPointer<WorkplaceTile>(tile), workplace),
                  workplacesTag);
}

// The page, not the tile, says how the switch went: the session reset of the switch drops the
// list, and its tiles with it, while the new one loads.
QCoro::Task<> MyWorkplacesScreen::runSwitch(QPointer<MyWorkplacesScreen> screen, QPointer<WorkplaceTile> tile,
                                            Workplace workplace) {
  // Runs before the first suspension, while the calling page is still alive, so screen needs no
  // check yet. The container is held weakly and the controller by shared pointer, because both are
  // used beyond the page's guaranteed life.
  const QPointer<platform::ProviderContainer> container = &screen->consumer_.container();
  const std::shared_ptr<SessionController> controller = container->read(sessionControllerProvider);
  std::exception_ptr failure;
  bool refused = false;
  try {
    co_await controller->switchWorkplace(workplace.staffId);
  } catch (const WorkplaceChangeRunning&) {
    // Another change is already under way: no dialog follows, and the tile is just released.
    refused = true;
  } catch (...) {
    // A catch block cannot contain co_await, so the exception is kept and its dialog shown further
    // down.
    failure = std::current_exception();
  }
  if (!screen) co_return;
  if (!refused && !failure) {
    // Done before the dialog opens, so the list is already reloading behind it.
    if (container) container->refresh(workplacesProvider);
    const AppLocalizations& l10n = l10nOf(screen);
    co_await showResultDialog(screen, true, l10n.text(join_texts::switchedTo) + workplace.storeName);
    // The page may have been closed while the dialog was open, so it is checked again before the
    // router is looked up from it.
    if (!screen) co_return;
    if (platform::Router* router = platform::Router::of(screen)) router->go(QStringLiteral("/home"));
  } else if (failure) {
    co_await showResultDialog(screen, false, errorMessage(failure, l10nOf(screen)));
  }
  // The tile is null if the list was rebuilt during the switch. After a refusal or a failure it
  // usually still stands and has to become tappable again.
  if (tile) tile->setBusy(false);
}

void MyWorkplacesScreen::joinStoreFromWorkplaces(const QString& code) {
  platform::spawn(runJoin(QPointer<MyWorkplacesScreen>(this), code), workplacesTag);
}

// Unlike runSwitch(), a success stays on this page. The outcome is held in two variables: joined
// for a success, failure for an error to report, and neither for a quiet end.
QCoro::Task<> MyWorkplacesScreen::runJoin(QPointer<MyWorkplacesScreen> screen, QString code) {
  std::optional<JoinStoreResult> joined;
  std::exception_ptr failure;
  // Cancelling, a change already running and a session that changed meanwhile are caught with
  // empty handlers, leaving both variables unset, so no dialog appears. They must stand before the
  // catch-all, which would report them as failures.
  try {
    joined = co_await joinStoreWithPreview(screen.data(), code);
  } catch (const JoinCancelledException&) {
  } catch (const WorkplaceChangeRunning&) {
  } catch (const SessionChangedMeanwhile&) {
  } catch (...) {
    failure = std::current_exception();
  }
  if (!screen) co_return;
  if (joined) {
    if (QPointer<platform::ProviderContainer> container = &screen->consumer_.container()) {
      // Reloads the list so that the store just joined can appear in it.
      container->refresh(workplacesProvider);
    }
    const AppLocalizations& l10n = l10nOf(screen);
    co_await showResultDialog(screen, true, l10n.text(join_texts::switchedTo) + joined->storeName);
  } else if (failure) {
    // Uses the invite wording and not the general errorMessage() of a failed switch, as the
    // failure may concern the code itself.
    co_await showResultDialog(screen, false, inviteErrorMessage(failure, l10nOf(screen)));
  }
}

void MyWorkplacesScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The consumer's callback is updateView(), so a resize brings the shown state up to date through
  // the same path as a provider change.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
