#pragma once
// The loaded order of the detail screen: its content and action bar in one or two columns by the
// window's width, and the actions on the order.

#include "app/features/orders/order.h"
#include "app/features/orders/order_detail_actions.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace corvel {

namespace platform {
class ProviderContainer;
}

class OrderDetailSummary;
class OrderDetailTotals;

// Waits until the member of orderDetailProvider for the id holds its fetched value (the refresh
// button and the pull wait on it).
[[nodiscard]] QCoro::Task<> awaitDetailOrder(QPointer<platform::ProviderContainer> container, QString orderId);

class OrderDetailView final : public QWidget {
  Q_OBJECT
 public:
  OrderDetailView(QString orderId, QWidget* parent);

  void setOrder(const Order& order, bool canOrders, bool canPayments);
  bool busy() const { return busy_; }
  bool canOrders() const { return canOrders_; }
  bool canPayments() const { return canPayments_; }
  bool orderHasActions() const { return corvel::orderHasActions(order_, canOrders_, canPayments_); }

  [[nodiscard]] QCoro::Task<> changeOrderStatus(QString target);
  [[nodiscard]] QCoro::Task<> changeItemStatus(QString itemId, QString target);
  [[nodiscard]] QCoro::Task<> confirmCancelOrder();
  [[nodiscard]] QCoro::Task<> collectCashForOrder();
  void showOrderActionError(std::exception_ptr failure);
  void shareWithCourier();
  void openOrderLocation();
  void copyZaloId();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  // The same frame with the new order: the sections take it in place and the action bar is
  // replaced, so the scroll position, a pull under way and a line's open menu stay.
  void refill();
  bool wide() const;
  // The sections, filled with the order held.
  QWidget* buildContent();
  void showOrderInContent();
  QWidget* buildActionBar();

  QString orderId_;
  Order order_;
  bool canOrders_ = false;
  bool canPayments_ = false;
  bool busy_ = false;
  std::optional<bool> builtWide_;
  bool builtActionBar_ = false;
  QVBoxLayout* layout_ = nullptr;
  QWidget* frame_ = nullptr;
  QVBoxLayout* actionHost_ = nullptr;
  QWidget* actionBar_ = nullptr;
  OrderDetailSummary* summary_ = nullptr;
  OrderDetailTotals* totals_ = nullptr;
  QLabel* noteTitle_ = nullptr;
  QFrame* noteCard_ = nullptr;
  QLabel* noteText_ = nullptr;
  platform::Consumer consumer_{this, [] {}};
};

}  // namespace corvel
