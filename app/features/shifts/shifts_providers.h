#pragma once
// The shifts room's repository provider.

#include "app/features/shifts/shift_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<ShiftRepository> buildShiftRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<ShiftRepository>> shiftRepositoryProvider;

}  // namespace corvel
