#pragma once
// The large card of the current shift at the top of the home dashboard: on or off shift, the time
// since clock-in ticking every second, today's scheduled shift with its progress, the counts of
// waiting and unpaid orders, and the one button that clocks in or ends the shift.

#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class ElapsedDigits;
class ElidedLabel;
class ShiftActionButton;
class ShiftProgressBar;
class StatusDot;

class ShiftStatusCard final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal cornerRadius = 20;

  // Build it with a parent inside the app's provider and localization scopes: the ticks come from
  // the session's scheduler, "now" from the app clock.
  explicit ShiftStatusCard(QWidget* parent);

  // The button's action while on shift: asks, then clocks out.
  void endShiftFromCard();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  StatusDot* dot_;
  ElidedLabel* chip_;
  ElidedLabel* title_;
  ElapsedDigits* elapsed_;
  ElidedLabel* detail_;
  ShiftProgressBar* progress_;
  ElidedLabel* note_;
  ShiftActionButton* action_;
  platform::TimerHandle ticker_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
