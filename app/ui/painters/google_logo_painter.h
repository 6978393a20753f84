#pragma once
// The four-coloured G of the Google sign-in, drawn from path data in a 20-unit square.

#include <QSizeF>

class QPainter;

namespace corvel {

class GoogleLogoPainter {
 public:
  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const GoogleLogoPainter&) const { return false; }
};

}  // namespace corvel
