/*
 * Chooses between the two layouts from the window's width and paints the gradient behind them.
 * Resizes of this widget, showing it and resizes of its window all lead to applyLayout(), which
 * calls the subclass only when the answer changes.
 */
#include "app/auth/login/auth_screen.h"

#include "app/ui/form_factor.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace corvel {

AuthScreen::AuthScreen(QWidget* parent) : QWidget(parent) {}

void AuthScreen::applyLayout() {
  const bool wide = screenWidth(this) >= wideBreakpoint;
  // wide_ starts as false, so without layoutKnown_ a first window 600 px wide would count as
  // unchanged and never be laid out.
  if (layoutKnown_ && wide == wide_) return;
  layoutKnown_ = true;
  wide_ = wide;
  setWideLayout(wide_);
  update();
}

void AuthScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void AuthScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The layout follows the window, which can resize without this screen resizing.
  QWidget* top = window();
  // Moves the filter along when the screen is shown in another window.
  if (top != this && top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    top->installEventFilter(this);
  }
  applyLayout();
}

bool AuthScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) applyLayout();
  return QWidget::eventFilter(watched, event);
}

void AuthScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor::fromRgb(palette::backdropGradient.start));
  gradient.setColorAt(1, QColor::fromRgb(palette::backdropGradient.end));
  painter.fillRect(rect(), gradient);
}

}  // namespace corvel
