#include "app/auth/login/biometric_buttons.h"

namespace corvel {

BiometricUnlockButton::BiometricUnlockButton(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("login-sinh-trac"));
  setFixedSize(0, 0);
}

BiometricSignInButton::BiometricSignInButton(BiometricSignInOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("login-dang-nhap-sinh-trac"));
  setFixedSize(0, 0);
}

}  // namespace corvel
