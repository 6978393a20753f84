#pragma once
// The app's one picture loader: one cache of decoded pictures for every screen, over the app's one
// network manager.

#include "app/ui/images/network_image_loader.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<NetworkImageLoader> buildNetworkImageLoader(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<NetworkImageLoader>> networkImageLoaderProvider;

}  // namespace corvel
