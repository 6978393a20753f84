/*
 * Builds an EmployeeRecord from a JSON body through JsonReader, whose type checks throw before a
 * record exists, so a caller does not receive a half-filled one.
 */
#include "app/features/account/employee_record.h"

#include "app/core/json/json_reader.h"

namespace corvel {

EmployeeRecord EmployeeRecord::fromJson(const nlohmann::json& json) {
  const JsonReader reader(json, QStringLiteral("EmployeeRecord"));
  // Read for their type only.
  for (const char* key : {"dob", "gender", "department_name", "probation_end"}) (void)reader.optionalText(key);
  // Designated initializers have to follow the order in which EmployeeRecord declares its fields;
  // reordering the struct means reordering this list.
  return EmployeeRecord{
      .employeeCode = reader.text("employee_code"),
      .fullName = reader.text("full_name"),
      .photoUrl = reader.text("photo_url"),
      .phone = reader.text("phone"),
      .email = reader.text("email"),
      .address = reader.text("address"),
      .nationalId = reader.text("national_id"),
      .positionName = reader.text("position_name"),
      .hireDate = reader.text("hire_date"),
      .status = reader.text("status"),
      .emergencyName = reader.text("emergency_name"),
      .emergencyPhone = reader.text("emergency_phone"),
  };
}

}  // namespace corvel
