#pragma once
// A check mark in a pale halo; progress draws the tick in from its start (0 = halo only).

#include <QColor>
#include <QSizeF>

class QPainter;

namespace corvel {

class CheckMarkPainter {
 public:
  static constexpr qreal haloOpacity = 0.14;

  CheckMarkPainter(QColor colour, qreal strokeWidth, qreal progress)
      : colour_(colour), strokeWidth_(strokeWidth), progress_(progress) {}

  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const CheckMarkPainter& previous) const {
    return previous.progress_ != progress_ || previous.colour_ != colour_ || previous.strokeWidth_ != strokeWidth_;
  }

  QColor colour() const { return colour_; }
  qreal strokeWidth() const { return strokeWidth_; }
  qreal progress() const { return progress_; }

 private:
  QColor colour_;
  qreal strokeWidth_;
  qreal progress_;
};

}  // namespace corvel
