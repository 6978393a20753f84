/*
 * Builds the shared upload service from the client that apiClientProvider gives and publishes it
 * as a provider; the service holds its own ApiClient object, constructed from the watched one.
 */
#include "app/features/menu/image_upload_service_provider.h"

#include "app/core/net/api_client_provider.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

std::shared_ptr<const ImageUploadService> buildImageUploadService(platform::Ref ref) {
  return std::make_shared<const ImageUploadService>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<const ImageUploadService>> imageUploadServiceProvider{
    buildImageUploadService, {.name = QStringLiteral("imageUploadServiceProvider")}};

}  // namespace corvel
