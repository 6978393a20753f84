#pragma once
// A separating line in a palette colour: horizontal (across the width) or vertical (down the
// height). The line lies in the middle of a strip `extent` pixels thick, so a divider keeps the
// breathing room of the frame lines it replaces.
//
//   column->addWidget(new Divider(Qt::Horizontal, this));                       // 3 px strip
//   column->addWidget(new Divider(Qt::Horizontal, this, palette::outline, 1));  // the line alone

#include "app/ui/palette.h"

#include <QWidget>

namespace corvel {

class Divider : public QWidget {
  Q_OBJECT
 public:
  static constexpr int frameLineExtent = 3;

  Divider(Qt::Orientation orientation, QWidget* parent, QRgb colour = palette::divider, int extent = frameLineExtent);

  QRgb colour() const { return colour_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  QRgb colour_;
  int extent_;
};

}  // namespace corvel
