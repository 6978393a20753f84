/*
 * Joins the form, the layout and the sign-in flow, and keeps only the remembered account and the
 * tick of the remember box itself. A signal of the form starts a coroutine or a flow call; the
 * flow answers with signals, and these lead to updateView, navigation or a shake of the password
 * field. updateView collects the whole state anew from the flow, the providers and the members and
 * hands it to the form, so no caller has to know which part changed. Code that changes the flow's
 * error directly calls updateView afterwards.
 */
#include "app/auth/login/login_screen.h"

#include "app/auth/login/biometric_availability.h"
#include "app/auth/login/login_form.h"
#include "app/auth/login/login_layout.h"
#include "app/auth/login/login_texts.h"
#include "app/auth/login/sign_in_flow.h"
#include "app/auth/open_forgot_password.h"
#include "app/auth/session_state.h"
#include "app/core/log/debug_log.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/router/router.h"

#include <QEvent>

namespace corvel {
namespace {

const QString authTag = QStringLiteral("[auth] ");

}  // namespace

// The consumer's callback is updateView, which uses form_ and flow_ without a null check. Both
// must therefore exist before the first watch, which happens in the updateView call that ends this
// constructor.
LoginScreen::LoginScreen(QWidget* parent) : AuthScreen(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("login-screen"));
  setAttribute(Qt::WA_OpaquePaintEvent);

  auto* outer = makeColumn(this);
  layout_ = new LoginLayout(this);
  outer->addWidget(layout_);
  form_ = new LoginForm(rememberChecked_, layout_->formParent());
  layout_->setForm(form_);
  flow_ = new SignInFlow(consumer_.container(), this);

  connect(form_, &LoginForm::edited, this, &LoginScreen::updateView);
  // A slot cannot await, so the task is handed to spawn, as for the other coroutines started from
  // signals here.
  connect(form_, &LoginForm::submitRequested, this, [this] { platform::spawn(submitPasswordSignIn(), authTag); });
  connect(form_, &LoginForm::googleIdTokenReceived, this,
          [this](QString idToken) { platform::spawn(handleGoogleIdToken(std::move(idToken)), authTag); });
  connect(form_, &LoginForm::useAnotherAccountRequested, this,
          [this] { platform::spawn(useAnotherAccount(), authTag); });
  connect(form_, &LoginForm::forgotPasswordRequested, this, &LoginScreen::openForgotPasswordForm);
  connect(form_, &LoginForm::registerRequested, this, [this] { go(QStringLiteral("/register")); });
  // Only stored: the value is read when a sign-in starts, so a later tick does not affect one
  // already running.
  connect(form_, &LoginForm::rememberToggled, this, [this](bool checked) { rememberChecked_ = checked; });
  connect(form_, &LoginForm::failed, this, [this](std::exception_ptr failure) {
    flow_->fail(std::move(failure));
    updateView();
  });
  connect(form_, &LoginForm::biometricKeyExpired, this, [this] {
    flow_->setError(l10nOf(this).text(login_texts::biometricKeyExpired));
    updateView();
  });
  connect(flow_, &SignInFlow::changed, this, &LoginScreen::updateView);
  connect(flow_, &SignInFlow::wrongPassword, form_, &LoginForm::shakePassword);
  connect(flow_, &SignInFlow::signedIn, this, [this] { go(QStringLiteral("/home")); });
  connect(flow_, &SignInFlow::accountForgotten, this, &LoginScreen::onAccountForgotten);

  // The account is loaded before the first updateView, so the first state shown already has the
  // greeting. The layout step needs layout_ and form_, both made above.
  loadRememberedAccount();
  applyLayout();
  updateView();
}

LoginScreen::~LoginScreen() = default;

bool LoginScreen::isBusy() const { return flow_->isBusy(); }

std::optional<QString> LoginScreen::errorText() const { return flow_->errorText(); }

int LoginScreen::wrongPasswordCount() const { return flow_->wrongPasswordCount(); }

// ---- state ----------------------------------------------------------------------------------

void LoginScreen::loadRememberedAccount() {
  std::optional<RememberedAccount> account;
  try {
    // The store may be unavailable or fail to read. That is logged and treated like having no
    // remembered account, so the user can still sign in by typing.
    account = consumer_.read(rememberedAccountStoreProvider)->readRememberedAccount();
  } catch (...) {
    debugLog("[ghi-nho] ",
             QStringLiteral("không có kho tài khoản đã nhớ: ") + platform::describeError(std::current_exception()));
  }
  if (!account) return;
  remembered_ = account;
  form_->setEmailIfEmpty(account->email);
}

QCoro::Task<> LoginScreen::submitPasswordSignIn() {
  // Checked before the fields, so a second press of Enter during a sign-in neither starts another
  // one nor replaces its message.
  if (flow_->isBusy()) co_return;
  // Copies in the coroutine's frame: they live through the co_await below, and typing in the
  // meantime does not change this attempt.
  const QString email = form_->email();
  const QString password = form_->password();
  // The e-mail comes first, so with both fields empty only its message is shown. It is trimmed, so
  // an e-mail of three spaces counts as empty, while a password of three spaces passes.
  if (email.isEmpty()) {
    flow_->setError(l10nOf(this).text(login_texts::emailRequired));
    updateView();
    co_return;
  }
  if (password.isEmpty()) {
    flow_->setError(l10nOf(this).text(login_texts::passwordRequired));
    updateView();
    co_return;
  }
  // Each task is made outside its co_await: no temporaries in an awaited expression.
  QCoro::Task<> signingIn = flow_->signInWithPassword(email, password, rememberChecked_);
  co_await std::move(signingIn);
}

QCoro::Task<> LoginScreen::handleGoogleIdToken(QString idToken) {
  // The remember tick is taken now, when the token arrives, not when the Google button was
  // pressed.
  QCoro::Task<> signingIn = flow_->signInWithGoogle(std::move(idToken), rememberChecked_);
  co_await std::move(signingIn);
}

// Nothing is cleared here; the screen changes in onAccountForgotten, when the flow emits
// accountForgotten.
QCoro::Task<> LoginScreen::useAnotherAccount() {
  QCoro::Task<> forgetting = flow_->forgetAccount();
  co_await std::move(forgetting);
}

// Drops what belonged to the old account: the greeting, the typed credentials and the three
// provider values. The invalidations come before updateView, which watches both biometric values
// and would otherwise show the old account's offers.
void LoginScreen::onAccountForgotten() {
  remembered_.reset();
  form_->clearCredentials();
  consumer_.invalidate(rememberedAccountProvider);
  consumer_.invalidate(biometricSignInAvailableProvider);
  consumer_.invalidate(biometricUnlockAvailableProvider);
  updateView();
}

void LoginScreen::openForgotPasswordForm() {
  // The form's result does not matter here.
  platform::spawn(openForgotPassword(this, form_->email()), authTag);
}

void LoginScreen::go(const QString& location) {
  // Without a router above the screen the request is dropped silently.
  if (platform::Router* router = platform::Router::of(this)) router->go(location);
}

// ---- layout ---------------------------------------------------------------------------------
void LoginScreen::setWideLayout(bool wide) {
  // Both must get the same value: the layout sets the card and widths, the form its own title and
  // fields.
  layout_->setWide(wide);
  form_->setWide(wide);
}

void LoginScreen::changeEvent(QEvent* event) {
  AuthScreen::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void LoginScreen::updateView() {
  LoginFormState state;
  state.busy = flow_->isBusy();
  state.remembered = remembered_;
  state.errorText = flow_->errorText();
  state.throttled = flow_->isThrottled();
  state.showSupportCard = flow_->showsSupportCard();
  state.showCreateAccount = flow_->showsCreateAccount();
  state.signOutReasonCode = consumer_.watch(signOutReasonProvider);
  // Both answers arrive asynchronously. While one is loading or has failed without a value,
  // hasValue() is false, value() is not called and the offer stays hidden; when the answer comes,
  // the consumer's callback runs updateView again.
  const platform::AsyncValue<bool> unlock = consumer_.watch(biometricUnlockAvailableProvider);
  const platform::AsyncValue<bool> signIn = consumer_.watch(biometricSignInAvailableProvider);
  state.biometricUnlockAvailable = unlock.hasValue() && unlock.value();
  state.biometricSignInAvailable = signIn.hasValue() && signIn.value();
  form_->showState(state);
}

}  // namespace corvel
