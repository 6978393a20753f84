#pragma once
// The sign-in screen. For now a stand-in under its final name and constructor.

#include "app/router/placeholder_screen.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

class LoginScreen : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit LoginScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
      : PlaceholderScreen(QStringLiteral("login-screen"), {"Đăng nhập", "Sign in"}, parent) {
    (void)container;
  }
};

}  // namespace corvel
