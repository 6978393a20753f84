#include "app/auth/login/open_forgot_password.h"

#include "app/ui/placeholder_screen.h"
#include "app/ui/dialogs/app_dialog.h"

namespace corvel {
namespace {

QWidget* buildForgotPasswordDialog(const QString& email) {
  auto* dialog = new AppDialog;
  dialog->setObjectName(QStringLiteral("forgot-password-dialog"));
  dialog->setContent(new ForgotPasswordScreen(email));
  return dialog;
}

}  // namespace

QCoro::Task<bool> openForgotPassword(QWidget* context, QString email) {
  ModalBuilder builder = [email](ModalRoute*) { return buildForgotPasswordDialog(email); };
  // The task is made outside the co_await: no temporaries in the awaited expression.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), true);
  const std::optional<bool> result = co_await std::move(pending);
  co_return result.value_or(false);
}

}  // namespace corvel
