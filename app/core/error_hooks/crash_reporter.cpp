/*
 * Gates each crash-report operation on one availability check that answers no here, so the
 * arguments go nowhere, and wraps the user binding so that a throw ends as a log line.
 */
#include "app/core/error_hooks/crash_reporter.h"

#include "app/core/error_hooks/error_type_name.h"
#include "app/core/log/debug_log.h"

namespace corvel {

bool crashReportingAvailable() { return false; }

void CrashReporter::setCollectionEnabled(bool enabled) {
  if (!crashReportingAvailable()) return;
  Q_UNUSED(enabled);
}

void CrashReporter::recordError(const std::exception_ptr& error, const QString& stack) {
  if (!crashReportingAvailable()) return;
  Q_UNUSED(error);
  Q_UNUSED(stack);
}

void CrashReporter::recordFrameworkError(const FrameworkErrorReport& report) {
  if (!crashReportingAvailable()) return;
  Q_UNUSED(report);
}

void CrashReporter::setUserId(const QString& id) {
  if (!crashReportingAvailable()) return;
  Q_UNUSED(id);
}

void bindCrashReportUser(const QString& id) {
  try {
    CrashReporter::setUserId(id);
  } catch (...) {
    // std::current_exception gives the error only inside the handler, so its type is read here.
    // The id stays out of the line.
    debugLog("[bao-loi] ", QStringLiteral("gắn người dùng hỏng: ") + errorTypeName(std::current_exception()));
  }
}

void clearCrashReportUser() { bindCrashReportUser(QString()); }

}  // namespace corvel
