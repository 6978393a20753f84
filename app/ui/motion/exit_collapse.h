#pragma once
// Wraps a list item so that its owner can play the item's exit before dropping it: the item
// fades out while sliding 24 px to the right and shrinking a little (140 ms), then its height
// collapses to nothing (220 ms). With reduced motion it only fades, over 100 ms.

#include "app/ui/motion/motion_frame.h"

#include <QCoroTask>
#include <chrono>

namespace corvel {

class MotionController;

class ExitCollapse : public MotionFrame {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds collapseDuration{220};
  static constexpr std::chrono::milliseconds fadeDuration{140};  // the reverse duration of 220 ms
  static constexpr std::chrono::milliseconds reducedFadeDuration{100};
  static constexpr qreal slideDistance = 24;
  static constexpr qreal shrink = 0.03;

  explicit ExitCollapse(QWidget* child, QWidget* parent = nullptr);

  // Plays the exit and completes when it has played. Completes quietly, without touching
  // anything, when this widget is destroyed meanwhile. Keep a QPointer to the item and skip
  // the call when it is gone.
  [[nodiscard]] QCoro::Task<> runExitAnimation();

  MotionController* sizeController() const { return size_; }
  MotionController* fadeController() const { return fade_; }

 private:
  void refresh();

  MotionController* size_;
  MotionController* fade_;
};

}  // namespace corvel
