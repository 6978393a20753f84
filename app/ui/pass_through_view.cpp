/*
 * Gives its single child the whole area through a layout without margins or spacing.
 */
#include "app/ui/pass_through_view.h"

#include <QVBoxLayout>

namespace corvel {

PassThroughView::PassThroughView(QWidget* child, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setChild(child);
}

void PassThroughView::setChild(QWidget* child) {
  if (child == child_) return;
  // Deleting a widget also takes it out of its layout.
  delete child_;
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

}  // namespace corvel
