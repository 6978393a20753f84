#pragma once
// The page of "/sessions/:sessionId/checkout": the session's orders, its time charge, what was
// collected and what the customer still pays; the main action takes that in cash (every unpaid
// order, then the charge), checks the session out and returns to the tables.

#include "app/features/tables/checkout_amounts.h"
#include "app/features/tables/session_checkout_controller.h"
#include "app/features/tables/session_orders.h"
#include "app/features/tables/time_charge.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace corvel {

class InfoBar;
class KeyedList;
class PrimaryButton;
class StatusChip;
class TextLinkButton;

// One order of the checkout: "#" + its number, its item count and time, its total and payment badge.
class CheckoutOrderRow final : public QWidget {
  Q_OBJECT
 public:
  CheckoutOrderRow(const SessionOrder& order, QWidget* parent);
  void setOrder(const SessionOrder& order);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* number_;
  QLabel* details_;
  QLabel* total_;
  QWidget* badge_;
};

// "Orders still cooking": Cancel gives false, "Close table" true; a click outside does not close it.
class OrdersStillCookingDialog final : public AppDialog {
  Q_OBJECT
 public:
  OrdersStillCookingDialog(ModalRoute* route, qsizetype cooking, QWidget* parent = nullptr);
};

class SessionCheckoutScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int contentMaxWidth = 560;
  static constexpr int buttonHeight = 48;

  SessionCheckoutScreen(QString sessionId, QWidget* parent);

  const QString& sessionId() const { return sessionId_; }
  bool busy() const { return busy_; }

  // The main button: settles what is due in cash, then checks the session out.
  [[nodiscard]] QCoro::Task<> runMainAction();

 private:
  void updateView();
  [[nodiscard]] QCoro::Task<> loadCharge();
  [[nodiscard]] QCoro::Task<> collectUnpaidInCash(QList<SessionOrder> unpaidOrders,
                                                  std::shared_ptr<CashCollection> collection);

  QString sessionId_;
  std::optional<TimeCharge> charge_;
  bool chargeLoading_ = false;
  bool chargeFailed_ = false;
  bool busy_ = false;
  std::optional<QString> error_;

  QToolButton* back_;
  QLabel* title_;
  StatusChip* duration_ = nullptr;
  QWidget* durationBox_;
  QStackedLayout* ordersStack_;
  QLabel* ordersMessage_;
  QWidget* ordersSpinner_;
  KeyedList* orders_;
  QWidget* totals_;
  QLabel* subtotal_;
  QLabel* collected_;
  QLabel* fee_;
  TextLinkButton* feeRetry_;
  QLabel* due_;
  InfoBar* errorBar_;
  QLabel* permissionNote_;
  PrimaryButton* main_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
