#pragma once
// The dialog in which a cashier takes cash for an amount the caller worked out: quick amounts,
// what is still owed or the change to return, and the caller's operation that records it. The
// cash received only helps counting: it is neither checked nor passed on.

#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace corvel {

class AppTextField;
class FlowLayout;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

using CashConfirm = std::function<QCoro::Task<>()>;

// The amount itself, then the next multiple above it of 10 000, 50 000, 100 000, 200 000 and
// 500 000, without repeats, ascending, the first five.
QList<qint64> cashQuickAmounts(qint64 amount);
// The digits of the text as a number; none without a digit or beyond the signed 64-bit range.
std::optional<qint64> receivedAmount(const QString& text);

class CashPaymentDialog : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;
  static constexpr int chipGap = 8;

  CashPaymentDialog(ModalRoute* route, qint64 amount, CashConfirm onConfirm, QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  std::optional<QString> error() const { return error_; }
  // Runs onConfirm; closes with true when it succeeded, else shows its failure and stays open.
  [[nodiscard]] QCoro::Task<> confirm();

 private:
  void pickQuickAmount(qint64 value);
  void refresh();

  ModalRoute* route_;
  qint64 amount_;
  CashConfirm onConfirm_;
  bool busy_ = false;
  std::optional<QString> error_;

  QList<QPair<qint64, SecondaryButton*>> chips_;
  AppTextField* received_;
  QWidget* differenceBox_;
  QLabel* differenceTitle_;
  QLabel* differenceAmount_;
  QLabel* errorLabel_;
  SecondaryButton* cancel_;
  PrimaryButton* confirm_;
};

// Opens the dialog: true after onConfirm succeeded, false after Cancel, none otherwise. A click
// outside does not close it.
[[nodiscard]] QCoro::Task<std::optional<bool>> showCashPaymentDialog(QWidget* context, qint64 amount,
                                                                     CashConfirm onConfirm);

}  // namespace corvel
