#pragma once
// The base of the motion components that move a child widget: holds one child, sizes itself by
// it (optionally only a part of its height, anchored at the top) and paints it faded, moved,
// scaled or with an overlay through a graphics effect that exists only while something shows.
// The child keeps its place in the widget tree, so its focus and state survive the motion.
// A child that carries a graphics effect of its own is not supported.

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace corvel {

class MotionEffect;

class MotionFrame : public QWidget {
 public:
  QWidget* child() const { return child_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

  // What is painted now (for the owner's checks and tests).
  qreal paintedOpacity() const { return opacity_; }
  QPointF paintedOffset() const { return offset_; }
  qreal paintedScale() const { return scale_; }
  qreal heightFactor() const { return heightFactor_; }

 protected:
  explicit MotionFrame(QWidget* parent);

  // Takes the child (reparented to this frame) and returns the previous one: unparented when it
  // was still this frame's child, else left with its new parent.
  QWidget* setChild(QWidget* child);
  // The part of the child's height that the frame takes, in [0, 1]; the child keeps its own
  // height at the top and the rest is cut off.
  void setHeightFactor(qreal factor);
  // How the child is painted: opacity, offset, scale about its centre.
  void setChildPaint(qreal opacity, QPointF offset, qreal scale = 1);
  // A rounded box painted over the child inside padding, at the given opacity (0 = none).
  void setOverlay(QColor colour, qreal radius, QMargins padding, qreal opacity);

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int naturalChildHeight(int width) const;
  int measureChildHeight(int width) const;
  void forgetHeights();
  void layoutChild();
  void applyEffect();

  QPointer<QWidget> child_;
  qreal heightFactor_ = 1;
  qreal opacity_ = 1;
  QPointF offset_;
  qreal scale_ = 1;
  QColor overlayColour_;
  qreal overlayRadius_ = 0;
  QMargins overlayPadding_;
  qreal overlayOpacity_ = 0;
  QPointer<MotionEffect> effect_;
  // The child's height at the last widths asked for (-1: none). Layouts ask at the widths their
  // hints give and at the width they lay out with; a list of frames measured every child's text
  // again at each change of one row. Forgotten whenever the child's layout changes.
  static constexpr int measuredWidthCount = 4;
  mutable int measuredWidths_[measuredWidthCount] = {-1, -1, -1, -1};
  mutable int measuredHeights_[measuredWidthCount] = {};
  mutable int nextMeasure_ = 0;
};

}  // namespace corvel
