#pragma once
// One order of the store in full, with the actions the staff member's permissions and the order's
// state allow: its next status, cash collection, cancellation, an item's next status, sending a
// remote order to a courier and opening the customer's location.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_item_line.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvel {

struct OrderStatusAction {
  TextPair label;
  QString target;
};
// The order's next status and its button text: PENDING → PREPARING, PREPARING → READY,
// READY → COMPLETED; none for any other status.
std::optional<OrderStatusAction> nextOrderStatusAction(const QString& status);

enum class OrderActionKind { collectCash, cancel };
// The row buttons the permissions and the order allow, in their order.
QList<OrderActionKind> orderActionButtons(const Order& order, bool canPayments);

// Whether anything can still be done: never for a CANCELLED order; else with "orders" on an order
// not COMPLETED, or with "payments" on one not PAID.
bool orderHasActions(const Order& order, bool canOrders, bool canPayments);

// "Delivery" for a remote order, "At the counter" without a table, else "Table " + number.
QString orderChannelLabel(const Order& order, const AppLocalizations& texts);
// CASH and TRANSFER / BANK_TRANSFER (any case) by name; any other method as stored.
QString orderPaymentMethodLabel(const QString& method, const AppLocalizations& texts);
// The lines a courier needs, joined by line feeds: the order number, then the customer, the phone
// and the map link where present.
QString courierShareText(const Order& order, const AppLocalizations& texts);

class OrderDetailSummary;
class OrderDetailTotals;
class OrderDetailView;

class OrderDetailScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int twoColumnWidth = 720;
  static constexpr int actionColumnWidth = 280;

  explicit OrderDetailScreen(QString orderId, QWidget* parent);
  const QString& orderId() const { return orderId_; }

 private:
  void updateView();
  void showBody(QWidget* body, const QString& key);

  QString orderId_;
  QVBoxLayout* body_ = nullptr;
  QWidget* shown_ = nullptr;
  QString shownKey_;
  OrderDetailView* view_ = nullptr;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

// The loaded order: its content and action bar in one or two columns by the window's width.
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
  QScrollArea* scroll_ = nullptr;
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
