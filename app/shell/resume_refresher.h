#pragma once
// Refreshes the sections when the app comes back to the front, in its least form: it shows the
// shell below unchanged.

#include "app/ui/pass_through_view.h"

namespace corvel {

class ResumeRefresher final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
