#include "app/core/error_hooks/error_handlers.h"

#include "app/core/error_hooks/crash_reporter.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/log/debug_log.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <utility>

namespace corvel {
namespace {

// Qt may call the message handler from any thread.
std::atomic<QtMessageHandler> keptMessageHandler{nullptr};

QMutex& asyncHandlerMutex() {
  static QMutex mutex;
  return mutex;
}

UncaughtErrorHandler& asyncHandler() {
  static UncaughtErrorHandler handler;
  return handler;
}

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

bool handleUnawaitedError(const UncaughtErrorHandler& kept, const std::exception_ptr& error) {
  debugLog("[bao-loi] ", QStringLiteral("lỗi bất đồng bộ không ai bắt: ") + errorTypeName(error));
  if (crashReportingAvailable()) {
    try {
      CrashReporter::recordError(error, QString());
    } catch (...) {
    }
  }
  if (kept) {
    try {
      kept(error);
    } catch (...) {
      // The earlier handler's own failure must not escape into the event loop either.
    }
  }
  return true;
}

}  // namespace

void installErrorHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;

  if (crashReportingAvailable()) {
    try {
      CrashReporter::setCollectionEnabled(true);
    } catch (...) {
      debugLog("[bao-loi] ",
               QStringLiteral("bật/tắt thu thập hỏng: ") + errorTypeName(std::current_exception()));
    }
  }

  keptMessageHandler.store(qInstallMessageHandler(&chainedMessageHandler));

  QMutexLocker lock(&asyncHandlerMutex());
  UncaughtErrorHandler kept = std::move(asyncHandler());
  asyncHandler() = [kept = std::move(kept)](const std::exception_ptr& error) {
    return handleUnawaitedError(kept, error);
  };
}

bool reportUncaughtAsyncError(const std::exception_ptr& error) {
  UncaughtErrorHandler handler;
  {
    QMutexLocker lock(&asyncHandlerMutex());
    handler = asyncHandler();
  }
  if (!handler) return false;
  try {
    return handler(error);
  } catch (...) {
    return false;
  }
}

UncaughtErrorHandler exchangeUncaughtAsyncErrorHandler(UncaughtErrorHandler handler) {
  QMutexLocker lock(&asyncHandlerMutex());
  return std::exchange(asyncHandler(), std::move(handler));
}

}  // namespace corvel
