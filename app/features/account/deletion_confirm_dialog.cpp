/*
 * Builds the yes/no dialog of the deletion flows and turns its result into a plain bool.
 * askDeletionConfirmation hands showAppDialog a builder and suspends; each button pops the route
 * with its own answer, and that answer resumes the coroutine.
 */
#include "app/features/account/deletion_confirm_dialog.h"

#include "app/features/account/deletion_texts.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

namespace corvel {
namespace {

QWidget* buildDeletionConfirmation(ModalRoute* route, const DeletionConfirmation& confirmation) {
  auto* dialog = new AppDialog;
  dialog->setObjectName(confirmation.key);
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  dialog->setTitle(confirmation.title);
  auto* body = new PlainLabel(confirmation.body, dialog);
  body->setObjectName(confirmation.key + QStringLiteral("-body"));
  body->setWordWrap(true);
  dialog->setContent(body);
  auto* cancel = new SecondaryButton(l10nOf(route).text(deletion_texts::cancel));
  // An empty cancelKey falls back to the dialog's key with a suffix, so the key "deletion-send"
  // gives "deletion-send-cancel"; confirmKey works the same way with "-confirm".
  cancel->setObjectName(confirmation.cancelKey.isEmpty() ? confirmation.key + QStringLiteral("-cancel")
                                                         : confirmation.cancelKey);
  cancel->setOnPressed([route] { route->pop(false); });
  auto* confirm = new PrimaryButton(confirmation.confirmLabel);
  confirm->setObjectName(confirmation.confirmKey.isEmpty() ? confirmation.key + QStringLiteral("-confirm")
                                                           : confirmation.confirmKey);
  if (confirmation.destructive) confirm->setBackground(QColor::fromRgb(palette::danger));
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({cancel, confirm});
  return dialog;
}

}  // namespace

QCoro::Task<bool> askDeletionConfirmation(QWidget* context, DeletionConfirmation confirmation) {
  // The builder holds its own copy of the confirmation, so its texts stay valid whenever the
  // dialog is built.
  const ModalBuilder builder = [confirmation](ModalRoute* route) {
    return buildDeletionConfirmation(route, confirmation);
  };
  QCoro::Task<std::optional<bool>> answer = showAppDialog<bool>(context, builder);
  const std::optional<bool> yes = co_await std::move(answer);
  // A dialog that ends without either button's answer has no value, and that counts as a refusal.
  co_return yes.value_or(false);
}

}  // namespace corvel
