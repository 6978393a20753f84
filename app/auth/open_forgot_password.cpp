#include "app/auth/open_forgot_password.h"

#include "app/auth/forgot_password_screen.h"
#include "app/ui/dialogs/app_dialog.h"

namespace corvel {
namespace {

constexpr int forgotDialogMaxWidth = 440;

// Made in the dialog's route, so the form builds its texts inside the window's scopes.
QWidget* buildForgotPasswordDialog(ModalRoute* route, const QString& email) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("forgot-password-dialog"));
  dialog->setConstraints(forgotDialogMaxWidth);
  dialog->setContent(new ForgotPasswordScreen(email, route, dialog));
  return dialog;
}

}  // namespace

QCoro::Task<bool> openForgotPassword(QWidget* context, QString email) {
  ModalBuilder builder = [email](ModalRoute* route) { return buildForgotPasswordDialog(route, email); };
  // The task is made outside the co_await: no temporaries in the awaited expression. A tap outside
  // does not close the form.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  const std::optional<bool> result = co_await std::move(pending);
  co_return result.value_or(false);
}

}  // namespace corvel
