#pragma once
// What a sign-out needs of the attendance room, which binds it from its init function. Left
// unbound, nobody is on shift and a clock-out fails.

#include "platform/reactive/provider_container.h"

#include <QCoroTask>
#include <functional>

namespace corvel {

struct LogoutSources {
  // Whether the attendance status held now says on shift; read once, without waiting: loading,
  // failed or no value reads as no.
  std::function<bool(platform::ProviderContainer& container)> onShift;
  // Clocks the staff member out; true when the clock-out succeeded. Never throws.
  std::function<QCoro::Task<bool>(platform::ProviderContainer& container)> clockOut;
};

LogoutSources& logoutSources();

}  // namespace corvel
