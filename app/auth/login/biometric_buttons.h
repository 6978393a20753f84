#pragma once
// The biometric unlock and sign-in buttons of the login screen. They are shown only while their
// availability provider says so, which never happens on the desktop: both take no space.

#include <QWidget>
#include <exception>
#include <functional>

namespace corvel {

class BiometricUnlockButton final : public QWidget {
  Q_OBJECT
 public:
  explicit BiometricUnlockButton(QWidget* parent = nullptr);
};

struct BiometricSignInOptions {
  bool rememberAccount = true;
  std::function<void(std::exception_ptr failure)> onError;
  std::function<void()> onKeyExpired;
};

class BiometricSignInButton final : public QWidget {
  Q_OBJECT
 public:
  explicit BiometricSignInButton(BiometricSignInOptions options, QWidget* parent = nullptr);

  void setRememberAccount(bool remember) { options_.rememberAccount = remember; }

 private:
  BiometricSignInOptions options_;
};

}  // namespace corvel
