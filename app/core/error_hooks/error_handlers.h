#pragma once
// The process's two error hooks, each chained in front of the handler that was installed before it:
// - framework errors: Qt's message handler. The earlier handler is kept and still receives every
//   message; critical and fatal messages also go to crash reporting where a back-end exists.
// - errors that no one awaited: the handler behind platform::reportUncaughtError, which spawn() and
//   every slot, timer or listener that catches an exception call. It logs the error's type (never its
//   text), hands it to crash reporting where a back-end exists, calls the earlier handler and takes
//   the error as handled: nothing is thrown on.

namespace corvel {

// Installs both hooks, once per process (later calls do nothing). Never fails.
void installErrorHandlers();

}  // namespace corvel
