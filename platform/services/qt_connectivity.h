#pragma once
// Connectivity over QNetworkInformation. Without a back-end the device counts as online.

#include "platform/services/connectivity.h"

namespace corvel::platform {

class QtConnectivity final : public Connectivity {
  Q_OBJECT
 public:
  QtConnectivity();
  bool isOnline() const override;

 private:
  bool online_ = true;
};

}  // namespace corvel::platform
