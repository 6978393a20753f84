#pragma once
// An indeterminate progress ring: an arc that grows, shrinks and turns, in the given colour (the
// palette's window text colour unless set), for as long as it is shown.

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace corvel {

class ProgressRing : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cycleMs = 1400;

  explicit ProgressRing(int diameter = 16, qreal strokeWidth = 2, QWidget* parent = nullptr);

  void setDiameter(int diameter);
  void setStrokeWidth(qreal width);
  void setColor(const QColor& color);
  // Progress through one cycle, 0..1.
  qreal phase() const { return phase_; }
  bool isSpinning() const;

  QSize sizeHint() const override { return {diameter_, diameter_}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int diameter_;
  qreal stroke_;
  QColor color_;
  qreal phase_ = 0;
  QVariantAnimation* spin_;
};

}  // namespace corvel
