#include "app/auth/login/login_screen.h"

#include "app/auth/login/auth_brand_header.h"
#include "app/auth/login/biometric_availability.h"
#include "app/auth/login/biometric_buttons.h"
#include "app/auth/login/form_error_banner.h"
#include "app/auth/login/login_errors.h"
#include "app/auth/login/login_texts.h"
#include "app/auth/login/oauth_buttons.h"
#include "app/auth/open_forgot_password.h"
#include "app/auth/login/submit_hint.h"
#include "app/auth/login/support_contact_card.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/log/debug_log.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/button_label.h"
#include "app/ui/form_factor.h"
#include "app/ui/gradient_button.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"
#include "app/ui/shake_x.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString authTag = QStringLiteral("[auth] ");

constexpr QRgb gradientTop = 0xFF0A6E74;
constexpr QRgb gradientBottom = 0xFF045A61;
constexpr int narrowFormWidth = 400;
constexpr int wideColumnWidth = 460;
constexpr int sheetRadius = 28;
constexpr int cardRadius = 20;
constexpr int narrowHeaderTop = 60;
constexpr int narrowHeaderGap = 32;
constexpr int wideHeaderGap = 24;
constexpr int narrowFieldGap = 14;
constexpr int wideFieldGap = 10;
constexpr int submitHeight = 56;
constexpr int spinnerSize = 18;

QLabel* plainLabel(const QString& key, const QFont& font, QRgb color, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  QPalette colors = label->palette();
  colors.setColor(QPalette::WindowText, QColor::fromRgb(color));
  label->setPalette(colors);
  return label;
}

QPushButton* textButton(const QString& key, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(key);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(appFont(14, 600));
  button->setStyleSheet(QStringLiteral(
      "QPushButton { color: #067A82; background: transparent; border: none; padding: 6px 4px; }"
      "QPushButton:hover { color: #0B5C61; }"
      "QPushButton:disabled { color: #94A3B8; }"));
  return button;
}

}  // namespace

// The white sheet of the narrow layout (top corners rounded) or the light card of the wide one.
class LoginScreen::Panel final : public QWidget {
 public:
  explicit Panel(QWidget* parent) : QWidget(parent) {}

  void setCard(bool card) {
    card_ = card;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box(rect());
    if (card_) {
      painter.setBrush(QColor::fromRgb(palette::paleSurface));
      painter.drawRoundedRect(box, cardRadius, cardRadius);
      return;
    }
    QPainterPath sheet;
    sheet.moveTo(box.left(), box.bottom());
    sheet.lineTo(box.left(), box.top() + sheetRadius);
    sheet.arcTo(QRectF(box.left(), box.top(), 2 * sheetRadius, 2 * sheetRadius), 180, -90);
    sheet.lineTo(box.right() - sheetRadius, box.top());
    sheet.arcTo(QRectF(box.right() - 2 * sheetRadius, box.top(), 2 * sheetRadius, 2 * sheetRadius), 90, -90);
    sheet.lineTo(box.right(), box.bottom());
    sheet.closeSubpath();
    painter.fillPath(sheet, QColor::fromRgb(palette::white));
  }

 private:
  bool card_ = false;
};

LoginScreen::LoginScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), consumer_(container, this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("login-screen"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  build();
}

LoginScreen::~LoginScreen() = default;

// Made in its parent, inside the app's scopes: the widgets take their texts as they are made.
void LoginScreen::build() {

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("login-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll_);

  auto* canvas = new QWidget;
  canvas->setObjectName(QStringLiteral("login-canvas"));
  scroll_->setWidget(canvas);  // first: the widgets below need the scope above it
  canvas->setAutoFillBackground(false);  // setWidget turned it on: the gradient shows through
  canvasLayout_ = new QVBoxLayout(canvas);
  canvasLayout_->setContentsMargins(0, 0, 0, 0);
  canvasLayout_->setSpacing(0);

  column_ = new QWidget(canvas);
  column_->setObjectName(QStringLiteral("login-column"));
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  header_ = new AuthBrandHeader(false, column_);
  columnLayout->addWidget(header_);
  columnLayout->addSpacing(narrowHeaderGap);
  panel_ = new Panel(column_);
  panel_->setObjectName(QStringLiteral("login-panel"));
  columnLayout->addWidget(panel_, 1);

  auto* panelLayout = new QHBoxLayout(panel_);
  form_ = new QWidget(panel_);
  form_->setObjectName(QStringLiteral("login-form"));
  panelLayout->addStretch();
  panelLayout->addWidget(form_, 100);
  panelLayout->addStretch();
  formLayout_ = new QVBoxLayout(form_);
  formLayout_->setContentsMargins(0, 0, 0, 0);
  formLayout_->setSpacing(0);
  buildForm(formLayout_);

  columnRow_ = new QHBoxLayout;
  columnRow_->setContentsMargins(0, 0, 0, 0);
  columnRow_->addStretch();
  columnRow_->addWidget(column_, 100);
  columnRow_->addStretch();

  loadRememberedAccount();
  retranslate();
  applyLayout();
  updateView();
}

void LoginScreen::buildForm(QVBoxLayout* form) {
  auto* heading = new QVBoxLayout;
  heading->setSpacing(6);
  title_ = plainLabel(QStringLiteral("login-title"), appFont(22, 700), palette::ink, form_);
  heading->addWidget(title_);
  subtitle_ = plainLabel(QStringLiteral("login-subtitle"), appFont(13), palette::mutedInk, form_);
  heading->addWidget(subtitle_);
  form->addLayout(heading);
  form->addSpacing(4);

  greetingRow_ = new QWidget(form_);
  auto* greetingLayout = new QHBoxLayout(greetingRow_);
  greetingLayout->setContentsMargins(0, 0, 0, 0);
  greeting_ = plainLabel(QStringLiteral("login-xin-chao"), appFont(15, 700), palette::ink, greetingRow_);
  greetingLayout->addWidget(greeting_, 1);
  useAnother_ = textButton(QStringLiteral("login-dung-tai-khoan-khac"), greetingRow_);
  greetingLayout->addWidget(useAnother_, 0, Qt::AlignVCenter);
  connect(useAnother_, &QPushButton::clicked, this,
          [this] { platform::spawn(useAnotherAccount(), authTag); });
  form->addWidget(greetingRow_);

  AppTextFieldOptions emailOptions;
  emailOptions.inlineLabel = true;
  email_ = new AppTextField(form_, emailOptions);
  email_->setObjectName(QStringLiteral("login-email"));
  email_->setKeyboardType(KeyboardType::email);
  email_->setCornerRadius(14);
  form->addWidget(email_);
  connect(email_, &AppTextField::changed, this, [this] { updateView(); });

  shake_ = new ShakeX(form_);
  shake_->setObjectName(QStringLiteral("login-rung-mat-khau"));
  password_ = new AppPasswordField(shake_, {.inlineLabel = true});
  password_->setObjectName(QStringLiteral("login-password"));
  password_->setCornerRadius(14);
  shake_->setChild(password_);
  form->addWidget(shake_);
  connect(password_, &AppPasswordField::changed, this, [this] { updateView(); });
  // "Next" on the e-mail field moves on to the password.
  connect(email_, &AppTextField::submitted, this, [this] { password_->lineEdit()->setFocus(); });
  connect(password_, &AppPasswordField::submitted, this, [this] {
    if (busy_ || email_->text().trimmed().isEmpty() || password_->text().isEmpty()) return;
    platform::spawn(submitPasswordSignIn(), authTag);
  });

  remember_ = new QCheckBox(form_);
  remember_->setObjectName(QStringLiteral("login-ghi-nho"));
  remember_->setFont(appFont(14));
  remember_->setChecked(rememberChecked_);
  connect(remember_, &QCheckBox::toggled, this, [this](bool checked) {
    rememberChecked_ = checked;
    if (biometricSignIn_) biometricSignIn_->setRememberAccount(checked);
  });
  form->addWidget(remember_);

  reasonBar_ = new InfoBar(InfoBarSeverity::warning, form_);
  reasonBar_->setObjectName(QStringLiteral("login-forced-logout-reason"));
  form->addWidget(reasonBar_);
  reasonSupport_ = new SupportContactCard(form_);
  form->addWidget(reasonSupport_);

  throttledBar_ = new InfoBar(InfoBarSeverity::warning, form_);
  throttledBar_->setObjectName(QStringLiteral("login-throttled"));
  form->addWidget(throttledBar_);
  throttledReset_ = textButton(QStringLiteral("login-throttled-reset"), form_);
  connect(throttledReset_, &QPushButton::clicked, this, [this] { openForgotPasswordForm(); });
  form->addWidget(throttledReset_, 0, Qt::AlignLeft);
  errorBar_ = new FormErrorBanner({}, form_);
  errorBar_->setObjectName(QStringLiteral("login-error"));
  form->addWidget(errorBar_);
  errorSupport_ = new SupportContactCard(form_);
  form->addWidget(errorSupport_);
  notLinkedRegister_ = textButton(QStringLiteral("login-not-linked-register"), form_);
  connect(notLinkedRegister_, &QPushButton::clicked, this, [this] { go(QStringLiteral("/register")); });
  form->addWidget(notLinkedRegister_, 0, Qt::AlignLeft);

  forgot_ = textButton(QStringLiteral("login-quen-mat-khau"), form_);
  connect(forgot_, &QPushButton::clicked, this, [this] { openForgotPasswordForm(); });
  form->addWidget(forgot_, 0, Qt::AlignRight);

  submit_ = new GradientButton({}, form_);
  submit_->setObjectName(QStringLiteral("login-submit"));
  submit_->setFixedHeight(submitHeight);
  submit_->setOnPressed([this] { platform::spawn(submitPasswordSignIn(), authTag); });
  form->addWidget(submit_);
  hint_ = new SubmitHint({}, Qt::AlignHCenter, QStringLiteral("login-submit-hint"), form_);
  form->addWidget(hint_);

  oauth_ = new OAuthButtons(
      {.roundButtons = true,
       .showApple = false,
       .showDivider = true,
       .onGoogleIdToken = [this](QString idToken) { platform::spawn(handleGoogleIdToken(std::move(idToken)), authTag); },
       .onError = [this](std::exception_ptr failure) {
         applyLoginFailure(std::move(failure));
         updateView();
       }},
      form_);
  form->addWidget(oauth_);

  biometricUnlock_ = new BiometricUnlockButton(form_);
  form->addWidget(biometricUnlock_);
  biometricSignIn_ = new BiometricSignInButton(
      {.rememberAccount = rememberChecked_,
       .onError = [this](std::exception_ptr failure) {
         applyLoginFailure(std::move(failure));
         updateView();
       },
       .onKeyExpired = [this] {
         setLoginError(l10nOf(this).text(login_texts::biometricKeyExpired));
         updateView();
       }},
      form_);
  form->addWidget(biometricSignIn_);

  form->addSpacing(8);
  goRegister_ = textButton(QStringLiteral("login-go-register"), form_);
  connect(goRegister_, &QPushButton::clicked, this, [this] { go(QStringLiteral("/register")); });
  form->addWidget(goRegister_, 0, Qt::AlignHCenter);
  closingLine_ = plainLabel(QStringLiteral("login-closing-line"), appFont(12), palette::mutedInk, form_);
  closingLine_->setAlignment(Qt::AlignHCenter);
  form->addWidget(closingLine_);
  form->addStretch();
}

// ---- state ----------------------------------------------------------------------------------

void LoginScreen::loadRememberedAccount() {
  std::optional<RememberedAccount> account;
  try {
    account = consumer_.read(rememberedAccountStoreProvider)->readRememberedAccount();
  } catch (...) {
    debugLog("[ghi-nho] ", QStringLiteral("không có kho tài khoản đã nhớ: ") +
                               platform::describeError(std::current_exception()));
  }
  if (!account) return;
  remembered_ = account;
  if (email_->text().trimmed().isEmpty()) email_->setText(account->email);
}

void LoginScreen::setLoginError(std::optional<QString> text) {
  errorText_ = std::move(text);
  showSupportCard_ = false;
  showCreateAccount_ = false;
  throttled_ = false;
  // Once the user acts, the reason of a forced sign-out is gone for good.
  consumer_.notifier(signOutReasonProvider).set(std::nullopt);
}

void LoginScreen::applyLoginFailure(std::exception_ptr failure) {
  setLoginError(loginErrorMessage(failure, l10nOf(this)));
  showSupportCard_ = isAccountLockedError(failure);
  showCreateAccount_ = isNotLinkedError(failure);
  throttled_ = isLoginThrottled(failure);
}

QCoro::Task<> LoginScreen::submitPasswordSignIn() {
  if (busy_) co_return;
  const QString email = email_->text().trimmed();
  const QString password = password_->text();  // never trimmed
  if (email.isEmpty()) {
    setLoginError(l10nOf(this).text(login_texts::emailRequired));
    updateView();
    co_return;
  }
  if (password.isEmpty()) {
    setLoginError(l10nOf(this).text(login_texts::passwordRequired));
    updateView();
    co_return;
  }
  co_await signIn(SignInRequest{email, password, QString()});
}

QCoro::Task<> LoginScreen::handleGoogleIdToken(QString idToken) {
  if (busy_) co_return;
  co_await signIn(SignInRequest{QString(), QString(), std::move(idToken)});
}

// The one sign-in path of both ways in: busy while it runs, the account remembered when ticked,
// "/home" on success, the failure shown otherwise.
QCoro::Task<> LoginScreen::signIn(SignInRequest request) {
  const auto self = platform::guardOf(this);
  busy_ = true;
  setLoginError(std::nullopt);
  updateView();
  const bool remember = rememberChecked_;
  const bool withGoogle = !request.googleIdToken.isEmpty();
  const std::shared_ptr<SessionController> controller = consumer_.read(sessionControllerProvider);
  std::exception_ptr failure;
  try {
    if (withGoogle) {
      co_await controller->signInWithGoogle(std::move(request.googleIdToken));
    } else {
      co_await controller->signInWithPassword(std::move(request.email), std::move(request.password));
    }
    controller->rememberAccount(remember);
    // The desktop has no autofill context to close (nothing offers to store the credentials).
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  busy_ = false;
  if (!failure) {
    go(QStringLiteral("/home"));  // may take this page down: nothing after it
    co_return;
  }
  applyLoginFailure(failure);
  if (!withGoogle && isWrongCredentialsError(failure)) {
    ++wrongPasswordCount_;
    shake_->setTrigger(wrongPasswordCount_);
  }
  updateView();
}

QCoro::Task<> LoginScreen::useAnotherAccount() {
  if (busy_) co_return;
  const auto self = platform::guardOf(this);
  busy_ = true;
  updateView();
  const std::shared_ptr<SessionController> controller = consumer_.read(sessionControllerProvider);
  try {
    co_await controller->forgetAccount();
  } catch (...) {
    // Not shown: the screen forgets the account all the same.
    debugLog("[auth] ", QStringLiteral("quên tài khoản hỏng: ") + platform::describeError(std::current_exception()));
  }
  if (!self) co_return;
  busy_ = false;
  remembered_.reset();
  setLoginError(std::nullopt);
  email_->setText({});
  password_->setText({});
  consumer_.invalidate(rememberedAccountProvider);
  consumer_.invalidate(biometricSignInAvailableProvider);
  consumer_.invalidate(biometricUnlockAvailableProvider);
  updateView();
}

void LoginScreen::openForgotPasswordForm() {
  // The form's result does not matter here.
  platform::spawn(openForgotPassword(this, email_->text().trimmed()), authTag);
}

void LoginScreen::go(const QString& location) {
  if (platform::Router* router = platform::Router::of(this)) router->go(location);
}

// ---- layout ---------------------------------------------------------------------------------

void LoginScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void LoginScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWidget* top = window();
  if (top != this && top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    top->installEventFilter(this);
  }
  applyLayout();
}

bool LoginScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) applyLayout();
  return QWidget::eventFilter(watched, event);
}

void LoginScreen::applyLayout() {
  const bool wide = screenWidth(this) >= wideBreakpoint;
  if (layoutKnown_ && wide == wide_) return;
  layoutKnown_ = true;
  wide_ = wide;

  // The canvas: the column centred across, and in the wide layout a little above the middle.
  while (canvasLayout_->count() > 0) {
    QLayoutItem* item = canvasLayout_->takeAt(0);
    if (item->layout() == columnRow_) continue;
    delete item;
  }
  if (wide_) {
    canvasLayout_->addStretch(2);
    canvasLayout_->addLayout(columnRow_);
    canvasLayout_->addStretch(3);
    canvasLayout_->setContentsMargins(24, 32, 24, 32);
    canvasLayout_->setStretchFactor(columnRow_, 0);
    column_->setMaximumWidth(wideColumnWidth);
  } else {
    canvasLayout_->addSpacing(narrowHeaderTop);
    canvasLayout_->addLayout(columnRow_, 1);
    canvasLayout_->setContentsMargins(0, 0, 0, 0);
    column_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  header_->setCompact(wide_);
  auto* columnLayout = static_cast<QVBoxLayout*>(column_->layout());
  if (QLayoutItem* gap = columnLayout->itemAt(1); gap && gap->spacerItem()) {
    gap->spacerItem()->changeSize(0, wide_ ? wideHeaderGap : narrowHeaderGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  columnLayout->setStretchFactor(panel_, wide_ ? 0 : 1);
  panel_->setCard(wide_);
  panel_->layout()->setContentsMargins(wide_ ? QMargins(28, 28, 28, 28) : QMargins(24, 28, 24, 32));
  form_->setMaximumWidth(wide_ ? QWIDGETSIZE_MAX : narrowFormWidth);
  panel_->setSizePolicy(QSizePolicy::Preferred, wide_ ? QSizePolicy::Maximum : QSizePolicy::Expanding);

  title_->setFont(appFont(wide_ ? 20 : 22, 700));
  formLayout_->setSpacing(wide_ ? wideFieldGap : narrowFieldGap);
  const std::optional<QColor> fill =
      wide_ ? std::nullopt : std::optional<QColor>(QColor::fromRgb(palette::paleSurface));
  email_->setFillColor(fill);
  password_->setFillColor(fill);
  oauth_->setShowDivider(!wide_);
  closingLine_->setVisible(!wide_);
  canvasLayout_->invalidate();
  update();
}

void LoginScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor::fromRgb(gradientTop));
  gradient.setColorAt(1, QColor::fromRgb(gradientBottom));
  painter.fillRect(rect(), gradient);
}

// ---- texts and state on screen ----------------------------------------------------------------

void LoginScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    retranslate();
    updateView();
  }
}

void LoginScreen::retranslate() {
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

void LoginScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  const bool idle = !busy_;

  greetingRow_->setVisible(remembered_.has_value());
  if (remembered_) greeting_->setText(texts.text(login_texts::greeting) + remembered_->displayName());
  useAnother_->setEnabled(idle);
  remember_->setEnabled(idle);

  const std::optional<QString> reasonCode = consumer_.watch(signOutReasonProvider);
  const std::optional<QString> reason = errorText_ ? std::nullopt : signOutReasonMessage(reasonCode, texts);
  reasonBar_->setVisible(reason.has_value());
  if (reason) reasonBar_->setMessage(*reason);
  reasonSupport_->setVisible(reason && reasonCode == QStringLiteral("ACCOUNT_LOCKED"));

  const bool hasError = errorText_.has_value();
  throttledBar_->setVisible(hasError && throttled_);
  throttledReset_->setVisible(hasError && throttled_);
  errorBar_->setVisible(hasError && !throttled_);
  if (hasError) {
    throttledBar_->setMessage(*errorText_);
    errorBar_->setText(*errorText_);
  }
  errorSupport_->setVisible(hasError && showSupportCard_);
  notLinkedRegister_->setVisible(hasError && showCreateAccount_);
  throttledReset_->setEnabled(idle);
  notLinkedRegister_->setEnabled(idle);
  forgot_->setEnabled(idle);

  const bool filled = !email_->text().trimmed().isEmpty() && !password_->text().isEmpty();
  submit_->setEnabled(idle && filled);
  if (busy_ && !submit_->label()->child()) {
    auto* spinner = new ProgressRing(spinnerSize, 2);
    spinner->setObjectName(QStringLiteral("login-submit-spinner"));
    spinner->setColor(QColor::fromRgb(palette::white));
    submit_->setChild(spinner);
  } else if (!busy_ && submit_->label()->child()) {
    submit_->setChild(nullptr);
  }
  hint_->setVisible(idle && !filled);

  oauth_->setEnabled(idle);
  const platform::AsyncValue<bool> unlock = consumer_.watch(biometricUnlockAvailableProvider);
  const platform::AsyncValue<bool> signIn = consumer_.watch(biometricSignInAvailableProvider);
  biometricUnlock_->setVisible(unlock.hasValue() && unlock.value());
  biometricSignIn_->setVisible(signIn.hasValue() && signIn.value());
  biometricUnlock_->setEnabled(idle);
  biometricSignIn_->setEnabled(idle);
  goRegister_->setEnabled(idle);
}

}  // namespace corvel
