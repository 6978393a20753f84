#pragma once
// Geolocation over the system's default QGeoPositionInfoSource.

#include "platform/services/geolocation.h"

namespace corvel::platform {

class QtGeolocation final : public Geolocation {
 public:
  // A default source exists.
  bool isAvailable() const override;
  [[nodiscard]] QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds timeLimit) override;
};

}  // namespace corvel::platform
