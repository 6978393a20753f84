#pragma once
// Sharing over the system clipboard.

#include "platform/services/sharing.h"

namespace corvel::platform {

class QtSharing final : public Sharing {
 public:
  void shareText(const QString& text) override;
};

}  // namespace corvel::platform
