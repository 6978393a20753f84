#pragma once
// One block of the order queue: the orders of a table, of the counter or of delivery. A table's
// card also moves the whole table one step on, takes the table's unpaid total in cash in one go
// and cancels its unpaid orders with one reason; counter and delivery cards only list.
//
// The card owns only `busy` (a whole-table step or a table cancel runs) and `justPaid` (its Pay
// all succeeded; never cleared while the card lives); the rest follows from the orders the queue
// hands in, which change under the card as the store's events arrive.

#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

namespace corvel {

class AnimatedCheckMark;
class ElidedLabel;
class IconView;
class KeyedList;
class PrimaryButton;
class StatusBadge;

// Whether the header is too narrow for one line: the available width, less 88, less the title's
// natural width (at most 30% of the available width), less a quarter of it, is below 60% of the
// subtitle's natural width.
bool tableHeaderIsNarrow(qreal available, qreal titleWidth, qreal subtitleWidth);

// The mark, the title, the subtitle and the block's status. On one line when there is room (title
// at most 30%, badge at most 25%); else the subtitle takes a line of its own below and the title
// may take 40%.
class TableCardHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit TableCardHeader(QWidget* parent);
  void setContent(const std::optional<QString>& tableNumber, const QString& title, const QString& subtitle,
                  const QString& status);
  bool isNarrow() const { return narrow_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();

  bool narrow_ = false;
  bool arranged_ = false;
  QWidget* mark_;
  QLabel* tableMark_;
  IconView* channelMark_;
  ElidedLabel* title_;
  ElidedLabel* subtitle_;
  StatusBadge* badge_;
  QHBoxLayout* top_;
  QBoxLayout* column_;
};

class TableOrdersCard final : public QWidget {
  Q_OBJECT
 public:
  using OpenOrder = std::function<void(const Order&)>;

  // Exactly one of tableNumber and channelLabel is given. Build it with a parent inside the app's
  // provider and localization scopes.
  TableOrdersCard(std::optional<QString> tableNumber, std::optional<QString> channelLabel, OrderList orders,
                  OpenOrder onOpenOrder, QWidget* parent);

  // The block's orders now; the rows and totals follow in place.
  void setOrders(OrderList orders);
  const OrderList& orders() const { return orders_; }
  bool busy() const { return busy_; }
  bool justPaid() const { return justPaid_; }
  TableCardHeader* header() const { return header_; }

  // Moves the orders of the table's next step on, one after the other; the first failure ends it
  // with an error toast and without the reload.
  [[nodiscard]] QCoro::Task<> advanceWholeTable();
  // The cash dialog for the unpaid total; its confirm collects each unpaid order, skipping those
  // it has collected already.
  [[nodiscard]] QCoro::Task<> payTableInCash();
  // The cancel sheet for the open unpaid orders; its submit cancels each with the same choice,
  // skipping those it has cancelled already. The list reloads whatever the result.
  [[nodiscard]] QCoro::Task<> cancelTableOrders();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();
  void setBusy(bool busy);
  void toastIfMounted(const QString& message, bool success);

  std::optional<QString> tableNumber_;
  std::optional<QString> channelLabel_;
  OrderList orders_;
  OpenOrder onOpenOrder_;
  bool busy_ = false;
  bool justPaid_ = false;
  QWidget* surface_;
  TableCardHeader* header_;
  KeyedList* rows_;
  QWidget* actions_;
  PrimaryButton* wholeTable_;
  PrimaryButton* payAll_;
  QLabel* payAllAmount_;
  QWidget* paidPill_;
  IconView* paidIcon_;
  AnimatedCheckMark* paidCheck_ = nullptr;
  PrimaryButton* cancel_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
