#pragma once
// The dialog of one refund: the amount (the whole payment unless changed) and a reason, sent
// through the caller's operation under the dialog's own client request id, which stays the same
// across retries in this dialog until a refund went through or was refused with a 409.

#include "app/core/net/idempotency_key.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

// Records the refund: (amount, reason, client request id) → true when the service had already
// recorded it under that id.
using RefundSubmit = std::function<QCoro::Task<bool>(qint64 amount, QString reason, QString clientRequestId)>;

class RefundDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = AppDialog::confirmMaxWidth;
  static constexpr int maxHeight = AppDialog::confirmMaxHeight;

  // `amount` is the payment's whole amount. Each dialog makes its own key.
  RefundDialog(ModalRoute* route, qint64 amount, RefundSubmit submit, QWidget* parent);

  bool submitting() const { return submitting_; }
  const IdempotencyKey& key() const { return key_; }
  // The amount the dialog would send now: the typed amount, else the whole amount.
  qint64 amountToSend() const;
  // Sends the refund; closes with the replay flag when it went through, else shows the failure
  // as a toast and stays open with its texts and key.
  [[nodiscard]] QCoro::Task<> submit();

 private:
  void refresh();

  ModalRoute* route_;
  qint64 amount_;
  RefundSubmit submit_;
  IdempotencyKey key_;
  bool submitting_ = false;

  AppTextField* amountField_;
  AppTextField* reasonField_;
  SecondaryButton* cancel_;
  PrimaryButton* refund_;
};

// Opens a RefundDialog with a new key (a tap outside does not close it): true for a refund the
// service had already recorded, false for a new one, none after Cancel or Escape.
[[nodiscard]] QCoro::Task<std::optional<bool>> showRefundDialog(QWidget* context, qint64 amount, RefundSubmit submit);

}  // namespace corvel
