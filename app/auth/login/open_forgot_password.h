#pragma once
// Opens the forgotten-password form over the current page, with an e-mail filled in.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

// The form's route; its page gets the e-mail as the navigation's extra value and pops with true
// once the password was reset.
inline constexpr char forgotPasswordPath[] = "/forgot-password";

// Pushes the form on the router that shows `context`; gives the form's result, false when it
// closes without one (or when `context` is not on a router).
QCoro::Task<bool> openForgotPassword(QWidget* context, QString email);

}  // namespace corvel
