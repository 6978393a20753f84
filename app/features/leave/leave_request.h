#pragma once
// The leave of the signed-in staff member as the service sends it: one request, one entitlement
// of a leave type, and one leave type. Numbers of days are kept as decimals.

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct LeaveRequest {
  QString id;
  QString typeName;
  QString fromDate;  // first day "yyyy-MM-dd"
  QString toDate;    // last day "yyyy-MM-dd", inclusive
  double days = 0;
  QString reason;
  QString decisionNote;
  QString status = QStringLiteral("PENDING");  // "PENDING", "APPROVED", "REJECTED", "CANCELLED"

  // Exactly "PENDING": a status in lower case is not.
  bool isPending() const { return status == QLatin1String("PENDING"); }

  static LeaveRequest fromJson(const nlohmann::json& json);
  friend bool operator==(const LeaveRequest&, const LeaveRequest&) = default;
};

struct LeaveBalance {
  QString typeId;
  QString typeName;
  bool unlimited = false;
  double entitled = 0;
  double used = 0;
  double remaining = 0;

  // A cap to count against: not unlimited and some days granted. Every other balance is shown as
  // unlimited.
  bool isLimited() const { return !unlimited && entitled > 0; }

  static LeaveBalance fromJson(const nlohmann::json& json);
  friend bool operator==(const LeaveBalance&, const LeaveBalance&) = default;
};

struct LeaveType {
  QString id;
  QString name;

  // "is_paid" must be a boolean when present; its value is not kept.
  static LeaveType fromJson(const nlohmann::json& json);
  friend bool operator==(const LeaveType&, const LeaveType&) = default;
};

}  // namespace corvel
