/*
 * Has the service mail a code, takes the code from the user and reports whether the address was
 * proved. ensureEmailVerified sends the first request and opens the dialog only when the reply
 * asks for the verification; the dialog sends the later requests itself, one at a time under a
 * busy flag. That flag and the seconds left decide whether a resend can be pressed, and a change
 * of either ends in updateView. Both request coroutines check that the dialog still exists before
 * they touch it after the await.
 */
#include "app/auth/register/verify_email_screen.h"

#include "app/auth/auth_api.h"
#include "app/auth/register/busy_spinner.h"
#include "app/auth/register/register_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/core/errors/wait_duration_text.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/gradient_button.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_link_button.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QEvent>
#include <QPointer>

namespace corvel {
namespace {

const QString verifyTag = QStringLiteral("[auth] ");
// Caps what can be typed. The length is not checked on Verify, so a shorter entry such as "123" is
// sent and left to the server to judge.
constexpr int verifyCodeLength = 6;
constexpr int verifySpinnerSize = 16;

}  // namespace

VerifyEmailScreen::VerifyEmailScreen(ModalRoute* route, QString email, qint64 retryAfter, std::shared_ptr<AuthApi> api,
                                     platform::Scheduler& scheduler)
    : AppDialog(route), route_(route), email_(std::move(email)), api_(std::move(api)), scheduler_(scheduler) {
  setObjectName(QStringLiteral("verify-email-dialog"));
  setConstraints(maxWidth);

  // All the widgets kept in members have to exist before startResendCountdown runs below, because
  // its updateView writes a text into each of them. That is also why they are made with empty
  // texts.
  auto* content = new QWidget(this);
  auto* column = makeColumn(content, 12);
  message_ = new PlainLabel({}, appFont(13), palette::mutedText, content);
  message_->setObjectName(QStringLiteral("verify-email-message"));
  message_->setWordWrap(true);
  column->addWidget(message_);
  code_ = new AppTextField(content);
  code_->setObjectName(QStringLiteral("verify-email-code"));
  code_->setKeyboardType(KeyboardType::number);
  code_->setInputFormatters({std::make_shared<AllowedCharactersFormatter>(QString::fromLatin1(digitCharacters)),
                             std::make_shared<MaxCharsFormatter>(verifyCodeLength)});
  code_->setFillColor(QColor::fromRgb(palette::canvas));
  connect(code_, &AppTextField::submitted, this, [this] {
    if (!busy_) platform::spawn(verifyEmailCode(), verifyTag);
  });
  column->addWidget(code_);
  resend_ = new TextLinkButton({}, content);
  resend_->setObjectName(QStringLiteral("verify-email-resend"));
  connect(resend_, &TextLinkButton::clicked, this, [this] { platform::spawn(resendVerificationCode(), verifyTag); });
  column->addWidget(resend_, 0, Qt::AlignLeft);

  cancel_ = new SecondaryButton({}, this);
  cancel_->setObjectName(QStringLiteral("verify-email-cancel"));
  cancel_->setOnPressed([this] { route_->pop(false); });
  verify_ = new GradientButton({}, this);
  verify_->setObjectName(QStringLiteral("verify-email-submit"));
  verify_->setOnPressed([this] { platform::spawn(verifyEmailCode(), verifyTag); });
  // The texts first: the dialog takes its size from the content it is given.
  startResendCountdown(retryAfter);
  setContent(content);
  setActions({cancel_, verify_});
}

// Serves both the first wait and the one after a resend. The old timer is cancelled first, or two
// timers would count the same number down at double speed. With 0 or less no timer starts and the
// link can be pressed as soon as the dialog is not busy.
void VerifyEmailScreen::startResendCountdown(qint64 seconds) {
  timer_.cancel();
  resendCountdown_ = std::max<qint64>(0, seconds);
  if (resendCountdown_ > 0) timer_ = scheduler_.periodic(countdownTick, [this] { onTick(); });
  updateView();
}

// From a wait of 3 the ticks leave 2, 1 and 0; the third one cancels the timer, and the updateView
// after it turns the countdown text back into the resend link.
void VerifyEmailScreen::onTick() {
  resendCountdown_ = std::max<qint64>(0, resendCountdown_ - 1);
  if (resendCountdown_ <= 0) timer_.cancel();
  updateView();
}

// The busy check makes a second press or a submit from the field harmless while a request runs. An
// empty code is answered on the spot, without a request and without entering the busy state.
QCoro::Task<> VerifyEmailScreen::verifyEmailCode() {
  if (busy_) co_return;
  const AppLocalizations& texts = l10nOf(this);
  const QString code = code_->text().trimmed();
  if (code.isEmpty()) {
    setErrorText(texts.text(register_texts::codeRequired));
    co_return;
  }
  const QPointer<VerifyEmailScreen> self(this);
  setBusyState(true);
  setErrorText({});
  // A copy of its own keeps the API object alive for the whole request, even if the dialog and its
  // member go away meanwhile.
  const std::shared_ptr<AuthApi> api = api_;
  std::exception_ptr failure;
  try {
    QCoro::Task<> verifying = api->postVerifyEmail(email_, code);
    co_await std::move(verifying);
  } catch (...) {
    failure = std::current_exception();
  }
  // Has to come before any use of a member: the dialog may have been destroyed during the await,
  // and then neither success nor failure has anywhere to go.
  if (!self) co_return;
  if (!failure) {
    setBusyState(false);
    route_->pop(true);
    co_return;
  }
  // The texts are looked up again rather than kept from before the request, as the language may
  // have changed during the wait.
  const AppLocalizations& l10n = l10nOf(this);
  setErrorText(verificationErrorMessage(failure, l10n.text(register_texts::cannotReachServer), l10n));
  setBusyState(false);
}

// Guarded like verifyEmailCode, but the countdown is not checked here: the disabled link is what
// holds a resend back, so a direct call sends at once.
QCoro::Task<> VerifyEmailScreen::resendVerificationCode() {
  if (busy_) co_return;
  const QPointer<VerifyEmailScreen> self(this);
  setBusyState(true);
  setErrorText({});
  const std::shared_ptr<AuthApi> api = api_;
  std::exception_ptr failure;
  EmailVerificationResult result;
  try {
    QCoro::Task<EmailVerificationResult> sending = api->sendEmailVerification(email_);
    result = co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    const AppLocalizations& l10n = l10nOf(this);
    setErrorText(verificationErrorMessage(failure, l10n.text(register_texts::cannotReachServer), l10n));
  } else {
    // The dialog is still busy at this point, so the link stays disabled even when the new wait is
    // 0; setBusyState(false) below runs updateView again and releases it. After a failure the
    // running countdown is left as it is.
    startResendCountdown(result.retryAfter);
  }
  setBusyState(false);
}

// updateView comes last because the resend link depends on busy_ as well as on the countdown.
void VerifyEmailScreen::setBusyState(bool busy) {
  busy_ = busy;
  setBusy(busy);
  code_->setEnabled(!busy);
  showSpinnerWhileBusy(verify_, busy, verifySpinnerSize, QStringLiteral("verify-email-spinner"));
  updateView();
}

void VerifyEmailScreen::changeEvent(QEvent* event) {
  AppDialog::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void VerifyEmailScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  setTitle(texts.text(register_texts::verifyTitle));
  message_->setText(texts.text(register_texts::verifySentPrefix) + email_ +
                    texts.text(register_texts::verifySentSuffix));
  code_->setLabel(texts.text(register_texts::codeLabel));
  cancel_->setText(texts.text(register_texts::cancel));
  verify_->setText(texts.text(register_texts::verify));
  // A running countdown outweighs the busy flag: with 30 seconds left the link shows the wait and
  // stays disabled whether or not a request runs. Only below 1 does busy_ decide.
  if (resendCountdown_ < 1) {
    resend_->setText(texts.text(register_texts::resend));
    resend_->setEnabled(!busy_);
  } else {
    resend_->setText(texts.text(register_texts::resendIn) + waitDurationText(texts, resendCountdown_));
    resend_->setEnabled(false);
  }
}

// A missing provider scope is reported through the returned task, since an exception inside a
// coroutine surfaces where the task is awaited. The address is trimmed once, and that form goes
// both to the request and to the dialog.
QCoro::Task<bool> ensureEmailVerified(QWidget* context, QString email) {
  if (!isUsableEmail(email)) co_return true;
  const QPointer<QWidget> guard(context);
  platform::ProviderContainer* container = platform::providerContainerOf(context);
  if (!container) throw std::logic_error("ensureEmailVerified: the view is outside a provider scope");
  const std::shared_ptr<AuthApi> api = container->read(authApiProvider);
  const QString trimmed = email.trimmed();
  std::exception_ptr failure;
  EmailVerificationResult result;
  try {
    QCoro::Task<EmailVerificationResult> sending = api->sendEmailVerification(trimmed);
    result = co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  // If the view has gone meanwhile, the failure gives false without a message, because there is
  // nothing left to show it on.
  if (failure) {
    if (guard) {
      const AppLocalizations& l10n = l10nOf(context);
      const QString message = verificationErrorMessage(failure, l10n.text(register_texts::cannotReachServer), l10n);
      // Shown while the form stays as it was; nobody waits for it to close.
      platform::spawn(showResultDialog(context, false, message), verifyTag);
    }
    co_return false;
  }
  // Checked before the view: a service that wants no verification lets registration go on even if
  // the view has gone.
  if (!result.enabled) co_return true;
  if (!guard) co_return false;
  const qint64 retryAfter = result.retryAfter;
  // The builder captures copies, so it does not depend on the locals of this coroutine when it
  // runs.
  ModalBuilder builder = [trimmed, retryAfter, api](ModalRoute* route) -> QWidget* {
    return new VerifyEmailScreen(route, trimmed, retryAfter, api);
  };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder));
  const std::optional<bool> verified = co_await std::move(pending);
  co_return verified.value_or(false);
}

}  // namespace corvel
