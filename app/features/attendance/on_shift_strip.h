#pragma once
// The slim bar at the top of the attendance screen while the staff member is on shift: "On shift"
// and the button that ends it (with confirmation). Nothing, and no room taken, otherwise.

#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class PlainLabel;
class PrimaryButton;

class OnShiftStrip final : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's provider and localization scopes.
  explicit OnShiftStrip(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  PlainLabel* label_;
  PrimaryButton* end_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
