#include "app/ui/states/keyed_slot.h"

#include <QBoxLayout>

namespace corvel {

void KeyedSlot::show(QWidget* view, const QString& key) {
  if (key == key_ && current_) {
    delete view;
    return;
  }
  // The view shown may hold the button being pressed (Retry): it goes once the press has ended.
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  current_ = view;
  key_ = key;
  if (view) layout_->insertWidget(index_, view);
}

}  // namespace corvel
