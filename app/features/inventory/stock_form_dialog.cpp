/*
 * Closes a dialog through its route and takes a write from the busy state to an outcome. A route
 * that is already closing is left alone, so a late press cannot close it twice. setFormBusy is
 * where the flag, the actions and the subclass's own controls change together.
 */
#include "app/features/inventory/stock_form_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"

#include <QPointer>

namespace corvel {

StockFormDialog::StockFormDialog(ModalRoute* route, QWidget* parent) : AppDialog(parent), route_(route) {
  setConstraints(maxWidth, maxHeight);
}

PrimaryButton* StockFormDialog::addCancelAndSave(const AppLocalizations& l10n, const QString& keyPrefix,
                                                 std::function<void()> onSave) {
  auto* cancel = new SecondaryButton(l10n.text(inventory_texts::cancel));
  cancel->setObjectName(keyPrefix + QStringLiteral("-cancel"));
  cancel->setOnPressed([this] { closeWithoutValue(); });
  auto* save = new PrimaryButton(l10n.text(inventory_texts::save));
  save->setObjectName(keyPrefix + QStringLiteral("-save"));
  save->setOnPressed(std::move(onSave));
  setActions({cancel, save});
  setPrimaryAction(save);
  return save;
}

void StockFormDialog::closeWithoutValue() {
  if (route_ && !route_->isClosing()) route_->dismiss();
}

// busy_ is set first because an override of busyChanged reads it through busy().
void StockFormDialog::setFormBusy(bool busy) {
  busy_ = busy;
  setBusy(busy);
  busyChanged();
}

QString StockFormDialog::failureText(std::exception_ptr failure) const { return errorMessage(failure, l10nOf(this)); }

QCoro::Task<StockFormDialog::WriteOutcome> StockFormDialog::runWrite(QCoro::Task<> write) {
  // Taken before the await, since the dialog can be deleted while the write runs and this would
  // then dangle.
  const QPointer<StockFormDialog> self(this);
  setFormBusy(true);
  // attempt hands an exception back as a value, so the check for a closed dialog runs after a
  // failure too.
  const auto attempted = co_await platform::attempt(std::move(write));
  const std::exception_ptr failure = attempted.failure();
  // self is tested first because route_ is a member and cannot be read once the dialog is gone.
  // Testing this before the failure also means that a closed dialog shows no toast.
  if (!self || (route_ && route_->isClosing())) co_return WriteOutcome::gone;
  if (!failure) co_return WriteOutcome::done;
  setFormBusy(false);
  showToast(this, failureText(failure), false);
  co_return WriteOutcome::failed;
}

}  // namespace corvel
