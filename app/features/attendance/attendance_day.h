#pragma once
// One calendar day of the attendance screen's month with the records worked on it.

#include "app/features/attendance/attendance_status.h"

#include <QDate>
#include <QList>

namespace corvel {

struct AttendanceDay {
  QDate date;
  QList<AttendanceRecord> records;  // those whose work date is this day, in the order received
  friend bool operator==(const AttendanceDay&, const AttendanceDay&) = default;
};

}  // namespace corvel
