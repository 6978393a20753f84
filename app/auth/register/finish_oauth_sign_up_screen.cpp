/*
 * Collects what a sign-up through an outside provider still lacks, registers the account and
 * closes the dialog with the outcome. The state lives in the screen's members, and updateView()
 * copies it to the widgets after every change, which also decides whether submit is enabled.
 * submit() checks the input, has an own address verified if one was typed, and then sends the
 * request. Success and the failures that end the sign-up pop the route with an outcome; other
 * failures are shown in the dialog, which stays open for another try.
 */
#include "app/auth/register/finish_oauth_sign_up_screen.h"

#include "app/auth/auth_api.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/register/busy_spinner.h"
#include "app/auth/register/consent_checks.h"
#include "app/auth/register/register_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/auth/register/verify_email_screen.h"
#include "app/auth/register/warning_note.h"
#include "app/core/errors/server_error.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace corvel {
namespace {

const QString finishTag = QStringLiteral("[auth] ");
// These limits are used twice: by the fields while typing and by submit() on the trimmed text.
constexpr int finishNameLimit = 255;
constexpr int finishPhoneLimit = 32;
constexpr int finishEmailLimit = 254;
constexpr int finishSpinnerSize = 16;

// The failures that end the dialog: the caller shows them.
bool finishEndsSignUp(const std::optional<QString>& code) {
  // A missing code equals none of these, so a failure without a server code keeps the dialog open.
  return code == QLatin1String("OAUTH_TICKET_INVALID") || code == QLatin1String("OAUTH_ACCOUNT_EXISTS") ||
         code == QLatin1String("OAUTH_EMAIL_NOT_ALLOWED");
}

// The type behind an exception_ptr can only be examined by rethrowing it. Anything not derived
// from std::exception counts as having no code.
std::optional<QString> finishCodeOfFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return errorCodeOf(error);
  } catch (...) {
  }
  return std::nullopt;
}

AppTextField* finishFormField(const QString& key, QWidget* parent) {
  auto* field = new AppTextField(parent);
  field->setObjectName(key);
  return field;
}

}  // namespace

// The consent flags are read from arguments_, as the parameter has already been moved from.
// Members are initialised in the order of their declaration, so arguments_ must be declared before
// them.
FinishOAuthSignUpScreen::FinishOAuthSignUpScreen(ModalRoute* route, FinishOAuthSignUpArguments arguments,
                                                 std::shared_ptr<AuthApi> api)
    : AppDialog(route),
      route_(route),
      arguments_(std::move(arguments)),
      api_(std::move(api)),
      termsAccepted_(arguments_.termsAccepted),
      privacyAccepted_(arguments_.privacyAccepted) {
  setObjectName(QStringLiteral("oauth-finish-dialog"));
  setConstraints(maxWidth);
  const OAuthStartResult& start = arguments_.startResult;

  auto* content = new QWidget(this);
  auto* column = makeColumn(content, 12);
  intro_ = new PlainLabel({}, appFont(13), palette::mutedText, content);
  intro_->setWordWrap(true);
  column->addWidget(intro_);
  providerEmail_ = new PlainLabel({}, appFont(14, 600), palette::text, content);
  providerEmail_->setObjectName(QStringLiteral("oauth-provider-email"));
  providerEmail_->setWordWrap(true);
  // The address is shown only when the provider gave a real one; a private address gets the
  // warning below instead.
  providerEmail_->setVisible(!start.isPrivateEmail && !start.email.isEmpty());
  column->addWidget(providerEmail_);
  if (start.isPrivateEmail) {
    privateWarning_ = new WarningNote({}, QStringLiteral("oauth-private-warning"), content);
    column->addWidget(privateWarning_);
  }

  name_ = finishFormField(QStringLiteral("oauth-name"), content);
  name_->setText(arguments_.initialName);
  name_->setLiveCharLimit(finishNameLimit);
  column->addWidget(name_);
  phone_ = finishFormField(QStringLiteral("oauth-phone"), content);
  phone_->setKeyboardType(KeyboardType::phone);
  phone_->setInputFormatters({std::make_shared<AllowedCharactersFormatter>(QString::fromLatin1(phoneCharacters))});
  phone_->setLiveCharLimit(finishPhoneLimit);
  column->addWidget(phone_);
  // Every edit runs updateView(), as the hint and the submit button depend on the text of the
  // fields.
  connect(name_, &AppTextField::changed, this, &FinishOAuthSignUpScreen::updateView);
  connect(phone_, &AppTextField::changed, this, &FinishOAuthSignUpScreen::updateView);
  connect(name_, &AppTextField::submitted, this, [this] { phone_->lineEdit()->setFocus(); });

  // With a private address the form also has an own-address field and a box to accept going
  // without one. Other methods test these pointers to tell the two forms apart. Enter then leads
  // from the phone to the address instead of submitting.
  if (start.isPrivateEmail) {
    ownEmail_ = finishFormField(QStringLiteral("oauth-email"), content);
    ownEmail_->setKeyboardType(KeyboardType::email);
    ownEmail_->setLiveCharLimit(finishEmailLimit);
    column->addWidget(ownEmail_);
    connect(ownEmail_, &AppTextField::changed, this, &FinishOAuthSignUpScreen::updateView);
    connect(phone_, &AppTextField::submitted, this, [this] { ownEmail_->lineEdit()->setFocus(); });
    hiddenAck_ = new ConsentCheckbox(
        false, {},
        [this](bool value) {
          // The box does not tick itself; updateView() gives it the stored value.
          hiddenAddressAcknowledged_ = value;
          updateView();
        },
        QStringLiteral("oauth-hidden-ack"), content);
    column->addWidget(hiddenAck_);
  } else {
    connect(phone_, &AppTextField::submitted, this, [this] {
      // Enter does not go through the submit button, so its disabled state does not help here and
      // hint() is tested directly.
      if (!hint()) platform::spawn(submit(), finishTag);
    });
  }

  note_ = new PlainLabel({}, appFont(12), palette::mutedText, content);
  note_->setWordWrap(true);
  column->addWidget(note_);

  // Each callback passes its new value with the stored value of the other consent, so
  // onConsentChanged() always receives the full pair.
  consents_ = new ConsentChecks({.termsAccepted = termsAccepted_,
                                 .privacyAccepted = privacyAccepted_,
                                 .onTermsChanged = [this](bool value) { onConsentChanged(value, privacyAccepted_); },
                                 .onPrivacyChanged = [this](bool value) { onConsentChanged(termsAccepted_, value); },
                                 .openLink = arguments_.openLink,
                                 .termsKey = QStringLiteral("oauth-consent-terms"),
                                 .privacyKey = QStringLiteral("oauth-consent-privacy"),
                                 .readTermsKey = QStringLiteral("oauth-consent-read-terms"),
                                 .readPrivacyKey = QStringLiteral("oauth-consent-read-privacy")},
                                content);
  column->addWidget(consents_);

  errorBar_ = new FormErrorBanner({}, content);
  errorBar_->setObjectName(QStringLiteral("oauth-error"));
  column->addWidget(errorBar_);

  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(0, 4, 0, 0);
  actions->setSpacing(AppDialog::actionGap);
  cancel_ = new SecondaryButton({}, content);
  cancel_->setObjectName(QStringLiteral("oauth-cancel"));
  cancel_->setOnPressed([this] { route_->dismiss(); });
  actions->addWidget(cancel_, 1);
  submit_ = new PrimaryButton({}, content);
  submit_->setObjectName(QStringLiteral("oauth-submit"));
  submit_->setOnPressed([this] { platform::spawn(submit(), finishTag); });
  actions->addWidget(submit_, 1);
  column->addLayout(actions);
  // Every widget must exist before the texts are set, because retranslate() ends in updateView(),
  // which reaches down to this hint.
  hint_ = new SubmitHint({}, Qt::AlignRight, QStringLiteral("oauth-submit-hint"), content);
  column->addWidget(hint_);
  // The texts first: the dialog takes its size from the content it is given.
  retranslate();
  setContent(content);
}

// Says what is still missing, or nothing once the form can be submitted. Only presence is tested:
// a badly formed address gives no hint and is reported by submit(). In the private form, a blank
// address with the box unticked gives the second message; typing an address or ticking the box
// removes it.
std::optional<QString> FinishOAuthSignUpScreen::hint() const {
  const AppLocalizations& texts = l10nOf(this);
  if (name_->text().trimmed().isEmpty() || phone_->text().trimmed().isEmpty() || !termsAccepted_ || !privacyAccepted_) {
    return texts.text(register_texts::submitHint);
  }
  if (ownEmail_ && ownEmail_->text().trimmed().isEmpty() && !hiddenAddressAcknowledged_) {
    return texts.text(register_texts::hiddenAddressRequired);
  }
  return std::nullopt;
}

void FinishOAuthSignUpScreen::onConsentChanged(bool terms, bool privacy) {
  termsAccepted_ = terms;
  privacyAccepted_ = privacy;
  // The message goes only when both are ticked. After ticking just the terms it stays, and the
  // privacy box remains in the error colour.
  if (terms && privacy && consentError_) {
    consentError_ = false;
    errorText_.reset();
  }
  updateView();
}

void FinishOAuthSignUpScreen::setError(std::optional<QString> text) {
  errorText_ = std::move(text);
  updateView();
}

// Checks the fields in their order on the form and stops at the first problem. The trimmed values
// are copied before any wait, so what is sent is exactly what was checked.
QCoro::Task<> FinishOAuthSignUpScreen::submit() {
  // The button and the Enter key both lead here; a second call during a request is dropped.
  if (busy_) co_return;
  const AppLocalizations& texts = l10nOf(this);
  const QString name = name_->text().trimmed();
  const QString phone = phone_->text().trimmed();
  if (name.isEmpty()) co_return setError(texts.text(register_texts::nameRequired));
  if (phone.isEmpty()) co_return setError(texts.text(register_texts::phoneRequired));
  if (std::optional<QString> tooLong = firstTooLongError(texts, {{name, finishNameLimit}, {phone, finishPhoneLimit}})) {
    co_return setError(*tooLong);
  }
  // Stays empty in the ordinary form, and in the private form when the user accepts going without
  // an own address. An empty value skips the verification and is passed to the request as it is.
  const QString email = ownEmail_ ? ownEmail_->text().trimmed() : QString();
  if (ownEmail_) {
    if (!email.isEmpty()) {
      if (const std::optional<TextPair> problem = emailProblem(email)) co_return setError(texts.text(*problem));
      if (std::optional<QString> tooLong = tooLongError(texts, email, finishEmailLimit)) co_return setError(*tooLong);
    }
    // A blank address is accepted only together with the ticked box.
    if (email.isEmpty() && !hiddenAddressAcknowledged_) {
      hiddenAddressError_ = true;
      co_return setError(texts.text(register_texts::hiddenAddressRequired));
    }
  }
  if (!termsAccepted_ || !privacyAccepted_) {
    consentError_ = true;
    co_return setError(texts.text(register_texts::consentRequired));
  }

  // The dialog may be destroyed while the coroutine is suspended. After each wait, self has to be
  // tested before any member is used.
  const QPointer<FinishOAuthSignUpScreen> self(this);
  if (!email.isEmpty()) {
    QCoro::Task<bool> verifying = ensureEmailVerified(this, email);
    const bool verified = co_await std::move(verifying);
    if (!self || !verified) co_return;
  }
  setBusyState(true);
  // Removes the message of an earlier try, so it does not stand beside the running request.
  errorText_.reset();
  updateView();

  // This local copy keeps the API object alive during the request even if the screen, and its own
  // pointer, are gone.
  const std::shared_ptr<AuthApi> api = api_;
  std::exception_ptr failure;
  LoginResult result;
  try {
    QCoro::Task<LoginResult> registering = api->postRegisterWorkerOAuth(arguments_.startResult.ticket, name, phone,
                                                                        email, termsAccepted_, privacyAccepted_);
    result = co_await std::move(registering);
  } catch (...) {
    // The failure is stored and handled after the try block, so that one test of self covers both
    // results.
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (!failure) {
    // The busy state is ended before the pop, and nothing of the screen is used after it.
    setBusyState(false);
    route_->pop(OAuthSignUpOutcome(OAuthSignUpDone{std::move(result)}));
    co_return;
  }
  const std::optional<QString> code = finishCodeOfFailure(failure);
  if (finishEndsSignUp(code)) {
    setBusyState(false);
    // The caller gets the original exception, not a text, and can word the failure for its own
    // view.
    route_->pop(OAuthSignUpOutcome(OAuthSignUpFailed{failure}));
    co_return;
  }
  // The flag and the text are set before setBusyState(false), whose updateView() brings them to
  // the screen as the fields are unlocked.
  if (code == QLatin1String("TERMS_NOT_ACCEPTED")) consentError_ = true;
  const AppLocalizations& l10n = l10nOf(this);
  errorText_ = arguments_.errorMessageFor ? arguments_.errorMessageFor(failure, l10n) : QString();
  setBusyState(false);
}

// Switches the flag, the dialog's own busy state and the spinner together. busy_ has to be set
// first, as updateView() reads it to enable or lock the fields.
void FinishOAuthSignUpScreen::setBusyState(bool busy) {
  busy_ = busy;
  setBusy(busy);
  showSpinnerWhileBusy(submit_, busy, finishSpinnerSize, QStringLiteral("oauth-submit-spinner"));
  updateView();
}

void FinishOAuthSignUpScreen::changeEvent(QEvent* event) {
  AppDialog::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void FinishOAuthSignUpScreen::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  setTitle(texts.text(register_texts::finishTitle));
  intro_->setText(texts.text(register_texts::finishIntro));
  // Also set in the private form, where the label stays hidden.
  providerEmail_->setText(texts.text(register_texts::emailLabel) + QStringLiteral(": ") + arguments_.startResult.email);
  if (privateWarning_) privateWarning_->setText(texts.text(register_texts::privateEmailWarning));
  name_->setLabel(texts.text(register_texts::fullNameLabel));
  phone_->setLabel(texts.text(register_texts::phoneLabel));
  if (ownEmail_) ownEmail_->setLabel(texts.text(register_texts::ownEmailLabel));
  if (hiddenAck_) hiddenAck_->setLabel(texts.text(register_texts::hiddenAddressAck));
  // Every provider other than Apple is named Google here, so a third one would need its own case.
  const QString provider =
      arguments_.provider == OAuthProvider::apple ? QStringLiteral("Apple") : QStringLiteral("Google");
  note_->setText(texts.text(register_texts::noPasswordNote).arg(provider));
  cancel_->setText(texts.text(register_texts::cancel));
  submit_->setText(texts.text(register_texts::submit));
  // The hint is not stored as text but built anew in updateView(), which puts it into the new
  // language.
  updateView();
}

// The one place where state reaches the widgets. It can run at any time after construction and
// from inside the change handlers, because the consent setters it uses do not report back.
void FinishOAuthSignUpScreen::updateView() {
  const bool idle = !busy_;
  name_->setEnabled(idle);
  phone_->setEnabled(idle);
  if (ownEmail_) {
    ownEmail_->setEnabled(idle);
    // The box is offered only while the address is blank. Its value is kept when hidden: tick it,
    // type an address, clear the address, and it returns ticked.
    const bool showAck = ownEmail_->text().trimmed().isEmpty();
    hiddenAck_->setVisible(showAck);
    hiddenAck_->setValue(hiddenAddressAcknowledged_);
    hiddenAck_->setError(hiddenAddressError_);
    hiddenAck_->setEnabled(idle);
  }
  consents_->setValues(termsAccepted_, privacyAccepted_);
  consents_->setError(consentError_);
  consents_->setBoxesEnabled(idle);
  errorBar_->setVisible(errorText_.has_value());
  if (errorText_) errorBar_->setText(*errorText_);
  cancel_->setEnabled(idle);
  const std::optional<QString> missing = hint();
  // Submit needs both an idle form and no hint, so a disabled button on an idle form comes with
  // its reason below it.
  submit_->setEnabled(idle && !missing);
  hint_->setVisible(missing.has_value());
  if (missing) hint_->setText(*missing);
}

// Opens the dialog and waits for its outcome. The outcomes come from the two pops in submit(),
// done or failed; Cancel dismisses the route without giving one.
QCoro::Task<std::optional<OAuthSignUpOutcome>> showFinishOAuthSignUp(QWidget* context, OAuthProvider provider,
                                                                     OAuthStartResult startResult, QString initialName,
                                                                     bool termsAccepted, bool privacyAccepted,
                                                                     LinkOpener openLink) {
  platform::ProviderContainer* container = platform::providerContainerOf(context);
  // Checked before the dialog is opened; the exception reaches the caller through the awaited
  // task.
  if (!container) throw std::logic_error("showFinishOAuthSignUp: the view is outside a provider scope");
  const std::shared_ptr<AuthApi> api = container->read(authApiProvider);
  // The values are matched by position. The two consent flags are neighbours of the same type, so
  // swapping them would compile and record the wrong consent.
  FinishOAuthSignUpArguments arguments{provider,        std::move(startResult), std::move(initialName), termsAccepted,
                                       privacyAccepted, std::move(openLink),    registerErrorMessage};
  // Captured by value, so the builder does not depend on this function's locals.
  ModalBuilder builder = [arguments, api](ModalRoute* route) -> QWidget* {
    return new FinishOAuthSignUpScreen(route, arguments, api);
  };
  QCoro::Task<std::optional<OAuthSignUpOutcome>> pending =
      showAppDialog<OAuthSignUpOutcome>(context, std::move(builder));
  std::optional<OAuthSignUpOutcome> outcome = co_await std::move(pending);
  co_return outcome;
}

}  // namespace corvel
