#pragma once
// The process's two error hooks, chained in front of whatever was installed before them:
// - framework errors: Qt's message handler. The earlier handler is kept and still receives every
//   message; critical and fatal messages also go to crash reporting where a back-end exists.
// - errors that no one awaited: the handler that spawn() and every slot or timer entry that catches
//   an exception pass the error to (reportUncaughtAsyncError). It logs the error's type, hands it to
//   crash reporting where a back-end exists, calls the handler installed before it and reports the
//   error as handled.

#include <QString>
#include <exception>
#include <functional>

namespace corvel {

// Handles an error that nobody awaited; returns whether it was handled.
using UncaughtErrorHandler = std::function<bool(const std::exception_ptr& error)>;

// Installs both hooks, once per process (later calls do nothing). Never fails.
void installErrorHandlers();

// Passes an error that nobody awaited to the installed handler. False when there is none, or when
// the handler itself failed.
bool reportUncaughtAsyncError(const std::exception_ptr& error);

// Puts handler in place of the current handler of unawaited errors and returns the one it replaces
// (empty when none was set).
UncaughtErrorHandler exchangeUncaughtAsyncErrorHandler(UncaughtErrorHandler handler);

}  // namespace corvel
