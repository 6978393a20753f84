#pragma once
// A microtask: a call queued on the UI thread that runs after the current event has been handled
// ("after the current build step"), in the order the calls were scheduled. What it throws is
// reported as an uncaught error under "[microtask] ".

#include <QObject>
#include <functional>

namespace corvel::platform {

// Queues `task`. With a `context` the call is dropped when that object is destroyed before it runs;
// without one it is queued on the application object. Needs a QCoreApplication.
void scheduleMicrotask(std::function<void()> task, QObject* context = nullptr);

}  // namespace corvel::platform
