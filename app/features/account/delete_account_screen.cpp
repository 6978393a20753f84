/*
 * Shows the platform account's loading state or its deletion form, and runs the deletion from
 * confirmation to result. updateView() watches the staff and account providers and records what
 * the page shows; updateForm() passes those fields to the form. A password or Google token from
 * the form comes back through onReauth(), which starts a coroutine that asks for confirmation,
 * calls deletePlatformAccount() and reports the outcome. The asking_ and busy_ flags keep two such
 * runs from overlapping, and because the screen can vanish at each wait, the coroutine checks a
 * QPointer before using members again.
 */
#include "app/features/account/delete_account_screen.h"

#include "app/auth/session_state.h"
#include "app/core/config/app_settings.h"
#include "app/core/errors/error_message.h"
#include "app/features/account/delete_account_errors.h"
#include "app/features/account/delete_account_form.h"
#include "app/features/account/delete_platform_account.h"
#include "app/features/account/deletion_confirm_dialog.h"
#include "app/features/account/deletion_texts.h"
#include "app/features/account/google_reauth.h"
#include "app/features/account/platform_account_provider.h"
#include "app/features/account/reauth_methods.h"
#include "app/features/account/workplace_count_texts.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/form_factor.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr char deleteScreenTag[] = "[account] ";
constexpr int headerGap = 12;
constexpr int bodyGap = 16;

}  // namespace

QString deleteAccountBackRoute(bool hasStore) {
  return hasStore ? QStringLiteral("/me/profile") : QStringLiteral("/no-store");
}

// Turns the failure into text by rethrowing it and matching its type, so failure must not be null.
// The specific types are unrelated to one another, so only the catch-all has to stay last.
QString deleteAccountErrorText(const std::exception_ptr& failure, const AppLocalizations& l10n,
                               const QString& ownerAppName) {
  try {
    std::rethrow_exception(failure);
  } catch (const OwnerMustHandleStoreException&) {
    // The text runs straight into the app's name and the full stop, so the translation has to end
    // where a name can follow.
    return l10n.text(deletion_texts::ownerMustHandleStore) + ownerAppName + QStringLiteral(".");
  } catch (const NoPlatformIdentityException&) {
    // An empty text keeps the form's error bar hidden.
    return {};
  } catch (const ReauthMethodNotAllowedException&) {
    return l10n.text(deletion_texts::methodNotAllowed);
  } catch (const ReauthProviderDisabledException&) {
    return l10n.text(deletion_texts::providerDisabled);
  } catch (const ReauthRejectedException& rejected) {
    return reauthRejectedText(rejected.code(), l10n);
  } catch (...) {
    return errorMessage(failure, l10n);
  }
}

// Builds the widgets once; later changes arrive through the consumer's callback, which runs
// updateView().
DeleteAccountScreen::DeleteAccountScreen(QWidget* parent)
    : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("delete-account-screen"));
  // The page keeps this callback, so it holds a QPointer instead of a bare this.
  const QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] { return awaitProviderOf(self, platformAccountProvider); });
  const AppLocalizations& l10n = l10nOf(this);
  column_ = makeColumn(page.content, 0);

  auto* header = new QWidget(page.content);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(headerGap);
  back_ = new SecondaryButton(QString(), header);
  back_->setObjectName(QStringLiteral("identity-delete-back"));
  back_->setIconName(QStringLiteral("arrow_back"));
  back_->setToolTip(l10n.text(deletion_texts::back));
  back_->setAccessibleName(l10n.text(deletion_texts::back));
  back_->setOnPressed([this] {
    // While the request is running the page cannot be left this way. Otherwise the route is worked
    // out at the press, from the latest hasStore_.
    if (busy_) return;
    if (platform::Router* router = platform::Router::of(this)) router->go(deleteAccountBackRoute(hasStore_));
  });
  title_ = new PlainLabel(l10n.text(deletion_texts::accountTitle), appFont(20, 800), palette::text, header);
  title_->setObjectName(QStringLiteral("identity-delete-title"));
  headerRow->addWidget(back_, 0, Qt::AlignVCenter);
  headerRow->addWidget(title_, 1, Qt::AlignVCenter);
  column_->addWidget(header);
  column_->addSpacing(bodyGap);

  form_ = new DeleteAccountForm(
      DeleteAccountForm::Actions{
          .reload = [this] { reload(); },
          .reauth = [this](QString method, QString secret) { onReauth(std::move(method), std::move(secret)); },
          .googleError = [this](std::exception_ptr error) { onGoogleError(std::move(error)); },
          .openDeletionRequest =
              [this] {
                if (platform::Router* router = platform::Router::of(this)) {
                  router->go(QStringLiteral("/me/account/delete"));
                }
              },
      },
      page.content);
  // The stack takes the one form for the screen's whole life; updateView() switches between it and
  // the state views, so its contents outlast a failed phase.
  body_ = new KeptViewsStack(form_, page.content);
  body_->setStateViewKey(QStringLiteral("identity-delete-state"));
  column_->addWidget(body_);
  column_->addStretch(1);
  // Has to come last: it uses the column, title, form and stack created above, and it makes the
  // first provider watches.
  updateView();
}

// The form is a child widget, which the QWidget base destructor deletes only after this body, so
// form_ is still valid.
DeleteAccountScreen::~DeleteAccountScreen() { form_->clearPassword(); }

void DeleteAccountScreen::reload() { consumer_.refresh(platformAccountProvider); }

// Rebuilds everything that depends on the width or the providers. At a width of 1024 the margins
// are 32 at the sides and 24 on top with a 24 px title; at 1023 they are 16 and 12 with a 20 px
// title. The bottom margin is 32 in both.
void DeleteAccountScreen::updateView() {
  const bool wide = screenWidth(this) >= wideFrom;
  column_->setContentsMargins(wide ? 32 : 16, wide ? 24 : 12, wide ? 32 : 16, 32);
  title_->setFont(appFont(wide ? 24 : 20, 800));
  const AppLocalizations& l10n = l10nOf(this);

  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  hasStore_ = current.hasStore();
  signInEmail_ = current.staff ? current.staff->email.trimmed() : QString();

  const platform::AsyncValue<PlatformAccount> account = consumer_.watch(platformAccountProvider);
  const AsyncPhase phase = phaseOf(account);
  phase_ = valueName(phase);
  if (phase == AsyncPhase::data) {
    // A value together with an error means that a reload failed while the earlier account is still
    // held: the form stays up, marked stale, and its confirmation controls are locked.
    stale_ = account.hasError();
    // Remembers the count now on display, so that the confirmation dialog quotes the number the
    // person has seen.
    shownWorkplaceCount_ = account.value().workplaceCount;
    body_->showData();
    updateForm();
    return;
  }
  // No account is on display any more; an empty count also stops deleteAccountConfirmed() from
  // starting.
  shownWorkplaceCount_.reset();
  const QString message = account.hasError() ? errorMessage(account.error(), l10n)
                                             : l10n.text(deletion_texts::connectionFailed);
  // The key joins phase and message, as in "failed|" followed by the error text, so it differs as
  // soon as either one does.
  const QString key = phase_ + QLatin1Char('|') + message;
  AsyncViewTexts texts;
  texts.onRetry = [this] { reload(); };
  texts.retryLabel = l10n.text(deletion_texts::retry);
  texts.retryingMessage = l10n.text(state_texts::retryingMessage);
  texts.errorText = message;
  const std::exception_ptr error = account.hasError() ? account.error() : nullptr;
  const KeptViewsStack::Shown shown = KeptViewsStack::shownIn(phase);
  // The builder captures locals by reference, so it must not be called after this function
  // returns.
  body_->showStateView(shown, key, [phase, &texts, &error] { return asyncStateViewFor(phase, texts, error); });
}

// Uses read() rather than watch() because it also runs outside updateView(), from the coroutine
// and the Google error handler. The back button is set before the early return, so it is released
// after a deletion attempt even if no account value is held.
void DeleteAccountScreen::updateForm() {
  back_->setEnabled(!busy_);
  const platform::AsyncValue<PlatformAccount> account = consumer_.read(platformAccountProvider);
  if (!account.hasValue()) return;
  form_->setState(DeleteAccountForm::State{.account = account.value(),
                                           .busy = busy_,
                                           .stale = stale_,
                                           .errorText = errorText_,
                                           .hasStore = hasStore_,
                                           .signInEmail = signInEmail_});
}

// The strings are moved into the coroutine's by-value parameters and live in its frame,
// independent of the form that supplied them.
void DeleteAccountScreen::onReauth(QString method, QString secret) {
  platform::spawn(deleteAccountConfirmed(std::move(method), std::move(secret)), QString::fromLatin1(deleteScreenTag));
}

void DeleteAccountScreen::onGoogleError(std::exception_ptr error) {
  errorText_ = googleReauthErrorText(error, l10nOf(this));
  updateForm();
}

// Asks, deletes, then reports. Cancelling leaves the form and any earlier error as they were; a
// failure ends up in the form's error bar; success opens the result dialog on the main window.
QCoro::Task<> DeleteAccountScreen::deleteAccountConfirmed(QString method, QString secret) {
  // The form's lock covers busy and stale but not an open dialog, so a second submit while the
  // question is showing is stopped here by asking_.
  if (busy_ || asking_ || !shownWorkplaceCount_) co_return;
  // Whatever is needed after a wait is taken now, as guarded pointers or copied strings, because
  // the screen may be destroyed meanwhile. The l10n reference serves only up to the first
  // co_await; later code fetches it again once self has been checked.
  const QPointer<DeleteAccountScreen> self(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  const QPointer<QWidget> root(window());
  const AppLocalizations& l10n = l10nOf(this);
  const QString deletedText = l10n.text(deletion_texts::accountDeleted);
  const QString ownerAppName = readAppSettings().ownerAppName;
  asking_ = true;
  QCoro::Task<bool> ask = askDeletionConfirmation(
      this, DeletionConfirmation{.key = QStringLiteral("identity-delete-dialog"),
                                 .title = l10n.text(deletion_texts::deleteConfirmTitle),
                                 .body = deleteAccountConfirmBody(*shownWorkplaceCount_, l10n),
                                 .confirmLabel = l10n.text(deletion_texts::deletePermanently),
                                 .cancelKey = QStringLiteral("identity-delete-cancel"),
                                 .confirmKey = QStringLiteral("identity-delete-confirm")});
  const bool yes = co_await std::move(ask);
  // Must precede any member access. If the screen went away during the question, nothing is
  // deleted, whatever the answer was.
  if (!self) co_return;
  asking_ = false;
  if (!yes) co_return;
  busy_ = true;
  // Removes the previous attempt's error while the new one runs; updateForm() then locks the
  // controls.
  errorText_.clear();
  updateForm();

  // attempt() hands a thrown error back as a value, so busy_ is reset on failure as well as on
  // success.
  const auto attempted =
      co_await platform::attempt(deletePlatformAccount(container, std::move(method), std::move(secret)));
  const std::exception_ptr failure = attempted.failure();
  // A successful deletion signs out, which may already have removed this screen; its fields are
  // updated only if it still exists.
  if (self) {
    if (failure) errorText_ = deleteAccountErrorText(failure, l10nOf(this), ownerAppName);
    busy_ = false;
    updateForm();
  }
  if (failure) co_return;
  // The sign-out has taken the router off the signed-in pages by now; the main window stays.
  if (root) co_await showResultDialog(root, true, deletedText);
}

void DeleteAccountScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The margins and the title size depend on the width, so a resize asks the consumer for another
  // updateView().
  consumer_.scheduleUpdate();
}

}  // namespace corvel
