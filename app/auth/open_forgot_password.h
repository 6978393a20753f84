#pragma once
// Opens the forgotten-password form as a dialog over the current page, with an e-mail filled in.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

// Shows ForgotPasswordScreen in a dialog over the window of `context`; gives true once the
// password was reset, false when the dialog closes without a result.
[[nodiscard]] QCoro::Task<bool> openForgotPassword(QWidget* context, QString email);

}  // namespace corvel
