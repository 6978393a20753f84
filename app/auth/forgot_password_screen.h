#pragma once
// The forgotten-password form; it opens as a dialog (openForgotPassword) with the e-mail filled in.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

class ForgotPasswordScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  ForgotPasswordScreen(QString initialEmail, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("forgot-password-screen"), {"Quên mật khẩu", "Forgot password"}, parent),
        initialEmail_(std::move(initialEmail)) {}
  const QString& initialEmail() const { return initialEmail_; }

 private:
  QString initialEmail_;
};

}  // namespace corvel
