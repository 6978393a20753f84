#pragma once
// One shift that a manager put the staff member on at the current workplace.

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct ShiftAssignment {
  QString id;
  QString shiftName;
  QString workDate;   // the day the shift starts, "yyyy-MM-dd"
  QString startTime;  // local wall time "HH:mm", possibly with ":ss"
  QString endTime;    // sorting before startTime as text: the shift ends the next day
  QString status;     // "CANCELLED" ones are left out by every pick
  std::optional<QDateTime> rejectedAt;
  QString rejectReason;

  bool isCancelled() const { return status == QLatin1String("CANCELLED"); }

  // Every field is the text form of its value, empty when missing: no key fails the read (a value
  // that is not an object still does).
  static ShiftAssignment fromJson(const nlohmann::json& json);
  friend bool operator==(const ShiftAssignment&, const ShiftAssignment&) = default;
};

}  // namespace corvel
