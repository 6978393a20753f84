#pragma once
// Inside a day of the attendance history: for a shift the system closed, why it set the clock-out
// and where the staff member's correction stands (offer, pending, refused), with the button that
// opens the claim dialog while a correction can still be made.

#include "app/features/attendance/attendance_day.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

struct CorrectionRecords {
  std::optional<AttendanceRecord> offer;     // auto-closed without a claim
  std::optional<AttendanceRecord> pending;   // claim "PENDING"
  std::optional<AttendanceRecord> rejected;  // claim "REJECTED"
  bool isEmpty() const { return !offer && !pending && !rejected; }
};

// The first record of each kind among the day's records, in their order.
CorrectionRecords correctionRecordsOf(const QList<AttendanceRecord>& records);

// The shift the claim dialog corrects, from an auto-closed record with both times.
std::optional<AutoClosedShift> claimableShiftOf(const AttendanceRecord& record);

class ClockOutCorrectionCard final : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's provider and localization scopes. Empty (hidden) when
  // the day has no record of the three kinds.
  ClockOutCorrectionCard(const AttendanceDay& day, QWidget* parent);

 private:
  std::optional<AutoClosedShift> claimable_;
};

}  // namespace corvel
