#pragma once
// Crash reporting. The desktop build links no crash-report back-end: crashReportingAvailable() is
// false and every operation of CrashReporter does nothing. The calls stay where the app makes them,
// so that a build with a back-end only has to fill this room.

#include <QString>
#include <QtGlobal>
#include <exception>

namespace corvel {

// Whether a crash-report back-end with at least one configured app is present.
bool crashReportingAvailable();

// A framework error as Qt's message handler sees it.
struct FrameworkErrorReport {
  QtMsgType type = QtCriticalMsg;
  QString category;
  QString message;
};

// Stateless; each operation checks crashReportingAvailable() first.
class CrashReporter {
 public:
  static void setCollectionEnabled(bool enabled);
  static void recordError(const std::exception_ptr& error, const QString& stack);
  static void recordFrameworkError(const FrameworkErrorReport& report);
  static void setUserId(const QString& id);
};

// Tags later reports with the signed-in staff member; a failure is logged and swallowed.
void bindCrashReportUser(const QString& id);
// bindCrashReportUser with the empty id.
void clearCrashReportUser();

}  // namespace corvel
