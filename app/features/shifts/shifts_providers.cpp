/*
 * Builds the repository on its own copy of the ApiClient; the client's provider is watched, so a
 * replaced client leads to a new repository.
 */
#include "app/features/shifts/shifts_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/shifts/shift_repository.h"

namespace corvel {

std::shared_ptr<ShiftRepository> buildShiftRepository(platform::Ref ref) {
  return std::make_shared<HttpShiftRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<ShiftRepository>> shiftRepositoryProvider{
    buildShiftRepository, {.name = QStringLiteral("shiftRepositoryProvider")}};

}  // namespace corvel
