#pragma once
// A white card: 1 px border #E2E8F0, corner radius 20, the given padding around the child.

#include "app/ui/palette.h"

#include <QWidget>

namespace corvel {

class SurfaceCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 20;

  explicit SurfaceCard(QWidget* child, int padding = 16, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
};

// Paints the whole of `view` as a card filled with a gradient from its top to its bottom edge,
// rounded, without a border (call it from the view's paintEvent).
void paintGradientCard(QWidget* view, const palette::Gradient& gradient, qreal radius);

}  // namespace corvel
