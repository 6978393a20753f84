#pragma once
// Marks an item that arrived after its list was first shown: it grows in from the top while
// sliding down 12 px into place, under a tinted box that fades out over 1.2 s. With reduced
// motion only the box fades.

#include "app/ui/motion/motion_frame.h"
#include "app/ui/palette.h"

#include <chrono>

namespace corvel {

class MotionController;

class NewItemHighlight : public MotionFrame {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds slideDuration{320};
  static constexpr std::chrono::milliseconds fadeDuration{1200};
  // The growth in height takes this share of the slide (220 ms of 320 ms).
  static constexpr qreal growShare = 0.6875;
  static constexpr qreal slideDistance = 12;
  static constexpr qreal tintOpacity = 0.12;
  static constexpr QRgb defaultTint = palette::accent;

  explicit NewItemHighlight(QWidget* child, qreal radius = 16, QMargins padding = {}, QWidget* parent = nullptr,
                            QColor tint = defaultTint);

  // A: the slide (320 ms); B: the fade of the box (1200 ms).
  MotionController* slideController() const { return slide_; }
  MotionController* fadeController() const { return fade_; }
  bool isReduced() const { return reduced_; }
  qreal overlayOpacity() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void start();
  void refresh();

  MotionController* slide_;
  MotionController* fade_;
  QColor tint_;
  qreal radius_;
  QMargins padding_;
  bool started_ = false;
  bool reduced_ = false;
};

}  // namespace corvel
