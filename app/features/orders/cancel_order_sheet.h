#pragma once
// The one dialog through which orders are cancelled. The staff member picks a reason and may add
// a note (required for Other, at most 300 code points); the caller's onSubmit does the
// cancelling, and the dialog closes with true only when it succeeded. Its failure shows inline and
// the dialog stays open.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/order_cancel_reason_code.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace corvel {

class AppTextField;
class CancelReasonOption;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

using CancelOrderSubmit = std::function<QCoro::Task<>(CancelOrderChoice)>;

QString cancelReasonLabel(OrderCancelReasonCode code, const AppLocalizations& texts);
// The first reason whose wire code is `code`; none for an empty or unknown code.
std::optional<OrderCancelReasonCode> cancelReasonFromCode(const QString& code);

class CancelOrderSheet : public AppDialog {
  Q_OBJECT
 public:
  // The counter shows from this many code points left.
  static constexpr int counterFrom = 50;

  CancelOrderSheet(ModalRoute* route, CancelOrderSubmit onSubmit, std::optional<QString> title,
                   std::optional<QString> message, QWidget* parent = nullptr);

  std::optional<OrderCancelReasonCode> pickedReason() const { return pickedReason_; }
  bool submitting() const { return submitting_; }
  std::optional<QString> error() const { return error_; }

  // None while no reason is picked; else the picked reason with the note as typed.
  std::optional<CancelOrderChoice> currentChoice() const;
  bool canSubmitCancel() const;
  // Ignored while submitting; Other moves the focus to the note.
  void selectCancelReason(OrderCancelReasonCode code);
  [[nodiscard]] QCoro::Task<> submitCancelOrder();

 private:
  void setError(std::optional<QString> error);
  void setSubmitting(bool submitting);
  void refresh();

  ModalRoute* route_;
  CancelOrderSubmit onSubmit_;
  std::optional<OrderCancelReasonCode> pickedReason_;
  bool submitting_ = false;
  std::optional<QString> error_;

  QList<CancelReasonOption*> options_;
  AppTextField* note_;
  QLabel* counter_;
  QLabel* needsNote_;
  QLabel* tooLong_;
  SecondaryButton* back_;
  PrimaryButton* submit_;
};

// Opens the sheet: true when the cancellation succeeded, false after Back, none when it was closed
// otherwise (Escape). A click outside does not close it.
[[nodiscard]] QCoro::Task<std::optional<bool>> showCancelOrderSheet(QWidget* context, CancelOrderSubmit onSubmit,
                                                                    std::optional<QString> title,
                                                                    std::optional<QString> message = std::nullopt);

}  // namespace corvel
