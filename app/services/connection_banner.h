#pragma once
// The bar at the top of the live work screens: red while the device has no network, amber with
// Retry while the network is there but the store socket is not connected, nothing otherwise.

#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;

namespace corvel {

class IconView;

class ConnectionBanner final : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { none, offline, reconnecting };

  explicit ConnectionBanner(QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // Starts the store socket again for the signed-in staff member's store; nothing without one.
  // Throws NoStoreJoinedException for a staff member without a store.
  [[nodiscard]] QCoro::Task<> retry();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  Kind kind_ = Kind::none;
  QWidget* bar_;
  IconView* icon_;
  QLabel* text_;
  QPushButton* retry_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
