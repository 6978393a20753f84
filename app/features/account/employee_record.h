#pragma once
// The staff member's HR record at the current store, as GET "/me/employee" gives it. Every field
// is a text, empty when its key is missing or null.

#include <QString>
#include <nlohmann/json.hpp>

namespace corvel {

struct EmployeeRecord {
  QString employeeCode;
  QString fullName;
  QString photoUrl;
  QString phone;
  QString email;
  QString address;
  QString nationalId;
  QString positionName;
  QString hireDate;
  QString status;  // "ACTIVE", "ON_LEAVE", "TERMINATED" or another value
  QString emergencyName;
  QString emergencyPhone;

  // Fails with a JsonFormatError when the body is not an object or a key of the record (or one of
  // "dob", "gender", "department_name", "probation_end", which it does not keep) holds something
  // other than a text or null.
  static EmployeeRecord fromJson(const nlohmann::json& json);

  friend bool operator==(const EmployeeRecord&, const EmployeeRecord&) = default;
};

}  // namespace corvel
