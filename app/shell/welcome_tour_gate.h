#pragma once
// The welcome tour over the pages of a member who has not seen it, in its least form: it shows the
// page below unchanged.

#include "app/ui/pass_through_view.h"

namespace corvel {

class WelcomeTourGate final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
