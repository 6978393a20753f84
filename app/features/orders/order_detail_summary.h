#pragma once
// The top of the order detail: the number and table, the remote customer with their map and
// courier buttons, the time and badges, the Zalo customer, the order's facts when nothing can be
// done any more, and the cancellation reason. It takes each new order in place and redraws its
// content only when what it shows has changed.

#include "app/features/orders/order.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvel {

class OrderDetailSummary final : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> openLocation;
    std::function<void()> shareWithCourier;
    std::function<void()> copyZaloId;
  };

  OrderDetailSummary(Actions actions, QWidget* parent);

  // withFacts: the order's facts (time, channel, who handled it, payment) are shown.
  void setOrder(const Order& order, bool withFacts);

 private:
  QWidget* build(const Order& order, bool withFacts);

  Actions actions_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* content_ = nullptr;
  // What the content shows: the order without its lines, and whether it has its facts.
  std::optional<std::pair<Order, bool>> shown_;
};

}  // namespace corvel
