/*
 * One widget serves both steps: step_ decides which fields show, what the texts say and what the
 * primary button does. A press checks the input at once, marks the dialog busy and spawns a
 * coroutine that calls AuthApi. The coroutine then moves the form on or shows an error. The busy
 * state is kept in the dialog, and the handlers consult it so that a second request does not start
 * during the first. After its request, each coroutine checks that the form still exists before
 * touching it.
 */
#include "app/auth/forgot_password_screen.h"

#include "app/auth/auth_api.h"
#include "app/auth/password/password_errors.h"
#include "app/auth/password/password_success_dialog.h"
#include "app/auth/password/password_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_link_button.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QEvent>

namespace corvel {
namespace {

const QString forgotFormTag = QStringLiteral("[auth] ");
constexpr int forgotFormFieldGap = 14;

std::shared_ptr<AuthApi> forgotFormAuthApi(const QWidget* view) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  // A form outside a provider scope is a programming error, so it throws and does not become a
  // message for the user.
  if (!container) throw std::logic_error("the forgotten-password form is outside any provider scope");
  return container->read(authApiProvider);
}

InfoBar* forgotFormMessageBar(InfoBarSeverity severity, const QString& key, QWidget* parent) {
  auto* bar = new InfoBar(severity, parent);
  bar->setObjectName(key);
  bar->hide();
  return bar;
}

}  // namespace

// The dialog is the Qt parent and is held as a plain pointer. The route can disappear
// independently, so it is held in a QPointer and tested before each use.
ForgotPasswordScreen::ForgotPasswordScreen(QString initialEmail, ModalRoute* route, AppDialog* dialog)
    : QWidget(dialog), initialEmail_(std::move(initialEmail)), route_(route), dialog_(dialog) {
  setObjectName(QStringLiteral("forgot-password-screen"));
  auto* column = makeColumn(this, forgotFormFieldGap);

  // Labels start empty here and in the fields below; retranslate fills them in, so each text is
  // set in one place.
  intro_ = new PlainLabel({}, appFont(13), palette::mutedText, this);
  intro_->setObjectName(QStringLiteral("forgot-password-intro"));
  column->addWidget(intro_);

  email_ = new AppTextField(this);
  email_->setObjectName(QStringLiteral("forgot-password-email"));
  email_->setKeyboardType(KeyboardType::email);
  email_->setText(initialEmail_);
  column->addWidget(email_);

  code_ = new AppTextField(this);
  code_->setObjectName(QStringLiteral("forgot-password-code"));
  code_->setKeyboardType(KeyboardType::number);
  // With codeLength at 6, the field takes at most six characters, and the hint shows six dots to
  // match.
  code_->setMaxLength(codeLength);
  code_->setHint(QStringLiteral("••••••"));
  column->addWidget(code_);

  new_ = new AppPasswordField(this);
  new_->setObjectName(QStringLiteral("forgot-password-new"));
  column->addWidget(new_);
  confirm_ = new AppPasswordField(this);
  confirm_->setObjectName(QStringLiteral("forgot-password-confirm"));
  column->addWidget(confirm_);
  // Submitting from the keyboard does not go through the primary button, so the busy check is
  // repeated here.
  connect(confirm_, &AppPasswordField::submitted, this, [this] {
    if (!dialog_->isBusy()) reset();
  });

  resend_ = new TextLinkButton({}, this);
  resend_->setObjectName(QStringLiteral("forgot-password-resend"));
  column->addWidget(resend_, 0, Qt::AlignRight);
  connect(resend_, &QPushButton::clicked, this, [this] {
    if (!dialog_->isBusy()) sendCode();
  });

  info_ = forgotFormMessageBar(InfoBarSeverity::success, QStringLiteral("forgot-password-info"), this);
  column->addWidget(info_);
  error_ = forgotFormMessageBar(InfoBarSeverity::error, QStringLiteral("forgot-password-error"), this);
  column->addWidget(error_);

  // The two buttons are not added to this column; setActions hands them to the dialog below.
  cancel_ = new SecondaryButton;
  cancel_->setObjectName(QStringLiteral("forgot-password-cancel"));
  cancel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Cancel has no busy check of its own, so a request may still be running when the form goes
  // away. The coroutines' self checks cover that case.
  cancel_->setOnPressed([this] {
    if (route_) route_->dismiss();
  });
  submit_ = new PrimaryButton;
  submit_->setObjectName(QStringLiteral("forgot-password-submit"));
  submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  submit_->setOnPressed([this] {
    if (dialog_->isBusy()) return;
    if (step_ == 0) {
      sendCode();
    } else {
      reset();
    }
  });
  dialog_->setActions({cancel_, submit_});
  dialog_->setPrimaryAction(submit_);

  // Both calls touch widgets created above, so they come last. They also set up the first step, as
  // step_ starts at 0.
  showStep();
  retranslate();
}

void ForgotPasswordScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only the texts are replaced, so typed input and the current step survive a change of language.
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void ForgotPasswordScreen::retranslate() {
  const AppLocalizations& l = l10nOf(this);
  dialog_->setTitle(l.text(password_texts::forgotTitle));
  // This text and the submit label depend on step_, so code that changes the step has to call
  // retranslate as well as showStep.
  intro_->setText(l.text(step_ == 0 ? password_texts::forgotIntroEmail : password_texts::forgotIntroCode));
  email_->setLabel(l.text(password_texts::email));
  code_->setLabel(l.text(password_texts::resetCode));
  new_->setLabel(l.text(password_texts::newPassword));
  confirm_->setLabel(l.text(password_texts::confirmPassword));
  resend_->setText(l.text(password_texts::resendCode));
  cancel_->setText(l.text(password_texts::cancel));
  submit_->setText(l.text(step_ == 0 ? password_texts::sendCode : password_texts::resetPassword));
}

void ForgotPasswordScreen::showStep() {
  const bool codeStep = step_ == 1;
  // The e-mail stays visible but locked, so the address sent with the new password is the one the
  // code was requested for.
  email_->setReadOnly(codeStep);
  code_->setVisible(codeStep);
  new_->setVisible(codeStep);
  confirm_->setVisible(codeStep);
  resend_->setVisible(codeStep);
}

void ForgotPasswordScreen::setFormBusy(bool busy) {
  dialog_->setBusy(busy);
  // The resend link sits in the form and not among the dialog's actions, so it is disabled
  // separately.
  resend_->setEnabled(!busy);
}

// No value clears the old message and hides the bar; a value sets the text and shows it. showInfo
// follows the same rule.
void ForgotPasswordScreen::showError(const std::optional<QString>& text) {
  error_->setMessage(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

void ForgotPasswordScreen::showInfo(const std::optional<QString>& text) {
  info_->setMessage(text.value_or(QString()));
  info_->setVisible(text.has_value());
}

// Serves both the first request and the resend link. In the second step the field is read-only, so
// a resend goes to the same address.
void ForgotPasswordScreen::sendCode() {
  const QString email = email_->text().trimmed();
  if (email.isEmpty()) {
    showError(l10nOf(this).text(password_texts::emailRequired));
    return;
  }
  // Set before the coroutine is spawned, so the form is already busy when the request begins.
  setFormBusy(true);
  showError(std::nullopt);
  platform::spawn(runSendCode(email), forgotFormTag);
}

// The e-mail is taken by value, so the coroutine frame owns it after sendCode has returned and its
// local is gone.
QCoro::Task<> ForgotPasswordScreen::runSendCode(QString email) {
  QPointer<ForgotPasswordScreen> self(this);
  const std::shared_ptr<AuthApi> api = forgotFormAuthApi(this);
  std::exception_ptr failure;
  try {
    co_await api->postForgotPassword(std::move(email));
  } catch (...) {
    // The exception is only stored here, so the self check runs before either outcome touches a
    // widget.
    failure = std::current_exception();
  }
  if (!self) co_return;
  const AppLocalizations& l = l10nOf(this);
  if (failure) {
    showError(passwordFlowErrorMessage(failure, l, l.text(password_texts::connectionFallback)));
  } else {
    // After a resend the step is already 1, and these calls simply apply the same state again. A
    // failed request skips them and leaves the step as it was.
    step_ = 1;
    showStep();
    retranslate();
    showInfo(l.text(password_texts::codeSent));
  }
  setFormBusy(false);
}

void ForgotPasswordScreen::reset() {
  const AppLocalizations& l = l10nOf(this);
  const QString code = code_->text().trimmed();
  // Unlike the code and the e-mail, the password is not trimmed: spaces at its ends are part of
  // it.
  const QString password = new_->text();
  std::optional<TextPair> problem;
  // One problem is reported at a time, and a missing code comes before anything wrong with the
  // passwords.
  if (code.isEmpty()) {
    problem = password_texts::codeRequired;
  } else {
    problem = newPasswordProblem(password, confirm_->text());
  }
  if (problem) {
    showError(l.text(*problem));
    return;
  }
  setFormBusy(true);
  showError(std::nullopt);
  platform::spawn(runReset(email_->text().trimmed(), code, password), forgotFormTag);
}

QCoro::Task<> ForgotPasswordScreen::runReset(QString email, QString code, QString password) {
  QPointer<ForgotPasswordScreen> self(this);
  const std::shared_ptr<AuthApi> api = forgotFormAuthApi(this);
  // Taken before the wait, because closing the route can destroy this form while the success
  // dialog still needs a widget to open over.
  const QPointer<QWidget> window = this->window();
  std::exception_ptr failure;
  try {
    co_await api->postResetPassword(std::move(email), std::move(code), std::move(password));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  const AppLocalizations& l = l10nOf(this);
  if (!failure) {
    // The text is copied before the pop, and no member is used after it, since the form may then
    // be gone.
    const QString message = l.text(password_texts::resetDone);
    if (route_) route_->pop(true);
    if (window) co_await showPasswordSuccessDialog(window, message);
    co_return;
  }
  showError(passwordFlowErrorMessage(failure, l, l.text(password_texts::connectionFallback)));
  // Only a failure makes the form usable again; success has closed it and returned above.
  setFormBusy(false);
}

}  // namespace corvel
