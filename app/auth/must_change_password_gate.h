#pragma once
// The forced password change over the app, in its least form: it shows the page below unchanged.

#include "app/ui/pass_through_view.h"

namespace corvel {

class MustChangePasswordGate final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
