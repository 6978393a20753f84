#pragma once
// One tap, one write: the control that started an action is disabled while the action runs and
// enabled again at its end, when it still exists. Keep it as a local of the action's coroutine.
//
//   if (!button->isEnabled()) co_return;
//   const DisabledWhileRunning running(button);
//   co_await …;

#include <QPointer>
#include <QWidget>

namespace corvel {

class DisabledWhileRunning {
 public:
  explicit DisabledWhileRunning(QWidget* control) : control_(control) {
    if (control_) control_->setEnabled(false);
  }
  ~DisabledWhileRunning() {
    if (control_) control_->setEnabled(true);
  }
  DisabledWhileRunning(const DisabledWhileRunning&) = delete;
  DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

 private:
  QPointer<QWidget> control_;
};

}  // namespace corvel
