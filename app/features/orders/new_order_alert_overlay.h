#pragma once
// The new-order alert over the shell, in its least form: it shows the shell below unchanged.

#include "app/ui/pass_through_view.h"

namespace corvel {

class NewOrderAlertOverlay final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
