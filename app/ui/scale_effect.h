#pragma once
// Draws a widget, children included, scaled about its centre. Input still reaches the widget at its
// unscaled place, which is what a press of a few per cent needs.

#include <QGraphicsEffect>

namespace corvel {

class ScaleEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  explicit ScaleEffect(QObject* parent = nullptr);
  qreal scale() const { return scale_; }
  void setScale(qreal scale);

 protected:
  void draw(QPainter* painter) override;

 private:
  qreal scale_ = 1.0;
};

}  // namespace corvel
