/*
 * Builds the sign-in form and redraws it from a state that its owner passes in. The constructor
 * creates each widget once, in the order they appear from top to bottom, and turns user actions
 * into signals. The owner answers those by calling showState(), which sets visibility, messages
 * and enabled flags together. setWide() changes only the look, and retranslate() only the fixed
 * texts. The form itself signs nobody in, apart from the biometric buttons, which run their own
 * action and report failures through it.
 */
#include "app/auth/login/login_form.h"

#include "app/auth/login/biometric_buttons.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/login_errors.h"
#include "app/auth/login/login_texts.h"
#include "app/auth/login/oauth_buttons.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/login/support_contact_card.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/gradient_button.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/shake_x.h"
#include "app/ui/text_link_button.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvel {
namespace {

constexpr int narrowFieldGap = 14;
constexpr int wideFieldGap = 10;
constexpr int submitHeight = 56;
constexpr int spinnerSize = 18;

// Labels and link buttons start empty; retranslate() or showState() gives them their text.
PlainLabel* formLabel(const QString& key, const QFont& font, QRgb color, QWidget* parent) {
  auto* label = new PlainLabel({}, font, color, parent);
  label->setObjectName(key);
  return label;
}

TextLinkButton* textButton(const QString& key, QWidget* parent) {
  auto* button = new TextLinkButton({}, parent);
  button->setObjectName(key);
  return button;
}

}  // namespace

// Nothing here hides the rows that depend on the state, such as the error banner, so showState()
// has to run before the form is seen. The column's spacing likewise comes from setWide().
LoginForm::LoginForm(bool rememberChecked, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("login-form"));
  auto* form = makeColumn(this);

  auto* heading = makeColumn(nullptr, 6);
  title_ = formLabel(QStringLiteral("login-title"), appFont(22, 700), palette::text, this);
  heading->addWidget(title_);
  subtitle_ = formLabel(QStringLiteral("login-subtitle"), appFont(13), palette::mutedText, this);
  heading->addWidget(subtitle_);
  form->addLayout(heading);
  form->addSpacing(4);

  greetingRow_ = new QWidget(this);
  auto* greetingLayout = new QHBoxLayout(greetingRow_);
  greetingLayout->setContentsMargins(0, 0, 0, 0);
  greeting_ = formLabel(QStringLiteral("login-xin-chao"), appFont(15, 700), palette::text, greetingRow_);
  greetingLayout->addWidget(greeting_, 1);
  useAnother_ = textButton(QStringLiteral("login-dung-tai-khoan-khac"), greetingRow_);
  greetingLayout->addWidget(useAnother_, 0, Qt::AlignVCenter);
  connect(useAnother_, &QPushButton::clicked, this, &LoginForm::useAnotherAccountRequested);
  form->addWidget(greetingRow_);

  AppTextFieldOptions emailOptions;
  emailOptions.inlineLabel = true;
  email_ = new AppTextField(this, emailOptions);
  email_->setObjectName(QStringLiteral("login-email"));
  email_->setKeyboardType(KeyboardType::email);
  email_->setCornerRadius(14);
  form->addWidget(email_);
  // Typing only emits edited(). The submit button and its hint are worked out in showState(), so
  // the owner has to call that on each edit to keep them current.
  connect(email_, &AppTextField::changed, this, &LoginForm::edited);

  // Only the password field is inside the shaking wrapper, so the rest of the form stays still.
  shake_ = new ShakeX(this);
  shake_->setObjectName(QStringLiteral("login-rung-mat-khau"));
  password_ = new AppPasswordField(shake_, {.inlineLabel = true});
  password_->setObjectName(QStringLiteral("login-password"));
  password_->setCornerRadius(14);
  shake_->setChild(password_);
  form->addWidget(shake_);
  connect(password_, &AppPasswordField::changed, this, &LoginForm::edited);
  // "Next" on the e-mail field moves on to the password.
  connect(email_, &AppTextField::submitted, this, [this] { password_->lineEdit()->setFocus(); });
  connect(password_, &AppPasswordField::submitted, this, [this] {
    // Enter in the field bypasses the submit button, so the conditions that disable the button are
    // tested again here. Without them a second sign-in could start while one is running.
    if (!busy_ && isFilled()) Q_EMIT submitRequested();
  });

  remember_ = new QCheckBox(this);
  remember_->setObjectName(QStringLiteral("login-ghi-nho"));
  remember_->setFont(appFont(14));
  remember_->setChecked(rememberChecked);
  form->addWidget(remember_);

  reasonBar_ = new InfoBar(InfoBarSeverity::warning, this);
  reasonBar_->setObjectName(QStringLiteral("login-forced-logout-reason"));
  form->addWidget(reasonBar_);
  // A separate card from errorSupport_: this one belongs to the sign-out reason, the other to a
  // failed sign-in, and each sits below its own message.
  reasonSupport_ = new SupportContactCard(this);
  form->addWidget(reasonSupport_);

  throttledBar_ = new InfoBar(InfoBarSeverity::warning, this);
  throttledBar_->setObjectName(QStringLiteral("login-throttled"));
  form->addWidget(throttledBar_);
  throttledReset_ = textButton(QStringLiteral("login-throttled-reset"), this);
  connect(throttledReset_, &QPushButton::clicked, this, &LoginForm::forgotPasswordRequested);
  form->addWidget(throttledReset_, 0, Qt::AlignLeft);
  errorBar_ = new FormErrorBanner({}, this);
  errorBar_->setObjectName(QStringLiteral("login-error"));
  form->addWidget(errorBar_);
  errorSupport_ = new SupportContactCard(this);
  form->addWidget(errorSupport_);
  notLinkedRegister_ = textButton(QStringLiteral("login-not-linked-register"), this);
  connect(notLinkedRegister_, &QPushButton::clicked, this, &LoginForm::registerRequested);
  form->addWidget(notLinkedRegister_, 0, Qt::AlignLeft);

  forgot_ = textButton(QStringLiteral("login-quen-mat-khau"), this);
  connect(forgot_, &QPushButton::clicked, this, &LoginForm::forgotPasswordRequested);
  form->addWidget(forgot_, 0, Qt::AlignRight);

  submit_ = new GradientButton({}, this);
  submit_->setObjectName(QStringLiteral("login-submit"));
  submit_->setFixedHeight(submitHeight);
  // Needs no test of its own, since showState() disables the button while busy or not filled.
  submit_->setOnPressed([this] { Q_EMIT submitRequested(); });
  form->addWidget(submit_);
  hint_ = new SubmitHint({}, Qt::AlignHCenter, QStringLiteral("login-submit-hint"), this);
  form->addWidget(hint_);

  // No Apple button on the desktop. The screen signs in with the token; its busy state disables the
  // buttons meanwhile.
  oauth_ = new OAuthButtons({.roundStyle = true,
                             .showDivider = true,
                             .onIdToken = [this](QString idToken) { return emitGoogleIdToken(std::move(idToken)); },
                             .onError = [this](std::exception_ptr failure) { Q_EMIT failed(std::move(failure)); }},
                            this);
  form->addWidget(oauth_);

  biometricUnlock_ = new BiometricUnlockButton(this);
  form->addWidget(biometricUnlock_);
  biometricSignIn_ =
      new BiometricSignInButton({.rememberAccount = rememberChecked,
                                 .onError = [this](std::exception_ptr failure) { Q_EMIT failed(std::move(failure)); },
                                 .onKeyExpired = [this] { Q_EMIT biometricKeyExpired(); }},
                                this);
  form->addWidget(biometricSignIn_);
  // Connected only now because the slot uses biometricSignIn_. The initial setChecked() came
  // earlier and so emits no rememberToggled(); the biometric button got the same starting value
  // through its options.
  connect(remember_, &QCheckBox::toggled, this, [this](bool checked) {
    biometricSignIn_->setRememberAccount(checked);
    Q_EMIT rememberToggled(checked);
  });

  form->addSpacing(8);
  goRegister_ = textButton(QStringLiteral("login-go-register"), this);
  connect(goRegister_, &QPushButton::clicked, this, &LoginForm::registerRequested);
  form->addWidget(goRegister_, 0, Qt::AlignHCenter);
  closingLine_ = formLabel(QStringLiteral("login-closing-line"), appFont(12), palette::mutedText, this);
  closingLine_->setAlignment(Qt::AlignHCenter);
  form->addWidget(closingLine_);
  form->addStretch();

  // Comes last because it writes to widgets created all through the constructor.
  retranslate();
}

// Fits a signal into the task that onIdToken has to return. It ends as soon as the signal has been
// emitted, so its end does not mean that the sign-in is finished.
QCoro::Task<> LoginForm::emitGoogleIdToken(QString idToken) {
  Q_EMIT googleIdTokenReceived(std::move(idToken));
  co_return;
}

// Spaces around the e-mail are dropped, while the password is returned exactly as typed because a
// space may be part of it.
QString LoginForm::email() const { return email_->text().trimmed(); }

QString LoginForm::password() const { return password_->text(); }

void LoginForm::setEmailIfEmpty(const QString& email) {
  // A field holding only spaces counts as empty; anything else the user typed is kept.
  if (email_->text().trimmed().isEmpty()) email_->setText(email);
}

void LoginForm::clearCredentials() {
  email_->setText({});
  password_->setText({});
}

void LoginForm::shakePassword(int count) { shake_->setTrigger(count); }

void LoginForm::setWide(bool wide) {
  title_->setFont(appFont(wide ? 20 : 22, 700));
  // Affects the outer column only; the title and subtitle keep their own gap of 6.
  layout()->setSpacing(wide ? wideFieldGap : narrowFieldGap);
  // The narrow layout gives both fields the canvas colour, the wide one passes no colour.
  const std::optional<QColor> fill = wide ? std::nullopt : std::optional<QColor>(QColor::fromRgb(palette::canvas));
  email_->setFillColor(fill);
  password_->setFillColor(fill);
  oauth_->setShowDivider(!wide);
  closingLine_->setVisible(!wide);
}

void LoginForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

// The greeting and the banner messages depend on the state and are missing here: they take a new
// language when showState() next runs.
void LoginForm::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  title_->setText(texts.text(login_texts::title));
  subtitle_->setText(texts.text(login_texts::subtitle));
  useAnother_->setText(texts.text(login_texts::useAnotherAccount));
  email_->setLabel(texts.text(login_texts::emailLabel));
  password_->setLabel(texts.text(login_texts::passwordLabel));
  remember_->setText(texts.text(login_texts::rememberAccount));
  throttledBar_->setTitle(texts.text(login_texts::throttledTitle));
  throttledReset_->setText(texts.text(login_texts::resetPassword));
  notLinkedRegister_->setText(texts.text(login_texts::createAccount));
  forgot_->setText(texts.text(login_texts::forgotPassword));
  submit_->setText(texts.text(login_texts::submit));
  hint_->setText(texts.text(login_texts::submitHint));
  goRegister_->setText(texts.text(login_texts::goRegister));
  closingLine_->setText(texts.text(login_texts::closingLine));
}

// Derives everything from the given state and the two fields, so it can be called after any
// change, and repeated with the same state.
void LoginForm::showState(const LoginFormState& state) {
  const AppLocalizations& texts = l10nOf(this);
  // Kept as a member because the password field's Enter handler reads it between calls.
  busy_ = state.busy;
  const bool idle = !busy_;

  greetingRow_->setVisible(state.remembered.has_value());
  if (state.remembered) greeting_->setText(texts.text(login_texts::greeting) + state.remembered->displayName());
  useAnother_->setEnabled(idle);
  remember_->setEnabled(idle);

  const std::optional<QString>& reasonCode = state.signOutReasonCode;
  // A current error suppresses the older sign-out reason, so the two messages never show together.
  // A code without a text gives none, and the bar is hidden.
  const std::optional<QString> reason = state.errorText ? std::nullopt : signOutReasonMessage(reasonCode, texts);
  reasonBar_->setVisible(reason.has_value());
  if (reason) reasonBar_->setMessage(*reason);
  reasonSupport_->setVisible(reason && reasonCode == QStringLiteral("ACCOUNT_LOCKED"));

  const bool hasError = state.errorText.has_value();
  // With an error text, the throttled flag picks the place: true shows the warning bar and the
  // reset link, false shows the error banner. Without an error text all three are hidden, whatever
  // the flag says.
  throttledBar_->setVisible(hasError && state.throttled);
  throttledReset_->setVisible(hasError && state.throttled);
  errorBar_->setVisible(hasError && !state.throttled);
  if (hasError) {
    // Both receive the text although only one is visible. With no error they keep their old text
    // while hidden.
    throttledBar_->setMessage(*state.errorText);
    errorBar_->setText(*state.errorText);
  }
  errorSupport_->setVisible(hasError && state.showSupportCard);
  notLinkedRegister_->setVisible(hasError && state.showCreateAccount);
  throttledReset_->setEnabled(idle);
  notLinkedRegister_->setEnabled(idle);
  forgot_->setEnabled(idle);

  const bool filled = isFilled();
  submit_->setEnabled(idle && filled);
  // The state can be shown many times during one sign-in. Testing for an existing child means that
  // a spinner is added only on the first busy call, and is removed once on the first idle one.
  if (busy_ && !submit_->label()->child()) {
    auto* spinner = new ProgressRing(spinnerSize, 2);
    spinner->setObjectName(QStringLiteral("login-submit-spinner"));
    spinner->setColor(QColor::fromRgb(palette::onAccent));
    submit_->setChild(spinner);
  } else if (!busy_ && submit_->label()->child()) {
    submit_->setChild(nullptr);
  }
  // Explains a button that is disabled for lack of input. While busy it stays hidden even if a
  // field is empty, because input is then not what the user is waiting for.
  hint_->setVisible(idle && !filled);

  oauth_->setButtonsEnabled(idle);
  biometricUnlock_->setVisible(state.biometricUnlockAvailable);
  biometricSignIn_->setVisible(state.biometricSignInAvailable);
  // Sets the flag of the whole widget. A button whose own action still runs stays disabled inside
  // it, even when the form is idle again.
  biometricUnlock_->setEnabled(idle);
  biometricSignIn_->setEnabled(idle);
  goRegister_->setEnabled(idle);
}

}  // namespace corvel
