/*
 * Shows the Google sign-in mark in a fixed-size square widget, with a new stateless
 * GoogleLogoPainter doing the drawing on each paint.
 */
#include "app/ui/painters/google_logo_mark.h"

#include "app/ui/painters/google_logo_painter.h"

#include <QPainter>

namespace corvel {

GoogleLogoMark::GoogleLogoMark(int size, QWidget* parent) : QWidget(parent), size_(size) { setFixedSize(size, size); }

QSize GoogleLogoMark::sizeHint() const { return {size_, size_}; }

void GoogleLogoMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  GoogleLogoPainter().paint(painter, QSizeF(size()));
}

}  // namespace corvel
