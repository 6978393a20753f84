#pragma once
// The app's one image upload service, over the app's ApiClient.

#include "app/features/menu/image_upload_service.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<const ImageUploadService> buildImageUploadService(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<const ImageUploadService>> imageUploadServiceProvider;

}  // namespace corvel
