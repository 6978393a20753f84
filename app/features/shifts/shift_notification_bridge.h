#pragma once
// Keeps the on-shift notification in step with the attendance, in its least form: it shows the
// page below unchanged.

#include "app/ui/pass_through_view.h"

namespace corvel {

class ShiftNotificationBridge final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
