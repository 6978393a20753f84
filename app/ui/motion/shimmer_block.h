#pragma once
// The grey block of a loading placeholder. A white band sweeps over it from left to right three
// times (1.2 s each), then it stays still; with reduced motion it is still from the start.

#include "app/ui/palette.h"

#include <QWidget>
#include <chrono>

namespace corvel {

class MotionController;

class ShimmerBlock : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds sweepDuration{1200};
  static constexpr int sweeps = 3;
  static constexpr int defaultHeight = 120;
  static constexpr qreal defaultRadius = 12;
  static constexpr QRgb defaultColour = palette::surfaceMuted;

  explicit ShimmerBlock(int height = defaultHeight, qreal radius = defaultRadius, QWidget* parent = nullptr,
                        QColor colour = QColor::fromRgba(defaultColour));

  // None until the sweep starts (never with reduced motion).
  MotionController* controller() const { return controller_; }
  // Whether the band is drawn now.
  bool isSweeping() const;
  // The band's shift as a share of the block's width, -1 (left of the block) to 1.
  qreal bandShift() const;

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal radius_;
  QColor colour_;
  MotionController* controller_ = nullptr;
};

}  // namespace corvel
