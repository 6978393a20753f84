#pragma once
// The dot that flags pending work: a circle in #B23325; with a ring colour, it sits in a larger
// circle of that colour with 1.5 px of padding on every side.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <optional>

class QPainter;

namespace corvel {

// Paints the dot (and its ring) centred on `centre`, for views that draw it themselves.
void paintAttentionDot(QPainter& painter, QPointF centre, qreal size, std::optional<QColor> ring = std::nullopt);

class AttentionDot : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal ringPadding = 1.5;

  explicit AttentionDot(qreal size = 8, std::optional<QColor> ring = std::nullopt, QWidget* parent = nullptr);

  qreal dotSize() const { return size_; }
  std::optional<QColor> ring() const { return ring_; }
  void setRing(std::optional<QColor> ring);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal size_;
  std::optional<QColor> ring_;
};

}  // namespace corvel
