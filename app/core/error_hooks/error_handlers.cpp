/*
 * Hooks into Qt's message handler and the platform's uncaught-error handler, passing what arrives
 * on to the handler that stood there before. Crash reporting, if available, gets its share first,
 * and its failures are swallowed so that the chain goes on.
 */
#include "app/core/error_hooks/error_handlers.h"

#include "app/core/error_hooks/crash_reporter.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/log/debug_log.h"
#include "platform/async/uncaught_error.h"

#include <atomic>
#include <memory>

namespace corvel {
namespace {

// Qt may call the message handler from any thread.
std::atomic<QtMessageHandler> keptMessageHandler{nullptr};

void chainedMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && crashReportingAvailable()) {
    try {
      CrashReporter::recordFrameworkError(
          FrameworkErrorReport{type, QString::fromUtf8(context.category ? context.category : ""), message});
    } catch (...) {
      // Crash reporting never takes the message down with it.
    }
  }
  if (const QtMessageHandler kept = keptMessageHandler.load()) kept(type, context, message);
}

void handleUnawaitedError(const platform::UncaughtErrorHandler& kept, const QString& tag,
                          const std::exception_ptr& error) {
  debugLog("[bao-loi] ", QStringLiteral("lỗi bất đồng bộ không ai bắt: ") + errorTypeName(error));
  if (crashReportingAvailable()) {
    try {
      CrashReporter::recordError(error, QString());
    } catch (...) {
    }
  }
  if (kept) {
    try {
      kept(tag, error);
    } catch (...) {
      // The earlier handler's own failure must not escape into the event loop either.
    }
  }
}

}  // namespace

void installErrorHandlers() {
  static std::atomic<bool> installed{false};
  // exchange sets the flag and reads its old value in one step, so of two racing calls just one
  // goes on. A second install would keep chainedMessageHandler as its own predecessor and recurse
  // without end.
  if (installed.exchange(true)) return;

  if (crashReportingAvailable()) {
    try {
      CrashReporter::setCollectionEnabled(true);
    } catch (...) {
      debugLog("[bao-loi] ", QStringLiteral("bật/tắt thu thập hỏng: ") + errorTypeName(std::current_exception()));
    }
  }

  keptMessageHandler.store(qInstallMessageHandler(&chainedMessageHandler));

  // The earlier handler is known only once setUncaughtErrorHandler returns, after the lambda is
  // built. Both therefore share a heap slot that is filled afterwards and lives as long as the
  // lambda.
  auto kept = std::make_shared<platform::UncaughtErrorHandler>();
  *kept = platform::setUncaughtErrorHandler(
      [kept](const QString& tag, std::exception_ptr error) { handleUnawaitedError(*kept, tag, error); });
}

}  // namespace corvel
