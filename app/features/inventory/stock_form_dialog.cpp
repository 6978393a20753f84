#include "app/features/inventory/stock_form_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/overlay/toast.h"

#include <QPointer>

namespace corvel {

StockFormDialog::StockFormDialog(ModalRoute* route, QWidget* parent) : AppDialog(parent), route_(route) {
  setConstraints(maxWidth, maxHeight);
}

void StockFormDialog::closeWithoutValue() {
  if (route_ && !route_->isClosing()) route_->dismiss();
}

void StockFormDialog::setFormBusy(bool busy) {
  busy_ = busy;
  setBusy(busy);
  busyChanged();
}

QString StockFormDialog::failureText(std::exception_ptr failure) const { return errorMessage(failure, l10nOf(this)); }

QCoro::Task<StockFormDialog::WriteOutcome> StockFormDialog::runWrite(QCoro::Task<> write) {
  const QPointer<StockFormDialog> self(this);
  setFormBusy(true);
  std::exception_ptr failure;
  try {
    co_await std::move(write);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || (route_ && route_->isClosing())) co_return WriteOutcome::gone;
  if (!failure) co_return WriteOutcome::done;
  setFormBusy(false);
  showToast(this, failureText(failure), false);
  co_return WriteOutcome::failed;
}

}  // namespace corvel
