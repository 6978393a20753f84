#pragma once
// The new-order alert: when the store's events report a new order, a card drops in at the top of
// the home shell, over every page, with where the order comes from, what it holds and how long
// ago it came in, and offers Later, Accept (the order goes to the kitchen as PREPARING) and a tap
// to open it. Nothing of it exists for staff without the "orders" permission.
//
// The overlay holds the shell as its child and the card in a switcher of its own, raised above
// the shell and kept at the top centre with the card's size, so the page below takes every click
// outside the card.

#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/services/store_events.h"
#include "app/ui/pass_through_view.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/states/content_switcher.h"
#include "platform/reactive/async_value.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace corvel {

class ElidedLabel;
class PrimaryButton;
class SecondaryButton;

// The order to alert about now, or none. Only a plainly loaded list counts (not while it loads,
// not after a failed reload). The first live order with the alert's id shows while its status,
// upper-cased, is "PENDING". While that order is not listed yet, the previous card stays when its
// own order is still pending. `lastAlertOrder` is the order whose card was shown last.
std::optional<Order> currentAlertOrder(const std::optional<QString>& alertOrderId,
                                       const platform::AsyncValue<OrderList>& liveOrders,
                                       std::optional<Order>& lastAlertOrder);

// The card: a bell badge, "New order · " and the place, the summary line, the age when the card
// was built ("Just now" under a minute), then Later and Accept. While accepting both buttons and
// the tap are disabled and Accept shows a ring.
class NewOrderAlertCard final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 460;

  struct Actions {
    std::function<void()> open;
    std::function<void()> later;
    std::function<void()> accept;
  };

  // Build it with a parent inside the app's provider and localization scopes.
  NewOrderAlertCard(Order order, bool accepting, Actions actions, QWidget* parent);

  const Order& order() const { return order_; }
  void setAccepting(bool accepting);
  bool isAccepting() const { return accepting_; }
  SecondaryButton* laterButton() const { return later_; }
  PrimaryButton* acceptButton() const { return accept_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintBackground(QPainter& p) const;

  Order order_;
  Actions actions_;
  bool accepting_ = false;
  SecondaryButton* later_;
  PrimaryButton* accept_;
  // The shadow and the surface as last painted: the shadow's rings cover the card many times
  // over, so they are drawn once for each size.
  QPixmap background_;
};

// Keyed "co-bieu-ngu" while a card shows and "khong-bieu-ngu" (an empty box) otherwise: the card
// fades in moving down from a little above its place (220 ms, ease-out cubic) and fades out
// (140 ms, ease-in cubic), both instant without animations; one card replacing another swaps at
// once.
class NewOrderAlertSwitcher final : public CrossFadeSwitcher {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds inDuration{220};

  explicit NewOrderAlertSwitcher(QWidget* parent);
  // The card shown now, or null.
  NewOrderAlertCard* card() const;
  void showCard(NewOrderAlertCard* card);
  void showNothing();
};

class NewOrderAlertOverlay final : public PassThroughView {
  Q_OBJECT
 public:
  static constexpr int topMargin = 12;
  static constexpr int sideMargin = 12;

  NewOrderAlertOverlay(QWidget* child, QWidget* parent);

  std::optional<QString> alertOrderId() const { return alertOrderId_; }
  std::optional<Order> lastAlertOrder() const { return lastAlertOrder_; }
  bool accepting() const { return accepting_; }
  NewOrderAlertSwitcher* switcher() const { return switcher_; }
  NewOrderAlertCard* card() const;

  // The card's actions.
  void later();
  void open();
  [[nodiscard]] QCoro::Task<> accept();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void onStoreEvent(const platform::AsyncValue<WsEvent>& event);
  void placeAlert();
  QRect alertGeometry(QWidget* card) const;

  std::optional<QString> alertOrderId_;
  std::optional<Order> lastAlertOrder_;
  bool accepting_ = false;
  NewOrderAlertSwitcher* switcher_;
  std::optional<platform::ProviderSubscriptionBase> events_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
