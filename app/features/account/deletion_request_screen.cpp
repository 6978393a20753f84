/*
 * Shows the staff member's deletion request and runs the two writes on it, sending and
 * withdrawing. The consumer calls updateView, which maps the provider's value to one of four views
 * in the content area. A press on either button spawns a coroutine that asks for confirmation,
 * marks the screen busy, awaits the write, reports the outcome in a toast and clears the busy
 * state. The coroutines may outlive the screen, so they check a guarded pointer after each await
 * before touching a member.
 */
#include "app/features/account/deletion_request_screen.h"

#include "app/core/config/app_settings.h"
#include "app/core/errors/error_message.h"
#include "app/features/account/deletion_confirm_dialog.h"
#include "app/features/account/deletion_request_form.h"
#include "app/features/account/deletion_request_info.h"
#include "app/features/account/deletion_request_provider.h"
#include "app/features/account/deletion_request_repository.h"
#include "app/features/account/deletion_request_status_card.h"
#include "app/features/account/deletion_request_writes.h"
#include "app/features/account/deletion_texts.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/screen_header.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

namespace corvel {
namespace {

constexpr char deletionRequestTag[] = "[account] ";
constexpr int introGap = 8;
constexpr int requestSectionGap = 20;
constexpr int loaderPadding = 32;

// What the toast says after a send: the text and whether it has the success severity.
std::pair<QString, bool> sendOutcomeOf(const std::exception_ptr& failure, const AppLocalizations& l10n, const QString& supportEmail) {
  // The exception pointer is null when the send succeeded.
  if (!failure) return {l10n.text(deletion_texts::requestSent), true};
  try {
    std::rethrow_exception(failure);
  } catch (const NoStoreToDecideException&) {
    // The support address completes the sentence, so the full stop is added after it.
    return {l10n.text(deletion_texts::noStoreToDecide) + supportEmail + QStringLiteral("."), false};
  } catch (const DeletionRequestPendingException&) {
    // This counts as a success for the toast: a request is already waiting, which is what the
    // sender wanted.
    return {l10n.text(deletion_texts::alreadyPending), true};
  } catch (...) {
    return {errorMessage(failure, l10n), false};
  }
}

}  // namespace

DeletionRequestScreen::DeletionRequestScreen(QWidget* parent)
    : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("deletion-request-screen"));
  const QPointer<QWidget> self(this);
  // The page's callback holds a guarded pointer, which turns null when the screen is destroyed, in
  // place of a bare this.
  const ScrollingPage page =
      makeScrollingPage(this, [self] { return awaitProviderOf(self, deletionRequestProvider); });
  const AppLocalizations& l10n = l10nOf(this);
  column_ = makeColumn(page.content, 0);

  title_ = new PlainLabel(l10n.text(deletion_texts::requestTitle), appFont(22, 800), palette::text, page.content);
  title_->setObjectName(QStringLiteral("deletion-request-title"));
  column_->addWidget(new ScreenHeader(title_, page.content));
  column_->addSpacing(introGap);
  auto* intro = new PlainLabel(l10n.text(deletion_texts::requestIntro), appFont(14), palette::mutedText, page.content);
  intro->setObjectName(QStringLiteral("deletion-request-intro"));
  column_->addWidget(intro);
  column_->addSpacing(requestSectionGap);
  column_->addWidget(new DeletionRequestInfo(page.content));
  column_->addSpacing(requestSectionGap);

  contentArea_ = new QWidget(page.content);
  contentColumn_ = makeColumn(contentArea_);
  // The press handler cannot await, so the coroutine is spawned, with the tag passed along.
  form_ = new DeletionRequestForm(
      [this] { platform::spawn(sendDeletionRequest(), QString::fromLatin1(deletionRequestTag)); }, contentArea_);
  status_ = new DeletionRequestStatusCard(
      [this] { platform::spawn(withdrawDeletionRequest(), QString::fromLatin1(deletionRequestTag)); }, contentArea_);
  // Both views start hidden, and updateView then reveals the one that fits the state.
  form_->hide();
  status_->hide();
  contentColumn_->addWidget(form_);
  contentColumn_->addWidget(status_);
  column_->addWidget(contentArea_);
  column_->addStretch(1);
  // This comes last because updateView uses the column, the title, the content area and both
  // views.
  updateView();
}

void DeletionRequestScreen::updateView() {
  const bool wide = screenWidth(this) >= wideFrom;
  // At a width of 1024 or more the side margins are 32 and the top margin 24; at 1023 they are 16
  // and 12. The bottom margin adds 16 to the inset of the bottom bar.
  column_->setContentsMargins(wide ? 32 : 16, wide ? 24 : 12, wide ? 32 : 16, bottomBarInset(this) + 16);
  title_->setFont(appFont(wide ? 26 : 22, 800));
  const AppLocalizations& l10n = l10nOf(this);

  // The value is watched on each pass, so this one read both supplies the state and subscribes the
  // screen to later changes.
  const platform::AsyncValue<std::optional<AccountDeletionRequest>> value = consumer_.watch(deletionRequestProvider);
  switch (pageStateOf(value)) {
    case PageStateStack::Shown::loader:
      // The loader is created the first time it is needed and then reused, since showContent
      // merely hides it.
      if (!loader_) {
        loader_ = new CenteredLoader(loaderPadding, contentArea_);
        loader_->setObjectName(QStringLiteral("deletion-request-loading"));
        contentColumn_->addWidget(loader_);
      }
      showContent(QStringLiteral("loading"), loader_);
      return;
    case PageStateStack::Shown::error: {
      const QString message = errorMessage(value.error(), l10n);
      // The error view takes its message at construction, so a different message needs a new view.
      // The same message again keeps the present one.
      if (!error_ || errorShown_ != message) {
        // Deleting a null pointer does nothing, so the first error takes this path too.
        delete error_;
        errorShown_ = message;
        error_ = new ErrorRetryView(
            message, [this] { consumer_.refresh(deletionRequestProvider); }, l10n.text(deletion_texts::retry),
            contentArea_);
        error_->setObjectName(QStringLiteral("deletion-request-error"));
        error_->setMinimumHeight(240);
        contentColumn_->addWidget(error_);
      }
      showContent(QStringLiteral("error"), error_);
      return;
    }
    case PageStateStack::Shown::page: break;
  }
  const std::optional<AccountDeletionRequest>& request = value.value();
  // A request that is not closed gets the status card, and it can be withdrawn only while it is
  // pending. No request, or a closed one, falls through to the form.
  if (request && !request->isClosed()) {
    status_->setRequest(*request, request->isPending());
    // The busy state is applied again here because the view can change while a write is under way.
    status_->setBusy(busy_);
    showContent(QStringLiteral("status"), status_);
    return;
  }
  // Only a rejected request is handed on to the notice; another closed request gives the plain
  // form, as having none does.
  form_->setRejected(request && request->isRejected() ? request : std::nullopt);
  form_->setBusy(busy_);
  showContent(QStringLiteral("form"), form_);
}

// Records the state's name and leaves one view visible. The loader and the error view may not
// exist yet, so null entries are skipped. The others are hidden before the chosen one is shown, so
// two views do not share the column.
void DeletionRequestScreen::showContent(const QString& state, QWidget* view) {
  contentState_ = state;
  for (QWidget* each : {static_cast<QWidget*>(loader_), static_cast<QWidget*>(error_),
                        static_cast<QWidget*>(form_), static_cast<QWidget*>(status_)}) {
    if (each && each != view) each->hide();
  }
  view->show();
}

// Both views are updated, not just the visible one, since a reload during the write may swap them.
void DeletionRequestScreen::setBusy(bool busy) {
  busy_ = busy;
  form_->setBusy(busy);
  status_->setBusy(busy);
}

// Guards the question with two flags: busy_ covers a running write and asking_ an open dialog. A
// second press during either gets false at once, which its caller treats as a refusal.
QCoro::Task<bool> DeletionRequestScreen::confirm(DeletionConfirmation confirmation) {
  if (busy_ || asking_) co_return false;
  const QPointer<DeletionRequestScreen> self(this);
  asking_ = true;
  QCoro::Task<bool> ask = askDeletionConfirmation(this, std::move(confirmation));
  const bool yes = co_await std::move(ask);
  // The screen may have gone while the dialog was open, and then asking_ no longer exists to be
  // reset.
  if (!self) co_return false;
  asking_ = false;
  co_return yes;
}

QCoro::Task<> DeletionRequestScreen::sendDeletionRequest() {
  const QPointer<DeletionRequestScreen> self(this);
  // The container is held separately from the screen, because the write is handed this pointer and
  // can go on after the screen is destroyed.
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  const AppLocalizations& l10n = l10nOf(this);
  QCoro::Task<bool> ask = confirm(DeletionConfirmation{.key = QStringLiteral("deletion-send"),
                                                       .title = l10n.text(deletion_texts::sendConfirmTitle),
                                                       .body = l10n.text(deletion_texts::sendConfirmBody),
                                                       .confirmLabel = l10n.text(deletion_texts::sendRequest),
                                                       .destructive = true});
  const bool yes = co_await std::move(ask);
  if (!self || !yes) co_return;
  // The busy state is set after the confirmation, since confirm refuses to ask while it is on.
  setBusy(true);
  // A reason of blanks alone is sent as an empty string; nothing here requires a reason.
  const QString reason = form_->reason().trimmed();
  const QString supportEmail = readAppSettings().supportEmail;
  // The attempt captures a failure as a value, so the code below runs in either case and the busy
  // state is cleared as well.
  const auto attempted = co_await platform::attempt(postDeletionRequest(container, reason));
  const std::exception_ptr failure = attempted.failure();
  if (!self) co_return;
  const std::pair<QString, bool> outcome = sendOutcomeOf(failure, l10nOf(this), supportEmail);
  // After a failure the text stays in the field, so the staff member can try again without
  // retyping it.
  if (!failure) form_->clearReason();
  showToast(this, outcome.first, outcome.second);
  setBusy(false);
}

// Follows the same steps as sending, with a confirmation that is not marked destructive and no
// text to read or clear.
QCoro::Task<> DeletionRequestScreen::withdrawDeletionRequest() {
  const QPointer<DeletionRequestScreen> self(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  const AppLocalizations& l10n = l10nOf(this);
  QCoro::Task<bool> ask = confirm(DeletionConfirmation{.key = QStringLiteral("deletion-withdraw"),
                                                       .title = l10n.text(deletion_texts::withdrawConfirmTitle),
                                                       .body = l10n.text(deletion_texts::withdrawConfirmBody),
                                                       .confirmLabel = l10n.text(deletion_texts::withdrawRequest)});
  const bool yes = co_await std::move(ask);
  if (!self || !yes) co_return;
  setBusy(true);
  const auto attempted = co_await platform::attempt(deleteDeletionRequest(container));
  const std::exception_ptr failure = attempted.failure();
  if (!self) co_return;
  // The texts are looked up again after the awaits, so the toast does not rely on the reference
  // taken before them.
  const AppLocalizations& texts = l10nOf(this);
  showToast(this, failure ? errorMessage(failure, texts) : texts.text(deletion_texts::requestWithdrawn), !failure);
  setBusy(false);
}

void DeletionRequestScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout depends on the width, so a resize asks the consumer for another updateView, which
  // also picks the margins and the title size.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
