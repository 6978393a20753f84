#pragma once
// Opening a link outside the app, in the system's handler for its scheme (a phone link in the phone
// app, a map link in the browser). True when a handler took it.

#include "platform/reactive/provider.h"

#include <QUrl>
#include <functional>

namespace corvel {

using ExternalUrlOpener = std::function<bool(const QUrl& url)>;

// Through the platform registry's LinkOpener.
extern const platform::Provider<ExternalUrlOpener> externalUrlOpenerProvider;

}  // namespace corvel
