/*
 * Runs a biometric action from a press and keeps the button in step with it. The base class shows
 * or hides itself from its availability provider and starts run() when pressed. Each subclass
 * marks itself busy, awaits the session controller, and afterwards invalidates its provider if the
 * offer may no longer hold. The widget can be destroyed during the await, so each run() holds a
 * QPointer to itself and checks it before touching members.
 */
#include "app/auth/login/biometric_buttons.h"

#include "app/auth/biometric/biometric_texts.h"
#include "app/auth/ket_qua_dang_nhap_sinh_trac.h"
#include "app/auth/login/biometric_availability.h"
#include "app/auth/session_controller.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>

namespace corvel {
namespace {

const QString buttonsTag = QStringLiteral("[sinh-trac] ");

}  // namespace

// The label and the provider are kept as references, so both must outlive the button.
BiometricLoginButton::BiometricLoginButton(const QString& key, const TextPair& label,
                                           const platform::FutureProvider<bool>& availability, QWidget* parent)
    : QWidget(parent), label_(label), availability_(availability) {
  auto* column = makeColumn(this, 0, QMargins(0, gapAbove, 0, 0));
  button_ = new SecondaryButton({}, this);
  button_->setObjectName(key);
  button_->setButtonHeight(buttonHeight);
  button_->setIconName(QStringLiteral("fingerprint"));
  button_->label()->setIconSize(iconSize);
  if (QLayout* row = button_->label()->layout()) row->setSpacing(iconGap);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setOnPressed([this] {
    if (!busy_) platform::spawn(run(), buttonsTag);
  });
  column->addWidget(button_);
  retranslate();
  updateView();
}

void BiometricLoginButton::setBusy(bool busy) {
  busy_ = busy;
  // Disables only the inner button, which leaves this widget's own enabled flag to the screen.
  // Either of the two is enough to block presses.
  button_->setEnabled(!busy);
}

void BiometricLoginButton::updateView() {
  const platform::AsyncValue<bool> available = consumer_.watch(availability_);
  setVisible(available.hasValue() && available.value());
}

void BiometricLoginButton::retranslate() { button_->setText(l10nOf(this).text(label_)); }

void BiometricLoginButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

BiometricUnlockButton::BiometricUnlockButton(QWidget* parent)
    : BiometricLoginButton(QStringLiteral("login-sinh-trac"), biometric_texts::unlockButton,
                           biometricUnlockAvailableProvider, parent) {}

QCoro::Task<> BiometricUnlockButton::run() {
  QPointer<BiometricUnlockButton> self(this);
  setBusy(true);
  const std::shared_ptr<SessionController> controller = consumer().read(sessionControllerProvider);
  bool unlocked = false;
  std::exception_ptr failure;
  try {
    QCoro::Task<bool> unlocking = controller->unlockWithBiometrics();
    unlocked = co_await std::move(unlocking);
  } catch (...) {
    // The exception is held back so that the busy mark is cleared and the offer asked again before
    // it is rethrown to whoever runs the task.
    failure = std::current_exception();
  }
  if (!self) co_return;
  // Also reached after an exception, since unlocked is then still false.
  if (!unlocked) consumer().invalidate(biometricUnlockAvailableProvider);
  setBusy(false);
  if (failure) std::rethrow_exception(failure);
}

BiometricSignInButton::BiometricSignInButton(BiometricSignInOptions options, QWidget* parent)
    : BiometricLoginButton(QStringLiteral("login-dang-nhap-sinh-trac"), biometric_texts::signInButton,
                           biometricSignInAvailableProvider, parent),
      options_(std::move(options)) {}

QCoro::Task<> BiometricSignInButton::run() {
  QPointer<BiometricSignInButton> self(this);
  // Copied into the coroutine because the button, and options_ with it, may be gone after the
  // await. A checkbox change during the sign-in therefore does not affect this run.
  const BiometricSignInOptions options = options_;
  setBusy(true);
  const std::shared_ptr<SessionController> controller = consumer().read(sessionControllerProvider);
  KetQuaDangNhapSinhTrac result = KetQuaDangNhapSinhTrac::khongKhaDung;
  std::exception_ptr failure;
  try {
    QCoro::Task<KetQuaDangNhapSinhTrac> signingIn = controller->signInWithBiometrics();
    result = co_await std::move(signingIn);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (options.onError) options.onError(failure);
  } else {
    switch (result) {
      case KetQuaDangNhapSinhTrac::daVao:
        // Needs only the controller, which the local shared pointer keeps alive, so the choice is
        // stored even if the button is gone. Navigation does need the widget.
        controller->rememberAccount(options.rememberAccount);
        if (self) {
          if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/home"));
        }
        break;
      case KetQuaDangNhapSinhTrac::khoaHetHieuLuc:
        if (options.onKeyExpired) options.onKeyExpired();
        // An expired key is reported first and then treated like a missing one: the offer is asked
        // again.
        [[fallthrough]];
      case KetQuaDangNhapSinhTrac::khongCoKhoa:
      case KetQuaDangNhapSinhTrac::khongKhaDung:
        if (self) consumer().invalidate(biometricSignInAvailableProvider);
        break;
    }
  }
  if (self) setBusy(false);
}

}  // namespace corvel
