#pragma once
// Screen information over QScreen.

#include "platform/services/screen_info.h"

namespace corvel::platform {

class QtScreenInfo final : public ScreenInfo {
 public:
  DisplayInfo primaryDisplay() const override;
};

}  // namespace corvel::platform
