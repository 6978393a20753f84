#pragma once
// The header switch that closes and opens the store. It shows the accepting-orders flag and never
// moves by itself: a change asks for a confirmation, flips the flag on the server and then follows
// the provider. The toasts and the store-closed count follow the toggle's own outcome.

#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QWidget>

namespace corvel {

class ElidedLabel;
class ToggleSwitch;

class StoreOpenToggle final : public QWidget {
  Q_OBJECT
 public:
  // Below this window width the switch stands alone.
  static constexpr int shortTextMinWidth = 360;

  explicit StoreOpenToggle(QWidget* parent = nullptr);

  // The confirmation flow (nothing while the flag is loading or unknown).
  [[nodiscard]] QCoro::Task<> confirmToggle();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();

  ElidedLabel* shortText_;
  ToggleSwitch* switch_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
