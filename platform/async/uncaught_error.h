#pragma once
// Where an exception ends that no caller can catch any more: a task started with spawn(), a timer
// or microtask callback, a provider listener, a view update. It is written to the debug log under
// the caller's tag and handed to the app's handler, if one is installed; it never leaves the event
// loop.

#include <QString>
#include <exception>
#include <functional>

namespace corvel::platform {

using UncaughtErrorHandler = std::function<void(const QString& tag, std::exception_ptr error)>;

// Installs the process-wide handler (an empty one removes it) and returns the one it replaces.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

// Logs `error` under `tag` ("[ws] ", "[provider] ", …) and passes it to the handler. Never throws,
// also when the handler does.
void reportUncaughtError(const QString& tag, std::exception_ptr error) noexcept;

// A short description of an exception for a debug line: what() of a std::exception, else a fixed
// text.
QString describeError(const std::exception_ptr& error);

}  // namespace corvel::platform
