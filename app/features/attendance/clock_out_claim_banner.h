#pragma once
// The prompt to claim the real leaving time of a shift that the server closed, in its least form:
// it shows nothing and takes no room.

#include "app/ui/empty_view.h"

namespace corvel {

class ClockOutClaimBanner final : public EmptyView {
  Q_OBJECT
 public:
  explicit ClockOutClaimBanner(QWidget* parent = nullptr)
      : EmptyView(QStringLiteral("clock-out-claim-banner"), parent) {}
};

}  // namespace corvel
