#pragma once
// The on-shift form of the clock-in button: since when the shift runs, the time on shift ticking
// every second, and a full-width Clock out button (a ring in place of its label, and disabled,
// while a clock action runs).

#include "platform/async/scheduler.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace corvel {

class ElapsedDigits;
class GradientButton;
class PlainLabel;

class OnShiftBanner final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int maximumBannerWidth = 360;

  // Build it with a parent inside the app's provider and localization scopes: the ticks come from
  // the session's scheduler, "now" from the app clock.
  OnShiftBanner(QDateTime clockInAt, bool busy, std::function<void()> onClockOut, QWidget* parent);

  QString sinceText() const;
  QString elapsedText() const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void tick();
  void retranslate();

  QDateTime clockInAt_;
  bool busy_;
  PlainLabel* since_;
  ElapsedDigits* elapsed_;
  GradientButton* button_;
  platform::TimerHandle ticker_;
};

}  // namespace corvel
