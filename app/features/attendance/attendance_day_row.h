#pragma once
// The views of one month of the attendance screen: the summary of its totals, one day's card, a
// manager's note and the failure panel.

#include "app/features/attendance/attendance_day.h"
#include "app/features/attendance/attendance_month.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

// Four tiles of equal width: days worked, late days (or records not counted), overtime, hours.
class AttendanceMonthSummary final : public QWidget {
  Q_OBJECT
 public:
  AttendanceMonthSummary(const AttendanceMonthTotals& totals, QWidget* parent);
};

class AttendanceDayRow final : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's localization scope.
  AttendanceDayRow(const AttendanceDay& day, const QDate& today, bool highlighted, QWidget* parent);

  // The chip's label and tone of the day.
  static QString chipLabel(const AttendanceDay& day, const AppLocalizations& l10n);
};

// A manager's note of one record: why it is not counted, or a plain note, and who wrote it.
class AttendanceReviewNote final : public QWidget {
  Q_OBJECT
 public:
  AttendanceReviewNote(const AttendanceRecord& record, QWidget* parent);
};

// The month could not be loaded: the message and Retry.
class AttendanceErrorPanel final : public QWidget {
  Q_OBJECT
 public:
  AttendanceErrorPanel(const QString& message, std::function<void()> retry, QWidget* parent);
};

}  // namespace corvel
