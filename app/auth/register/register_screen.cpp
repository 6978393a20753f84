/*
 * Runs the sign-up form: it checks the input and creates accounts by e-mail or through an OAuth
 * provider. The two consent flags, busy_ and errorText_ are the shared state, and updateView()
 * draws the widgets from it after a change. An e-mail sign-up passes the local checks, then
 * ensureEmailVerified, then registerWorker. An OAuth sign-up first asks the server whether the
 * account exists, then either signs in or opens the finishing dialog. Both are coroutines that the
 * screen may not outlive, so they test a QPointer after waiting and before touching members again.
 */
#include "app/auth/register_screen.h"

#include "app/auth/auth_api.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/login_layout.h"
#include "app/auth/login/oauth_buttons.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/register/apple_sign_in_button.h"
#include "app/auth/register/busy_spinner.h"
#include "app/auth/register/consent_checks.h"
#include "app/auth/register/finish_oauth_sign_up_screen.h"
#include "app/auth/register/register_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/auth/register/verify_email_screen.h"
#include "app/auth/session_controller.h"
#include "app/core/log/debug_log.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/gradient_button.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/text_link_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/consumer.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QLineEdit>

namespace corvel {
namespace {

const QString registerTag = QStringLiteral("[auth] ");
constexpr int registerNarrowGap = 14;
constexpr int registerWideGap = 10;
constexpr int registerSubmitHeight = 56;
constexpr int registerSpinnerSize = 18;
// These three limits feed both the fields' live limits and the too-long check at submit, so the
// two stay in step.
constexpr int registerNameLimit = 255;
constexpr int registerEmailLimit = 254;
constexpr int registerPhoneLimit = 32;

AppTextField* registerInlineField(const QString& key, QWidget* parent) {
  AppTextFieldOptions options;
  options.inlineLabel = true;
  auto* field = new AppTextField(parent, options);
  field->setObjectName(key);
  field->setCornerRadius(14);
  return field;
}

AppPasswordField* registerPasswordField(const QString& key, QWidget* parent) {
  auto* field = new AppPasswordField(parent, {.inlineLabel = true});
  field->setObjectName(key);
  field->setCornerRadius(14);
  return field;
}

// Throws when no provider container surrounds the view. The coroutines call this inside their try
// blocks, so the error ends up in fail() like a failed request.
std::shared_ptr<SessionController> registerSessionOf(const QWidget* view) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  if (!container) throw std::logic_error("RegisterScreen: outside a provider scope");
  return container->read(sessionControllerProvider);
}

std::shared_ptr<AuthApi> registerAuthApiOf(const QWidget* view) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  if (!container) throw std::logic_error("RegisterScreen: outside a provider scope");
  return container->read(authApiProvider);
}

}  // namespace

// The order matters: buildForm needs layout_ for its parent widget and openLink_ for the consent
// links, while retranslate() and updateView() dereference the widgets that buildForm creates.
RegisterScreen::RegisterScreen(LinkOpener openLink, QWidget* parent)
    : AuthScreen(parent), openLink_(std::move(openLink)) {
  setObjectName(QStringLiteral("register-screen"));
  // Qt no longer erases the background before a paint, so the painting has to cover the whole
  // area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* outer = makeColumn(this);
  layout_ = new LoginLayout(this);
  outer->addWidget(layout_);
  layout_->setForm(buildForm(layout_->formParent()));
  retranslate();
  applyLayout();
  updateView();
}

RegisterScreen::~RegisterScreen() = default;

// Creates the widgets with empty texts, which retranslate() fills in later, and stores them in the
// members the other methods use. The parent widgets own them.
QWidget* RegisterScreen::buildForm(QWidget* parent) {
  auto* form = new QWidget(parent);
  form->setObjectName(QStringLiteral("register-form"));
  auto* column = makeColumn(form, registerNarrowGap);
  formColumn_ = column;

  auto* heading = makeColumn(nullptr, 6);
  title_ = new PlainLabel({}, appFont(22, 700), palette::text, form);
  title_->setObjectName(QStringLiteral("register-title"));
  heading->addWidget(title_);
  subtitle_ = new PlainLabel({}, appFont(13), palette::mutedText, form);
  subtitle_->setWordWrap(true);
  heading->addWidget(subtitle_);
  column->addLayout(heading);
  column->addSpacing(4);

  name_ = registerInlineField(QStringLiteral("register-name"), form);
  name_->setLiveCharLimit(registerNameLimit);
  column->addWidget(name_);
  email_ = registerInlineField(QStringLiteral("register-email"), form);
  email_->setKeyboardType(KeyboardType::email);
  email_->setLiveCharLimit(registerEmailLimit);
  column->addWidget(email_);
  phone_ = registerInlineField(QStringLiteral("register-phone"), form);
  phone_->setKeyboardType(KeyboardType::phone);
  // Typing or pasting "09-12 34" leaves "0912 34": the hyphen is dropped, the space is kept.
  phone_->setInputFormatters({std::make_shared<AllowedCharactersFormatter>(QString::fromLatin1(phoneCharacters))});
  phone_->setLiveCharLimit(registerPhoneLimit);
  column->addWidget(phone_);
  password_ = registerPasswordField(QStringLiteral("register-password"), form);
  column->addWidget(password_);
  confirm_ = registerPasswordField(QStringLiteral("register-confirm"), form);
  column->addWidget(confirm_);

  // "Next" moves on through the fields; Enter on the confirmation submits a complete form.
  connect(name_, &AppTextField::submitted, this, [this] { email_->lineEdit()->setFocus(); });
  connect(email_, &AppTextField::submitted, this, [this] { phone_->lineEdit()->setFocus(); });
  connect(phone_, &AppTextField::submitted, this, [this] { password_->lineEdit()->setFocus(); });
  connect(password_, &AppPasswordField::submitted, this, [this] { confirm_->lineEdit()->setFocus(); });
  // Enter does not pass through the submit button, so the condition that enables the button is
  // tested here again.
  connect(confirm_, &AppPasswordField::submitted, this, [this] {
    if (!busy_ && isComplete()) platform::spawn(submitRegistration(), registerTag);
  });
  // updateView() also touches the consents, banner and buttons created further down, so no field
  // may report a change before buildForm has finished.
  for (AppTextField* field : {name_, email_, phone_})
    connect(field, &AppTextField::changed, this, &RegisterScreen::updateView);
  for (AppPasswordField* field : {password_, confirm_}) {
    connect(field, &AppPasswordField::changed, this, &RegisterScreen::updateView);
  }

  // Each callback pairs its own new value with the stored value of the other box, because
  // onConsentChanged takes both.
  consents_ = new ConsentChecks({.onTermsChanged = [this](bool value) { onConsentChanged(value, privacyAccepted_); },
                                 .onPrivacyChanged = [this](bool value) { onConsentChanged(termsAccepted_, value); },
                                 .openLink = openLink_,
                                 .termsKey = QStringLiteral("consent-terms"),
                                 .privacyKey = QStringLiteral("consent-privacy"),
                                 .readTermsKey = QStringLiteral("consent-read-terms"),
                                 .readPrivacyKey = QStringLiteral("consent-read-privacy")},
                                form);
  column->addWidget(consents_);

  errorBar_ = new FormErrorBanner({}, form);
  errorBar_->setObjectName(QStringLiteral("register-error"));
  column->addWidget(errorBar_);

  submit_ = new GradientButton({}, form);
  submit_->setObjectName(QStringLiteral("register-submit"));
  submit_->setFixedHeight(registerSubmitHeight);
  submit_->setOnPressed([this] { platform::spawn(submitRegistration(), registerTag); });
  column->addWidget(submit_);
  hint_ = new SubmitHint({}, Qt::AlignHCenter, QStringLiteral("register-submit-hint"), form);
  column->addWidget(hint_);

  // The Google callback returns the task to OAuthButtons, whereas the Apple callback below starts
  // its task itself with spawn.
  OAuthButtonsOptions oauth{
      .roundStyle = true,
      .showDivider = true,
      .onIdToken = [this](QString idToken) { return startOAuthSignUp(OAuthProvider::google, std::move(idToken)); },
      .onError = [this](std::exception_ptr failure) { fail(failure); },
  };
  // The Apple button joins the round row only where the platform offers Apple sign-in.
  if (isAppleSignInSupported()) {
    oauth.extraRoundButton = [this](QWidget* parent) {
      apple_ = new AppleSignInButton(
          {.onIdToken =
               [this](QString idToken, QString name) {
                 platform::spawn(startOAuthSignUp(OAuthProvider::apple, std::move(idToken), std::move(name)),
                                 registerTag);
               },
           .onError = [this](std::exception_ptr failure) { fail(failure); }},
          parent);
      return apple_;
    };
  }
  oauth_ = new OAuthButtons(std::move(oauth), form);
  column->addWidget(oauth_);

  column->addSpacing(8);
  goLogin_ = new TextLinkButton({}, form);
  goLogin_->setObjectName(QStringLiteral("register-go-login"));
  connect(goLogin_, &TextLinkButton::clicked, this, [this] { go(QStringLiteral("/login")); });
  column->addWidget(goLogin_, 0, Qt::AlignHCenter);
  column->addStretch();
  return form;
}

// Tests presence only, to enable the button. Passwords are not trimmed, so spaces count as input.
// Format, length and equality wait for submitRegistration: with the password "abc" the form is
// complete, and submitting it answers passwordTooShort.
bool RegisterScreen::isComplete() const {
  return !name_->text().trimmed().isEmpty() && !email_->text().trimmed().isEmpty() &&
         !phone_->text().trimmed().isEmpty() && !password_->text().isEmpty() && !confirm_->text().isEmpty() &&
         termsAccepted_ && privacyAccepted_;
}

// ---- what the form runs -----------------------------------------------------------------------

void RegisterScreen::setError(std::optional<QString> text) {
  errorText_ = std::move(text);
  updateView();
}

// The raw description goes to the debug log only; the user sees the text that registerErrorMessage
// chooses.
void RegisterScreen::fail(const std::exception_ptr& failure) {
  debugLog("[auth] ", QStringLiteral("đăng ký không thành: ") + platform::describeError(failure));
  setError(registerErrorMessage(failure, l10nOf(this)));
}

void RegisterScreen::onConsentChanged(bool terms, bool privacy) {
  termsAccepted_ = terms;
  privacyAccepted_ = privacy;
  // With one box ticked the consent error stays; the second tick clears the mark and the banner
  // together.
  if (terms && privacy && consentError_) {
    consentError_ = false;
    errorText_.reset();
  }
  updateView();
}

// The local checks run one after another and the first that fails ends the attempt, so the banner
// shows one problem at a time and no code is requested for a form that cannot be sent.
QCoro::Task<> RegisterScreen::submitRegistration() {
  if (busy_) co_return;
  const AppLocalizations& texts = l10nOf(this);
  // These are copies taken before the first wait, so the account is created with the very address
  // that was verified, whatever the fields hold by then. The password is kept exactly as typed.
  const QString name = name_->text().trimmed();
  const QString email = email_->text().trimmed();
  const QString phone = phone_->text().trimmed();
  const QString password = password_->text();
  if (name.isEmpty()) co_return setError(texts.text(register_texts::nameRequired));
  if (const std::optional<TextPair> problem = emailProblem(email)) co_return setError(texts.text(*problem));
  if (!isPasswordLongEnough(password)) co_return setError(texts.text(register_texts::passwordTooShort));
  if (isPasswordTooLong(password)) co_return setError(texts.text(register_texts::passwordTooLong));
  if (confirm_->text() != password) co_return setError(texts.text(register_texts::passwordsDiffer));
  if (phone.isEmpty()) co_return setError(texts.text(register_texts::phoneRequired));
  if (std::optional<QString> tooLong = firstTooLongError(
          texts, {{name, registerNameLimit}, {email, registerEmailLimit}, {phone, registerPhoneLimit}})) {
    co_return setError(*tooLong);
  }
  if (!termsAccepted_ || !privacyAccepted_) {
    consentError_ = true;
    co_return setError(texts.text(register_texts::consentRequired));
  }

  // Verification can take as long as the user needs, and the screen may be gone afterwards. An
  // unverified address ends the attempt without setting an error here.
  const QPointer<RegisterScreen> self(this);
  QCoro::Task<bool> verifying = ensureEmailVerified(this, email);
  const bool verified = co_await std::move(verifying);
  if (!self || !verified) co_return;

  setBusy(true);
  // setBusy has already redrawn with the old error, so the second updateView() is what hides the
  // banner.
  errorText_.reset();
  updateView();
  // The failure is only stored in the catch block, because fail() uses members and the screen must
  // first be known to exist.
  std::exception_ptr failure;
  try {
    const std::shared_ptr<SessionController> session = registerSessionOf(this);
    QCoro::Task<> registering = session->registerWorker(name, email, password, phone, termsAccepted_, privacyAccepted_);
    co_await std::move(registering);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  setBusy(false);
  if (!failure) {
    go(QStringLiteral("/no-store"));  // may take the screen down: nothing after it
    co_return;
  }
  fail(failure);
}

// Serves both providers. The ID token is used twice when the account exists: to ask about it and
// then to sign in. busy_ stays set until the finishing dialog has closed, so the form behind it
// cannot start a second sign-up.
QCoro::Task<> RegisterScreen::startOAuthSignUp(OAuthProvider provider, QString idToken, QString name) {
  if (busy_) co_return;
  const QPointer<RegisterScreen> self(this);
  setBusy(true);
  errorText_.reset();
  // Starting with a provider does not require the form's consents; their current ticks are handed
  // to the dialog as its initial values.
  consentError_ = false;
  updateView();
  std::exception_ptr failure;
  bool established = false;
  try {
    const std::shared_ptr<AuthApi> api = registerAuthApiOf(this);
    QCoro::Task<OAuthStartResult> starting = api->postOAuthStart(provider, idToken);
    const OAuthStartResult start = co_await std::move(starting);
    if (!self) co_return;
    if (start.exists) {
      // Signed in, the router's redirect leaves this screen.
      const std::shared_ptr<SessionController> session = registerSessionOf(this);
      QCoro::Task<> signingIn = session->signInWithOAuth(provider, idToken);
      co_await std::move(signingIn);
    } else {
      // The name typed in the form wins, then the one from the server's reply, then the one that
      // came with the token. Each is trimmed first, so a field holding only spaces counts as
      // empty.
      QString initialName = name_->text().trimmed();
      if (initialName.isEmpty()) initialName = start.name.trimmed();
      if (initialName.isEmpty()) initialName = name.trimmed();
      QCoro::Task<std::optional<OAuthSignUpOutcome>> finishing =
          showFinishOAuthSignUp(this, provider, start, initialName, termsAccepted_, privacyAccepted_, openLink_);
      // No outcome means the dialog was cancelled: neither failure nor established is set, and the
      // form simply becomes usable again.
      std::optional<OAuthSignUpOutcome> outcome = co_await std::move(finishing);
      if (!self) co_return;
      if (outcome) {
        if (auto* done = std::get_if<OAuthSignUpDone>(&*outcome)) {
          const std::shared_ptr<SessionController> session = registerSessionOf(this);
          QCoro::Task<> establishing = session->establishSession(done->result);
          co_await std::move(establishing);
          established = true;
        } else {
          // Anything but OAuthSignUpDone is taken to be OAuthSignUpFailed; if the variant gained a
          // third alternative, std::get would throw into the catch below.
          failure = std::get<OAuthSignUpFailed>(*outcome).failure;
        }
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // Busy is cleared before the result is shown, and go() comes last because it may destroy the
  // screen.
  setBusy(false);
  if (failure) fail(failure);
  if (established) go(QStringLiteral("/no-store"));
}

void RegisterScreen::setBusy(bool busy) {
  busy_ = busy;
  updateView();
}

void RegisterScreen::go(const QString& location) {
  // Without a router around the screen the request is dropped.
  if (platform::Router* router = platform::Router::of(this)) router->go(location);
}

// ---- layout -------------------------------------------------------------------------------------

void RegisterScreen::setWideLayout(bool wide) {
  // Only fonts, spacing, fill and divider change. The widgets themselves stay, so the switch keeps
  // the text already typed.
  layout_->setWide(wide);
  title_->setFont(appFont(wide ? 20 : 22, 700));
  formColumn_->setSpacing(wide ? registerWideGap : registerNarrowGap);
  // The wide layout's fields stay unfilled on the card.
  const std::optional<QColor> fill = wide ? std::nullopt : std::optional<QColor>(QColor::fromRgb(palette::canvas));
  for (AppTextField* field : {name_, email_, phone_}) field->setFillColor(fill);
  password_->setFillColor(fill);
  confirm_->setFillColor(fill);
  oauth_->setShowDivider(!wide);
}

// ---- state on screen ----------------------------------------------------------------------------

void RegisterScreen::changeEvent(QEvent* event) {
  AuthScreen::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void RegisterScreen::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  title_->setText(texts.text(register_texts::title));
  subtitle_->setText(texts.text(register_texts::subtitle));
  name_->setLabel(texts.text(register_texts::fullNameLabel));
  email_->setLabel(texts.text(register_texts::emailLabel));
  phone_->setLabel(texts.text(register_texts::phoneLabel));
  password_->setLabel(texts.text(register_texts::passwordLabel));
  confirm_->setLabel(texts.text(register_texts::confirmLabel));
  submit_->setText(texts.text(register_texts::submit));
  hint_->setText(texts.text(register_texts::submitHint));
  goLogin_->setText(texts.text(register_texts::goLogin));
}

void RegisterScreen::updateView() {
  // Safe to repeat, since it derives everything from the members and fields. Idle and complete
  // enables the button and hides the hint; idle and incomplete does the reverse; busy disables the
  // button, shows the spinner and hides the hint.
  const bool idle = !busy_;
  // The fields have two different classes, so the list needs the common base type spelled out.
  for (QWidget* field : std::initializer_list<QWidget*>{name_, email_, phone_, password_, confirm_}) {
    field->setEnabled(idle);
  }
  // The flags in this class are the source of the ticks; the boxes are set from them on each
  // redraw.
  consents_->setValues(termsAccepted_, privacyAccepted_);
  consents_->setError(consentError_);
  consents_->setBoxesEnabled(idle);
  errorBar_->setVisible(errorText_.has_value());
  if (errorText_) errorBar_->setText(*errorText_);
  const bool complete = isComplete();
  submit_->setEnabled(idle && complete);
  showSpinnerWhileBusy(submit_, busy_, registerSpinnerSize, QStringLiteral("register-submit-spinner"));
  hint_->setVisible(idle && !complete);
  oauth_->setButtonsEnabled(idle);
  goLogin_->setEnabled(idle);
}

}  // namespace corvel
