#pragma once
// The device's current position.

#include <QCoroTask>
#include <QGeoPositionInfo>
#include <chrono>
#include <stdexcept>

namespace corvel::platform {

class GeolocationError : public std::runtime_error {
 public:
  enum class Reason { unavailable, denied, timedOut };
  GeolocationError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

class Geolocation {
 public:
  virtual ~Geolocation() = default;
  // Whether the system has a position source at all.
  virtual bool isAvailable() const { return true; }
  // One position fix within timeLimit. Throws GeolocationError.
  [[nodiscard]] virtual QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds timeLimit) = 0;
};

}  // namespace corvel::platform
