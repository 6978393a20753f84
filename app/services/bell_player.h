#pragma once
// The bell, in the least form the app root drives. Virtual so that tests can put a recording
// stand-in in.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

class BellPlayer {
 public:
  virtual ~BellPlayer() = default;
  // Loads the bell sound without playing it, so the first ring starts without delay.
  [[nodiscard]] virtual QCoro::Task<> preloadBell();
};

extern const platform::Provider<std::shared_ptr<BellPlayer>> bellPlayerProvider;

}  // namespace corvel
