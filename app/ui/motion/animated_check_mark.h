#pragma once
// A check mark that pops in with the press spring and draws its tick, after an optional delay.
// With reduced motion it is shown complete at once.

#include "app/ui/palette.h"

#include <QColor>
#include <QWidget>
#include <chrono>

namespace corvel {

class MotionController;

class AnimatedCheckMark : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds drawDuration{360};
  static constexpr std::chrono::milliseconds popDuration{320};
  static constexpr std::chrono::milliseconds tickDelay{140};
  static constexpr QRgb defaultColour = palette::success;
  static constexpr qreal defaultStrokeWidth = 4;

  explicit AnimatedCheckMark(int size, QColor colour = QColor::fromRgba(defaultColour),
                             qreal strokeWidth = defaultStrokeWidth, std::chrono::milliseconds delay = {},
                             QWidget* parent = nullptr);

  // delay + 360 ms.
  MotionController* controller() const { return controller_; }
  // Whether anything is drawn now (nothing during the delay).
  bool isDrawn() const;
  // The pop's scale (0.6 at the start, about 1 at the end) and the tick's drawn share.
  qreal markScale() const;
  qreal tickProgress() const;

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
  QColor colour_;
  qreal strokeWidth_;
  std::chrono::milliseconds delay_;
  MotionController* controller_;
  bool firstStart_ = true;
};

}  // namespace corvel
