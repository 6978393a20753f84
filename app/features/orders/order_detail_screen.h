#pragma once
// One order of the store in full, with the actions the staff member's permissions and the order's
// state allow: its next status, cash collection, cancellation, an item's next status, sending a
// remote order to a courier and opening the customer's location.

#include "app/features/orders/order_detail_actions.h"
#include "app/features/orders/order_detail_labels.h"
#include "app/features/orders/order_item_line.h"
#include "platform/reactive/consumer.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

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

}  // namespace corvel
