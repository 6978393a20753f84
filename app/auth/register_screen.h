#pragma once
// A stand-in for the registration screen: the route table builds it before the real screen exists, under the
// final class name; the real screen replaces it here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

class RegisterScreen final : public LinkPlaceholderScreen {
  Q_OBJECT
 public:
  RegisterScreen(LinkOpener openLink, QWidget* parent)
      : LinkPlaceholderScreen(QStringLiteral("register-screen"), {"Đăng ký", "Register"}, std::move(openLink), parent) {
  }
};

}  // namespace corvel
