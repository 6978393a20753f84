/*
 * Changes the password of the signed-in account through one form with two shapes: an ordinary one
 * that can be cancelled, and a forced one that offers a forgotten-password link and a sign-out
 * instead. A submit checks the fields, marks the form busy and starts a coroutine that posts the
 * change, stores any new tokens and closes the route with true; a failure is shown in the form,
 * which is then freed for another try. The form can be destroyed while a coroutine waits, so each
 * one works on local copies or checks a guarded pointer after waiting.
 */
#include "app/auth/password/change_password_screen.h"

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/open_forgot_password.h"
#include "app/auth/password/password_errors.h"
#include "app/auth/password/password_success_dialog.h"
#include "app/auth/password/password_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/text_link_button.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

namespace corvel {
namespace {

const QString changeFormTag = QStringLiteral("[auth] ");
constexpr int changeFormFieldGap = 14;
constexpr int changeButtonTextSize = 15;
constexpr int changeButtonTextLines = 2;

// Called from coroutines here, so the exception for a missing scope ends up in their task and not
// in the click handler.
platform::ProviderContainer& changeFormContainer(const QWidget* view) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  if (!container) throw std::logic_error("the password form is outside any provider scope");
  return *container;
}

AppPasswordField* changeFormPasswordField(const QString& key, QWidget* parent) {
  auto* field = new AppPasswordField(parent);
  field->setObjectName(key);
  return field;
}

TextLinkButton* changeFormTextButton(const QString& key, QWidget* parent) {
  auto* button = new TextLinkButton({}, parent);
  button->setObjectName(key);
  return button;
}

// Keeps the new tokens: a reply without a refresh token leaves the stored one in place, since the
// session could not be refreshed without it.
QCoro::Task<> storeChangedTokens(std::shared_ptr<TokenStore> tokens, ChangedPasswordTokens changed) {
  if (changed.refreshToken.isEmpty()) {
    co_await tokens->saveAccessToken(changed.accessToken);
  } else {
    (void)co_await tokens->saveTokens(changed.accessToken, changed.refreshToken);
  }
}

// The shared pointer lives in the coroutine frame and keeps the controller alive until the
// sign-out ends, even if the form goes first.
QCoro::Task<> changeFormLogout(std::shared_ptr<SessionController> controller) { co_await controller->logout(); }

}  // namespace

// A proof stands in for the current password only in the forced form, with that field left empty
// and the proof still usable at `now`. Once something is typed there, the typed password is sent
// and the proof stays behind.
std::optional<ReauthProof> proofToUse(bool forced, const QString& currentPassword,
                                      const std::optional<ReauthProof>& proof, const QDateTime& now) {
  if (!forced || !currentPassword.isEmpty() || !proof || !proof->isUsableAt(now)) return std::nullopt;
  return proof;
}

ChangePasswordScreen::ChangePasswordScreen(ModalRoute* route, bool forced)
    : AppDialog(route), route_(route), forced_(forced) {
  setObjectName(forced ? QStringLiteral("forced-change-password-screen") : QStringLiteral("change-password-screen"));
  setConstraints(maxWidth);

  // Made in the dialog, so its fields build their texts inside the window's scopes.
  auto* content = new QWidget(this);
  auto* column = makeColumn(content, changeFormFieldGap);
  if (forced_) {
    intro_ = new PlainLabel({}, appFont(13), palette::mutedText, content);
    intro_->setObjectName(QStringLiteral("change-password-intro"));
    column->addWidget(intro_);
  }
  current_ = changeFormPasswordField(
      forced_ ? QStringLiteral("forced-current-password") : QStringLiteral("current-password"), content);
  column->addWidget(current_);
  new_ = changeFormPasswordField(QStringLiteral("new-password"), content);
  column->addWidget(new_);
  confirm_ = changeFormPasswordField(QStringLiteral("confirm-password"), content);
  column->addWidget(confirm_);
  connect(confirm_, &AppPasswordField::submitted, this, [this] {
    if (!isBusy()) submit();
  });

  error_ = new InfoBar(InfoBarSeverity::error, content);
  error_->setObjectName(QStringLiteral("change-password-error"));
  error_->hide();
  column->addWidget(error_);

  if (forced_) {
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    forgot_ = changeFormTextButton(QStringLiteral("forced-forgot"), content);
    logout_ = changeFormTextButton(QStringLiteral("forced-logout"), content);
    links->addWidget(forgot_);
    links->addStretch(1);
    links->addWidget(logout_);
    column->addLayout(links);
    connect(forgot_, &QPushButton::clicked, this, [this] { platform::spawn(runForgotPassword(), changeFormTag); });
    connect(logout_, &QPushButton::clicked, this, [this] { platform::spawn(runLogout(), changeFormTag); });
  }
  submit_ = new PrimaryButton;
  submit_->setObjectName(QStringLiteral("change-password-submit"));
  submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  submit_->setOnPressed([this] { submit(); });
  if (forced_) {
    setActions({submit_});
  } else {
    cancel_ = new SecondaryButton;
    cancel_->setObjectName(QStringLiteral("change-password-cancel"));
    cancel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancel_->setOnPressed([this] {
      if (route_) route_->dismiss();
    });
    setActions({cancel_, submit_});
  }
  setPrimaryAction(submit_);
  // Must follow the making of the fields and buttons: current_, new_, confirm_ and submit_ are
  // used there without a null check.
  retranslate();
  // Given once its texts are in, so the dialog measures the whole form.
  setContent(content);
}

QString ChangePasswordScreen::formError() const { return errorText_.value_or(QString()); }

void ChangePasswordScreen::changeEvent(QEvent* event) {
  AppDialog::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

// Runs from the constructor and again at each language change, so a text set anywhere else would
// keep its old language. Parts that belong to one shape only are checked for null first.
void ChangePasswordScreen::retranslate() {
  const AppLocalizations& l = l10nOf(this);
  setTitle(l.text(forced_ ? password_texts::forcedTitle : password_texts::changeTitle));
  if (intro_) intro_->setText(l.text(password_texts::forcedIntro));
  current_->setLabel(l.text(forced_ ? password_texts::forcedCurrentPassword : password_texts::currentPassword));
  if (forced_) current_->setHelperText(l.text(password_texts::forcedCurrentHelper));
  new_->setLabel(l.text(password_texts::newPassword));
  confirm_->setLabel(l.text(password_texts::confirmPassword));
  if (forgot_) forgot_->setText(l.text(password_texts::forgotPassword));
  if (logout_) logout_->setText(l.text(password_texts::logout));
  if (cancel_) cancel_->setText(l.text(password_texts::cancel));
  submit_->setText(l.text(forced_ ? password_texts::changeTitle : password_texts::save));
}

void ChangePasswordScreen::setFormBusy(bool busy) {
  setBusy(busy);
  // The links stand in the content and not among the dialog's actions, so they are switched here.
  // Left enabled, they could start a sign-out in the middle of a password change.
  if (forgot_) forgot_->setEnabled(!busy);
  if (logout_) logout_->setEnabled(!busy);
}

// No value both empties and hides the bar, and formError() then gives an empty string.
void ChangePasswordScreen::showFormError(const std::optional<QString>& text) {
  errorText_ = text;
  error_->setMessage(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

void ChangePasswordScreen::submit() {
  // The submit button and the confirm field both lead here; this test keeps a second request from
  // starting while one is under way.
  if (isBusy()) return;
  const AppLocalizations& l = l10nOf(this);
  const QString current = current_->text();
  const QString next = new_->text();
  std::optional<TextPair> problem;
  // The forced form may leave the current password empty because a proof can take its place. With
  // neither, the request still goes out and its reply decides.
  if (!forced_ && current.isEmpty()) {
    problem = password_texts::passwordRequired;
  } else if (next.isEmpty()) {
    problem = password_texts::passwordRequired;
  } else {
    problem = newPasswordProblem(next, confirm_->text());
  }
  if (problem) {
    showFormError(l.text(*problem));
    return;
  }
  // Judged at the moment of submitting, so a proof that ran out while the form stood open is not
  // sent.
  std::optional<ReauthProof> proof = proofToUse(forced_, current, proof_, platform::appClock());
  // Set before the task starts: a QCoro task runs at once up to its first real wait, and a failure
  // before that would free the form first, leaving it busy for good if this line came later.
  setFormBusy(true);
  showFormError(std::nullopt);
  platform::spawn(runChange(current, next, std::move(proof)), changeFormTag);
}

QCoro::Task<> ChangePasswordScreen::runChange(QString current, QString next, std::optional<ReauthProof> proof) {
  // The API, the token store and the window are also fetched before the first wait. After it,
  // members may be touched only once `self` has been checked.
  QPointer<ChangePasswordScreen> self(this);
  platform::ProviderContainer& container = changeFormContainer(this);
  const std::shared_ptr<AuthApi> api = container.read(authApiProvider);
  const std::shared_ptr<TokenStore> tokens = container.read(tokenStoreProvider);
  const QPointer<QWidget> window = this->window();
  std::exception_ptr failure;
  try {
    const std::optional<ChangedPasswordTokens> changed =
        co_await api->postChangePassword(std::move(current), std::move(next), std::move(proof));
    // Runs even if the form has gone meanwhile, since the new tokens matter to the session and not
    // to the form. A failed save lands in the same catch as a failed request.
    if (changed) co_await storeChangedTokens(tokens, *changed);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    if (!self) co_return;
    // Fetched before the pop, which may bring the end of the form; from there on only locals are
    // used.
    const QString message = l10nOf(this).text(password_texts::changed);
    if (route_) route_->pop(true);
    if (window) co_await showPasswordSuccessDialog(window, message);
    co_return;
  }
  if (!self) co_return;
  // With the rejected proof dropped, the next submit cannot send it again, and the user has to
  // type the current password or reset it.
  if (rejectsReauthProof(failure)) proof_.reset();
  showFormError(changePasswordErrorMessage(failure, l10nOf(this)));
  setFormBusy(false);
}

QCoro::Task<> ChangePasswordScreen::signOutAndClose() {
  // Signing out can itself close the form, as MustChangePasswordGate dismisses its route once
  // nobody is signed in. Only this guarded copy is used after the wait, and isClosing() avoids a
  // second dismissal.
  QPointer<ModalRoute> route = route_;
  const std::shared_ptr<SessionController> controller = changeFormContainer(this).read(sessionControllerProvider);
  setFormBusy(true);
  std::exception_ptr failure;
  try {
    co_await changeFormLogout(controller);
  } catch (...) {
    // Held back so that the route is closed whether or not the sign-out succeeded; the busy state
    // therefore needs no reset. The error goes on to the caller's task afterwards.
    failure = std::current_exception();
  }
  if (route && !route->isClosing()) route->dismiss();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> ChangePasswordScreen::runLogout() { co_await signOutAndClose(); }

QCoro::Task<> ChangePasswordScreen::runForgotPassword() {
  QPointer<ChangePasswordScreen> self(this);
  const CurrentStaff staff = changeFormContainer(this).read(currentStaffProvider);
  // Without a staff record the forgotten-password form opens with an empty e-mail.
  const QString email = staff.staff ? staff.staff->email : QString();
  const bool reset = co_await openForgotPassword(this, email);
  // A dialog closed without a reset leaves this form as it was. After a reset the user is signed
  // out and has to sign in with the new password.
  if (!self || !reset) co_return;
  co_await signOutAndClose();
}

// Gives the route back without waiting, so that MustChangePasswordGate can hold and dismiss it;
// showChangePasswordDialog waits for the result instead.
ModalRoute* openChangePasswordDialog(QWidget* context, bool forced) {
  ModalBuilder builder = [forced](ModalRoute* route) -> QWidget* { return new ChangePasswordScreen(route, forced); };
  return openAppDialog(context, builder, !forced);
}

QCoro::Task<bool> showChangePasswordDialog(QWidget* context, bool forced) {
  QCoro::Task<std::optional<bool>> pending = awaitRouteValue<bool>(openChangePasswordDialog(context, forced));
  const std::optional<bool> result = co_await std::move(pending);
  // Only the pop(true) after a successful change gives true; a form closed without a result counts
  // as false.
  co_return result.value_or(false);
}

// ---- ChangePasswordButton --------------------------------------------------------------------

ChangePasswordButton::ChangePasswordButton(int height, QWidget* parent) : SecondaryButton({}, parent) {
  setObjectName(QStringLiteral("change-password-button"));
  setButtonHeight(height);
  setForeground(QColor::fromRgb(palette::accentText));
  setBorderColor(QColor::fromRgb(palette::accent));
  text_ = new PlainLabel({}, appFont(changeButtonTextSize, 700), palette::accentText);
  text_->setAlignment(Qt::AlignCenter);
  // Leaves room for two lines of a long translation: with a line spacing of 18 pixels the label
  // grows to 36 at most.
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * changeButtonTextLines);
  label()->setChild(text_);
  setOnPressed([this] { platform::spawn(showChangePasswordDialog(this, false), changeFormTag); });
  text_->setText(l10nOf(this).text(password_texts::changeTitle));
}

void ChangePasswordButton::changeEvent(QEvent* event) {
  SecondaryButton::changeEvent(event);
  // The button's own text is empty and the wording sits in this child label, so it has to be
  // renewed here.
  if (event->type() == QEvent::LocaleChange) text_->setText(l10nOf(this).text(password_texts::changeTitle));
}

}  // namespace corvel
