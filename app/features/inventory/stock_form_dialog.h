#pragma once
// What the stock dialogs share: the route they close, a busy flag that disables their actions
// while a write and the reload after it run, and the run of one write with its failure shown as
// an error toast.

#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>

namespace corvel {

class ModalRoute;

class AppLocalizations;
class PrimaryButton;

class StockFormDialog : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = AppDialog::confirmMaxWidth;
  static constexpr int maxHeight = AppDialog::confirmMaxHeight;
  static constexpr int noteMaxLength = 500;
  static constexpr int nameMaxLength = 255;
  static constexpr int unitMaxLength = 32;

  bool busy() const { return busy_; }

 protected:
  enum class WriteOutcome { done, failed, gone };

  StockFormDialog(ModalRoute* route, QWidget* parent);

  ModalRoute* route() const { return route_; }
  // Closes the dialog with the value when it is still open.
  template <typename T>
  void closeWith(T value) {
    if (route_ && !route_->isClosing()) route_->pop(std::move(value));
  }
  void closeWithoutValue();
  // Cancel and Save as the dialog's actions, keyed keyPrefix + "-cancel" and keyPrefix + "-save";
  // Save is the primary action and runs onSave.
  PrimaryButton* addCancelAndSave(const AppLocalizations& l10n, const QString& keyPrefix, std::function<void()> onSave);

  // Awaits the write with the dialog busy (it stays busy after a success, as it closes). A failure
  // clears busy and shows failureText as an error
  // toast; gone: the dialog was closed or destroyed meanwhile, and the caller touches nothing more.
  [[nodiscard]] QCoro::Task<WriteOutcome> runWrite(QCoro::Task<> write);
  // The message of a failed write: errorMessage unless a dialog says otherwise.
  virtual QString failureText(std::exception_ptr failure) const;
  // The dialog's own controls follow busy (the actions follow it through setBusy).
  virtual void busyChanged() {}
  void setFormBusy(bool busy);

 private:
  ModalRoute* route_;
  bool busy_ = false;
};

}  // namespace corvel
