#pragma once
// The biometric unlock and sign-in buttons of the login screen. Each is drawn only while its
// availability provider has the value true, otherwise it takes no space. Each is disabled while
// the widget is disabled (the screen's enabled flag) or while its own action runs.

#include "app/core/l10n/app_localizations.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QWidget>
#include <exception>
#include <functional>

namespace corvel {

class SecondaryButton;

// What both buttons share: the outlined button with the fingerprint and the label, 12 px below the
// element above, and the busy mark of the action. The element key is the outlined button's.
class BiometricLoginButton : public QWidget {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 44;
  static constexpr int iconSize = 18;
  static constexpr int iconGap = 8;
  static constexpr int gapAbove = 12;

  SecondaryButton* button() const { return button_; }
  bool isBusy() const { return busy_; }

 protected:
  BiometricLoginButton(const QString& key, const TextPair& label, const platform::FutureProvider<bool>& availability,
                       QWidget* parent);

  // The button's action; started on a press while not busy.
  [[nodiscard]] virtual QCoro::Task<> run() = 0;
  void setBusy(bool busy);
  platform::Consumer& consumer() { return consumer_; }

  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void retranslate();

  SecondaryButton* button_;
  const TextPair& label_;
  const platform::FutureProvider<bool>& availability_;
  bool busy_ = false;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

// "Unlock with fingerprint or face": the start-up unlock. Unless it leaves the user signed in, the
// offer is asked again (biometricUnlockAvailableProvider is invalidated).
class BiometricUnlockButton final : public BiometricLoginButton {
  Q_OBJECT
 public:
  explicit BiometricUnlockButton(QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QCoro::Task<> run() override;
};

struct BiometricSignInOptions {
  bool rememberAccount = true;
  std::function<void(std::exception_ptr failure)> onError;
  std::function<void()> onKeyExpired;
};

// "Sign in with fingerprint / face": signs in with the device's stored key. Signed in: remembers
// the account as the screen chose and goes home. An expired key calls onKeyExpired; with no key,
// an expired one or no biometrics the offer is asked again (the button disappears); a failure goes
// to onError.
class BiometricSignInButton final : public BiometricLoginButton {
  Q_OBJECT
 public:
  explicit BiometricSignInButton(BiometricSignInOptions options, QWidget* parent = nullptr);

  void setRememberAccount(bool remember) { options_.rememberAccount = remember; }

 protected:
  [[nodiscard]] QCoro::Task<> run() override;

 private:
  BiometricSignInOptions options_;
};

}  // namespace corvel
