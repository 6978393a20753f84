#pragma once
// The location seam of the app, in its least form: only the operation that opens the operating
// system's settings page of the app, which does nothing on the desktop yet. Virtual so that tests
// can put a recording stand-in in.

#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

class LocationService {
 public:
  virtual ~LocationService() = default;
  // Asks the system to open this app's settings page; nothing comes back.
  virtual void openAppSettings() {}
};

extern const platform::Provider<std::shared_ptr<LocationService>> locationServiceProvider;

}  // namespace corvel
