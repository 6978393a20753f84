#include "app/ui/layout_boundary.h"

#include <QEvent>

namespace corvel {

LayoutBoundary::LayoutBoundary(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  child_->setParent(this);
  setSizePolicy(child_->sizePolicy());
  measured_ = measure();
}

LayoutBoundary::Measure LayoutBoundary::measure() const {
  return {child_->sizeHint(), child_->minimumSizeHint(),
          child_->hasHeightForWidth() ? child_->heightForWidth(width()) : -1};
}

QSize LayoutBoundary::sizeHint() const { return child_->sizeHint(); }

QSize LayoutBoundary::minimumSizeHint() const { return child_->minimumSizeHint(); }

bool LayoutBoundary::hasHeightForWidth() const { return child_->hasHeightForWidth(); }

int LayoutBoundary::heightForWidth(int width) const { return child_->heightForWidth(width); }

void LayoutBoundary::settle() {
  const Measure now = measure();
  if (!(now == measured_)) {
    measured_ = now;
    updateGeometry();
  }
  child_->setGeometry(rect());
}

bool LayoutBoundary::event(QEvent* event) {
  switch (event->type()) {
    // The child's layout settled (a widget without a layout of its own hears it from its child).
    case QEvent::LayoutRequest: settle(); return true;
    // While hidden the frame heard nothing: what changed meanwhile counts now.
    case QEvent::Show: settle(); break;
    default: break;
  }
  return QWidget::event(event);
}

void LayoutBoundary::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_->hasHeightForWidth()) measured_.height = child_->heightForWidth(width());
  child_->setGeometry(rect());
}

}  // namespace corvel
