#pragma once
// The page of one payment of an order: its details and status, and by that status the way to
// confirm it (cash, or another method with its transaction id) or to refund it.

#include "app/features/payments/payment.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace corvel {

class AppTextField;
class EmptyStateView;
class BackHeader;
class KeptViewsStack;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;
class StatusBadge;

// One line of the payment's details: the label, ": " and the value.
class PaymentDetailRow final : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentDetailRow(QWidget* parent);

  void setTexts(const QString& label, const QString& value);
  QString label() const;
  QString value() const;

 private:
  PlainLabel* label_;
  PlainLabel* value_;
};

class PaymentConfirmScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cardMaxWidth = 480;

  // An empty order id shows "Payment not found." at once and asks nothing of the service.
  PaymentConfirmScreen(QString paymentId, QString orderId, QWidget* parent);
  ~PaymentConfirmScreen() override;

  const QString& paymentId() const { return paymentId_; }
  const QString& orderId() const { return orderId_; }
  bool busy() const { return busy_; }
  bool refundOpen() const { return refundOpen_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void showPayment(const Payment& payment, bool mayAct);
  void showNotFound();
  void confirmTyped();
  QCoro::Task<> confirmWith(QString paymentId, QString transactionId);
  QCoro::Task<> runRefund(QString paymentId, qint64 amount);

  QString paymentId_;
  QString orderId_;
  bool busy_ = false;
  bool refundOpen_ = false;
  std::optional<Payment> shown_;

  BackHeader* header_ = nullptr;
  KeptViewsStack* body_ = nullptr;
  EmptyStateView* notFound_ = nullptr;
  PlainLabel* cardTitle_;
  PaymentDetailRow* idRow_;
  PaymentDetailRow* amountRow_;
  PaymentDetailRow* methodRow_;
  PaymentDetailRow* createdRow_;
  PlainLabel* statusLabel_;
  StatusBadge* badge_;
  QWidget* cashNote_;
  PlainLabel* cashNoteText_;
  PrimaryButton* confirmCash_;
  AppTextField* transaction_;
  PrimaryButton* confirmPayment_;
  SecondaryButton* refund_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
